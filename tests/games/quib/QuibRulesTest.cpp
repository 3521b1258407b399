// QUIB's game side in process, on a small archive: the input bytes and the input step's start and Flip
// masking, the players in the game, the difficulty in the EEPROM option word and the blank EEPROM's
// defaults, the high-score area, and the voice chip's phrases playing the raw samples.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/sound/SoundMixer.h"
#include "games/quib/QuibInputs.h"
#include "games/quib/QuibMachine.h"
#include "games/quib/QuibSound.h"
#include "machines/m68k/TrobGame.h"
#include "machines/m68k/TrobGlue.h"
#include "machines/m68k/TrobInput.h"
#include "tests/framework/FilesFixture.h"

namespace {

// Runs QUIB's game side in process on a small archive holding an all-zero program and one 64-byte
// tone, with the machine bound to the fixture's image. Before each test the fixture powers the
// machine on, loads the EEPROM with no saved file so the defaults apply, and restarts the input
// settings. Game writes the game-state and idle words that the input code reads, and Step drives
// QuibInputStep with two pads. The tests then read the input bytes, the EEPROM words, the
// high-score area and the sound channel straight from the image or the machine.
constexpr uint32_t kFlip = 1u << 18;
// Together the stick's up and right clear bits 7 and 4 of the player's byte (0x6F), and down and
// left clear bits 6 and 5 (0x9F), as the cases below show.
constexpr uint32_t kPadStickUp = 1u << 10, kPadStickDown = 1u << 11, kPadStickLeft = 1u << 12,
                   kPadStickRight = 1u << 13;
// These d-pad bits give the same 0x6F as the stick's up and right.
constexpr uint32_t kDpadUp = 1u << 6, kDpadRight = 1u << 9;

class QuibGame : public FilesFixture {
protected:
    void SetUp() override {
        FilesFixture::SetUp();
        std::vector<uint8_t> tone(64);
        for (size_t i = 0; i < tone.size(); ++i)
            tone[i] = uint8_t(i * 37);
        // Only Sample000.pcm is in the archive, so only call 0 has a sample to play.
        testkit::writeSrArchive(
            discFile("QUIBT.SR"),
            {{"fixedcpu.Qub", std::vector<uint8_t>(kQuibProgramBytes, 0)}, {"Sample000.pcm", tone}});
        ASSERT_GE(srOpenArchive("QUIBT.SR"), 0);
        image.assign(kQuibImageBytes, 0);
        HXSound::StopAllVoices();
        HXSound::Initialize();
        HXSound::Enable(true);
        QuibMachine &m = QuibBoardMachine();
        // Dropping the snapshot makes each test's LoadEeprom start afresh; once a snapshot exists,
        // LoadEeprom returns it without reading the file, as the high-score test checks.
        m.eeprom.ForgetSnapshot();
        m.BindImage(image.data());
        m.PowerOn();
        m.LoadEeprom();
        QuibInputs().Restart();
        gGameProps = &QuibInputs();
    }
    void TearDown() override {
        QuibSound().StopAll();
        HXSound::StopAllVoices();
        // Unbinding before the image vector is destroyed keeps the machine from holding a pointer
        // into freed memory.
        QuibBoardMachine().BindImage(nullptr);
        gGameProps = nullptr;
        FilesFixture::TearDown();
    }
    // Words are stored high byte first.
    void Put(uint32_t a, uint16_t v) {
        image[a] = uint8_t(v >> 8);
        image[a + 1] = uint8_t(v);
    }
    // The game-state word and each player's idle word (1: not playing).
    void Game(unsigned state, unsigned idle0, unsigned idle1) {
        Put(kQuibGameState, uint16_t(state));
        Put(kQuibPlayerIdle, uint16_t(idle0));
        Put(kQuibPlayerIdle + 2, uint16_t(idle1));
    }
    void Step(uint32_t pad0, uint32_t pad1) {
        const uint32_t buttons[4] = {pad0, pad1, 0, 0};
        int16_t x[16], y[16];
        // Every analog axis sits at 128, so only the buttons change the bytes.
        for (int i = 0; i < 16; ++i)
            x[i] = y[i] = 128;
        QuibInputStep(kGlueQuib, buttons, x, y);
    }
    std::vector<uint8_t> image;
};

} // namespace

TEST_F(QuibGame, TheInputBytesAreActiveLowAndKeepTheSwitch) {
    struct Case {
        uint8_t buttons0, buttons1;
        bool switchOn;
        uint8_t byte0, byte1;
    } cases[] = {
        {0x00, 0x00, false, 0xFF, 0xFF}, {0x01, 0x00, false, 0xFE, 0xFF}, {0xF1, 0x00, false, 0x0E, 0xFF},
        {0x00, 0xF1, false, 0xFF, 0x0E}, {0x00, 0xF1, true, 0xFF, 0x06},  {0x00, 0x00, true, 0xFF, 0xF7},
        {0x0E, 0x0E, true, 0xFF, 0xF7}, // bits 1-3 never come from the buttons
    };
    // Buttons are written inverted, so 0x01 becomes 0xFE and 0xF1 becomes 0x0E. The switch clears
    // bit 3 of byte 1 only, so 0xF1 with the switch on gives 0x06, and the coin byte 0xA4 gets its
    // low two bits set, giving 0xA7.
    QuibInputSettings &in = QuibInputs();
    for (const Case &c : cases) {
        QuibBoardMachine().SetSwitchBit(c.switchOn ? 1 : 0);
        image[kQuibCoins] = 0xA4;
        in.players[0].buttons = c.buttons0;
        in.players[1].buttons = c.buttons1;
        in.WriteInputs();
        EXPECT_EQ(image[kQuibInputs0], c.byte0) << int(c.buttons0);
        EXPECT_EQ(image[kQuibInputs1], c.byte1) << int(c.buttons1) << " switch " << c.switchOn;
        EXPECT_EQ(image[kQuibCoins], 0xA7) << "coins read inactive, the other bits kept";
        EXPECT_EQ(QuibBoardMachine().GetSwitchBit(), c.switchOn ? 1 : 0);
    }
}

TEST_F(QuibGame, TheInputStepMasksStartAndFlipByThePlayersInTheGame) {
    struct Case {
        const char *what;
        unsigned state, idle0, idle1;
        uint32_t pad0, pad1;
        uint8_t byte0, byte1;
    } cases[] = {
        {"no game: start reaches bit 0", 0, 0, 0, kPadStart, kPadStart, 0xFE, 0xFE},
        {"no game: Flip is masked", 0, 0, 0, kFlip, kFlip, 0xFF, 0xFF},
        {"in the game: start is masked", 2, 0, 0, kPadStart, kPadStart, 0xFF, 0xFF},
        {"in the game: Flip reaches bit 0", 2, 0, 0, kFlip, kFlip, 0xFE, 0xFE},
        {"player 1 waits: its start reaches, its Flip not", 2, 0, 1, kFlip, kPadStart | kFlip, 0xFE, 0xFE},
        {"player 1 waits: Flip alone", 2, 0, 1, 0, kFlip, 0xFF, 0xFF},
        {"game state 3 counts as no game", 3, 0, 0, kFlip, kPadStart, 0xFF, 0xFE},
        {"stick up and right", 0, 0, 0, kPadStickUp | kPadStickRight, 0, 0x6F, 0xFF},
        {"stick down and left", 0, 0, 0, kPadStickDown | kPadStickLeft, 0, 0x9F, 0xFF},
        {"the d-pad counts as the stick", 0, 0, 0, 0, kDpadUp | kDpadRight, 0xFF, 0x6F},
    };
    // Game state 2 is the only one handled as a game: there start is masked and Flip reaches bit
    // 0, the reverse of no game. A player whose idle word is 1 is treated as outside the game, so
    // its start still reaches bit 0 and its Flip is masked.
    for (const Case &c : cases) {
        Game(c.state, c.idle0, c.idle1);
        Step(c.pad0, c.pad1);
        EXPECT_EQ(image[kQuibInputs0], c.byte0) << c.what;
        EXPECT_EQ(image[kQuibInputs1], c.byte1) << c.what;
    }
}

TEST_F(QuibGame, PlayersInTheGame) {
    struct Case {
        unsigned state, idle0, idle1;
        int mask;
    } cases[] = {{0, 0, 0, 0}, {1, 0, 0, 0}, {2, 0, 0, 3}, {2, 1, 0, 2},
                 {2, 0, 1, 1}, {2, 1, 1, 0}, {2, 2, 5, 3}};
    // The mask has bit 0 for player 0 and bit 1 for player 1, set only in state 2 and only for
    // idle words other than 1, so idle values 2 and 5 still count as playing; IsInGame returns 0
    // in every case.
    for (const Case &c : cases) {
        Game(c.state, c.idle0, c.idle1);
        EXPECT_EQ(QuibInputs().GetActivePlayers(), c.mask) << c.state << " " << c.idle0 << " " << c.idle1;
        EXPECT_EQ(QuibInputs().IsInGame(), 0);
    }
}

TEST_F(QuibGame, TheDifficultyGoesIntoBits5And6OfTheOptionWord) {
    QuibMachine &m = QuibBoardMachine();
    // No "EEROM.Qub": the blank EEPROM gets the defaults.
    EXPECT_EQ(m.EepromWord(kQuibOptionWord), 0x46BA);
    EXPECT_EQ(m.EepromWord(kQuibWord14), 0xE01F);
    // The field in bits 5-6 is (difficulty + 3) & 3: Easy 0 gives 3 (0x46FA), Medium 1 gives 0
    // (0x469A), Hard 2 gives 1 (the default 0x46BA), and 5 gives 0, taking 0xFFFF to 0xFF9F; the
    // other bits keep what was read.
    struct Case {
        const char *what;
        uint8_t difficulty;
        uint16_t before, after;
    } cases[] = {
        {"Easy", 0, 0x46BA, 0x46FA},
        {"Medium", 1, 0x46BA, 0x469A},
        {"Hard", 2, 0x46BA, 0x46BA},
        {"value 3", 3, 0x0000, 0x0040},
        {"the other bits as read", 0, 0xFF9F, 0xFFFF},
        {"a byte past the front end's values wraps", 5, 0xFFFF, 0xFF9F},
    };
    for (const Case &c : cases) {
        m.eeprom.WriteWord(kQuibOptionWord, c.before);
        m.eeprom.WriteWord(kQuibWord14, 0x1234);
        // Only byte 0 of the ten option bytes is set, and the difficulty is read from it.
        const uint8_t options[10] = {c.difficulty};
        TrobGlueApplySettings(kGlueQuib, 0, 0, options);
        EXPECT_EQ(m.EepromWord(kQuibOptionWord), c.after) << c.what;
        // Word 14 is put back to 0xE01F on every apply, whatever it held before.
        EXPECT_EQ(m.EepromWord(kQuibWord14), 0xE01F) << c.what;
    }
}

TEST_F(QuibGame, TheHighScoreAreaAndItsTables) {
    QuibInputSettings &in = QuibInputs();
    in.ResetNvram();
    // ResetNvram copies these defaults into the image's high-score area.
    const uint8_t *defaults = in.GetDefaultNvram();
    ASSERT_NE(defaults, nullptr);
    EXPECT_TRUE(std::equal(defaults, defaults + kQuibNvramBytes, image.begin() + kQuibNvram));
    // Loading a table also writes it into the EEPROM's records 4-13.
    std::vector<uint8_t> table(kQuibNvramBytes);
    for (int i = 0; i < kQuibNvramBytes; ++i)
        table[size_t(i)] = uint8_t(i + 1);
    // Table byte i holds i + 1, so every ten-byte record has its own content and a misplaced
    // record fails the comparison.
    in.LoadNvram(table.data(), int(table.size()));
    for (int r = 0; r < 10; ++r) {
        uint8_t data[10] = {};
        QuibBoardMachine().eeprom.ReadRecord(4 + r, data);
        EXPECT_TRUE(std::equal(data, data + 10, table.begin() + 10 * r)) << "record " << 4 + r;
    }
    // The snapshot taken with them is what the next game start reads back, not the file again.
    QuibMachine &m = QuibBoardMachine();
    const int reads = m.eeprom.fileReads;
    // Filling the EEPROM window with 0x55 shows LoadEeprom takes its words from the snapshot:
    // record 4 still holds the table, the option word is back at 0x46BA and fileReads does not
    // move.
    std::fill(image.begin() + kQuibEeprom, image.begin() + kQuibEeprom + 0x1000, uint8_t(0x55));
    m.LoadEeprom();
    uint8_t record4[10] = {};
    m.eeprom.ReadRecord(4, record4);
    EXPECT_TRUE(std::equal(record4, record4 + 10, table.begin()));
    EXPECT_EQ(m.EepromWord(kQuibOptionWord), 0x46BA);
    EXPECT_EQ(m.eeprom.fileReads, reads);
    std::vector<uint8_t> out(200, 0xEE);
    in.SaveNvram(out.data(), int(out.size()));
    EXPECT_TRUE(std::equal(table.begin(), table.end(), out.begin()));
    EXPECT_EQ(out[kQuibNvramBytes], 0xEE) << "only the area is copied";

    struct Case {
        int entry, table;
        int result;
        int32_t score;
        const char *name;
    } cases[] = {{0, 0, 0, 50000, "QUB"}, {9, 0, 0, 5000, "END"}, {0, 1, 0, 50000, "QUB"}, {10, 0, 0, 0, ""},
                 {-1, 1, 0, 0, ""},       {0, 2, -1, -1, ""},     {0, -1, -1, -1, ""}};
    for (const Case &c : cases) {
        // The score starts at 7 and the name at "xyz", so each expectation proves the call wrote
        // both.
        int32_t score = 7;
        char name[4] = "xyz";
        EXPECT_EQ(in.GetHighScoreEntry(c.entry, c.table, defaults, &score, name), c.result);
        EXPECT_EQ(score, c.score) << c.entry << " " << c.table;
        EXPECT_STREQ(name, c.name) << c.entry << " " << c.table;
    }
}

TEST_F(QuibGame, TheVoiceChipsPhrasesPlayTheRawSamples) {
    auto write = [](uint32_t a, uint8_t v) { QuibBoard::WriteByte(a, v); };
    CSound *channel = QuibSound().Channel(0);
    ASSERT_NE(channel, nullptr);
    // Phrase 0xEA with a channel byte is call 0, "Sample000.pcm".
    write(kQuibSoundCommand, 0xEA);
    EXPECT_FALSE(channel->IsPlaying());
    // The phrase byte alone plays nothing; the following channel byte starts channel 0 with call
    // 0.
    write(kQuibSoundCommand, 0x8F);
    EXPECT_TRUE(channel->IsPlaying());
    EXPECT_EQ(image[kQuibSoundCommand], 0) << "the command is never stored";
    // A stop byte for channel 0 stops it.
    write(kQuibSoundCommand, 0x40);
    EXPECT_FALSE(channel->IsPlaying());
    // A reset between the phrase and its channel byte drops the phrase.
    write(kQuibSoundCommand, 0xEA);
    // Writing 0xFE to kQuibInputs0 resets the chip, as the board's port cases show, so the later
    // 0x80 is taken as a new phrase and left pending.
    write(kQuibInputs0, 0xFE);
    write(kQuibSoundCommand, 0x80);
    EXPECT_FALSE(channel->IsPlaying());
    EXPECT_EQ(QuibBoardMachine().chip.pending, 1) << "0x80 selected a phrase of its own";
    // 0 - 106 wraps to 150 as a uint8_t.
    EXPECT_EQ(QuibBoardMachine().chip.pendingPhrase, uint8_t(0 - 106));
}

TEST(QuibSoundTable, RawSamplesForCalls0To38) {
    const sSoundListEntry *e = quibSoundTable();
    // Calls 0 to 38 each name SampleNNN.pcm with type 2; after them come an entry with id 255,
    // named NOT_a_file and of type 0, and then one with id -1.
    for (int id = 0; id <= 38; ++id, ++e) {
        char name[16];
        std::snprintf(name, sizeof name, "Sample%03d.pcm", id);
        EXPECT_EQ(e->id, id);
        EXPECT_STREQ(e->name, name);
        EXPECT_EQ(e->type, 2);
    }
    EXPECT_EQ(e->id, 255);
    EXPECT_STREQ(e->name, "NOT_a_file");
    EXPECT_EQ(e->type, 0);
    EXPECT_EQ(e[1].id, -1);
    EXPECT_STREQ(QuibSound().GetSampleFolder(), "..\\..\\..\\..\\Sound\\Quib\\");
}

TEST_F(QuibGame, TheGameDoesNotAskForTheVolatileBlock) {
    // The board keeps no predecode table; a module whose board does keeps asking for the block.
    PSPFramework fw;
    // gFramework points at this local framework and is cleared before the framework goes out of
    // scope.
    gFramework = &fw;
    struct Case {
        bool usesVolatileMemory;
        int flag;
    } cases[] = {{false, 0}, {true, 1}};
    // Init sets waitForVolatileMemory to 1 only when the glue says the board uses volatile memory;
    // each case resets the flag so the previous case's value cannot carry over.
    for (const Case &c : cases) {
        GlueConfig glue = kQuibGlue;
        glue.usesVolatileMemory = c.usesVolatileMemory;
        fw.waitForVolatileMemory = 0;
        TrobGame game(glue);
        game.Init();
        EXPECT_EQ(fw.waitForVolatileMemory, c.flag) << c.usesVolatileMemory;
    }
    EXPECT_FALSE(kQuibGlue.usesVolatileMemory);
    quibBindModule();
    // With the flag false in QUIB's glue, the CPU still reports ready once the module is bound.
    EXPECT_EQ(TrobGlueCpuReady(), 1) << "the CPU runs without a predecode table";
    gFramework = nullptr;
}
