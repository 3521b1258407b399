// One microsecond tick. Real-time mode follows CLOCK_MONOTONIC; headless mode uses a virtual clock that
// advances only when every framework thread is blocked, jumping to the next event. A test can charge
// virtual time to stand for slow emulation.
#pragma once

#include <cstdint>

namespace host {

uint64_t hostTimeUs(); // microseconds since the clock started
bool hostClockIsVirtual();
// Before the scheduler runs; a switch from virtual to real time may also come later, and time then goes on
// from the virtual time reached.
void hostClockSetVirtual(bool isVirtual);
void hostChargeTime(uint64_t microseconds); // virtual: the running thread used this much time
// Scheduler side: moves a virtual clock forward to `tick` (never backwards); real clocks ignore it.
void hostClockAdvanceTo(uint64_t tick);

} // namespace host
