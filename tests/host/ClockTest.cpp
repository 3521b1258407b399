// The host clock's switch from virtual to real time keeps time continuous: a module that leaves its
// virtual clock while frames run (the ad-hoc medium does) must see neither a step back nor a jump.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "host/Clock.h"

TEST(HostClock, LeavingVirtualTimeContinuesFromTheTimeReached) {
    // Virtual time far ahead of real time, as after a headless boot that waited through many frames.
    const uint64_t hour = 3600ull * 1000000u;
    host::hostClockSetVirtual(true);
    host::hostClockAdvanceTo(hour);
    ASSERT_EQ(host::hostTimeUs(), hour);
    host::hostClockSetVirtual(false);
    const uint64_t after = host::hostTimeUs();
    // No step back, and no jump: at most the time this thread took since the switch.
    EXPECT_GE(after, hour);
    EXPECT_LT(after - hour, 60ull * 1000000u);
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_GT(host::hostTimeUs(), after);
}
