/*
 * Opens or builds the find index on a build thread and publishes it through FindIndexLoadState.
 * StartFindIndexJob marks the state running and queues RunJob. RunJob waits for the source data
 * sets, opens or builds the index, and stores it and its origin before setting the final state.
 * FindIndex hands the index out only while that state reads done.
 */
#include "find/FindIndexJob.h"

#include "engine/DataEngine.h"
#include "engine/EngineGlobals.h"

#include <chrono>
#include <cstdio>
#include <thread>

TLoadState FindIndexLoadState{LoadNotStarted};

namespace {
// Written by the job before it publishes state 2; read after an acquire of that state.
std::unique_ptr<TFindIndex> gIndex;
TFindIndexOrigin gOrigin = TFindIndexOrigin::Failed;

bool Stopped() {
    return ReadState(FindIndexLoadState) == LoadStopRequested;
}

// Waits, without serving any window, until the data sets the documents come from have loaded.
bool WaitForSources() {
    // Polls each source every 10 ms, and a stop of this job or of any source ends the wait with
    // false. Only the tabular list must end done; the other sets may have failed.
    for (const TLoadState* state :
         {&TabularLoadState, &DiseaseIndexLoadState, &ExternalIndexLoadState, &DrugTableLoadState,
          &NeoplasmTableLoadState, &ShortDescLoadState}) {
        while (IsLoading(*state)) {
            if (Stopped())
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (ReadState(*state) == LoadStopRequested)
            return false;
    }
    return ReadState(TabularLoadState) == LoadDone && !Stopped();
}

void RunJob(const QString& ACacheFolder, const QStringList& APrebuiltFolders) {
    // The wait and the collection run only when the source is called, and nullopt tells the
    // builder the sources never became usable.
    const TFindDocumentSource source = []() -> std::optional<std::vector<TFindDocument>> {
        if (!WaitForSources())
            return std::nullopt;
        return CollectFindDocuments(GlobalFindSources());
    };
    const TFindMessageSink messages = [](const QString& AMessage) {
        std::fprintf(stderr, "tabulon: %s\n", AMessage.toLocal8Bit().constData());
    };
    TFindIndexOutcome outcome;
    // An exception leaves outcome with no index, so the state ends failed or stopped.
    try {
        outcome =
            OpenOrBuildFindIndex(ACacheFolder, FindIndexKey(), source, messages, APrebuiltFolders);
    } catch (const std::exception& error) {
        messages(QStringLiteral("the find index could not be built: %1")
                     .arg(QString::fromLocal8Bit(error.what())));
    }
    gOrigin = outcome.Origin;
    gIndex = std::move(outcome.Index);
    int expected = LoadRunning;
    const int final = gIndex ? LoadDone : (Stopped() ? LoadStopRequested : LoadFailed);
    // The exchange fails when a stop was asked during the build; a finished index still publishes
    // done, as gIndex is written before either store.
    if (!FindIndexLoadState.compare_exchange_strong(expected, final, std::memory_order_acq_rel) &&
        gIndex)
        WriteState(FindIndexLoadState, LoadDone); // stop asked after the index was ready
}
} // namespace

void StartFindIndexJob(const QString& ACacheFolder, const QStringList& APrebuiltFolders) {
    WriteState(FindIndexLoadState, LoadRunning);
    gIndex.reset();
    AddBuildThread(std::make_unique<TBuildThread>(FindIndexJob,
                                                  [ACacheFolder, APrebuiltFolders] {
                                                      RunJob(ACacheFolder, APrebuiltFolders);
                                                  }),
                   &FindIndexLoadState);
}

TFindIndex* FindIndex() {
    return ReadState(FindIndexLoadState) == LoadDone ? gIndex.get() : nullptr;
}

TFindIndexOrigin FindIndexOrigin() {
    return gOrigin;
}
