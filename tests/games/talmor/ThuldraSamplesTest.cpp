// Thuldra's recorded sounds: malformed members, the repeat factor, the newest-first list and its stop
// rules, clamping.
#include <gtest/gtest.h>

#include <vector>

#include "games/talmor/ThuldraSamples.h"

namespace {

// Packs each sample low byte first: -2000 = 0xF830 gives 0x30 then 0xF8.
std::vector<uint8_t> pcm(const std::vector<int16_t> &samples) {
    std::vector<uint8_t> bytes;
    for (int16_t s : samples) {
        bytes.push_back(uint8_t(s));
        bytes.push_back(uint8_t(uint16_t(s) >> 8));
    }
    return bytes;
}

class ThuldraSamples : public ::testing::Test {
protected:
    // The sound set is global, so each test starts from an empty one.
    void SetUp() override { gThuldraSounds = ThuldraSoundSet{}; }
    // The default rate of 48,000 gives repeat 1, so each stored sample is one mixed output.
    static void Set(int code, const std::vector<int16_t> &samples, int rate = 48000) {
        const std::vector<uint8_t> bytes = pcm(samples);
        ASSERT_TRUE(ThuldraSetSample(code, bytes.data(), int32_t(bytes.size()), rate, 16));
    }
    // Each MixThuldraSounds call returns one mixed output sample.
    static std::vector<int> Mix(int n) {
        std::vector<int> out;
        for (int i = 0; i < n; ++i)
            out.push_back(MixThuldraSounds());
        return out;
    }
};

TEST_F(ThuldraSamples, MalformedMembersLeaveTheCodeWithoutASound) {
    const std::vector<uint8_t> bytes = pcm({100, 200, 300});
    struct Case {
        const char *name;
        int code, rate, bits;
        int32_t size;
        bool stored;
        uint32_t repeat, length;
    };
    // repeat = 48,000 / rate, rounded down: 24,000 gives 2 and 11,025 gives 4. length = whole
    // samples x repeat: 3 x 4 = 12. Five bytes hold only 2 whole samples.
    const Case cases[] = {
        {"24 kHz", 0x10, 24000, 16, 6, true, 2, 6},
        {"48 kHz", 0x10, 48000, 16, 6, true, 1, 3},
        {"11,025 Hz", 0x10, 11025, 16, 6, true, 4, 12},
        {"odd byte count", 0x10, 48000, 16, 5, true, 1, 2},
        {"rate 0", 0x11, 0, 16, 6, false, 0, 0},
        {"rate above 48 kHz", 0x11, 48001, 16, 6, false, 0, 0},
        {"8 bits", 0x11, 24000, 8, 6, false, 0, 0},
        {"no bits", 0x11, 24000, 0, 6, false, 0, 0},
        {"less than a sample", 0x11, 24000, 16, 1, false, 0, 0},
        {"code 0", 0x00, 24000, 16, 6, false, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gThuldraSounds = ThuldraSoundSet{};
        EXPECT_EQ(ThuldraSetSample(c.code, bytes.data(), c.size, c.rate, c.bits), c.stored);
        EXPECT_EQ(gThuldraSounds.sounds[c.code].repeat, c.repeat);
        EXPECT_EQ(gThuldraSounds.sounds[c.code].length, c.length);
        PlayThuldraSound(c.code);
        // Only a stored code can become the head of the playing list. A rejected code leaves the
        // list empty.
        EXPECT_EQ(gThuldraSounds.head, c.stored ? c.code : 0);
    }
}

TEST_F(ThuldraSamples, EachSampleRepeatedAtHalfLevelThenTheSoundEnds) {
    Set(0x10, {1000, -2000, 3000}, 24000);
    PlayThuldraSound(0x10);
    // Each sample is halved and played twice at 24 kHz: 1000 gives 500, 500. After 3 x 2 = 6
    // outputs the sound ends and the mix gives 0.
    EXPECT_EQ(Mix(8), (std::vector<int>{500, 500, -1000, -1000, 1500, 1500, 0, 0}));
    EXPECT_EQ(gThuldraSounds.head, 0);
}

TEST_F(ThuldraSamples, SoundsMixTogetherAndClamp) {
    Set(0x10, {30000, 30000, 30000, 30000});
    Set(0x11, {30000, 30000});
    Set(0x12, {30000, -30000, -30000, -30000});
    PlayThuldraSound(0x10);
    PlayThuldraSound(0x11);
    PlayThuldraSound(0x12);
    // The newest (0x12) ends after 4, 0x11 in the middle of the list after 2; the codes behind still mix.
    EXPECT_EQ(Mix(5), (std::vector<int>{32767, 15000, 0, 0, 0}));
    Set(0x13, {-30000, -30000});
    Set(0x14, {-30000, -30000});
    Set(0x15, {-30000, -30000});
    for (int c : {0x13, 0x14, 0x15})
        PlayThuldraSound(c);
    // 3 x -15,000 = -45,000 clamps to -32,768.
    EXPECT_EQ(Mix(1), (std::vector<int>{-32768}));
}

TEST_F(ThuldraSamples, RestartingAPlayingCodeRewindsIt) {
    Set(0x10, {100, 200, 300});
    PlayThuldraSound(0x10);
    Mix(2);
    // After two outputs, playing the code again starts it from its first sample: 50, 100, 150,
    // then it ends.
    PlayThuldraSound(0x10);
    EXPECT_EQ(Mix(4), (std::vector<int>{50, 100, 150, 0}));
}

TEST_F(ThuldraSamples, StopRules) {
    for (int c : {0x10, 0x11, 0x12, 0x14, 0x1A, 0x37, 0x55, 0x6E, 0x1B})
        Set(c, {100, 100, 100, 100});
    // Three in a row: only the newest can be stopped.
    PlayThuldraSound(0x10);
    PlayThuldraSound(0x11);
    PlayThuldraSound(0x12);
    PlayThuldraSound(0x01); // stop 0x10 if newest: it is not
    EXPECT_EQ(gThuldraSounds.head, 0x12);
    StopThuldraIfNewest(0x12);
    // Stopping the head leaves the sound started before it as the newest.
    EXPECT_EQ(gThuldraSounds.head, 0x11);
    PlayThuldraSound(0x02); // 0x11 is now the newest
    // 0x02 stopped 0x11 because it had become the head.
    EXPECT_EQ(gThuldraSounds.head, 0x10);
    // 0x04 stops the listed codes in order while each is the newest.
    PlayThuldraSound(0x14);
    PlayThuldraSound(0x04);
    EXPECT_EQ(gThuldraSounds.head, 0x10);
    // Codes that start two sounds; a code without a sample is ignored.
    PlayThuldraSound(0x05);
    EXPECT_EQ(gThuldraSounds.head, 0x1A);
    // 0x05 starts 0x12 and then 0x1A, so 0x1A is the head with 0x12 behind it.
    EXPECT_EQ(gThuldraSounds.sounds[0x1A].next, 0x12);
    PlayThuldraSound(0x09);
    EXPECT_EQ(gThuldraSounds.head, 0x6E);
    PlayThuldraSound(0x4D);
    EXPECT_EQ(gThuldraSounds.head, 0x55);
    // 0x4D likewise starts 0x37 and then 0x55.
    EXPECT_EQ(gThuldraSounds.sounds[0x55].next, 0x37);
    PlayThuldraSound(0x20);
    // 0x20 has no stored sample, so the list is unchanged.
    EXPECT_EQ(gThuldraSounds.head, 0x55);
    PlayThuldraSound(0x00);
    // 0x00 empties the whole list, and the mix falls to 0.
    EXPECT_EQ(gThuldraSounds.head, 0);
    EXPECT_EQ(MixThuldraSounds(), 0);
}

} // namespace
