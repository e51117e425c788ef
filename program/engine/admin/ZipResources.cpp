/*
 * Maps an edition year to the eight source names and compresses each, in list order, from the
 * folder into a ".dzip" beside it.
 */
#include "engine/admin/ZipResources.h"

#include "engine/Compression.h"

#include <QFileInfo>

QStringList ResourceSourceFiles(const QString& AYear) {
    return {QStringLiteral("icd10cm_index_%1.xml").arg(AYear),
            QStringLiteral("icd10cm_eindex_%1.xml").arg(AYear),
            QStringLiteral("icd10cm_drug_%1.xml").arg(AYear),
            QStringLiteral("icd10cm_neoplasm_%1.xml").arg(AYear),
            QStringLiteral("icd10cm_tabular_%1.xml").arg(AYear),
            QStringLiteral("CodeKeywords%1.txt").arg(AYear),
            QStringLiteral("SpecialKWs%1.txt").arg(AYear),
            QStringLiteral("ReportableCodesShort%1.txt").arg(AYear)};
}

QString ZippedResourceName(const QString& ASourceFile) {
    // Only the last suffix is replaced: "icd10cm_index_2023.xml" becomes
    // "icd10cm_index_2023.dzip".
    return QFileInfo(ASourceFile).completeBaseName() + QStringLiteral(".dzip");
}

TAdminOutcome ZipResourceFiles(const QString& AFolder, const QString& AYear,
                               QStringList* AWritten) {
    for (const QString& source : ResourceSourceFiles(AYear)) {
        // The folder is joined to the name as it is, so it needs its trailing separator.
        const QString dest = AFolder + ZippedResourceName(source);
        QString error;
        if (!CompressFile(AFolder + source, dest, &error))
            return TAdminOutcome::Failed(error);
        // A path is added only after its stream is written, so the list names exactly the streams
        // that exist.
        if (AWritten)
            *AWritten << dest;
    }
    return {};
}
