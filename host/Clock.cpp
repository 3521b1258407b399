#include "Clock.h"

#include "Scheduler.h"

#include <atomic>
#include <time.h>

namespace host {
namespace {

std::atomic<bool> gVirtual{false};
std::atomic<uint64_t> gVirtualNow{0};

uint64_t monotonicUs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return uint64_t(ts.tv_sec) * 1000000u + uint64_t(ts.tv_nsec) / 1000u;
}

const uint64_t gRealStart = monotonicUs();
// Added to real time so that it goes on from where a virtual clock stopped.
std::atomic<int64_t> gRealOffset{0};

uint64_t realNow() {
    return uint64_t(int64_t(monotonicUs() - gRealStart) + gRealOffset.load(std::memory_order_relaxed));
}

} // namespace

uint64_t hostTimeUs() {
    if (gVirtual.load(std::memory_order_relaxed))
        return gVirtualNow.load(std::memory_order_relaxed);
    return realNow();
}

bool hostClockIsVirtual() {
    return gVirtual.load();
}

void hostClockSetVirtual(bool isVirtual) {
    // Leaving the virtual clock (the ad-hoc medium does, while frames run): real time continues from the
    // virtual time reached, so that the clock steps neither back (the frames would stop until real time
    // caught up) nor forward (a burst of vertical blanks).
    if (!isVirtual && gVirtual.load()) {
        const uint64_t reached = gVirtualNow.load();
        gRealOffset.store(int64_t(reached) - int64_t(monotonicUs() - gRealStart));
    }
    gVirtual.store(isVirtual);
}

void hostChargeTime(uint64_t microseconds) {
    if (!gVirtual.load())
        return;
    gVirtualNow.fetch_add(microseconds);
    hostRunDueInterrupts();
}

void hostClockAdvanceTo(uint64_t tick) {
    if (!gVirtual.load())
        return;
    uint64_t now = gVirtualNow.load();
    while (tick > now && !gVirtualNow.compare_exchange_weak(now, tick)) {
    }
}

} // namespace host
