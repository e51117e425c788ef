// Loading the tabular list: inflate + parse + build of the object tree, its parts alone, and
// `xmllint --noout` on the same document as a reference measured in the same run.
#include "engine/Compression.h"
#include "engine/DataSets.h"
#include "engine/EngineGlobals.h"
#include "engine/LoaderMessages.h"
#include "engine/TabularLoader.h"

#include <QFile>

#include <benchmark/benchmark.h>
#include <pugixml.hpp>

#include <cstdlib>

namespace {

// Path to the year's tabular list, put together from literals that the build defines.
const QString kSource =
    QStringLiteral(TABULON_BENCH_DATA_DIR "/icd10cm_tabular_" TABULON_BENCH_DATA_YEAR ".xml");

// The file is read once, on the first call. If it cannot be opened the result is an empty string,
// and every benchmark skips on that.
const std::string& Document() {
    static const std::string text = [] {
        QFile file(kSource);
        return file.open(QIODevice::ReadOnly) ? file.readAll().toStdString() : std::string();
    }();
    return text;
}

// The document is deflated once, outside any timed loop, so the inflate benchmarks time only the
// inflating.
const std::vector<std::uint8_t>& Packed() {
    static const std::vector<std::uint8_t> packed = DeflateZlib(
        std::span(reinterpret_cast<const std::uint8_t*>(Document().data()), Document().size()));
    return packed;
}

void BM_InflateParseBuildTabular(benchmark::State& AState) {
    if (Document().empty())
        return AState.SkipWithError("tabular list not found");
    for (auto _ : AState) {
        // Each iteration hands over a fresh stream over the packed bytes, so every load inflates,
        // parses and builds from scratch.
        PutResourceStream(TDataSet::Tabular,
                          std::make_unique<TResourceStream>(std::span(Packed())));
        LoadTabular();
        // The state is read after LoadTabular returns. The first load that does not finish stops
        // the benchmark.
        if (ReadState(TabularLoadState) != LoadDone)
            return AState.SkipWithError("load failed");
        benchmark::DoNotOptimize(ChapterList->size());
    }
    // Throughput counts uncompressed bytes in every benchmark, so the rates compare: 10 iterations
    // over a 100 MB document report 1 GB.
    AState.SetBytesProcessed(static_cast<int64_t>(AState.iterations() * Document().size()));
}
BENCHMARK(BM_InflateParseBuildTabular)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InflateTabular(benchmark::State& AState) {
    if (Document().empty())
        return AState.SkipWithError("tabular list not found");
    for (auto _ : AState)
        benchmark::DoNotOptimize(InflateZlib(Packed()).size());
    AState.SetBytesProcessed(static_cast<int64_t>(AState.iterations() * Document().size()));
}
BENCHMARK(BM_InflateTabular)->Unit(benchmark::kMillisecond);

void BM_ParseTabularDom(benchmark::State& AState) {
    if (Document().empty())
        return AState.SkipWithError("tabular list not found");
    for (auto _ : AState) {
        // The document is declared inside the loop, so every parse starts empty and its teardown
        // is timed too.
        pugi::xml_document document;
        benchmark::DoNotOptimize(document.load_buffer(Document().data(), Document().size()));
    }
    AState.SetBytesProcessed(static_cast<int64_t>(AState.iterations() * Document().size()));
}
BENCHMARK(BM_ParseTabularDom)->Unit(benchmark::kMillisecond);

// The reference: libxml2's command-line parser on the same file, process start included.
void BM_XmllintNoout(benchmark::State& AState) {
    if (Document().empty())
        return AState.SkipWithError("tabular list not found");
    // A shell test of the PATH. A nonzero status means xmllint cannot be run, so the benchmark is
    // skipped.
    if (std::system("command -v xmllint >/dev/null 2>&1") != 0)
        return AState.SkipWithError("xmllint not installed");
    // Single quotes keep a path with spaces as one argument to xmllint.
    const std::string command = "xmllint --noout '" + kSource.toStdString() + "'";
    for (auto _ : AState)
        if (std::system(command.c_str()) != 0)
            return AState.SkipWithError("xmllint failed");
    AState.SetBytesProcessed(static_cast<int64_t>(AState.iterations() * Document().size()));
}
// Real time is used because the parsing happens in a child process, whose CPU time this process's
// timer would not count.
BENCHMARK(BM_XmllintNoout)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    // Loader messages are dropped before any benchmark runs, so printing them is not part of the
    // timing.
    SetLoaderMessageSink([](const QString&) {});
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
