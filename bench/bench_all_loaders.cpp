// Start-up of the whole engine on the embedded data sets: wall time from InitDataEngine until
// all six loader jobs have ended, against `xmllint --noout` of the five XML source files measured
// in the same run. The model of the previous round is freed before the clock starts, as a real
// start has no earlier model to free.
#include "engine/BuildConfig.h"
#include "engine/BuildThread.h"
#include "engine/CodeQueries.h"
#include "engine/DataEngine.h"
#include "engine/DataSets.h"
#include "engine/EngineGlobals.h"
#include "engine/IndexLoader.h"
#include "engine/LoaderMessages.h"
#include "engine/TabularLoader.h"
#include "engine/TextDataSets.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// Empties every container the loaders fill and hands the freed pages back, so that the next
// round starts as the program does.
void FreeLoadedModels() {
    WaitForLoaders();
    CreateGlobalContainers();
    ResetCategoryIndex();
    ChapterList->clear();
    IntroductionData->FInstructionList.clear();
    for (auto* list : {DiseaseIndexList, ExternalIndexList, DrugTableList, NeoplasmTableList})
        list->clear();
    ClearCodeKeywords();
    SpecialKeywordList->clear();
    ShortDescMap->clear();
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

void BM_AllLoadersUntilFinal(benchmark::State& AState) {
    for (auto _ : AState) {
        AState.PauseTiming();
        FreeLoadedModels();
        AState.ResumeTiming();
        InitDataEngine();
        WaitForLoaders();
        if (ReadState(TabularLoadState) != LoadDone || ReadState(KeywordLoadState) != LoadDone)
            return AState.SkipWithError("a loader failed");
    }
    AState.counters["chapters"] = static_cast<double>(ChapterList->size());
    // When each job of the last round ended, in ms from its thread's start: how well the two
    // slots are balanced.
    for (const auto& thread : BuildThreads())
        if (thread->FType >= 0 && thread->FType <= 5)
            AState.counters["end" + std::to_string(thread->FType)] =
                std::chrono::duration<double, std::milli>(thread->Elapsed()).count();
}
BENCHMARK(BM_AllLoadersUntilFinal)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

// One start-up job alone on this thread (0 tabular, 1 to 4 the indexes and tables, 5 the text
// data sets): where the time of the whole goes.
void BM_OneLoaderJob(benchmark::State& AState) {
    const int job = static_cast<int>(AState.range(0));
    for (auto _ : AState) {
        AState.PauseTiming();
        FreeLoadedModels();
        PrepareDataEngine();
        AState.ResumeTiming();
        if (job == 0)
            LoadTabular();
        else if (job <= 4)
            LoadIndex(job);
        else
            LoadTextDataSets();
    }
}
BENCHMARK(BM_OneLoaderJob)
    ->DenseRange(0, 5)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1);

// The three parts of the text data sets job alone: 0 the irregular plurals, 1 the code keywords,
// 2 the short descriptions.
void BM_TextDataSetPart(benchmark::State& AState) {
    const int part = static_cast<int>(AState.range(0));
    for (auto _ : AState) {
        AState.PauseTiming();
        FreeLoadedModels();
        PrepareDataEngine();
        AState.ResumeTiming();
        if (part == 0)
            LoadSpecialKeywords();
        else if (part == 1)
            LoadCodeKeywords(QString(), true, false, true);
        else
            LoadShortDescriptions();
    }
}
BENCHMARK(BM_TextDataSetPart)
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(1);

void BM_XmllintFiveXmlFiles(benchmark::State& AState) {
    if (!TABULON_EMBEDS_OFFICIAL_DATA)
        return AState.SkipWithError("the build embeds the sample data set");
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        return AState.SkipWithError("xmllint not installed");
    std::string command = "xmllint --noout";
    for (TDataSet id : {TDataSet::Tabular, TDataSet::DIndex, TDataSet::EIndex,
                        TDataSet::TableOfDrugs, TDataSet::TableOfNeoplasms})
        command +=
            " '" TABULON_DATA_SOURCE "/" + DataSetSourceName(id, DataYear).toStdString() + "'";
    for (auto _ : AState)
        if (std::system(command.c_str()) != 0)
            return AState.SkipWithError("xmllint failed");
}
BENCHMARK(BM_XmllintFiveXmlFiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(3);

} // namespace

int main(int argc, char** argv) {
    QTemporaryDir folders;
    qputenv("ProgramData", folders.path().toUtf8());
    qputenv("AppData", folders.path().toUtf8());
    SetLoaderMessageSink([](const QString&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
