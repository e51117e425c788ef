/*
 * Keeps one global hook pointer and blocks the calling thread while the load state reads as
 * loading, checking every 100 ms and letting the hooks serve requests between sleeps.
 * TWaitForDataSet adds the dialog, shown only if loading at construction and hidden by its
 * destructor.
 */
#include "engine/Waiting.h"

#include <chrono>
#include <thread>

namespace {
TWaitingHooks* gHooks = nullptr;

void SleepWhileLoading(const TLoadState& AState) {
    while (IsLoading(AState)) {
        if (gHooks)
            gHooks->ServeWhileWaiting();
        // Checked again after serving, so that a load which ended during ServeWhileWaiting costs
        // no further 100 ms sleep.
        if (!IsLoading(AState))
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}
} // namespace

void SetWaitingHooks(TWaitingHooks* AHooks) {
    gHooks = AHooks;
}
TWaitingHooks* WaitingHooks() {
    return gHooks;
}

TWaitForDataSet::TWaitForDataSet(const TLoadState& AState) {
    if (!IsLoading(AState))
        return;
    if (gHooks) {
        gHooks->ShowWaitingDialog();
        FShowedDialog = true;
    }
    SleepWhileLoading(AState);
}

TWaitForDataSet::~TWaitForDataSet() {
    if (FShowedDialog && gHooks)
        gHooks->HideWaitingDialog();
}

void WaitWhileLoading(const TLoadState& AState) {
    SleepWhileLoading(AState);
}
