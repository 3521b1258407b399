// The settings description table and the button-configuration tables: rows, texts and wrap rules, the
// records they write into the persistent-data block (a byte-exact golden of all 21), and game 7 worked
// through by hand.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/state/PersistentData.h"
#include "framework/state/PersistentDataManager.h"
#include "frontend/toolkit/ButtonMaps.h"
#include "frontend/toolkit/SettingsTable.h"

// The framework's module factory; these tests run no module.
void CreateGame(const char *) {}

namespace {

// Passed as the platform or kind to the table and map functions below; button identifiers 17 to 22
// belong to it.
constexpr int kThisPlatform = 4;

// Every test calls this first so that it reads the tables as they are built here, not as an
// earlier test left them.
void buildTables() {
    BuildSettingsTable();
    ClearButtonMaps();
    SetDefaultButtonMaps();
}

// Two lowercase hex digits per byte, high nibble first: 0xEE gives "ee" and 7 gives "07".
std::string hexLine(const uint8_t *bytes, int count) {
    static const char digits[] = "0123456789abcdef";
    std::string line;
    for (int i = 0; i < count; ++i) {
        line += digits[bytes[i] >> 4];
        line += digits[bytes[i] & 15];
    }
    return line;
}

// QVL_SOURCE_DIR is a macro supplied at compile time; the file holds one hex line per game.
const std::string kGoldenPath = std::string(QVL_SOURCE_DIR) + "/tests/frontend/golden/settings_records.hex";

} // namespace

TEST(SettingsTable, RowCountsFollowTheGames) {
    buildTables();
    // Game 10 has no rows; games outside 0..20, such as 21 and -1, report 0 rather than failing.
    const int expected[21] = {4, 3, 3, 5, 4, 3, 3, 4, 2, 5, 0, 4, 8, 5, 6, 5, 2, 2, 5, 5, 4};
    for (int g = 0; g < 21; ++g)
        EXPECT_EQ(GetSettingCount(g), expected[g]) << "game " << g;
    EXPECT_EQ(GetSettingCount(21), 0);
    EXPECT_EQ(GetSettingCount(-1), 0);
}

TEST(SettingsTable, RowsCarryTheirLabelsPresetsAndValueTexts) {
    buildTables();
    struct Case {
        int game, row;
        const char *label;
        int highest, normal, hardcore;
        bool outside;
        int value;
        const char *text;
    };
    // Labels are compared exactly, trailing spaces included. Texts are looked up by index: game 3
    // row 1 index 98 reads "99", and index 101, past its highest of 98, reads "". Undefined rows
    // up to 13 report a highest of 40, while row 14 and later report 0.
    const Case cases[] = {
        {0, 0, "Game Settings:", 2, 1, 2, false, 0, "Custom"},
        {20, 0, "Game Settings:", 2, 1, 2, false, 2, "Hardcore"},
        {0, 1, "Lives:", 3, 2, 1, false, 0, "Unlimited"},
        {3, 1, "Lives: ", 98, 2, 98, false, 98, "99"},
        {3, 2, "Bonus Life:", 98, 29, 98, false, 29, "30000"},
        {4, 1, "First Life:", 78, 0, 78, false, 78, "98000"},
        {4, 2, "Next Life Every:", 78, 10, 78, false, 10, "30000"},
        {5, 1, "Lives: ", 3, 2, 0, false, 2, "4"},
        {6, 2, "Additional Life:", 1, 0, 1, false, 1, "After Level 4"},
        {7, 3, "Starting Character:", 2, 0, 0, true, 2, "Bottom Player"},
        {9, 4, "Max Continues", 3, 2, 0, false, 3, "3"},
        {10, 1, "Number of Players:", 1, 0, 0, false, 1, "2 Player"},
        {12, 6, "Region:", 3, 3, 3, true, 3, "International"},
        {12, 7, "Tourney Mode:", 1, 0, 0, true, 1, "Yes"},
        {13, 2, "Bonus Life:", 99, 9, 99, false, 99, "100000"},
        {13, 4, "Max Difficulty:", 99, 5, 99, false, 0, "0"},
        {14, 2, "Health Per Credit:", 31, 16, 31, false, 16, "750"},
        {14, 4, "Remove Help Text:", 1, 0, 1, true, 1, "Yes"},
        {15, 1, "Starting Lives:", 98, 5, 1, false, 0, ""},
        {15, 1, "Starting Lives:", 98, 5, 1, false, 98, "98"},
        {15, 2, "Next Life Every:", 99, 20, 99, false, 0, "Never"},
        {15, 2, "Next Life Every:", 99, 20, 99, false, 20, "20000"},
        {17, 1, "Difficulty:", 4, 1, 4, false, 4, "Hardest"},
        {18, 4, "Blood and Gore:", 1, 1, 1, true, 1, "On"},
        {19, 2, "Low Blows:", 1, 1, 1, false, 0, "Off"},
        {20, 1, "Difficulty:", 4, 2, 4, false, 2, "3"},
        // Rows a game does not define, and places outside the table.
        {0, 4, "", 40, 0, 0, false, 0, ""},
        {0, 13, "", 40, 0, 0, false, 0, ""},
        {0, 14, "", 0, 0, 0, false, 0, ""},
        {0, 255, "", 0, 0, 0, false, 0, ""},
        {21, 0, "", 0, 0, 0, false, 0, ""},
        {3, 1, "Lives: ", 98, 2, 98, false, 101, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(::testing::Message() << "game " << c.game << " row " << c.row << " value " << c.value);
        EXPECT_STREQ(GetSettingLabel(c.game, c.row), c.label);
        EXPECT_EQ(GetSettingHighestIndex(c.game, c.row), c.highest);
        EXPECT_EQ(GetSettingNormal(c.game, c.row), c.normal);
        EXPECT_EQ(GetSettingValue(c.game, c.row), c.normal) << "built rows start on their Normal value";
        EXPECT_EQ(GetSettingHardcore(c.game, c.row), c.hardcore);
        EXPECT_EQ(IsSettingOutsidePresets(c.game, c.row), c.outside);
        EXPECT_STREQ(GetSettingText(c.game, c.row, c.value), c.text);
    }
}

TEST(SettingsTable, HealthPerCreditRunsThroughThreeStepsInThirtyTwoValues) {
    buildTables();
    // There are three step sizes: 25 from 100 to 250 (indices 0 to 6), 50 up to 1000 (index 21)
    // and 100 up to 2000 (index 31); index 32 reads "".
    const char *expected[32] = {"100",  "125",  "150",  "175",  "200",  "225",  "250",  "300",
                                "350",  "400",  "450",  "500",  "550",  "600",  "650",  "700",
                                "750",  "800",  "850",  "900",  "950",  "1000", "1100", "1200",
                                "1300", "1400", "1500", "1600", "1700", "1800", "1900", "2000"};
    for (int i = 0; i < 32; ++i)
        EXPECT_STREQ(GetSettingText(14, 2, i), expected[i]) << i;
    EXPECT_STREQ(GetSettingText(14, 2, 32), "");
}

TEST(SettingsTable, SteppedValuesWrapAtBothEnds) {
    buildTables();
    struct Case {
        int game, row, value, expected;
    };
    // ClampSettingValue wraps the value in place and returns 1: for game 4 row 1, whose highest is
    // 78, -1 becomes 78 and 79 becomes 0, while 40 stays 40.
    const Case settings[] = {{4, 1, -1, 78}, {4, 1, 79, 0}, {4, 1, 40, 40}, {15, 1, -1, 98}, {15, 1, 99, 0},
                             {0, 0, 3, 0},   {0, 0, -1, 2}, {14, 2, 32, 0}, {13, 2, 100, 0}, {13, 2, -1, 99}};
    for (const Case &c : settings) {
        int8_t v = int8_t(c.value);
        EXPECT_EQ(ClampSettingValue(c.game, c.row, v), 1);
        EXPECT_EQ(v, c.expected) << "game " << c.game << " row " << c.row << " from " << c.value;
    }
    // ClampActionIndex takes the value first, then the game. Game 5 wraps -1 to 5 and 6 to 0, so
    // its actions run from 0 to 5; game 10 wraps -128 to 2.
    const Case actions[] = {{5, 0, -1, 5}, {5, 0, 6, 0},   {5, 0, 3, 3},    {0, 0, 2, 0},
                            {20, 0, 7, 0}, {20, 0, -1, 6}, {10, 0, -128, 2}};
    for (const Case &c : actions) {
        int8_t v = int8_t(c.value);
        EXPECT_EQ(ClampActionIndex(v, c.game), 1);
        EXPECT_EQ(v, c.expected) << "game " << c.game << " from " << c.value;
    }
}

TEST(ButtonMaps, DefaultsSharedActionsAndKindFolding) {
    buildTables();
    struct Case {
        int game, buttonId;
        const char *label;
    };
    // Identifiers 17..22 are this platform's square, triangle, cross, circle, R and L.
    const Case cases[] = {{5, 21, "Throw Can"},  {5, 22, "Throw Can"}, {7, 21, "Add Health"},
                          {7, 22, "Add Health"}, {4, 17, "Smoke"},     {20, 22, "Run"},
                          {0, 19, "Throw"},      {0, 17, " "},         {18, 17, "High Punch"}};
    // The default label must be the same in each of the three maps.
    for (const Case &c : cases)
        for (int map = 0; map < 3; ++map)
            EXPECT_STREQ(GetActionLabel(c.game, GetButtonMapAction(kThisPlatform, c.game, map, c.buttonId)),
                         c.label)
                << "game " << c.game << " button " << c.buttonId << " map " << map;
    EXPECT_EQ(GetButtonMapAction(kThisPlatform, 7, 0, 23), 0) << "the hidden rows are empty";
    EXPECT_EQ(GetButtonMapAction(kThisPlatform, 7, 0, 35), 0);
    EXPECT_EQ(GetButtonMapAction(kThisPlatform, 21, 0, 17), 0);

    StoreButtonMapAction(1, 3, 8, -1, 2); // kind 3 stores as kind 2, sign-extended
    EXPECT_EQ(gButtonMaps[2][8][1][2], -1);
    EXPECT_EQ(gButtonMaps[3][8][1][2], 0);
    EXPECT_EQ(GetButtonMapAction(3, 8, 1, 19), -1) << "kind 3 reads kind 2";
    StoreButtonMapAction(1, 4, 8, 0x1FE, 2);
    // 0x1FE keeps its low byte 0xFE, which reads as -2 in a signed byte.
    EXPECT_EQ(gButtonMaps[4][8][1][2], -2) << "only the low 8 bits are kept";
    StoreButtonMapAction(1, 4, 8, 1, 8); // past the shown rows
    EXPECT_EQ(gButtonMaps[4][8][1][8], 0);
}

// Game 7 on a fresh block: the record, the maps and code words, and the in-game labels.
TEST(ButtonMaps, GameSevenRecordMapsCodesAndLabels) {
    buildTables();
    cPersistentDataManager data;
    CopySettingsToPersistentData(kThisPlatform, data);
    SetInGameButtonLabels(7, data);
    const uint8_t *record = data.GetGameSettings(7);
    ASSERT_NE(record, nullptr);
    // Game 7 has 4 rows, so its settings take bytes 2 to 5 of the record.
    const uint8_t head[6] = {7, 4, 1, 1, 1, 0};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(record[i], head[i]) << "byte " << i;
    for (int p = 0; p < 4; ++p)
        EXPECT_EQ(record[16 + p], 0) << "port " << p;
    const uint8_t slots[8] = {2, 0, 1, 3, 4, 4, 0, 0};
    // Each of the three maps has 8 slot bytes at 20 + 8j and eight 32-bit words at 52 + 32j + 4w,
    // so the slots end at byte 43 and the words end at byte 147.
    const uint32_t words[8] = {0x40000, 0x80000, 0, 0x200000, 0, 0, 0x2000000, 0x2000000};
    for (int j = 0; j < 3; ++j) {
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(record[20 + 8 * j + k], slots[k]) << "map " << j << " slot " << k;
        for (int w = 0; w < 8; ++w)
            EXPECT_EQ(pd::ReadU32(record + 52 + 32 * j + 4 * w), words[w]) << "map " << j << " word " << w;
    }
    const char *labels[8] = {"Shoot", "Right Button", " ",         "Left Button", " ",
                             " ",     "Add Health",   "Add Health"};
    for (int c = 0; c < 3; ++c)
        for (int b = 0; b < 8; ++b)
            EXPECT_STREQ(data.GetButtonLabel(c, b), labels[b]) << "configuration " << c << " label " << b;
}

TEST(ButtonMaps, PortChoiceIsStoredForPortsZeroToThree) {
    buildTables();
    cPersistentDataManager data;
    SetPortMapChoice(kThisPlatform, 2, 1, 5, data);
    SetPortMapChoice(kThisPlatform, 4, 2, 5, data); // no fifth port: nothing written
    const uint8_t *record = data.GetGameSettings(5);
    EXPECT_EQ(record[18], 1);
    EXPECT_EQ(record[20], 0);
}

TEST(SettingsRecords, AllTwentyOneRecordsEqualTheGolden) {
    buildTables();
    cPersistentDataManager data;
    // Bytes the transfer does not own keep what they held.
    for (int g = 0; g < 21; ++g)
        std::fill(data.GetGameSettings(g), data.GetGameSettings(g) + pd::kSettingsRecordSize, uint8_t(0xEE));
    CopySettingsToPersistentData(kThisPlatform, data);
    std::string written;
    for (int g = 0; g < 21; ++g) {
        const uint8_t *record = data.GetGameSettings(g);
        const int n = GetSettingCount(g);
        // These are the bytes after the n settings up to 15; for game 10, with 0 rows, that is
        // bytes 2 to 15.
        for (int i = 2 + n; i < 16; ++i)
            EXPECT_EQ(record[i], 0xEE) << "game " << g << " byte " << i;
        // Bytes 44 and 51 bound the gap between the slot bytes (ending at 43) and the words
        // (starting at 52); byte 148 is the first byte after the words.
        for (int i : {44, 51, 148, 179})
            EXPECT_EQ(record[i], 0xEE) << "game " << g << " byte " << i;
        written += hexLine(record, pd::kSettingsRecordSize) + "\n";
    }
    // Only the first character of QVL_UPDATE_GOLDENS is checked; when it is '1' the golden is
    // rewritten and the comparison is skipped.
    if (const char *update = std::getenv("QVL_UPDATE_GOLDENS"); update && *update == '1') {
        std::ofstream(kGoldenPath) << written;
        GTEST_SKIP() << "golden written: " << kGoldenPath;
    }
    std::ifstream in(kGoldenPath);
    ASSERT_TRUE(in) << kGoldenPath;
    std::stringstream golden;
    golden << in.rdbuf();
    // The whole text, all 21 lines, must match byte for byte.
    EXPECT_EQ(written, golden.str());
}
