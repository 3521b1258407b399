// The five games' high-score layouts in emulated memory, both ways, on byte buffers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/talmor/ClassicScores.h"
#include "games/talmor/ClassicState.h"

namespace {

struct RoundTrip {
    const char *name;
    int game;
    int entry;
    uint32_t score;
    const char *written; // null: no name
    uint32_t readScore;
    std::string readName;
};

TEST(ClassicScores, RoundTripsOfAllLayouts) {
    const RoundTrip cases[] = {
        {"Vexaris", kClassicVexaris, 7, 987654, "ABC", 987654, "ABC"},
        {"Vexaris short name", kClassicVexaris, 0, 1234567, "AB", 234567, "AB"},
        {"Vexaris punctuation", kClassicVexaris, 3, 50, "A.1", 50, "A.1"},
        {"Talmor message", kClassicTalmor, 0, 12345678, "THE BEST OF THEM ALL", 2345678,
         "THE BEST OF THEM ALL"},
        {"Talmor initials", kClassicTalmor, 39, 7, "Z9 ", 7, "Z9"},
        // A skipped character leaves the last pair as it was (here code 0, the digit 0).
        {"Talmor lower case dropped", kClassicTalmor, 1, 100, "aBC", 100, "BC0"},
        {"Morvane", kClassicMorvane, 29, 99999999, "A<>", 99999999, "A<>"},
        {"Morvane padded", kClassicMorvane, 4, 10, "A", 10, "A"},
        {"Corvadine", kClassicCorvadine, 9, 12345678, "XYZ", 12345678, "XYZ"},
        {"Corvadine short", kClassicCorvadine, 0, 5, "Q", 5, "Q"},
        {"Thuldra", kClassicThuldra, 2, 1234567, nullptr, 1234567, ""},
    };
    for (const RoundTrip &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> area(1024, 0);
        WriteScoreEntry(c.game, area.data(), c.entry, c.score, c.written);
        uint32_t score = 0;
        char name[kClassicNameBuffer];
        ReadScoreEntry(c.game, area.data(), c.entry, &score, name);
        EXPECT_EQ(score, c.readScore);
        EXPECT_EQ(std::string(name), c.readName);
    }
}

TEST(ClassicScores, BytesOfEachLayout) {
    std::vector<uint8_t> a(1024, 0xEE);
    // Vexaris entry 1 at 12: six digits, then "AB" and a space (codes 65, 66, 32) as nibble pairs.
    WriteScoreEntry(kClassicVexaris, a.data(), 1, 4321, "AB");
    EXPECT_EQ(std::vector<uint8_t>(a.begin() + 12, a.begin() + 24),
              (std::vector<uint8_t>{0, 0, 4, 3, 2, 1, 4, 1, 4, 2, 2, 0}));

    // Talmor entry 2 at 68: initials (codes 11 'A', 10 space), check byte, seven digits.
    a.assign(1024, 0xEE);
    WriteScoreEntry(kClassicTalmor, a.data(), 2, 1234567, "A");
    const std::vector<uint8_t> entry(a.begin() + 68, a.begin() + 82);
    EXPECT_EQ(entry, (std::vector<uint8_t>{0, 11, 0, 10, 0, 10, entry[6], 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(entry[6], uint8_t(11 + 10 + 10 + 1 + 2 + 3 + 4 + 5 + 6 + 7));
    EXPECT_EQ(a[67], 0xEE);
    EXPECT_EQ(a[82], 0xEE);
    // Entry 0: the check byte at 46 sums the 53 other bytes.
    WriteScoreEntry(kClassicTalmor, a.data(), 0, 9, "ZZZZZZZZZZZZZZZZZZZZZZZ");
    unsigned sum = 0;
    for (int i = 0; i < 54; ++i)
        sum += i == 46 ? 0 : a[size_t(i)];
    EXPECT_EQ(a[46], uint8_t(sum));
    EXPECT_EQ(a[53], 9);

    // A skipped character: the name moves up and the last pair keeps what it held.
    a.assign(1024, 0xEE);
    WriteScoreEntry(kClassicMorvane, a.data(), 0, 1, "a1");
    EXPECT_EQ(std::vector<uint8_t>(a.begin() + 8, a.begin() + 14),
              (std::vector<uint8_t>{0, 1, 0, 10, 0xEE, 0xEE}));

    // Corvadine: BCD pairs at 4e + 48, plain initials at 3e + 6.
    a.assign(1024, 0);
    WriteScoreEntry(kClassicCorvadine, a.data(), 2, 1234567, "ABC");
    EXPECT_EQ(std::vector<uint8_t>(a.begin() + 56, a.begin() + 60),
              (std::vector<uint8_t>{0x01, 0x23, 0x45, 0x67}));
    EXPECT_EQ(std::string(a.begin() + 12, a.begin() + 15), "ABC");

    // Thuldra tables at 7t + 7.
    a.assign(1024, 0);
    WriteScoreEntry(kClassicThuldra, a.data(), 1, 12345678, nullptr);
    EXPECT_EQ(std::vector<uint8_t>(a.begin() + 14, a.begin() + 21),
              (std::vector<uint8_t>{2, 3, 4, 5, 6, 7, 8}));
}

TEST(ClassicScores, ReadingDecodesUnknownCodesAndHighNibbles) {
    std::vector<uint8_t> a(1024, 0);
    // Digits ignore the high nibble; a code past the set reads '?'; trailing spaces go.
    const uint8_t morvane[14] = {0x51, 0x62, 0, 0, 0, 0, 0, 9, 0x0, 0xB, 0x3, 0xF, 0, 10};
    std::copy(morvane, morvane + 14, a.begin());
    uint32_t score = 0;
    char name[kClassicNameBuffer];
    ReadScoreEntry(kClassicMorvane, a.data(), 0, &score, name);
    EXPECT_EQ(score, 12000009u);
    EXPECT_EQ(std::string(name), "A?");
    // "A  " reads as "A".
    a.assign(1024, 0);
    WriteScoreEntry(kClassicMorvane, a.data(), 0, 1, "A  ");
    ReadScoreEntry(kClassicMorvane, a.data(), 0, &score, name);
    EXPECT_EQ(std::string(name), "A");
    // An unterminated stored name is read only for the entry's field.
    const char unterminated[3] = {'X', 'Y', 'Z'};
    a.assign(1024, 0);
    WriteScoreEntry(kClassicVexaris, a.data(), 0, 1, unterminated);
    ReadScoreEntry(kClassicVexaris, a.data(), 0, &score, name);
    EXPECT_EQ(std::string(name), "XYZ");
}

TEST(ClassicScores, Layouts) {
    struct Case {
        int game, index, tables, entries;
        uint16_t area;
    };
    const Case cases[] = {
        {kClassicVexaris, 13, 1, 8, 0xC41D}, {kClassicTalmor, 15, 1, 40, 0xCD3E},
        {kClassicMorvane, 3, 1, 30, 0xCD32}, {kClassicCorvadine, 4, 1, 10, 0xF43A},
        {kClassicThuldra, 1, 3, 1, 0xE631},  {7, -1, 0, 0, 0},
    };
    for (const Case &c : cases) {
        const ClassicScoreTable t = ClassicScoreLayout(c.game);
        EXPECT_EQ(t.frameworkIndex, c.index);
        EXPECT_EQ(t.tables, c.tables);
        EXPECT_EQ(t.entries, c.entries);
        EXPECT_EQ(t.area, c.area);
    }
}

} // namespace
