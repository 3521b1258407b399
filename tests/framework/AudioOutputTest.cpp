// The host's PCM channel in windowed mode: SDL audio in queue mode, and the null sink when no device opens.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <vector>

#include "host/Audio.h"
#include "host/Clock.h"
#include "host/Options.h"
#include "host/Scheduler.h"

namespace {

class AudioOutputTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved = host::hostOptionsForTest();
        host::hostOptionsForTest().headless = false;
        host::hostOptionsForTest().wavPath.clear();
    }
    void TearDown() override {
        host::hostAudioClose();
        unsetenv("SDL_AUDIODRIVER");
        host::hostOptionsForTest() = saved;
    }
    host::HostOptions saved;
};

TEST_F(AudioOutputTest, WithoutADeviceTheNullSinkPlays) {
    setenv("SDL_AUDIODRIVER", "qvl-no-such-driver", 1);
    ASSERT_TRUE(host::hostAudioOpen());
    EXPECT_EQ(host::hostAudioStats().sink, "null");
}

TEST_F(AudioOutputTest, SdlQueueIsFedAtTheRealRate) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    ASSERT_TRUE(host::hostAudioOpen());
    if (host::hostAudioStats().sink != "sdl")
        GTEST_SKIP() << "SDL's dummy audio driver is not available";
    std::vector<int16_t> buffer(2 * 2048, 1000);
    const auto start = std::chrono::steady_clock::now();
    host::hostClockSetVirtual(false);
    host::hostThreadCreate("PCM Playback", 22, [&] {
        for (int i = 0; i < 8; ++i)
            host::hostAudioOutputBlocking(0x8000, 0x8000, buffer.data(), 2048);
    });
    host::hostRunScheduler();
    const double ms =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(host::hostAudioStats().framesPlayed, 8u * 2048);
    // The queue holds at most one buffer ahead: eight buffers take about six buffer lengths, never less.
    // The upper bound only catches a queue that stalls; a busy machine may take far longer than real time.
    EXPECT_GT(ms, 5 * 46.0);
    EXPECT_LT(ms, 60000.0);
}

} // namespace
