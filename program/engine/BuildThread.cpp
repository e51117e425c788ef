#include "engine/BuildThread.h"

#include "engine/DataEngine.h"
#include "engine/EngineGlobals.h"
#include "engine/IndexLoader.h"
#include "engine/LoaderSlots.h"
#include "engine/TabularLoader.h"
#include "engine/TextDataSets.h"

#include <algorithm>
#include <atomic>
#include <mutex>

// The allocator calls below talk to glibc's own arenas. A sanitizer replaces that allocator with
// its own, and glibc's trim then walks arenas that are not in use (AddressSanitizer has crashed
// inside it), so those builds leave the allocator alone.
#if defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) ||                         \
    __has_feature(memory_sanitizer)
#define TABULON_SANITIZED_ALLOCATOR 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define TABULON_SANITIZED_ALLOCATOR 1
#endif
#if defined(__GLIBC__) && !defined(TABULON_SANITIZED_ALLOCATOR)
#define TABULON_TUNE_GLIBC_ALLOCATOR 1
#include <malloc.h>
#endif

namespace {
// Heap-held and never destroyed: loader threads may still run while the process exits.
auto* gBuildThreads = new std::vector<std::unique_ptr<TBuildThread>>();
// Load states of the jobs added after start-up; StopLoaders stops them with the XML loaders.
auto* gExtraStates = new std::vector<TLoadState*>();

// Two start-up jobs at a time keep two cores busy while at most two documents are alive.
auto* gStartUpSlots = new TLoaderSlots(2);
// The order in which waiting start-up turns begin. The tabular list first, as most windows wait
// for it; beside it the keywords; then the disease index, the longest; then the short
// descriptions (the second turn of job 5) and the small documents, which fill whichever slot
// frees first, so that both slots end at about the same time.
constexpr int kStartUpJobs = 6;
constexpr int kStartUpRank[] = {0, 2, 5, 4, 6}; // jobs 0 to 4
constexpr int kKeywordsRank = 1;
constexpr int kShortDescRank = 3;

void ReturnFreedMemory() {
#if defined(TABULON_TUNE_GLIBC_ALLOCATOR)
    // A job's pieces of text, parsed children and temporary strings are freed by now, but the
    // allocator keeps their pages in its arenas (one per loader thread) unless asked to give
    // them back. Done after every job, not only the last, so that the pages freed by one job
    // do not stay resident while the next ones build the rest of the model. One trim at a time:
    // a trim walks every arena, so two at once only contend, and one more after a wait still
    // returns what the later job freed.
    static std::mutex trimming;
    const std::lock_guard<std::mutex> lock(trimming);
    malloc_trim(0);
#endif
}

// Large blocks (inflated documents, parser pages, the tables of big hashes and lists) come from
// their own mappings and go back to the system when freed. Left to itself the allocator raises
// that threshold to the largest block freed so far, and after the first inflated document every
// later large temporary stays in the heap, where its pages outlive it.
void KeepLargeBlocksReturnable() {
#if defined(TABULON_TUNE_GLIBC_ALLOCATOR)
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

void RunStartUpJob(int AType) {
    if (AType == 5) {
        {
            const TLoaderSlot slot(*gStartUpSlots, kKeywordsRank);
            LoadKeywordDataSets();
        }
        const TLoaderSlot slot(*gStartUpSlots, kShortDescRank);
        LoadShortDescDataSet();
        return;
    }
    const TLoaderSlot slot(*gStartUpSlots, kStartUpRank[AType]);
    if (AType == 0)
        LoadTabular();
    else
        LoadIndex(AType);
}
} // namespace

TBuildThread::TBuildThread(int AType, bool ASuspend) : FType(AType) {
    if (!ASuspend)
        Resume();
}

TBuildThread::TBuildThread(int AType, std::function<void()> AJob)
    : FType(AType), FJob(std::move(AJob)) {
    Resume();
}

TBuildThread::~TBuildThread() {
    WaitFor();
}

void TBuildThread::Resume() {
    if (!FThread.joinable())
        FThread = std::thread([this] { Execute(); });
}

void TBuildThread::WaitFor() {
    if (FThread.joinable())
        FThread.join();
}

void TBuildThread::Execute() {
    FStarted = std::chrono::steady_clock::now();
    if (FJob) {
        FJob();
        FFinished = std::chrono::steady_clock::now();
        return;
    }
    if (FType >= 0 && FType <= 5) {
        RunStartUpJob(FType);
        ReturnFreedMemory();
    }
    FFinished = std::chrono::steady_clock::now();
}

void StartBuildThreads() {
    WaitForLoaders();
    KeepLargeBlocksReturnable();
    gBuildThreads->clear();
    gStartUpSlots->HoldUntilWaiting(kStartUpJobs);
    try {
        for (int job = 0; job < kStartUpJobs; ++job)
            gBuildThreads->push_back(std::make_unique<TBuildThread>(job, false));
    } catch (...) {
        gStartUpSlots->HoldUntilWaiting(0); // the threads that did start must not wait for ever
        throw;
    }
}

void StopLoaders() {
    std::vector<TLoadState*> states{&TabularLoadState, &DiseaseIndexLoadState,
                                    &ExternalIndexLoadState, &DrugTableLoadState,
                                    &NeoplasmTableLoadState};
    states.insert(states.end(), gExtraStates->begin(), gExtraStates->end());
    for (TLoadState* state : states) {
        int expected = LoadRunning;
        state->compare_exchange_strong(expected, LoadStopRequested, std::memory_order_acq_rel);
    }
}

void AddBuildThread(std::unique_ptr<TBuildThread> AThread, TLoadState* AState) {
    gBuildThreads->push_back(std::move(AThread));
    if (AState &&
        std::find(gExtraStates->begin(), gExtraStates->end(), AState) == gExtraStates->end())
        gExtraStates->push_back(AState);
}

const std::vector<std::unique_ptr<TBuildThread>>& BuildThreads() {
    return *gBuildThreads;
}

void WaitForLoaders() {
    for (const auto& thread : *gBuildThreads)
        thread->WaitFor();
}
