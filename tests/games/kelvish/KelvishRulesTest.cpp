// The games' rules: buttons to input words, options to the DIP-switch word, the CMOS settings block and
// high-score table, and the continue rule of the second game.
#include <gtest/gtest.h>

#include <vector>

#include "games/kelvish/KelvishRules.h"

TEST(KelvishRules, ButtonsToInputWords) {
    struct Case {
        int game;
        std::vector<std::pair<int, uint32_t>> pressed; // player, framework button
        uint32_t a, b;
    };
    // The same framework button lands on different bits in each game. Button 0x10 for player 0 is
    // 0x40000 in word a for game 1, but 0x4 in word b for game 3.
    const Case cases[] = {
        {1, {}, 0, 0},
        {1, {{0, 0x10}}, 0x40000, 0},
        {1, {{1, 0x10}}, 0x200000, 0},
        {2, {{1, 0x10}}, 0x200000, 0},
        {3, {{0, 0x10}}, 0, 0x4},
        {3, {{1, 0x10}}, 0, 0x20},
        {1, {{0, 0x40000}}, 0x10000000, 0},
        {2, {{0, 0x40000}}, 0, 0x1},
        {2, {{1, 0x80000}}, 0, 0x20},
        {3, {{1, 0x40000}}, 0x100000, 0},
        {3, {{0, 0x1000000}}, 0x40000, 0},
        {1, {{0, 0x1000000}}, 0x20, 0},
        {3, {{1, 0x2000000}}, 0x2000, 0},
        {1, {{0, 0x40}, {0, 0x200000}}, 0x11, 0},
        {2, {{1, 0x2000}, {0, 0x800}}, 0x802, 0},
        {1, {{2, 0x10}, {2, 0x40}}, 0, 0}, // a third player has no bits
    };
    for (const Case &c : cases) {
        const KelvishInputWords w =
            kelvishInputWords(kelvishInputMap(c.game), [&](int player, uint32_t button) {
                for (const auto &[p, b] : c.pressed)
                    if (p == player && b == button)
                        return true;
                return false;
            });
        // &c - cases is the row's index in the table.
        EXPECT_EQ(w.a, c.a) << "game " << c.game << " row " << (&c - cases);
        EXPECT_EQ(w.b, c.b) << "game " << c.game << " row " << (&c - cases);
    }
    EXPECT_EQ(kelvishInputMap(4), nullptr);
    int rows = 0;
    // A map ends at the first row whose button is 0. The second game's map has 17 rows before it.
    for (const KelvishInputRecord *r = kelvishInputMap(2); r->button; ++r)
        ++rows;
    EXPECT_EQ(rows, 17);
}

TEST(KelvishRules, OptionsToTheDipSwitchWord) {
    struct Case {
        int game;
        uint8_t options[3]; // settings bytes 4, 5, 6
        uint16_t word;
    };
    // In game 1 each option left at 0 adds a bit to the 0x7000 base: 0x20 for byte 4, 0x80 for
    // byte 5 and 0x40 for byte 6, so all three give 0x70E0. In game 3, 0xC270 is 0x4000 and 0x8000
    // on top of 0x0270.
    const Case cases[] = {
        {1, {1, 1, 1}, 0x7000}, {1, {0, 1, 1}, 0x7020}, {1, {1, 0, 1}, 0x7080}, {1, {1, 1, 0}, 0x7040},
        {1, {0, 0, 0}, 0x70E0}, {2, {1, 1, 0}, 0x4270}, {2, {0, 1, 1}, 0x2270}, {2, {1, 0, 1}, 0x8270},
        {3, {1, 0, 1}, 0x4270}, {3, {0, 1, 0}, 0x8270}, {3, {0, 0, 0}, 0xC270},
    };
    for (const Case &c : cases) {
        // Settings byte 3 is 2 in every row. The three options go into bytes 4 to 6.
        const uint8_t settings[8] = {0, 0, 0, 2, c.options[0], c.options[1], c.options[2], 0};
        EXPECT_EQ(kelvishDipWord(c.game, settings), c.word) << "game " << c.game;
    }
    // With no settings the word is the game's base value.
    EXPECT_EQ(kelvishDipWord(1, nullptr), 0x7000);
    EXPECT_EQ(kelvishDipWord(3, nullptr), 0x0270);
}

TEST(KelvishRules, SettingsBlockAndScoreTableInCmos) {
    for (int game = 1; game <= 3; ++game) {
        const KelvishCmosLayout &l = *kelvishCmosLayout(game);
        std::vector<uint8_t> cmos(0x8000, 0);
        for (uint32_t i = 0; i < l.settingsBytes; ++i)
            cmos[l.settings + 2 * i] = uint8_t(i * 3);
        kelvishApplyDifficulty(l, cmos.data(), 2);
        EXPECT_EQ(cmos[l.difficulty], 3);
        uint16_t sum = 0;
        for (uint32_t i = 0; i < l.settingsBytes; ++i)
            sum = uint16_t(sum + cmos[l.settings + 2 * i]);
        // The stored checksum is the complement of the 16-bit sum of the settings. Its high byte
        // comes first, at settings + 2 * settingsBytes.
        EXPECT_EQ(cmos[l.checksumHigh], uint8_t(~sum >> 8)) << "game " << game;
        EXPECT_EQ(cmos[l.checksumLow], uint8_t(~sum)) << "game " << game;
        EXPECT_EQ(l.checksumHigh, l.settings + 2 * l.settingsBytes) << "the checksum follows the block";

        KelvishScore score;
        score.initials[0] = 'J';
        score.initials[1] = 'A';
        score.initials[2] = 'Z';
        score.value = 0x12345;
        score.second = 0xA1B2C3D4;
        kelvishWriteScore(l, cmos.data(), 1, score);
        // Entry 1 starts 18 bytes into the table. Initials are stored counting from 'A' = 0. The
        // value's bytes sit two apart from +6, so 0x12345 keeps 0x45 and 0x23 and reads back as
        // 0x2345.
        EXPECT_EQ(cmos[l.table + 18], 'J' - 'A');
        EXPECT_EQ(cmos[l.table + 18 + 6], 0x45);
        EXPECT_EQ(cmos[l.table + 18 + 8], 0x23) << "the table keeps the low 16 bits";
        const KelvishScore back = kelvishReadScore(l, cmos.data(), 1);
        EXPECT_STREQ(back.initials, "JAZ");
        EXPECT_EQ(back.value, 0x2345u);
        EXPECT_EQ(back.second, l.secondValue ? 0xA1B2C3D4u : 0u);
        EXPECT_EQ(cmos[l.table + 18 + 10], l.secondValue ? 0xD4 : 0);
        // Index 15 would be a sixteenth entry, so the write must leave the byte at 0.
        kelvishWriteScore(l, cmos.data(), 15, score); // no sixteenth entry
        EXPECT_EQ(cmos[l.table + 15 * 18], 0);

        kelvishStoreTableChecksum(l, cmos.data());
        uint16_t table = 0;
        // The table checksum is a plain 16-bit sum of 135 even bytes, which is 15 entries of 18
        // bytes. It is stored low byte then high byte right after the table.
        for (int i = 0; i < 135; ++i)
            table = uint16_t(table + cmos[l.table + 2 * uint32_t(i)]);
        EXPECT_EQ(cmos[l.tableChecksumLow] | cmos[l.tableChecksumHigh] << 8, table) << "game " << game;
        EXPECT_EQ(l.tableChecksumLow, l.table + 2 * 135);
    }
}

TEST(KelvishRules, PlayersAndTheSecondGamesContinueRule) {
    // Only states 1, 3 and 4 count as a player being in.
    for (uint16_t s = 0; s < 8; ++s)
        EXPECT_EQ(kelvishPlayerIn(s), s == 1 || s == 3 || s == 4) << s;
    struct Case {
        uint16_t position1, position2, player1, player2;
        uint32_t mask, continuing;
    };
    // The first two rows differ only in position2. A gap of 63 keeps both players continuing,
    // while 64 keeps neither.
    const Case cases[] = {
        {100, 163, 1, 1, 0, 3}, {100, 164, 1, 1, 0, 0}, {164, 100, 1, 3, 2, 2},
        {100, 120, 3, 1, 0, 2}, {100, 120, 4, 4, 1, 1}, {uint16_t(-10), 20, 1, 0, 0, 1},
        {300, 100, 1, 1, 3, 3},
    };
    for (const Case &c : cases)
        EXPECT_EQ(kelvishSecondContinuePlayers(c.position1, c.position2, c.player1, c.player2, c.mask),
                  c.continuing)
            << c.position1 << " " << c.position2;
    EXPECT_EQ(kelvishStateWords(2)->gameState, 0x010601D0u);
    EXPECT_EQ(kelvishStateWords(1)->player2, 0x0104D200u);
}
