// A headless run of the stand-in module: the PCM output keeps pace with the virtual clock and the WAV
// file holds what the Game mixed.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/framework/testmodule/ModuleProcess.h"

namespace {

uint32_t le32(const std::vector<uint8_t> &b, size_t at) {
    return uint32_t(b[at] | b[at + 1] << 8 | b[at + 2] << 16 | uint32_t(b[at + 3]) << 24);
}

TEST(SoundModuleRun, WavLengthFollowsTheVirtualClock) {
    const std::string dir = makeTempDir("sound");
    const std::string wav = dir + "/out.wav";
    ModuleRun run = runModule(binDirectory() + "/QVLTEST",
                              {{"QVL_FRAME_LIMIT", "300"}, {"QVL_WAV", wav}, {"QVL_TEST_TONE_HZ", "441"}}, {},
                              {"-game", "ulth"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(run.log.find("underrun"), std::string::npos) << run.log;
    const std::string marker = "host audio: null sink playing from ";
    const size_t at = run.log.find(marker);
    ASSERT_NE(at, std::string::npos) << run.log;
    const double start = std::strtod(run.log.c_str() + at + marker.size(), nullptr);

    const std::vector<uint8_t> bytes = readBytes(wav);
    ASSERT_GE(bytes.size(), 44u);
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    EXPECT_EQ(le32(bytes, 24), 44100u);
    EXPECT_EQ(le32(bytes, 40), bytes.size() - 44) << "the header was kept up to date";
    const double frames = double(bytes.size() - 44) / 4;
    // The module ends at vertical blank 300, that is at 5 s of virtual time.
    const double expected = (5000000.0 - start) * 44100.0 / 1e6;
    EXPECT_NEAR(frames, expected, 2048.0) << "played from " << start << " us";

    // The 441 Hz square tone: 50 frames up, 50 down, the same on both sides.
    size_t first = 44;
    while (first + 4 <= bytes.size() && bytes[first] == 0 && bytes[first + 1] == 0)
        first += 4;
    ASSERT_LT(first + 4 * 400, bytes.size()) << "the Game's tone reached the output";
    int changes = 0;
    int16_t previous = int16_t(bytes[first] | bytes[first + 1] << 8);
    for (size_t p = first; p + 4 <= first + 4 * 400; p += 4) {
        const int16_t l = int16_t(bytes[p] | bytes[p + 1] << 8),
                      r = int16_t(bytes[p + 2] | bytes[p + 3] << 8);
        EXPECT_EQ(l, r);
        EXPECT_TRUE(l == 8192 || l == -8192) << l;
        changes += l != previous;
        previous = l;
    }
    EXPECT_NEAR(changes, 8, 1) << "400 frames of a 100-frame period";
}

} // namespace
