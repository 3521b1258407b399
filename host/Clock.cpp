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

} // namespace

uint64_t hostTimeUs() {
    if (gVirtual.load(std::memory_order_relaxed))
        return gVirtualNow.load(std::memory_order_relaxed);
    return monotonicUs() - gRealStart;
}

bool hostClockIsVirtual() { return gVirtual.load(); }

void hostClockSetVirtual(bool isVirtual) { gVirtual.store(isVirtual); }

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
