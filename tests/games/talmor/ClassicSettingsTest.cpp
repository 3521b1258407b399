// The player's options into the games' CMOS: values by framework index, digits, checksums, defaults.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "games/talmor/ClassicInput.h"
#include "games/talmor/ClassicSettings.h"
#include "games/talmor/ClassicState.h"
#include "games/talmor/M6809Board.h"

namespace {

// M points at the emulated memory that WriteSettingsToCmos fills, so CMOS bytes are read by their
// 6809 addresses.
uint8_t *const M = MachineMemory;

// A 180-byte settings record with options 1-n at bytes 3 on.
std::vector<uint8_t> record(const std::vector<uint8_t> &options) {
    // Bytes 0-2 and everything after the options stay zero; option k lands at byte 2 + k, for
    // example {5, 20} puts 5 at byte 3 and 20 at byte 4.
    std::vector<uint8_t> r(180, 0);
    int n = 3;
    for (uint8_t o : options)
        r[size_t(n++)] = o;
    return r;
}

// Copies n bytes of emulated memory starting at address at, so a vector comparison prints every
// byte on a mismatch.
std::vector<uint8_t> bytes(uint32_t at, size_t n) {
    return std::vector<uint8_t>(M + at, M + at + n);
}

TEST(ClassicSettings, ValuesByFrameworkIndex) {
    struct Case {
        const char *name;
        int index;
        std::vector<uint8_t> options; // empty: no record
        bool wireless;
        int players, lives, bonus, additional;
        std::vector<uint8_t> s;
        bool matches;
    };
    // For Talmor the second option times 1000 gives both bonus and additional (20 → 20000, 10 →
    // 10000), and wireless play makes two players. Thuldra's index and an unknown index 7 both
    // report matches false. With no record, fixed defaults come back.
    const Case cases[] = {
        {"Talmor", 15, {5, 20, 2, 1}, false, 1, 5, 20000, 20000, {2, 1}, true},
        {"Talmor wireless", 15, {3, 10, 1, 0}, true, 2, 3, 10000, 10000, {1, 0}, true},
        {"Morvane", 3, {2, 9, 0xFF, 4}, false, 1, 3, 10000, 0, {4, 1, 1}, true},
        {"Corvadine", 4, {5, 0xFE, 7}, false, 1, 0, 25000, 18000, {7, 1, 1, 1}, true},
        {"Vexaris", 13, {0, 9, 1, 2, 3}, false, 1, 1, 10000, 0, {1, 2, 3, 1}, true},
        {"Thuldra", 1, {9, 9, 9}, false, 3, 0, 0, 0, {}, false},
        {"another game's record", 7, {9, 9, 9}, false, 1, 0, 0, 0, {}, false},
        {"no record", -1, {}, false, 1, 5, 10000, 20000, {3, 1}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> r;
        if (!c.options.empty())
            r = record(c.options);
        const ClassicSettings v = ClassicSettingsFor(c.index, r.empty() ? nullptr : r.data(), c.wireless);
        EXPECT_EQ(v.players, c.players);
        EXPECT_EQ(v.lives, c.lives);
        EXPECT_EQ(v.bonus, c.bonus);
        EXPECT_EQ(v.additional, c.additional);
        std::vector<uint8_t> s(c.s);
        // Only the leading s values are listed, so they are padded with zeros to the ten bytes v.s
        // holds.
        s.resize(10, 0);
        EXPECT_EQ(std::vector<uint8_t>(v.s, v.s + 10), s);
        EXPECT_EQ(v.matches, c.matches);
    }
}

TEST(ClassicSettings, DigitsChecksumsAndDefaults) {
    uint8_t b[32];
    struct Digits {
        int32_t value;
        int digits, kept;
        std::vector<uint8_t> out;
    };
    const Digits cases[] = {
        {20, 2, 2, {2, 0}},    {10000, 6, 3, {0, 1, 0}}, {123, 2, 2, {2, 3}},
        {-4000, 2, 2, {0, 0}}, {987654, 6, 2, {9, 8}},
    };
    for (const Digits &d : cases) {
        std::memset(b, 0xEE, sizeof b);
        // The last argument is how many of the value's digits are written, from the top. For
        // example, 10000 in six digits is 0,1,0,0,0,0 and keeping three gives 0,1,0. 123 cut to
        // two digits keeps 2,3, and -4000 writes 0,0.
        WriteDigits(b, 4, d.value, d.digits, d.kept);
        EXPECT_EQ(std::vector<uint8_t>(b + 4, b + 4 + d.out.size()), d.out) << d.value;
        // The bytes on either side keep 0xEE, so nothing is written beyond the kept digits.
        EXPECT_EQ(b[3], 0xEE);
        EXPECT_EQ(b[4 + d.out.size()], 0xEE);
    }
    // 0x37 + the low nibbles: 0x37 + 0xF + 0x1 + 0x9 = 0x50.
    std::memset(b, 0, sizeof b);
    b[0] = 0xAF, b[1] = 0x21, b[2] = 0x09;
    WriteCmosChecksum(b, 10, 0, 2);
    // The sum's high nibble goes to the first given offset and the whole byte to the next.
    EXPECT_EQ(b[10], 0x5);
    EXPECT_EQ(b[11], 0x50);

    std::memset(b, 0xEE, sizeof b);
    // The fill runs from the second argument to the third inclusive (bytes 2-13 here, 2-6 below).
    // Both runs start 0,9; with the flag false the rest is zero.
    FillCmosDefaults(b, 2, 13, true);
    EXPECT_EQ(std::vector<uint8_t>(b + 1, b + 15),
              (std::vector<uint8_t>{0xEE, 0, 9, 0, 1, 0, 4, 0, 1, 0, 1, 0, 0, 0xEE}));
    std::memset(b, 0xEE, sizeof b);
    FillCmosDefaults(b, 2, 6, false);
    EXPECT_EQ(std::vector<uint8_t>(b + 1, b + 8), (std::vector<uint8_t>{0xEE, 0, 9, 0, 0, 0, 0xEE}));
}

TEST(ClassicSettings, CmosOfTheThreeGames) {
    std::vector<uint8_t> program(kMainImageSize, 0), sound(kSoundImageSize, 0);
    // 0xC400 is where the second program version starts in the image, and 0x99 marks it so the
    // copy to 0xD000 can be seen.
    program[0xC400] = 0x99; // the second program version's first byte
    for (int i = 0; i < 0x400; ++i)
        program[0xC000 + size_t(i)] = 0x0F; // CMOS defaults
    m6809MachineSetup(kClassicTalmor, program.data(), sound.data());
    // Talmor 5 lives, bonus 20000, difficulty 2; S1 = 1 runs the second program version.
    const uint8_t talmor[10] = {2, 1};
    WriteSettingsToCmos(kClassicTalmor, 5, 20000, 20000, talmor, 17);
    // Lives 5 is the fourth byte. The 0x0F at 0xCC04 and 0xCC1A came from the image's defaults and
    // show the bytes the write leaves alone.
    EXPECT_EQ(bytes(0xCC00, 4), (std::vector<uint8_t>{2, 0, 0, 5}));
    EXPECT_EQ(bytes(0xCC06, 14), (std::vector<uint8_t>{0, 9, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(bytes(0xCC14, 4), (std::vector<uint8_t>{0, 2, 1, 7}));
    EXPECT_EQ(M[0xCC04], 0x0F) << "untouched";
    int sum = 0x37;
    for (uint32_t a = 0xCC00; a <= 0xCC23; ++a)
        sum += M[a] & 0x0F;
    // 0x37 plus the low nibbles of 0xCC00-0xCC23; the byte goes to 0xCC8D and its high nibble to
    // 0xCC8C.
    EXPECT_EQ(M[0xCC8D], uint8_t(sum));
    EXPECT_EQ(M[0xCC8C], uint8_t(sum) >> 4);
    EXPECT_EQ(M[0xD000], 0x99);
    const uint8_t firstVersion[10] = {3, 0};
    // S1 = 0 brings the first version back, whose first byte in this zeroed image is 0.
    WriteSettingsToCmos(kClassicTalmor, 5, 10000, 20000, firstVersion, 17);
    EXPECT_EQ(M[0xD000], 0x00);

    m6809MachineSetup(kClassicMorvane, program.data(), sound.data());
    const uint8_t morvane[10] = {4, 1, 1};
    WriteSettingsToCmos(kClassicMorvane, 3, 12000, 7000, morvane, 17);
    EXPECT_EQ(bytes(0xCC00, 10), (std::vector<uint8_t>{1, 2, 0, 7, 0, 3, 0, 4, 0, 1}));
    EXPECT_EQ(bytes(0xCC0C, 2), (std::vector<uint8_t>{0, 9}));
    EXPECT_EQ(M[0xCC19], 0);
    EXPECT_EQ(M[0xCC1A], 0x0F);
    sum = 0x37;
    for (uint32_t a = 0xCC00; a <= 0xCC23; ++a)
        sum += M[a] & 0x0F;
    // Only the low byte of Morvane's checksum is checked, at 0xCC29.
    EXPECT_EQ(M[0xCC29], uint8_t(sum));

    // Vexaris: option 2 = 9 gives a bonus of 10000, stored 0, 1, 0; S3 = 0 masks its two buttons.
    m6809MachineSetup(kClassicVexaris, program.data(), sound.data());
    const uint8_t vexaris[10] = {12, 34, 56, 0};
    WriteSettingsToCmos(kClassicVexaris, 1, 10000, 0, vexaris, 17);
    EXPECT_EQ(bytes(0xC481, 3), (std::vector<uint8_t>{0, 1, 0}));
    EXPECT_EQ(bytes(0xC485, 2), (std::vector<uint8_t>{0, 1}));
    EXPECT_EQ(bytes(0xC495, 6), (std::vector<uint8_t>{0, 1, 1, 2, 3, 4}));
    EXPECT_EQ(bytes(0xC49D, 2), (std::vector<uint8_t>{5, 6}));
    EXPECT_EQ(gClassicGlue.vexarisButtonMask, 1);
    const uint8_t vexarisAll[10] = {0, 0, 0, 1};
    // S3 = 1 clears the mask, so the two buttons map again.
    WriteSettingsToCmos(kClassicVexaris, 1, 10000, 0, vexarisAll, 17);
    EXPECT_EQ(gClassicGlue.vexarisButtonMask, 0);
}

} // namespace
