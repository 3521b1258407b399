// One microsecond tick. Real-time mode follows CLOCK_MONOTONIC; headless mode uses a virtual clock that
// advances only when every framework thread is blocked, jumping to the next event. A test can charge
// virtual time to stand for slow emulation.
#pragma once

#include <cstdint>

namespace host {

uint64_t hostTimeUs();                   // microseconds since the clock started
bool hostClockIsVirtual();
void hostClockSetVirtual(bool isVirtual); // before the scheduler runs
void hostChargeTime(uint64_t microseconds); // virtual: the running thread used this much time
// Scheduler side: moves a virtual clock forward to `tick` (never backwards); real clocks ignore it.
void hostClockAdvanceTo(uint64_t tick);

} // namespace host
