// Brisko's inputs: the spin conversion, buttons, coins, settings and the active player.
#include "BriskoFixture.h"
#include "machines/base/CGame.h"

// In these cases the spin fits the facing minus the target facing, wrapped on a circle of 144 and
// limited to ±8. For example, pad up from 30 is 30 - 36 = -6. Facing 140 to target 2 is 138, which
// wraps to -6. Pad right from 10 gives 10, which is limited to 8. A stick within 25 of centre
// leaves the spin at 0.
TEST(BriskoInputs, SpinFromStickAndPad) {
    struct Case {
        const char *name;
        uint32_t word;
        int16_t x, y;
        uint16_t facing;
        int16_t spin;
    } cases[] = {
        {"stick centred", 0, 128, 128, 50, 0},
        {"inside the dead zone", 0, 128 + 25, 128 + 25, 50, 0},
        {"pad right, facing 10", 0x200, 128, 128, 10, 8},
        {"pad right, facing 3", 0x200, 128, 128, 3, 3},
        {"pad up: target 36", 0x040, 128, 128, 36, 0},
        {"pad up from 30", 0x040, 128, 128, 30, -6},
        {"pad left: target 72", 0x100, 128, 128, 70, -2},
        {"pad down: target 108", 0x080, 128, 128, 110, 2},
        {"facing 140 to target 2", 0, 255, 115, 140, -6},
        {"left and right together cancel", 0x300, 0, 0, 20, 0},
        {"stick full right", 0, 255, 128, 0, 0},
        {"stick full left from 0: half a turn", 0, 0, 128, 0, -8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BriskoFixture f;
        // The facing is read from board RAM, so it is poked in before the input is given. The spin
        // that results is kept on the sound board.
        t11PokeWord(f.board.cpu, kBriskoFacing, c.facing);
        f.inputs.SetPlayerInput(0, c.word, &c.x, &c.y);
        EXPECT_EQ(f.sound.spin, c.spin);
    }
    EXPECT_EQ(briskoSpinStep(128, 1, 0), -8) << "up from 0 turns by the most, 8 steps";
}

// The input word starts all ones. A pressed Kick or START clears bit 7 and leaves 0x40; Jump
// clears bit 6 and leaves 0x80; with nothing pressed, both stay set. A coin credits only on its
// press edge: the held frame adds nothing, and the last frame adds the second credit after the
// release.
TEST(BriskoInputs, ButtonsAndCoins) {
    BriskoFixture f;
    f.board.SetRamWord(kT11InputWord, 0xFFFF);
    const int16_t centre = 128;
    struct Frame {
        uint32_t word;
        uint16_t inputBits; // bits 6-7 of the input word afterwards
        int credits;
    } frames[] = {
        {1u << 18, 0x40, 0}, // Kick
        {1u << 4, 0x40, 0},  // START kicks too
        {1u << 31, 0x80, 0}, // Jump
        {1u << 20, 0xC0, 1}, // coin down
        {1u << 20, 0xC0, 1}, // held: no second credit
        {0, 0xC0, 1},        // released
        {1u << 20 | 1u << 18, 0x40, 2},
    };
    for (const Frame &fr : frames) {
        // Inputs are cleared, set and written once per frame; WriteInputs is what moves the button
        // bits into board RAM.
        f.inputs.ClearInputs();
        f.inputs.SetPlayerInput(0, fr.word, &centre, &centre);
        f.inputs.WriteInputs();
        EXPECT_EQ(f.board.RamWord(kT11InputWord) & 0xC0, fr.inputBits) << fr.word;
        EXPECT_EQ(f.sound.coins.count, fr.credits) << fr.word;
    }
    // Sixty frames of alternating coin press and release make 30 press edges, but the count stops
    // at kT11MaxCredits.
    for (int i = 0; i < 60; ++i) {
        f.inputs.ClearInputs();
        f.inputs.SetPlayerInput(0, i % 2 ? 1u << 20 : 0, &centre, &centre);
        f.inputs.WriteInputs();
    }
    EXPECT_EQ(f.sound.coins.count, kT11MaxCredits);
    // Player 1 is not Brisko's.
    f.inputs.ClearInputs();
    // Input for player 1 is ignored here, so the button bits stay as ClearInputs left them.
    f.inputs.SetPlayerInput(1, 1u << 18, &centre, &centre);
    EXPECT_EQ(f.inputs.buttonBits, 0);
}

TEST(BriskoInputs, HeldMachineTakesNoInputs) {
    BriskoFixture f;
    f.board.SetRamWord(kT11InputWord, 0xFFFF);
    const int16_t centre = 128;
    // gHoldMask is global; it is reset before the checks so that a failed check cannot leave the
    // next test held.
    gHoldMask = 1;
    f.inputs.ClearInputs();
    f.inputs.SetPlayerInput(0, 1u << 18 | 1u << 20, &centre, &centre);
    f.inputs.WriteInputs();
    gHoldMask = 0;
    // Nothing was written while held: the bits are still 0xC0 from the preset word, and no credit
    // was taken.
    EXPECT_EQ(f.board.RamWord(kT11InputWord) & 0xC0, 0xC0);
    EXPECT_EQ(f.sound.coins.count, 0);
}

// The second START (bit 25) gives Jump (0x40) only in game state 1 with player 0; player 1 or
// state 4 gives no Jump.
TEST(BriskoInputs, JumpFromTheSecondStartOnlyForOnePlayer) {
    struct Case {
        uint8_t state, player;
        uint16_t jump;
    } cases[] = {{1, 0, 0x40}, {1, 1, 0}, {4, 0, 0}};
    for (const Case &c : cases) {
        BriskoFixture f;
        f.board.workRam[kBriskoGameState] = c.state;
        f.board.workRam[kBriskoPlayer] = c.player;
        const int16_t centre = 128;
        f.inputs.SetPlayerInput(0, 1u << 25, &centre, &centre);
        EXPECT_EQ(f.inputs.buttonBits, c.jump) << int(c.state) << "/" << int(c.player);
    }
}

// Outside state 4 the player byte p gives the mask 1 << p: 0 gives 1, 1 gives 2, and 3 gives 8.
// Values 31 and 200 give 0. State 4 reports no active player and not in game.
TEST(BriskoInputs, ActivePlayersFromGameRam) {
    struct Case {
        uint8_t state, player;
        int active;
        int inGame;
    } cases[] = {{4, 0, 0, 0}, {1, 0, 1, 1}, {2, 1, 2, 1}, {0, 3, 8, 1}, {1, 31, 0, 1}, {1, 200, 0, 1}};
    for (const Case &c : cases) {
        BriskoFixture f;
        f.board.workRam[kBriskoGameState] = c.state;
        f.board.workRam[kBriskoPlayer] = c.player;
        EXPECT_EQ(f.inputs.GetActivePlayers(), c.active) << int(c.state) << "/" << int(c.player);
        EXPECT_EQ(f.inputs.IsInGame(), c.inGame);
    }
}

// Bit 15 of the option word is set before the settings go in, and each expected word includes it,
// so ApplySettings must keep that bit. Setting 11 becomes free play in every case. Bytes out of
// range give the same word as zeros: for 3000, both give 0x0111.
TEST(BriskoInputs, SettingsIntoTheOptionWord) {
    struct Case {
        const char *name;
        int tickets;
        uint8_t options[3]; // Start Tickets, Ticket Timer, Max Continues
        uint16_t word;
    } cases[] = {
        {"5000 and zeros", 5000, {0, 0, 0}, 0x0110},
        {"3000", 3000, {0, 0, 0}, 0x0111},
        {"12000, timer 3, continues 3, start 3", 12000, {3, 3, 3}, 0x033F},
        {"start tickets 1 -> 0", 8000, {1, 2, 1}, 0x002A},
        {"absent ticket value", 4000, {2, 0, 2}, 0x0200},
        {"out-of-range bytes take entry 0", 3000, {4, 4, 200}, 0x0111},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        BriskoFixture f;
        f.settings.SetOptionWord(0x8000);
        f.inputs.ApplySettings(0, c.tickets, 0, c.options, 0);
        EXPECT_EQ(f.settings.GetOptionWord() & 0xFFFF, 0x8000 | c.word);
        EXPECT_EQ(f.settings.GetSetting(11), kT11FreePlay);
    }
}

// Brisko keeps two tables of 15 entries. Table 0 starts at 20000 and table 1 ends at 16. The
// default option word 0x8240 is the same one the sound board test sets.
TEST(BriskoInputs, LayoutAndOptionWord) {
    BriskoFixture f;
    EXPECT_EQ(f.store.TableCount(), 2);
    EXPECT_EQ(f.store.EntryCount(), 15);
    EXPECT_EQ(f.inputs.GetOptionWord(), 0x8240);
    EXPECT_EQ(f.store.GetScore(0, 0), 20000u);
    EXPECT_EQ(f.store.GetScore(14, 1), 16u);
}
