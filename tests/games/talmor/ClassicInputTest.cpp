// The input glue (event codes, attract start, per-game mappings into the PIA copies) and the probes of
// game RAM (players in the game, busy programs).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "games/talmor/ClassicInput.h"
#include "games/talmor/ClassicState.h"
#include "games/talmor/M6809Board.h"

namespace {

// M is the emulated machine's memory, so each test can set and read game RAM and the PIA copies by
// their 6809 addresses.
uint8_t *const M = MachineMemory;

// Four pads' button words and eight stick axes, all centred at 128; the Morvane test reads index 2
// as player 2's first stick.
struct Pads {
    uint32_t buttons[4] = {};
    uint16_t x[8] = {128, 128, 128, 128, 128, 128, 128, 128};
    uint16_t y[8] = {128, 128, 128, 128, 128, 128, 128, 128};
    // Map hands the pads to MapInputs for one game and returns its event code: 0 when nothing new
    // happened.
    int Map(int game) { return MapInputs(game, buttons, x, y); }
};

class ClassicInput : public ::testing::Test {
protected:
    // Every test starts from zeroed memory, so each game is in attract mode until a test sets its
    // RAM flags. All four pads are connected (mask 0xF), one player is set, and the board's game
    // id is 0.
    void SetUp() override {
        std::memset(M, 0, kMachineMemorySize);
        gClassicGlue = ClassicGlue{};
        gInputEvent = 0;
        gInputEventThisFrame = 0;
        gConnectedPads = 0xF;
        gSettingsPlayers = 1;
        gM6809Board.gameId = 0;
    }
    // Talmor in a game: player 1 (and player 2 when asked).
    static void TalmorPlaying(bool second) {
        // Bit 7 of 0xA090 and 0xA052 = 1 put player 1 in the game; 0xA05C adds player 2, but only
        // while gSettingsPlayers allows two, as PlayersInGame shows.
        M[0xA090] = 0x80;
        M[0xA052] = 1;
        M[0xA05C] = second ? 1 : 0;
    }
};

// Talmor moves 0x3C0 up four places to 0x3C00, Morvane and Corvadine pass words through unchanged,
// and for Thuldra a lone bit 24 maps to 0.
TEST_F(ClassicInput, RemapButtons) {
    struct Case {
        int game;
        uint32_t in, out;
    };
    const Case cases[] = {
        {kClassicTalmor, 0x3C0, 0x3C00},
        {kClassicVexaris, 0x1040, 0x1400},
        {kClassicMorvane, 0x3C0, 0x3C0},
        {kClassicCorvadine, 0x240, 0x240},
        {kClassicThuldra, 0x40000, 0x40000},
        // Thuldra: bits 18, 19 and 26 to 18, 19 and 20; bit 17 sets bits 21-29; others stay.
        {kClassicThuldra, 0x80000, 0x80000},
        {kClassicThuldra, 0x4000000, 0x100000},
        {kClassicThuldra, 0x20000, 0x3FE20000},
        {kClassicThuldra, 0xC0000011, 0xC0000011},
        {kClassicThuldra, 0x1000000, 0},
    };
    // A mismatch prints the game id and the input word in hex.
    for (const Case &c : cases)
        EXPECT_EQ(RemapButtons(c.game, c.in), c.out) << c.game << " " << std::hex << c.in;
}

TEST_F(ClassicInput, EventCodesAndEarlyReturns) {
    Pads pads;
    // Attract mode: a coin press is event 1 and maps nothing.
    M[0xC824] = 0xAB;
    // Coin on pad 0 while 0xA090 is zero, so no player is in a game.
    pads.buttons[0] = kPadCoin;
    EXPECT_EQ(pads.Map(kClassicTalmor), 1);
    EXPECT_EQ(gInputEvent, 1);
    EXPECT_EQ(M[0xC824], 0xAB);
    // Held: no new event; the frame maps.
    EXPECT_EQ(pads.Map(kClassicTalmor), 0);
    EXPECT_EQ(gInputEventThisFrame, 0);
    EXPECT_EQ(gInputEvent, 1) << "the word is never cleared";

    // In a game, player 2 presses coin: 3, nothing mapped, and the code stays.
    gSettingsPlayers = 2;
    // Mapping once with pad 0 released ends the earlier coin press, so pad 1's coin below is a
    // fresh edge.
    TalmorPlaying(true);
    pads.buttons[0] = 0;
    pads.Map(kClassicTalmor);
    M[0xC834] = 0x5A;
    pads.buttons[1] = kPadCoin;
    EXPECT_EQ(pads.Map(kClassicTalmor), 3);
    EXPECT_EQ(M[0xC834], 0x5A);
    EXPECT_EQ(gInputEvent, 3);
    // gInputEventThisFrame is set on the frame that raised an event and cleared on the next frame
    // without one.
    EXPECT_EQ(gInputEventThisFrame, 1);

    // A pad of a player in the game is lost: 6 + the highest such pad, once.
    pads.buttons[1] = 0;
    pads.Map(kClassicTalmor);
    // Pads 1 and 2 were in the game and now only pad 1 is connected. The lost pad has index 1, so
    // the event is 6 + 1 = 7, while Map itself returns 0.
    gConnectedPads = 0x1;
    EXPECT_EQ(pads.Map(kClassicTalmor), 0);
    EXPECT_EQ(gInputEvent, 7);
    // With the same pads still missing, a second frame raises nothing, so a lost pad is reported
    // once.
    gInputEvent = 0;
    pads.Map(kClassicTalmor);
    EXPECT_EQ(gInputEvent, 0);
}

TEST_F(ClassicInput, TwoPlayerAttractStartBecomesTheSecondStart) {
    Pads pads;
    gSettingsPlayers = 2;
    pads.buttons[1] = kPadStart; // any pad
    // Start on pad 1 in attract mode writes both PIA copies; gSettingsPlayers picks 0x10 or 0x20,
    // not the pad that was pressed.
    pads.Map(kClassicTalmor);
    EXPECT_EQ(M[0xC824], 0x10) << "bit 31: the second player's start";
    EXPECT_EQ(M[0xC834], 0x10);
    gSettingsPlayers = 1;
    pads.buttons[0] = kPadStart;
    pads.buttons[1] = 0;
    pads.Map(kClassicTalmor);
    EXPECT_EQ(M[0xC824], 0x20);
    EXPECT_EQ(M[0xC834], 0x20);
}

TEST_F(ClassicInput, TalmorPlayersMapToTheirOwnCopies) {
    Pads pads;
    gSettingsPlayers = 2;
    TalmorPlaying(true);
    // kPiaCopy2 at 0xC8F4 selects which copy appears at 0xC804.
    M[0xC8F4] = kPiaCopy2;             // 0xC804 shows player 2
    pads.buttons[0] = 0x100 | 0x40000; // left (a direction moved to 0x1000), fire
    pads.buttons[1] = 0x200;           // right (0x2000)
    EXPECT_EQ(pads.Map(kClassicTalmor), 0);
    // Pad 0 gives left 0x1 and fire 0x4 in its own copy, and pad 1's right gives 0x2 in the other
    // copy, so the two players never mix.
    EXPECT_EQ(M[0xC824], 0x1 | 0x4);
    EXPECT_EQ(M[0xC834], 0x2);
    EXPECT_EQ(M[0xC804], 0x2);
    // previousMapped holds the last player's remapped word: 0x200 moved four places up is 0x2000.
    EXPECT_EQ(gClassicGlue.previousMapped, 0x2000u) << "player 2's word";
}

TEST_F(ClassicInput, VexarisMappingAndRepeat) {
    Pads pads;
    // Both selectors point at copy 1, so the ports at 0xCC04 and 0xCC06 show 0xCC24 and 0xCC26,
    // 0x20 below each.
    M[0xCCF4] = kPiaCopy1;
    M[0xCCF6] = kPiaCopy1;
    struct Bit {
        uint32_t pad;
        uint16_t address;
        uint8_t bits;
    };
    const Bit bits[] = {
        {0x40, 0xCC26, 0x1},    {0x80, 0xCC24, 0x80},     {0x200000, 0xCC24, 0x40}, {0x100000, 0xCC24, 0x8},
        {0x80000, 0xCC24, 0x4}, {0x2000000, 0xCC24, 0x2}, {0x40000, 0xCC24, 0x1},   {0x100, 0xCC24, 0x40},
        {0x200, 0xCC24, 0x2},   {0x10, 0xCC24, 0x20},
    };
    for (const Bit &b : bits) {
        // Each bit starts from fresh glue and is released afterwards, so repeat timing and press
        // edges never carry over between rows.
        gClassicGlue = ClassicGlue{};
        pads.buttons[0] = b.pad;
        pads.Map(kClassicVexaris);
        EXPECT_EQ(M[b.address], b.bits) << std::hex << b.pad;
        // The other port byte must stay zero, so each pad bit reaches exactly one byte.
        EXPECT_EQ(M[b.address == 0xCC24 ? 0xCC26 : 0xCC24], 0) << std::hex << b.pad;
        EXPECT_EQ(M[b.address - 0x20], b.bits) << "the PIA shows its copy";
        pads.buttons[0] = 0;
        pads.Map(kClassicVexaris);
    }
    // The start button arms the game's start bytes once.
    EXPECT_EQ(M[0xA0B7], 1);
    EXPECT_EQ(M[0xA0B8], 0x62);
    EXPECT_EQ(M[0xA0B9], 0x45);

    // Held left (0x1000 after the remap): on 3 frames, off 4, on 4, off 4.
    gClassicGlue = ClassicGlue{};
    pads.buttons[0] = 0x100;
    std::string pattern;
    // One character per frame from bit 0x40 of 0xCC24 while left stays held for 15 frames.
    for (int f = 0; f < 15; ++f) {
        pads.Map(kClassicVexaris);
        pattern += (M[0xCC24] & 0x40) ? '1' : '0';
    }
    EXPECT_EQ(pattern, "111000011110000");

    // The button-masking flag drops the two buttons; 0xA0BB bit 7 swaps them.
    gClassicGlue = ClassicGlue{};
    // Pad 0 still holds 0x100, so a zero byte shows left is one of the two masked buttons.
    gClassicGlue.vexarisButtonMask = 1;
    pads.Map(kClassicVexaris);
    EXPECT_EQ(M[0xCC24], 0);
    gClassicGlue = ClassicGlue{};
    // With bit 7 of 0xA0BB set, right alone lights bit 0x40, the same bit left gave in the table.
    M[0xA0BB] = 0x80;
    pads.buttons[0] = 0x200; // 0x2000
    pads.Map(kClassicVexaris);
    EXPECT_EQ(M[0xCC24], 0x40) << "0x2000 became 0x1000";
}

TEST_F(ClassicInput, MorvaneButtonsAndStick) {
    Pads pads;
    pads.buttons[0] = 0x40 | 0x40000 | 0x10;
    pads.Map(kClassicMorvane);
    // The centred stick is 0x77 (see the table below), and these three buttons flip bits 0xB of
    // it, giving 0x7C.
    EXPECT_EQ(M[0xC824], 0xB ^ 0x77);
    EXPECT_EQ(M[0xC826], 0x1 | 0x10);
    // The 7 x 7 stick table; the centre cell leaves the buttons' byte.
    struct Case {
        uint16_t x, y;
        uint8_t byte;
    };
    // In these cases x picks the high nibble (0 → 0, 128 → 7, 255 → 8) and y the low one (0 → 8,
    // 128 → 7, 255 → 0). Cells in between come from the table, for example x 150 → E and y 40 → C.
    const Case cases[] = {
        {0, 0, 0x8},     {255, 0, 0x88},   {0, 255, 0x0},    {255, 255, 0x80},
        {100, 40, 0x6C}, {150, 200, 0xE4}, {128, 128, 0x77}, {0, 128, 0x7},
    };
    pads.buttons[0] = 0;
    for (const Case &c : cases) {
        pads.x[0] = c.x;
        pads.y[0] = c.y;
        pads.Map(kClassicMorvane);
        EXPECT_EQ(M[0xC824], c.byte) << c.x << "," << c.y;
    }
    // Only player 2 in the game: player 2's first stick.
    M[0x988A] = 1;
    M[0xA00A] = 0xB4;
    pads.x[0] = 128, pads.y[0] = 128;
    pads.x[2] = 0, pads.y[2] = 0;
    pads.Map(kClassicMorvane);
    EXPECT_EQ(M[0xC824], 0x8);
}

// The result is a mask of players in the game: 1 is player 1, 2 is player 2 and 3 is both.
// Thuldra's three bytes sit 0x50 apart and give 5, players 1 and 3.
TEST_F(ClassicInput, PlayersInGame) {
    struct Poke {
        uint16_t address;
        uint8_t value;
    };
    struct Case {
        int game;
        uint8_t settingsPlayers;
        std::vector<Poke> pokes;
        uint32_t in;
    };
    const Case cases[] = {
        {kClassicVexaris, 1, {{0xA08B, 3}}, 3},
        {kClassicVexaris, 1, {{0xA08B, 3}, {0xA0BA, 0x80}}, 0},
        {kClassicTalmor, 2, {{0xA052, 1}, {0xA05C, 1}}, 0},
        {kClassicTalmor, 2, {{0xA090, 0x80}, {0xA052, 1}, {0xA05C, 1}}, 3},
        {kClassicTalmor, 1, {{0xA090, 0x80}, {0xA052, 1}, {0xA05C, 1}}, 1},
        {kClassicMorvane, 1, {{0x988A, 1}}, 1},
        {kClassicMorvane, 1, {{0x988A, 1}, {0xA00A, 0xB4}}, 2},
        {kClassicMorvane, 1, {{0x988A, 1}, {0x9896, 1}}, 0},
        {kClassicThuldra, 3, {{0xE49C, 1}, {0xE4EC, 3}, {0xE53C, 5}}, 5},
        {kClassicThuldra, 3, {{0xE49C, 1}, {0xE61B, 1}}, 0},
    };
    for (const Case &c : cases) {
        // Memory is cleared for each case, so no case depends on bytes set by the one before.
        std::memset(M, 0, kMachineMemorySize);
        gSettingsPlayers = c.settingsPlayers;
        for (const Poke &p : c.pokes)
            M[p.address] = p.value;
        EXPECT_EQ(GetPlayersInGame(c.game), c.in) << c.game;
    }
}

// A chain of process records: head word, then records {next word, ..., routine word at offset}.
void chain(uint16_t head, int routineAt, const std::vector<std::pair<uint16_t, uint16_t>> &records) {
    // Words are stored high byte first, as the 6809 reads them. The head points at the first
    // record, each record links to the next, and the last link is 0, which ends the chain.
    M[head] = uint8_t(records.empty() ? 0 : records[0].first >> 8);
    M[head + 1] = uint8_t(records.empty() ? 0 : records[0].first);
    for (size_t i = 0; i < records.size(); ++i) {
        const uint16_t at = records[i].first;
        const uint16_t next = i + 1 < records.size() ? records[i + 1].first : 0;
        M[at] = uint8_t(next >> 8);
        M[at + 1] = uint8_t(next);
        M[at + routineAt] = uint8_t(records[i].second >> 8);
        M[at + routineAt + 1] = uint8_t(records[i].second);
    }
}

// A game is busy when a record in its chain runs one of the routines it looks for. Talmor counts
// its attract routine only while bit 7 of 0xA090 is set (0x81 rather than 0x01).
TEST_F(ClassicInput, BusyProbes) {
    struct Case {
        const char *name;
        int game;
        std::vector<std::pair<uint16_t, uint16_t>> records;
        uint8_t talmorState; // 0xA090
        int busy;
    };
    // Eleven records 0x20 apart from 0x9900, and only the last carries 0x4A05. Dropping the first
    // puts that routine in the 10th record, which is found; in the 11th it is not, so the walk is
    // capped.
    std::vector<std::pair<uint16_t, uint16_t>> eleven, ten;
    for (int i = 0; i < 11; ++i)
        eleven.push_back({uint16_t(0x9900 + 0x20 * i), i == 10 ? 0x4A05 : 0x1111});
    ten.assign(eleven.begin() + 1, eleven.end());
    const Case cases[] = {
        {"Vexaris routine", kClassicVexaris, {{0x9A00, 0x1234}, {0x9B00, 0xDB48}}, 0, 1},
        {"Vexaris none", kClassicVexaris, {{0x9A00, 0x1234}}, 0, 0},
        {"Talmor game routine", kClassicTalmor, {{0x9A00, 0x48E9}}, 0x01, 1},
        {"Talmor attract routine in a game", kClassicTalmor, {{0x9A00, 0x63E5}}, 0x01, 0},
        {"Talmor attract routine", kClassicTalmor, {{0x9A00, 0x63E5}}, 0x81, 1},
        {"record outside game RAM", kClassicTalmor, {{0x9A00, 0x1111}, {0xC000, 0x4A05}}, 0x01, 0},
        {"record below game RAM", kClassicTalmor, {{0x9700, 0x4A05}}, 0x01, 0},
        {"routine in the 10th record", kClassicTalmor, ten, 0x01, 1},
        {"routine in the 11th record", kClassicTalmor, eleven, 0x01, 0},
    };
    for (const Case &c : cases) {
        std::memset(M, 0, kMachineMemorySize);
        M[0xA090] = c.talmorState;
        // Vexaris keeps its chain head at 0xA05F with the routine word 2 bytes into a record; the
        // other games use 0xA00A and offset 5.
        chain(c.game == kClassicVexaris ? 0xA05F : 0xA00A, c.game == kClassicVexaris ? 2 : 5, c.records);
        EXPECT_EQ(IsGameBusy(c.game), c.busy) << c.name;
    }
    // Vexaris' second routine needs its three bytes at record + 12.
    std::memset(M, 0, kMachineMemorySize);
    // A lone record with routine 0xF4CC is not enough; the game is busy only once the three bytes
    // at record + 12 hold the values written below.
    chain(0xA05F, 2, {{0x9A00, 0xF4CC}});
    EXPECT_EQ(IsGameBusy(kClassicVexaris), 0);
    M[0x9A0C] = 0x01, M[0x9A0D] = 0xC1, M[0x9A0E] = 0xDC;
    EXPECT_EQ(IsGameBusy(kClassicVexaris), 1);
    // Morvane: bit 2 of 0xC900.
    M[0xC900] = 0x04;
    EXPECT_EQ(IsGameBusy(kClassicMorvane), 1);
    M[0xC900] = 0x03;
    EXPECT_EQ(IsGameBusy(kClassicMorvane), 0);
}

} // namespace
