/*
 * Turns one command-line word into a TDiffSource holding its codes. ReadDiffSource picks the kind:
 * the embedded-edition word, a file that begins with the edition mark, or otherwise an order file
 * parsed line by line. The two edition kinds take their codes from a tabular list loaded through
 * the engine into the shared ChapterList and then copied out. Each such load therefore waits for
 * the engine's loaders first and overwrites what the previous load left.
 */
#include "cli/DiffSource.h"

#include "cli/CliSupport.h"
#include "engine/DataEngine.h"
#include "engine/DataSets.h"
#include "engine/Edition.h"
#include "engine/EngineGlobals.h"
#include "engine/TabularLoader.h"
#include "engine/admin/OrderFile.h"

#include <QFile>

namespace {

void ReadOrderLines(const QByteArray& ABytes, TEditionCodes& AEdition) {
    // Lines are split on '\n' and a trailing '\r' is dropped, so LF and CRLF files read alike;
    // bytes are taken as Latin-1, and lines ParseOrderLine rejects are skipped. A repeated code
    // keeps its first position in Order, but its entry comes from its last line.
    for (const QByteArray& raw : ABytes.split('\n')) {
        TOrderLine line;
        const QByteArray text = raw.endsWith('\r') ? raw.chopped(1) : raw;
        if (!ParseOrderLine(QString::fromLatin1(text), line))
            continue;
        if (!AEdition.Codes.contains(line.Code))
            AEdition.Order << line.Code;
        AEdition.Codes.insert(line.Code, {line.LongDesc, line.Valid});
    }
}

// Every header and reportable code of the tabular list in ChapterList, in its order.
void ReadLoadedTabularCodes(TEditionCodes& AEdition) {
    // Walks chapter, section, then category; GetAllNodeAndCodes fills three parallel lists, and a
    // flag of exactly "1" marks the code reportable.
    for (const auto& chapter : *ChapterList)
        for (const auto& section : chapter->FSubList)
            for (const auto& category : section->FCodeList) {
                QStringList codes, flags, descriptions;
                category->GetAllNodeAndCodes(codes, flags, descriptions);
                for (qsizetype i = 0; i < codes.size(); ++i) {
                    if (!AEdition.Codes.contains(codes[i]))
                        AEdition.Order << codes[i];
                    AEdition.Codes.insert(codes[i],
                                          {descriptions[i], flags[i] == QLatin1String("1")});
                }
            }
}

// Loads the tabular list of one edition from its compressed stream and reads its codes.
bool ReadTabularCodes(std::unique_ptr<TResourceStream> AStream, TEditionCodes& AEdition) {
    // No loader of an earlier start-up may still be filling the containers this load empties.
    WaitForLoaders();
    // Resetting the state first means a LoadDone read afterwards can only come from this load, not
    // an earlier one.
    WriteState(TabularLoadState, LoadNotStarted);
    PutResourceStream(TDataSet::Tabular, std::move(AStream));
    LoadTabular();
    if (ReadState(TabularLoadState) != LoadDone)
        return false;
    ReadLoadedTabularCodes(AEdition);
    return true;
}

// The tabular list the program carries, whichever edition is in use.
const TEmbeddedResource* EmbeddedTabular() {
    // Resource names are matched ignoring case; nullptr when no embedded resource carries the
    // tabular data set's name, which ReadEmbedded reports as a load failure.
    for (const TEmbeddedResource& resource : EmbeddedResources())
        if (QLatin1String(resource.Name)
                .compare(QLatin1String(DataSetInfo(TDataSet::Tabular).ResourceName),
                         Qt::CaseInsensitive) == 0)
            return &resource;
    return nullptr;
}

int ReadEmbedded(TDiffSource& ASource, QString& AError) {
    ASource.Kind = TDiffSourceKind::Embedded;
    ASource.Year = EmbeddedEditionFacts().Year;
    // The label is set before loading so that the failure message can name the edition, e.g.
    // "embedded ICD-10-CM 2023".
    ASource.Label = QStringLiteral("embedded ICD-10-CM %1").arg(ASource.Year);
    const TEmbeddedResource* tabular = EmbeddedTabular();
    if (!tabular ||
        !ReadTabularCodes(std::make_unique<TResourceStream>(tabular->Bytes()), ASource.Codes)) {
        AError =
            QStringLiteral("the tabular list of the %1 edition failed to load").arg(ASource.Label);
        return ExitNotFound;
    }
    return ExitFound;
}

int ReadEditionFile(const QByteArray& ABytes, TDiffSource& ASource, QString& AError) {
    ASource.Kind = TDiffSourceKind::EditionFile;
    QString reason;
    // A refused edition file returns ExitUsage, with the reader's reason after the file name; it
    // is never retried as an order file.
    std::optional<TEditionContents> contents = ReadEditionBytes(ABytes, reason);
    if (!contents) {
        AError = QStringLiteral("%1 %2").arg(ASource.File, reason);
        return ExitUsage;
    }
    ASource.Year = contents->Facts.Year;
    ASource.Label = QStringLiteral("edition file %1 (%2)").arg(ASource.File, ASource.Year);
    // The tabular data set's stream is moved out of the parsed contents and handed to the loader.
    auto& stream = contents->DataSets[static_cast<int>(TDataSet::Tabular)];
    if (!ReadTabularCodes(std::make_unique<TResourceStream>(std::move(stream)), ASource.Codes)) {
        AError = QStringLiteral("the tabular list of the %1 failed to load").arg(ASource.Label);
        return ExitNotFound;
    }
    return ExitFound;
}

} // namespace

int ReadDiffSource(const QString& AArg, TDiffSource& ASource, QString& AError) {
    // Reset first so that no field from an earlier use of ASource survives, e.g. a Year when the
    // new source is an order file.
    ASource = TDiffSource();
    if (AArg == QLatin1String(kEmbeddedEditionWord))
        return ReadEmbedded(ASource, AError);
    ASource.File = AArg;
    QFile file(AArg);
    QByteArray bytes;
    if (file.open(QIODevice::ReadOnly))
        bytes = file.readAll();
    // An unopenable file and a read error both end here. An empty file opens fine and is caught
    // further down as holding no order-file line.
    if (!file.isOpen() || file.error() != QFileDevice::NoError) {
        AError = QStringLiteral("cannot read %1: %2").arg(AArg, file.errorString());
        return ExitUsage;
    }
    if (HasEditionMark(bytes))
        return ReadEditionFile(bytes, ASource, AError);
    ASource.Kind = TDiffSourceKind::OrderFile;
    ASource.Label = QStringLiteral("order file %1").arg(AArg);
    ReadOrderLines(bytes, ASource.Codes);
    // A file that is neither an edition file nor holds any parseable line is refused, instead of
    // being compared as an empty edition that would list every code as added or deleted.
    if (ASource.Codes.Order.isEmpty()) {
        AError = QStringLiteral("%1 holds no order-file line").arg(AArg);
        return ExitUsage;
    }
    return ExitFound;
}
