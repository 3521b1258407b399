// Thuldra's sounds from a synthetic "THULDRA.SR": good members, malformed ones, codes without a member.
#include <gtest/gtest.h>

#include "games/talmor/ThuldraLoad.h"
#include "games/talmor/ThuldraSamples.h"
#include "tests/framework/FilesFixture.h"

namespace {

// discFile names where the synthetic THULDRA.SR is written for LoadThuldraSamples to find.
class ThuldraLoad : public FilesFixture {};

TEST_F(ThuldraLoad, GoodMembersLoadAndMalformedOnesStaySilent) {
    gThuldraSounds = ThuldraSoundSet{};
    const std::vector<uint8_t> four = {0x10, 0x00, 0x20, 0x00, 0x30, 0x00, 0x40, 0x00};
    // Only 0x10 and 0x6C are well formed. Each other member differs from a good one in a single
    // field.
    testkit::writeSrArchive(discFile("THULDRA.SR"),
                            {
                                {"thld_10.wav", four, 1, 24000, 16},
                                {"thld_6c.wav", four, 1, 48000, 16},
                                {"thld_11.wav", four, 1, 0, 16},       // rate 0
                                {"thld_12.wav", four, 1, 96000, 16},   // above 48 kHz
                                {"thld_13.wav", four, 1, 24000, 8},    // 8 bits
                                {"thld_14.wav", {0x01}, 1, 24000, 16}, // half a sample
                                {"thld_01.wav", four, 1, 24000, 16},   // not a sample code
                            });
    // The return value counts the members that were stored: 2 here.
    EXPECT_EQ(LoadThuldraSamples(), 2);
    // At 24 kHz each sample plays twice. length = 4 samples x 2 = 8, while 0x6C at 48 kHz keeps
    // length 4.
    EXPECT_EQ(gThuldraSounds.sounds[0x10].repeat, 2u);
    EXPECT_EQ(gThuldraSounds.sounds[0x10].length, 8u);
    EXPECT_EQ(gThuldraSounds.sounds[0x10].samples, (std::vector<int16_t>{0x10, 0x20, 0x30, 0x40}));
    EXPECT_EQ(gThuldraSounds.sounds[0x6C].length, 4u);
    // 0x15 has no member at all and stays empty like the rejected ones.
    for (int code : {0x01, 0x11, 0x12, 0x13, 0x14, 0x15})
        EXPECT_TRUE(gThuldraSounds.sounds[code].samples.empty()) << code;
    // Loaded codes are not read again.
    EXPECT_EQ(LoadThuldraSamples(), 0);
}

// With no archive on the disc, nothing loads and the count is 0.
TEST_F(ThuldraLoad, MissingArchiveLoadsNothing) {
    gThuldraSounds = ThuldraSoundSet{};
    EXPECT_EQ(LoadThuldraSamples(), 0);
}

} // namespace
