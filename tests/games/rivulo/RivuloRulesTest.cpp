// RIVULO's game side in process, on a small archive: the paddle controls' packing into the cabinet word,
// the name-entry throw, the input step's masking and directions, the option word the settings write, the
// players and game state read from RAM, the sound substitute's replies, the sample table, the EEPROM
// defaults and what ClearRam keeps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/rivulo/RivuloInputs.h"
#include "games/rivulo/RivuloMachine.h"
#include "games/rivulo/RivuloSound.h"
#include "machines/m68k/TrobGlue.h"
#include "machines/m68k/TrobInput.h"
#include "tests/framework/FilesFixture.h"

namespace {

// Bit positions of pad buttons in the 32-bit pad words that SetPlayerInput and RivuloInputStep
// take. kPadStart comes from the included headers.
constexpr uint32_t kCircle = 1u << 19, kCross = 1u << 18, kSquare = 1u << 21, kTriangle = 1u << 20,
                   kShoulder = 1u << 24;

// Each test gets a fresh module over a one-file archive whose program image is all zeros. The
// tests then set RAM bytes through image and read back what the game side writes there.
class RivuloGame : public FilesFixture {
protected:
    // Order matters. The base SetUp comes first so that root exists. The archive must be open
    // before the module binds and the cart starts. Image is only valid once Start has run.
    void SetUp() override {
        FilesFixture::SetUp();
        host::hostOptionsForTest().logDir = (root / "log").string();
        std::filesystem::create_directories(root / "log");
        testkit::writeSrArchive(discFile("RIVUT.SR"),
                                {{"fixedcpu.Rvl", std::vector<uint8_t>(kRivuloProgramBytes, 0)}});
        ASSERT_GE(srOpenArchive("RIVUT.SR"), 0);
        rivuloBindModule();
        // Forgetting the EEPROM snapshot before Start lets the settings test expect the blank
        // EEPROM's defaults.
        RivuloBoardMachine().eeprom.ForgetSnapshot();
        RivuloGameCart().Start();
        image = RivuloGameCart().Image();
        ASSERT_NE(image, nullptr);
        RivuloInputs().Restart();
    }
    void TearDown() override {
        RivuloGameCart().Stop();
        FilesFixture::TearDown();
    }
    // The word is stored big-endian, high byte first, as the program reads it. For example, Put(a,
    // 0xA400) writes 0xA4 at a and 0x00 at a+1. Word reads the two bytes back in the same order.
    void Put(uint32_t a, uint16_t v) {
        image[a] = uint8_t(v >> 8);
        image[a + 1] = uint8_t(v);
    }
    uint16_t Word(uint32_t a) const { return uint16_t(image[a] << 8 | image[a + 1]); }
    // One frame's controls of both players through the slots the input step uses.
    uint16_t Controls(uint32_t pad1, uint32_t pad2) {
        // This is the same sequence the input step runs: latch who plays, feed both pads, pack,
        // then write the cabinet word into RAM, which is returned.
        RivuloInputSettings &in = RivuloInputs();
        in.LatchPlayers();
        in.SetPlayerInput(0, pad1, nullptr, nullptr);
        in.SetPlayerInput(1, pad2, nullptr, nullptr);
        in.Pack();
        in.WriteInputs();
        return Word(kRivuloControls);
    }
    uint8_t *image = nullptr;
};

} // namespace

// Worked through the cases: player 1's bits 4-8 pass through unchanged. Player 2's bits 4-7 land
// in bits 0-3 (0xF0 gives 0x00F), and its bit 8 lands in bit 9 (0x100 gives 0x200). Bits 0-3 and
// 9-11 of either pad are dropped (0xE0F gives 0).
TEST(RivuloPacking, PlayerBitsGoWhereTheCabinetWantsThem) {
    struct Case {
        uint32_t p1, p2;
        uint16_t packed;
    } cases[] = {
        {0x1F0, 0, 0x1F0}, {0, 0xF0, 0x00F}, {0, 0x100, 0x200}, {0x010, 0x080, 0x018}, {0xE0F, 0xE0F, 0x000},
    };
    for (const Case &c : cases)
        EXPECT_EQ(RivuloPack(c.p1, c.p2), c.packed) << std::hex << c.p1 << " " << c.p2;
}

// The written word is active low in its low ten bits. Nothing pressed gives 0xA400 | 0x3FF =
// 0xA7FF, and each button clears its bit. Circle clears bit 4 (0xA7EF), player 1's throw clears
// bit 8 (0xA6FF), and player 2's throw clears bit 9.
TEST_F(RivuloGame, PadButtonsBecomeActiveLowPaddleControls) {
    Put(kRivuloControls, 0xA400); // bits 10-15 are the cabinet's and stay
    struct Case {
        const char *what;
        uint32_t pad1, pad2;
        uint16_t word;
    } cases[] = {
        {"nothing", 0, 0, 0xA7FF},
        {"player 1 circle", kCircle, 0, 0xA7EF},
        {"player 1 all four", kCircle | kCross | kSquare | kTriangle, 0, 0xA70F},
        {"player 1 shoulder: throw", kShoulder, 0, 0xA6FF},
        {"player 1 start: throw", kPadStart, 0, 0xA6FF},
        {"player 2 triangle and throw", 0, kTriangle | kPadStart, 0xA5F7},
    };
    for (const Case &c : cases)
        EXPECT_EQ(Controls(c.pad1, c.pad2), c.word) << c.what;

    // The player entering a name throws for both; another player's start only for itself.
    Put(kRivuloGameState, 23);
    image[kRivuloScreenStep] = 5;
    image[kRivuloNamePlayer] = 1; // player 2
    EXPECT_EQ(RivuloInputs().NameEntryPlayer(), 2);
    EXPECT_EQ(Controls(0, kPadStart), 0xA4FF) << "both throws";
    EXPECT_EQ(Controls(kPadStart, 0), 0xA6FF) << "player 1 is not the one entering";
}

// The whole input step: who is playing (read from RAM) decides which buttons reach the cabinet word;
// the directions press the paddle controls through the control types the settings record chose.
TEST_F(RivuloGame, TheInputStepMasksByWhoPlaysAndMapsDirections) {
    // Bits of the pad word beyond the four face buttons: d-pad up and left, and stick up.
    constexpr uint32_t kDpadUp = 1u << 6, kDpadLeft = 1u << 8, kStickUp = 1u << 10;
    struct Players {
        uint16_t state;
        uint8_t p1, p2;       // bytes at 0xFFDC72: 0 out, 14 finished
        uint8_t step, player; // name entry
    };
    // Attract is state 13 with nobody in. The other presets use state 2, with player byte 3 for a
    // player in and 0 for out. nameByPlayer2 is state 23, step 5, with player byte 1.
    const Players attract{13, 0, 0, 0, 0}, player1{2, 3, 0, 0, 0}, both{2, 3, 3, 0, 0},
        nameByPlayer2{23, 3, 3, 5, 1};
    struct Case {
        const char *what;
        Players players;
        uint8_t settings[2]; // the settings record's first two bytes, which also pick the control types
        uint32_t pad1, pad2;
        uint16_t packed; // the cabinet word before it is inverted
    } cases[] = {
        {"nobody plays: start throws", attract, {0, 0}, kPadStart, kPadStart, 0x300},
        {"a player in the game: start held back", player1, {0, 0}, kPadStart, kPadStart, 0x200},
        {"a player in the game: the shoulder still throws", both, {0, 0}, kShoulder, 0, 0x100},
        {"both in the game", both, {0, 0}, kPadStart, kPadStart, 0x000},
        {"cross only for a player in the game", player1, {0, 0}, kCross, kCross, 0x020},
        {"circle and triangle for anybody", attract, {0, 0}, kCircle, kTriangle, 0x018},
        {"the name-entry player throws for both", nameByPlayer2, {0, 0}, 0, kPadStart, 0x300},
        {"d-pad up: both forward", player1, {0, 0}, kDpadUp, 0, 0x050},
        {"d-pad left: left and right reverse", player1, {0, 0}, kDpadLeft, 0, 0x0C0},
        // A first setting of 2 makes the stick's up and down triangle and square.
        {"setting 2: d-pad up is not folded into the stick", player1, {2, 0}, kDpadUp, 0, 0x050},
        {"setting 2: stick up", player1, {2, 0}, kStickUp, 0, 0x0D0},
        {"player 2's d-pad up", both, {0, 0}, 0, kDpadUp, 0x005},
    };
    // The same array of 128s goes in as both analog arguments, so the cases differ only in their
    // button words.
    const int16_t centre[16] = {128, 128, 128, 128, 128, 128, 128, 128,
                                128, 128, 128, 128, 128, 128, 128, 128};
    for (const Case &c : cases) {
        Put(kRivuloGameState, c.players.state);
        image[kRivuloPlayerState] = c.players.p1;
        image[kRivuloPlayerState + 1] = c.players.p2;
        image[kRivuloScreenStep] = c.players.step;
        image[kRivuloNamePlayer] = c.players.player;
        const uint8_t options[10] = {c.settings[0], c.settings[1]};
        // The two setting bytes go in through the glue's settings path, which picks the control
        // types for this case.
        TrobGlueApplySettings(kGlueRivulo, 0, 0, options);
        // directionMode is zeroed before each step so that reading 1 afterwards shows the input
        // step itself set it.
        gTrobRemap.directionMode[kGlueRivulo] = 0;
        const uint32_t buttons[4] = {c.pad1, c.pad2, 0, 0};
        RivuloInputStep(kGlueRivulo, buttons, centre, centre);
        // Inverting the active-low word and keeping ten bits gives the packed form listed in the
        // cases. For example, d-pad up for player 1 gives 0x050.
        EXPECT_EQ(~Word(kRivuloControls) & 0x3FF, c.packed) << c.what;
        EXPECT_EQ(gTrobRemap.directionMode[kGlueRivulo], 1) << c.what;
    }
    // gTrobRemap is global, so it is reset to keep its state out of later tests.
    gTrobRemap = TrobRemapState{};
}

// The cases show active as a bit mask of the players in: 1 for player 1, 2 for player 2, 3 for
// both. inGame is set separately for states such as 8, a finished player, or name entry.
TEST_F(RivuloGame, GameStateFromRam) {
    struct Case {
        const char *what;
        uint16_t state;
        uint8_t p1, p2;       // bytes at 0xFFDC72
        uint16_t flags2;      // player 2's word at 0xFFDC3E
        uint8_t step, player; // name entry
        int active, inGame;
    } cases[] = {
        {"playing (8): nobody active, in game", 8, 3, 3, 0, 0, 0, 0, 1},
        {"attract (13)", 13, 3, 14, 0, 0, 0, 0, 0},
        {"both in", 2, 3, 4, 0, 0, 0, 3, 0},
        {"player 2 out by its flag", 2, 3, 4, 0x40, 0, 0, 1, 0},
        {"player 1 finished (14)", 2, 14, 0, 0, 0, 0, 0, 1},
        {"name entry by player 1", 23, 3, 3, 0, 5, 0, 2, 1},
        {"high-score screen without an entry", 23, 3, 3, 0, 4, 0, 3, 0},
    };
    for (const Case &c : cases) {
        Put(kRivuloGameState, c.state);
        image[kRivuloPlayerState] = c.p1;
        image[kRivuloPlayerState + 1] = c.p2;
        // Player 1's flag word is zeroed in every case, so only player 2's word varies. Its 0x40
        // drops player 2 from the mask and leaves 1.
        Put(kRivuloPlayerFlags, 0);
        Put(kRivuloPlayerFlags + 2, c.flags2);
        image[kRivuloScreenStep] = c.step;
        image[kRivuloNamePlayer] = c.player;
        EXPECT_EQ(RivuloInputs().GetActivePlayers(), c.active) << c.what;
        EXPECT_EQ(RivuloInputs().IsInGame(), c.inGame) << c.what;
    }
}

// Before each apply, the stored option word is seeded, so the cases show which of its bits the two
// settings replace and which survive. For example, a first value of 9 leaves 0x1000 and yields
// 0x1001. Word 10 is zeroed each time so that its rewrite to 0xE01F shows.
TEST_F(RivuloGame, SettingsWriteTheOptionWordAndTheFixedWord) {
    EXPECT_EQ(RivuloInputs().GetOptionWord(), 0x083B);
    EXPECT_EQ(RivuloBoardMachine().EepromWord(12), 0x083B) << "the blank EEPROM's default";
    EXPECT_EQ(RivuloBoardMachine().EepromWord(10), 0xE01F);
    struct Case {
        uint8_t first, second;
        uint16_t stored, word;
    } cases[] = {
        {2, 1, 0xFFFF, 0xE7F8},
        {5, 8, 0x0000, 0x1807},
        {3, 4, 0x0000, 0x0803},
        {9, 2, 0x1000, 0x1001}, // a first value outside {2, 3, 4, 5} keeps the stored choice
    };
    for (const Case &c : cases) {
        RivuloBoardMachine().eeprom.WriteWord(12, c.stored);
        RivuloBoardMachine().eeprom.WriteWord(10, 0);
        const uint8_t options[10] = {c.first, c.second};
        RivuloInputs().ApplySettings(0, 0, 0, options, 0);
        EXPECT_EQ(RivuloBoardMachine().EepromWord(12), c.word) << int(c.first) << " " << int(c.second);
        EXPECT_EQ(RivuloBoardMachine().EepromWord(10), 0xE01F);
    }
}

TEST_F(RivuloGame, TheSoundSubstitutesReplies) {
    mac65_Rivu &s = RivuloBoardMachine().sound;
    auto send = [&](uint8_t b) {
        // The pending interrupt level is cleared before each byte, so the check after it sees only
        // that byte's posting.
        cpu68.timerLevel = 0; // each reply's interrupt taken before the next byte
        s.WriteCommand(b);
        return image[kRivuloReply];
    };
    // With two coins added, command 3 replies 0x02 once and then 0x00.
    s.AddCoins(2, 0);
    struct Step {
        uint8_t byte;
        uint8_t reply;
        int posted; // replies posted by the byte
    } steps[] = {
        {8, 0xAA, 1}, {0x37, 0x37, 1},                // command 8, then its parameter echoed
        {3, 0x02, 1}, {3, 0x00, 1},                   // the coins once, then none
        {6, 0xC8, 1}, {7, 0x00, 1},    {12, 0x00, 0}, // a sound call: no reply (the byte keeps the last)
    };
    for (const Step &st : steps) {
        // The reply byte is zeroed first. A byte that posts nothing, such as 12, therefore leaves
        // it reading 0, and the timer level stays unset.
        image[kRivuloReply] = 0;
        const uint8_t reply = send(st.byte);
        EXPECT_EQ(reply, st.reply) << int(st.byte);
        EXPECT_EQ(cpu68.timerLevel == kRivuloReplyLevel, st.posted == 1) << int(st.byte);
    }
    // After a reset the reply reads 0xFF.
    cpu68.timerLevel = 0;
    // Writing the sound reset word through the board sets the reply byte to 0xFF.
    RivuloBoard::WriteWord(kRivuloSoundReset, 0);
    EXPECT_EQ(image[kRivuloReply], 0xFF);
}

TEST_F(RivuloGame, TheSampleTableIsBuiltFromItsGroups) {
    const sSoundListEntry *t = rivuloSoundTable();
    int records = 0;
    // The table ends at the first record with id -1. The count stops there.
    while (t[records].id != -1)
        ++records;
    EXPECT_EQ(records, 144);
    struct Case {
        int id;
        const char *file;
        int kind, param;
    } cases[] = {
        {0, nullptr, 27, 0},       {1, nullptr, 24, 60},    {2, nullptr, 24, 0},
        {4, "004.apm", 3, 0},      {10, "010.wav", 3, 0},   {43, "043loop.wav", 5, 0},
        {111, "111.wav", 14, 0},   {134, "134.wav", 19, 0}, {135, nullptr, 20, 0},
        {32, nullptr, 15, 31},     {16, nullptr, 18, 13},   {154, "154.apm", 3, 0},
        {255, "NOT_a_file", 0, 0},
    };
    for (const Case &c : cases) {
        // Lookup is by command id and returns null for ids with no record, such as command 3.
        const sSoundListEntry *e = rivuloSoundEntry(c.id);
        ASSERT_NE(e, nullptr) << c.id;
        EXPECT_EQ(e->type, c.kind) << c.id;
        EXPECT_EQ(e->param, c.param) << c.id;
        if (c.file)
            EXPECT_STREQ(e->name, c.file) << c.id;
        else
            EXPECT_EQ(e->name, nullptr) << c.id;
    }
    EXPECT_EQ(rivuloSoundEntry(3), nullptr) << "command 3 is a reply, not a sample";
    EXPECT_STREQ(RivuloSound().GetSampleFolder(), "");
}

TEST_F(RivuloGame, ClearRamKeepsTheStatusPageAndTheEeprom) {
    // The cleared addresses span both RAM regions up to the last byte. The kept ones lie in the
    // status page, 0xFF9000-0xFF93FF, or in the EEPROM window at 0xFFA000-0xFFAFFF.
    const uint32_t cleared[] = {0xC00000, 0xC10000, 0xFF8340, 0xFF9400, 0xFFB000, 0xFFFFFF};
    const uint32_t kept[] = {0x000100, 0xFF9000, 0xFF93FF, 0xFFA000, 0xFFAFFF};
    for (uint32_t a : cleared)
        image[a] = 0x5A;
    for (uint32_t a : kept)
        image[a] = 0x5A;
    // 0xFFA010 is left unwritten and recorded before ClearRam. After clearing, it must hold the
    // same byte again.
    const uint8_t eepromByte = image[0xFFA010];
    RivuloGameCart().ClearRam();
    for (uint32_t a : cleared)
        EXPECT_EQ(image[a], 0) << std::hex << a;
    for (uint32_t a : {0x000100u, 0xFF9000u, 0xFF93FFu})
        EXPECT_EQ(image[a], 0x5A) << std::hex << a;
    EXPECT_EQ(image[0xFFA010], eepromByte) << "the window comes back from its snapshot";
}

TEST_F(RivuloGame, HighScoreEntriesUseTheLowerCaseAlphabet) {
    const uint8_t *table = RivuloInputs().GetDefaultNvram();
    ASSERT_NE(table, nullptr);
    uint8_t entries[50] = {};
    // 0x0000: three spaces; 63,999: "mmm" (39 is 'm'); 1 x 1600 + 27 x 40 + 2: "AaB".
    const uint16_t codes[3] = {0, 63999, 1600 + 27 * 40 + 2};
    for (int e = 0; e < 3; ++e) {
        // Entries are five bytes each. Byte 2 is set to e + 1 and bytes 0 and 1 are left zero, so
        // the score reads e + 1. Bytes 3 and 4 hold the name code high byte first.
        entries[5 * e + 2] = uint8_t(e + 1);
        entries[5 * e + 3] = uint8_t(codes[e] >> 8);
        entries[5 * e + 4] = uint8_t(codes[e]);
    }
    const char *names[3] = {"   ", "mmm", "AaB"};
    for (int e = 0; e < 3; ++e) {
        int32_t score = 0;
        char name[4] = {};
        RivuloInputs().GetHighScoreEntry(e, 0, entries, &score, name);
        EXPECT_EQ(score, e + 1);
        EXPECT_STREQ(name, names[e]);
    }
    int32_t score = 0;
    char name[4] = "x";
    // Entry 10 is past the filled entries. The call returns 0, zeroes the score and empties the
    // name it was given.
    EXPECT_EQ(RivuloInputs().GetHighScoreEntry(10, 0, entries, &score, name), 0);
    EXPECT_EQ(score, 0);
    EXPECT_STREQ(name, "");
    // Asking for table 1 sets the score to -1.
    RivuloInputs().GetHighScoreEntry(0, 1, entries, &score, name);
    EXPECT_EQ(score, -1) << "one table only";
}
