/*
 * Grants loader slots under one mutex. Each Acquire waits in the FWaiting multiset until no hold
 * is set, a slot is free and its rank is the lowest waiting; every change wakes all waiters to
 * check again.
 */
#include "engine/LoaderSlots.h"

void TLoaderSlots::Acquire(int ARank) {
    std::unique_lock lock(FMutex);
    const auto entry = FWaiting.insert(ARank);
    // The arrival that brings the waiting count up to the hold count lifts the hold itself.
    if (FHoldUntil > 0 && static_cast<int>(FWaiting.size()) >= FHoldUntil) {
        FHoldUntil = 0;
        FChanged.notify_all();
    }
    FChanged.wait(lock, [&] { return FHoldUntil == 0 && FFree > 0 && *FWaiting.begin() == ARank; });
    FWaiting.erase(entry);
    --FFree;
    // Another slot may still be free for the next rank in line.
    FChanged.notify_all();
}

void TLoaderSlots::HoldUntilWaiting(int ACount) {
    {
        const std::lock_guard lock(FMutex);
        FHoldUntil = static_cast<int>(FWaiting.size()) >= ACount ? 0 : ACount;
    }
    FChanged.notify_all();
}

void TLoaderSlots::Release() {
    {
        const std::lock_guard lock(FMutex);
        ++FFree;
    }
    FChanged.notify_all();
}
