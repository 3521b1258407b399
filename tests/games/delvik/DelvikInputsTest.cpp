// DELVIK's inputs: steer and speed bytes, buttons, coins, settings and the active player.
#include "DelvikFixture.h"
#include "machines/base/CGame.h"

// The word's 0x100 and 0x200 bits steer left and right, and 0x040 and 0x080 set slower and faster.
// The stick's 0 and 255 come out as 8 and 248 while the pad gives 1 and 255; centre 128 stays 128.
TEST(DelvikInputs, SteerAndSpeedBytes) {
    struct Case {
        const char *name;
        uint32_t word;
        int16_t x, y;
        uint8_t steerByte, speedByte;
    } cases[] = {
        {"centred", 0, 128, 128, 128, 128},
        {"stick X 0", 0, 0, 128, 8, 128},
        {"stick full right and down", 0, 255, 255, 248, 248},
        {"pad left", 0x100, 128, 128, 1, 128},
        {"pad right", 0x200, 128, 128, 255, 128},
        {"pad up: slower", 0x040, 128, 128, 128, 1},
        {"pad down: faster", 0x080, 128, 128, 128, 255},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DelvikFixture f;
        f.inputs.ClearInputs();
        f.inputs.SetPlayerInput(0, c.word, &c.x, &c.y);
        f.inputs.WriteInputs();
        // A word write to 0x1480 puts the steer byte into workRam[0x1400], and one to 0x1482 puts
        // the speed byte into the same cell, so each byte is checked before the next write
        // overwrites it.
        t11WriteWord(f.board.cpu, 0x1480, 0);
        EXPECT_EQ(f.board.workRam[0x1400], c.steerByte);
        t11WriteWord(f.board.cpu, 0x1482, 0);
        EXPECT_EQ(f.board.workRam[0x1400], c.speedByte);
    }
}

TEST(DelvikInputs, ButtonsCoinsAndHold) {
    DelvikFixture f;
    // Preset to all ones, so the masked check shows that WriteInputs rewrites bits 6 and 7 rather
    // than leaving old bits.
    f.board.SetRamWord(kT11InputWord, 0xFFFF);
    const int16_t centre = 128;
    struct Frame {
        uint32_t word;
        uint32_t hold;
        uint16_t bits;
        int credits;
    } frames[] = {
        {1u << 18, 0, 0x40, 0}, {1u << 31, 0, 0x80, 0}, {1u << 20, 0, 0xC0, 1},
        {1u << 20, 0, 0xC0, 1}, {0, 0, 0xC0, 1},        {1u << 20 | 1u << 4, 1, 0xC0, 1},
    };
    // Every frame uses one fixture, so credits carry over: the first 1<<20 frame adds one credit,
    // and holding it, releasing it and pressing it again with hold mask 1 leave the count at 1.
    for (const Frame &fr : frames) {
        gHoldMask = fr.hold;
        f.inputs.ClearInputs();
        f.inputs.SetPlayerInput(0, fr.word, &centre, &centre);
        f.inputs.WriteInputs();
        // gHoldMask is global; it is cleared after each frame so it reaches neither the checks nor
        // other tests.
        gHoldMask = 0;
        EXPECT_EQ(f.board.RamWord(kT11InputWord) & 0xC0, fr.bits) << fr.word;
        EXPECT_EQ(f.sound.coins.count, fr.credits) << fr.word;
    }
}

// The option word's upper byte 0xA5 must survive ApplySettings while the low bits are rebuilt:
// difficulty 3 gives 0x03, 2 gives 0x00, 0 gives 0x01, and values outside their lists also give
// 0x01. Setting 11 becomes free play in every case.
TEST(DelvikInputs, SettingsIntoTheOptionWord) {
    struct Case {
        const char *name;
        int lives, bonus, difficulty;
        uint16_t bits;
    } cases[] = {
        {"difficulty 3", 4, 15000, 3, 0x03},          {"difficulty 2", 4, 15000, 2, 0x00},
        {"difficulty 0", 4, 15000, 0, 0x01},          {"bonus 20000, lives 5", 5, 20000, 1, 0x3E},
        {"unlimited lives, no bonus", 0, 0, 1, 0x16}, {"values outside their lists", 7, 12345, 9, 0x01},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DelvikFixture f;
        f.settings.SetOptionWord(0xA5FF);
        // The difficulty travels in options[3]; the other three option bytes stay zero.
        const uint8_t options[4] = {0, 0, 0, static_cast<uint8_t>(c.difficulty)};
        f.inputs.ApplySettings(c.lives, c.bonus, 0, options, 0);
        EXPECT_EQ(f.settings.GetOptionWord() & 0xFFFF, 0xA500 | c.bits);
        EXPECT_EQ(f.settings.GetSetting(11), kT11FreePlay);
    }
}

// The game-state and player bytes in work RAM decide the active count: state 3 with player 1 gives
// 2, while player byte 40 gives 0 even in state 1.
TEST(DelvikInputs, ActivePlayersFromGameRam) {
    struct Case {
        uint8_t state, player;
        int active;
    } cases[] = {{4, 0, 0}, {12, 1, 0}, {1, 0, 1}, {3, 1, 2}, {1, 40, 0}};
    for (const Case &c : cases) {
        DelvikFixture f;
        f.board.workRam[kDelvikGameState] = c.state;
        f.board.workRam[kDelvikPlayer] = c.player;
        EXPECT_EQ(f.inputs.GetActivePlayers(), c.active) << int(c.state) << "/" << int(c.player);
        EXPECT_EQ(f.inputs.IsInGame(), c.active != 0);
    }
}

// Three tables of ten entries. GetHighScoreEntry returns 8 for index 10 in table 2, and for table
// 3 it returns -1 and writes -1 to the score.
TEST(DelvikInputs, LayoutAndDefaults) {
    DelvikFixture f;
    EXPECT_EQ(f.store.TableCount(), 3);
    EXPECT_EQ(f.store.EntryCount(), 10);
    EXPECT_EQ(f.store.GetScore(0, 0), 4900u);
    EXPECT_EQ(f.store.GetScore(9, 1), 9000u);
    EXPECT_EQ(f.store.GetScore(0, 2), 14900u);
    int32_t score = 0;
    char name[4] = {};
    EXPECT_EQ(f.inputs.GetHighScoreEntry(10, 2, f.inputs.GetDefaultNvram(), &score, name), 8);
    EXPECT_EQ(f.inputs.GetHighScoreEntry(0, 3, f.inputs.GetDefaultNvram(), &score, name), -1);
    EXPECT_EQ(score, -1);
}
