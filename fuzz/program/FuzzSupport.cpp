/*
 * Gives the fuzz targets one way to drive the loaders: bytes become an uncompressed resource
 * stream for a data set, the set's load state is reset to not started, and the loader runs on the
 * calling thread. FuzzQuiet runs first in every load and sets up the message sink and global
 * containers once per process. After a load, the Check functions walk the built trees and call
 * FuzzFail on the first broken rule. The scratch folder and the sample document are built or fixed
 * once and shared by every target in the process.
 */
#include "FuzzSupport.h"

#include "engine/CodeQueries.h"
#include "engine/DataSets.h"
#include "engine/EmbeddedResources.h"
#include "engine/EngineGlobals.h"
#include "engine/IndexLoader.h"
#include "engine/LoaderMessages.h"
#include "engine/TabularCounts.h"
#include "engine/TabularLoader.h"

#include <QDir>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <unistd.h>
#include <vector>

// The fuzz targets carry no data sets; start-up code that looks for them finds none.
std::span<const TEmbeddedResource> EmbeddedResources() {
    // An empty span, so any loop over the embedded resources runs zero times.
    return {};
}

void FuzzFail(const char* AWhat, const QString& ADetail) {
    // The rule's text and the detail go to stderr before abort, so they show up next to the crash
    // report.
    std::fprintf(stderr, "invariant broken: %s %s\n", AWhat, ADetail.toUtf8().constData());
    std::abort();
}

void FuzzQuiet() {
    // The static lambda runs only on the first call, so the sink and the global containers are set
    // up once per process. Every FuzzLoad function calls this first, so the containers exist
    // before any loader fills them.
    static const bool done = [] {
        SetLoaderMessageSink([](const QString&) {});
        CreateGlobalContainers();
        return true;
    }();
    (void)done;
}

QByteArray FuzzBytes(const std::uint8_t* AData, std::size_t ASize) {
    return QByteArray(reinterpret_cast<const char*>(AData), static_cast<qsizetype>(ASize));
}

QString FuzzScratchFolder() {
    // Computed once per process. /dev/shm is used when it exists, otherwise Qt's temp path. The
    // process id in the name keeps fuzz processes that run side by side out of each other's files.
    static const QString folder = [] {
        const char* shm = "/dev/shm";
        QString base =
            QDir(QString::fromLatin1(shm)).exists() ? QString::fromLatin1(shm) : QDir::tempPath();
        QString path = base + QStringLiteral("/tabulon-fuzz-%1/").arg(getpid());
        QDir().mkpath(path);
        return path;
    }();
    return folder;
}

namespace {
// Copies the bytes into the vector form that TResourceStream::Uncompressed takes.
std::vector<std::uint8_t> VectorOf(const QByteArray& ABytes) {
    return std::vector<std::uint8_t>(ABytes.begin(), ABytes.end());
}

// 1 is the disease index, 2 the external index, 3 the drug table, and any other value, 4 or out of
// range, the neoplasm table. IndexDataSet below must keep the same mapping, or a load would read
// one set's stream and report another's state.
TLoadState& IndexState(int AType) {
    switch (AType) {
    case 1:
        return DiseaseIndexLoadState;
    case 2:
        return ExternalIndexLoadState;
    case 3:
        return DrugTableLoadState;
    default:
        return NeoplasmTableLoadState;
    }
}

TDataSet IndexDataSet(int AType) {
    switch (AType) {
    case 1:
        return TDataSet::DIndex;
    case 2:
        return TDataSet::EIndex;
    case 3:
        return TDataSet::TableOfDrugs;
    default:
        return TDataSet::TableOfNeoplasms;
    }
}

// Recurses down one category. Every code must point at the section being walked, at its enclosing
// code (null for the category) and at its depth (0 for the category). Its line count must be at
// least 1 plus its children's counts, so a code with two one-line leaves needs at least 3.
void CheckCode(const TCodeInfo& ACode, const TSubChapter& ASection, const TCodeInfo* AParent,
               int ALevel) {
    FUZZ_CHECK(ACode.FSubChapter == &ASection, ACode.FCode);
    FUZZ_CHECK(ACode.FParent == AParent, ACode.FCode);
    FUZZ_CHECK(ACode.FLevel == ALevel, ACode.FCode);
    int lines = 1;
    for (const auto& sub : ACode.FSubCodeList) {
        CheckCode(*sub, ASection, &ACode, ALevel + 1);
        lines += sub->GetTextLines();
    }
    FUZZ_CHECK(ACode.GetTextLines() >= lines, ACode.FCode);
    (void)ACode.Get7CharDef();
    (void)ACode.IsFinalCode();
    QStringList codes, descriptions, nodes, flags, nodeDescriptions;
    ACode.GetAllValideCodes(codes, descriptions);
    FUZZ_CHECK(codes.size() == descriptions.size(), ACode.FCode);
    ACode.GetAllNodeAndCodes(nodes, flags, nodeDescriptions);
    FUZZ_CHECK(nodes.size() == flags.size() && nodes.size() == nodeDescriptions.size(),
               ACode.FCode);
    // Every node is listed once as a node, and every reportable code once more as a code.
    FUZZ_CHECK(flags.count(QStringLiteral("1")) >= codes.size(), ACode.FCode);
}

// Like CheckCode for index terms, but the line count must equal exactly 1 plus the children's
// counts. The parent is the letter for a main term and the enclosing term below that.
void CheckTerm(const TTerm& ATerm, TTerm::TParent AParent, int ALevel) {
    FUZZ_CHECK(ATerm.FParent == AParent, ATerm.FTitle);
    FUZZ_CHECK(ATerm.FLevel == ALevel, ATerm.FTitle);
    int lines = 1;
    for (const auto& sub : ATerm.FSubTermList) {
        CheckTerm(*sub, const_cast<TTerm*>(&ATerm), ALevel + 1);
        lines += sub->GetTextLines();
    }
    FUZZ_CHECK(ATerm.GetTextLines() == lines, ATerm.FTitle);
    // The full title of every term must begin with the term's own title.
    const QString full = ATerm.GetFullTitle(true);
    FUZZ_CHECK(full.startsWith(ATerm.FTitle), ATerm.FTitle);
}
} // namespace

int FuzzLoadTabular(const QByteArray& ADocument) {
    FuzzQuiet();
    // Replaces whatever stream the tabular set had before, so each call loads only ADocument.
    PutResourceStream(TDataSet::Tabular, TResourceStream::Uncompressed(VectorOf(ADocument)));
    // Without this reset, LoadTabular would see the state from the previous input. The state is
    // read back after the load, so the caller gets LoadDone or the state where the loader stopped.
    WriteState(TabularLoadState, LoadNotStarted);
    LoadTabular();
    return ReadState(TabularLoadState);
}

int FuzzLoadIndex(int AType, const QByteArray& ADocument) {
    FuzzQuiet();
    PutResourceStream(IndexDataSet(AType), TResourceStream::Uncompressed(VectorOf(ADocument)));
    WriteState(IndexState(AType), LoadNotStarted);
    LoadIndex(AType);
    return ReadState(IndexState(AType));
}

// Walks chapters, then sections, then categories, counting the categories it checks. The counts
// from CountTabular must match this walk: the same number of chapters and categories, and at least
// as many codes as categories.
void CheckTabularInvariants() {
    int categories = 0;
    for (const auto& chapter : *ChapterList) {
        FUZZ_CHECK(chapter->GetTextLines() >= 0);
        for (const auto& section : chapter->FSubList) {
            FUZZ_CHECK(section->FChapter == chapter.get(), section->FInfo.FName);
            FUZZ_CHECK(section->GetTextLines() >= 0);
            for (const auto& category : section->FCodeList) {
                CheckCode(*category, *section, nullptr, 0);
                ++categories;
            }
        }
    }
    const TTabularCounts counts = CountTabular(*ChapterList);
    FUZZ_CHECK(counts.Chapters == static_cast<int>(ChapterList->size()));
    FUZZ_CHECK(counts.Categories == categories);
    FUZZ_CHECK(counts.Codes >= counts.Categories);
    // The category index finds a category of every well-formed category code that the list holds.
    for (const auto& chapter : *ChapterList)
        for (const auto& section : chapter->FSubList)
            for (const auto& category : section->FCodeList) {
                QString head, sub;
                // Only codes that split into a category with an empty sub-code are looked up, so a
                // malformed or longer top-level code skips the FindCategory check.
                if (!SplitCode(category->FCode, head, sub) || !sub.isEmpty())
                    continue;
                const TCodeInfo* found = FindCategory(category->FCode);
                FUZZ_CHECK(found && found->FCode == category->FCode, category->FCode);
            }
}

void CheckIndexInvariants(const TOwningList<TAlphaLetter>& AList) {
    // Each main term is checked at level 0 with its letter as parent.
    for (const auto& letter : AList)
        for (const auto& term : letter->FMainTermList)
            CheckTerm(*term, letter.get(), 0);
}

const char* const FuzzSampleTabular = R"(<?xml version="1.0" encoding="utf-8"?>
<ICD10CM.tabular>
  <version>2023</version>
  <chapter>
    <name>1</name>
    <desc>Made-up diseases (A00-B99)</desc>
    <section id="A00-A09">
      <desc>Made-up section (A00-A09)</desc>
      <diag>
        <name>A00</name>
        <desc>First category</desc>
        <diag><name>A00.0</name><desc>First leaf</desc></diag>
        <diag><name>A00.9</name><desc>Second leaf</desc></diag>
      </diag>
      <diag>
        <name>A01</name>
        <desc>Second category</desc>
        <diag>
          <name>A01.0</name>
          <desc>Header</desc>
          <diag><name>A01.00</name><desc>Deep leaf</desc></diag>
          <diag><name>A01.01</name><desc>Other deep leaf</desc></diag>
        </diag>
      </diag>
    </section>
    <section id="B00-B09">
      <desc>Second made-up section (B00-B09)</desc>
      <diag>
        <name>B05</name>
        <desc>Category with seventh characters</desc>
        <sevenChrDef>
          <extension char="A">initial encounter</extension>
          <extension char="D" exception="6:7">subsequent encounter</extension>
          <extension char="S">sequela</extension>
        </sevenChrDef>
        <diag>
          <name>B05.0</name>
          <desc>Header of leaves</desc>
          <diag><name>B05.0X1</name><desc>Leaf one</desc></diag>
          <diag><name>B05.0X7</name><desc>Leaf seven</desc></diag>
        </diag>
        <diag><name>B05.9</name><desc>Short leaf</desc></diag>
      </diag>
    </section>
  </chapter>
</ICD10CM.tabular>
)";
