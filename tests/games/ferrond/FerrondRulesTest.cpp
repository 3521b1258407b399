// FERROND's game side in process: trackball inputs into the board's bytes, settings into the EEPROM's
// option word, the in-game state, the sample table, and the cartridge's start and RAM clearing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "games/ferrond/FerrondBoard.h"
#include "games/ferrond/FerrondInputs.h"
#include "games/ferrond/FerrondMachine.h"
#include "games/ferrond/FerrondSound.h"
#include "games/ferrond/FerrondVideo.h"
#include "host/Options.h"
#include "machines/m68k/ColorTable.h"
#include "machines/m68k/TrobGlue.h"

namespace {

// The cartridge started without a disc: a blank EEPROM with its defaults, no program.
class FerrondGame : public ::testing::Test {
protected:
    // The cartridge is started afresh for each test, so state written by one test never reaches
    // the next; only the EEPROM's own snapshot could persist between tests, and it is forgotten
    // here.
    void SetUp() override {
        // Stop writes the EEPROM file back: into a directory of the test's own.
        logDir = std::filesystem::temp_directory_path() / ("qvl_ferrond_" + std::to_string(getpid()));
        // The log directory is set before Start because Stop writes the EEPROM file into it, and
        // TearDown checks that file.
        host::hostOptionsForTest().logDir = logDir;
        ferrondBindModule();
        // Forgetting the snapshot and zeroing the counter lets this test's Start count as the
        // first load, which later checks expect as fileReads == 1.
        FerrondBoardMachine().eeprom.ForgetSnapshot();
        FerrondBoardMachine().eeprom.fileReads = 0;
        FerrondGameCart().Start();
        image = FerrondGameCart().Image();
        ASSERT_NE(image, nullptr);
        inputs = &FerrondInputs();
        *inputs = FerrondInputSettings{};
        // Bind comes after the reset, because assigning a fresh FerrondInputSettings would drop
        // the image and EEPROM it was bound to.
        inputs->Bind(image, &FerrondBoardMachine().eeprom);
    }
    void TearDown() override {
        FerrondGameCart().Stop();
        // 4096 bytes is the whole EEPROM window, whose last byte sits at kFerrondEeprom + 4095.
        EXPECT_EQ(std::filesystem::file_size(logDir + "/EEROM.Frr"), 4096u);
        std::filesystem::remove_all(logDir);
    }
    std::string logDir;
    uint8_t *image = nullptr;
    FerrondInputSettings *inputs = nullptr;
};

// With no file to read, the defaults come from the cartridge: option word 0xC015, word 53 0xE01F,
// and 0xFF in the window's last byte, after exactly one read attempt.
TEST_F(FerrondGame, ABlankEepromGetsTheDefaultWords) {
    EepromWindow &e = FerrondBoardMachine().eeprom;
    EXPECT_EQ(e.ReadNibbleWord(kFerrondOptionNibble), 0xC015);
    EXPECT_EQ(e.ReadNibbleWord(kFerrondWord53Nibble), 0xE01F);
    EXPECT_EQ(image[kFerrondEeprom + 4095], 0xFF);
    EXPECT_EQ(e.fileReads, 1);
}

// From these cases: a full stick moves a counter by 25, with X 0 adding and 255 subtracting. Bit
// 19 raises that to 37 and sets buttons to 2. A d-pad direction moves by 18, or 36 with bit 19.
// The counters are bytes, so 250 + 25 wraps to 19 and 5 - 18 wraps to 243.
TEST_F(FerrondGame, TrackballCounters) {
    struct Case {
        const char *what;
        uint32_t word;
        int16_t x, y;
        uint8_t startX, startY;
        uint8_t counterX, counterY;
        uint8_t buttons;
    } cases[] = {
        {"centred", 0, 128, 128, 100, 100, 100, 100, 0},
        {"full left and up", 0, 0, 0, 100, 100, 125, 125, 0},
        {"full right and down", 0, 255, 255, 100, 100, 75, 75, 0},
        {"fast", 1u << 19, 0, 255, 100, 100, 137, 63, 2},
        {"no value reads as far left", 0, -32768, 128, 100, 100, 125, 100, 0},
        {"d-pad left and up", 1u << 12 | 1u << 10, 0, 0, 100, 100, 118, 118, 0},
        {"d-pad right, fast", 1u << 13 | 1u << 19, 128, 128, 100, 100, 64, 100, 2},
        {"wraps up", 0, 0, 128, 250, 0, 19, 0, 0},
        {"wraps down", 1u << 13, 128, 128, 5, 0, 243, 0, 0},
        {"buttons", 1u << 18 | 1u << 4, 128, 128, 0, 0, 0, 0, 1},
    };
    for (const Case &c : cases) {
        FerrondPlayer &p = inputs->players[1];
        p = FerrondPlayer{};
        p.counterX = c.startX;
        p.counterY = c.startY;
        // Only the first stick carries the case's values; the second is held at the centre value
        // 128.
        const int16_t x[2] = {c.x, 128}, y[2] = {c.y, 128};
        inputs->SetPlayerInput(1, c.word, x, y);
        EXPECT_EQ(p.counterX, c.counterX) << c.what;
        EXPECT_EQ(p.counterY, c.counterY) << c.what;
        EXPECT_EQ(p.buttons, c.buttons) << c.what;
    }
}

TEST_F(FerrondGame, InputsAreWrittenActiveLowKeepingTheBoardsBits) {
    image[kFerrondButtons0] = 0x0C; // the switch and VBLANK bits belong to the board
    image[kFerrondStatus] = 0x00;
    inputs->players[0] = {1, 11, 12, 0, 0};
    inputs->players[1] = {2, 21, 22, 0, 0};
    inputs->players[2] = {3, 31, 32, 0, 0};
    // The inputs are written inverted, while bits already set in the board's bytes, such as the
    // 0x0C in kFerrondButtons0, survive.
    inputs->WriteInputs();
    EXPECT_EQ(image[kFerrondButtons0], 0xFE);
    EXPECT_EQ(image[kFerrondStatus], 0xF1);
    EXPECT_EQ(image[kFerrondButtons2], 0xF0);
    // The trackball block interleaves the counters from player 3 down: 32, 22, 31, 21, then 12 and
    // 11 each after a zero byte.
    const uint8_t counters[8] = {32, 22, 31, 21, 0, 12, 0, 11};
    EXPECT_EQ(std::memcmp(image + kFerrondTrackballs, counters, 8), 0);
    // The low three coin bits read 1 while coinFlag is 0 and drop to 0 once it is set.
    EXPECT_EQ(image[kFerrondCoins] & 7, 1);
    inputs->coinFlag = 1;
    inputs->WriteInputs();
    EXPECT_EQ(image[kFerrondCoins] & 7, 0);
}

// The cases run in order on one EEPROM, so each overwrites the last. Only the low byte changes;
// the 0xC0 top byte and word 53 stay as they were.
TEST_F(FerrondGame, SettingsGoIntoTheOptionWord) {
    struct Case {
        int selector;
        uint8_t option;
        uint16_t word;
    } cases[] = {{5, 1, 0xC010}, {10, 2, 0xC019}, {15, 4, 0xC01F}, {6, 1, 0xC010}, {7, 0, 0xC017}};
    EepromWindow &e = FerrondBoardMachine().eeprom;
    for (const Case &c : cases) {
        const uint8_t options[10] = {c.option};
        inputs->ApplySettings(c.selector, 0, 0, options, 0);
        EXPECT_EQ(e.ReadNibbleWord(kFerrondOptionNibble), c.word) << c.selector;
        EXPECT_EQ(inputs->optionWord, c.word);
        EXPECT_EQ(e.ReadNibbleWord(kFerrondWord53Nibble), 0xE01F);
    }
}

// Both counts are 0 on a blank image, until the in-game byte and the player records at stride 252
// are filled in.
TEST_F(FerrondGame, ActivePlayersAndTheFrameHook) {
    EXPECT_EQ(inputs->GetActivePlayers(), 0);
    EXPECT_EQ(inputs->IsInGame(), 0);
    image[kFerrondInGame] = 1;
    image[kFerrondPlayerRecords] = 0x80;
    image[kFerrondPlayerRecords + 1] = 0x01;
    image[kFerrondPlayerRecords + 252] = 0x00; // player 2 not playing
    image[kFerrondPlayerRecords + 253] = 0x02;
    EXPECT_EQ(inputs->GetActivePlayers(), 2);
    EXPECT_EQ(inputs->IsInGame(), 1);
    image[kFerrondFlagByte] = 9;
    image[kFerrondStateByte] = 5;
    image[kFerrondStateWord1] = 0; // also clears the in-game byte's neighbour word
    // While the in-game byte is set, FrameHook leaves the flag byte at 9; once that byte is
    // zeroed, the hook clears the flag byte.
    inputs->FrameHook(0);
    EXPECT_EQ(image[kFerrondFlagByte], 9); // 0x3E1948 is not 0: the in-game byte is its low half
    image[kFerrondInGame] = 0;
    inputs->FrameHook(0);
    EXPECT_EQ(image[kFerrondFlagByte], 0);
}

// GetHighScoreEntry takes the entry first and the table second. Tables 0 to 2 hold defaults, such
// as 50000 "FER" for table 0 entry 0.
TEST_F(FerrondGame, NvramAndItsHighScoreEntries) {
    inputs->ResetNvram();
    int32_t score = 0;
    char name[4];
    EXPECT_EQ(inputs->GetHighScoreEntry(0, 0, image + kFerrondNvram, &score, name), 0);
    EXPECT_EQ(score, 50000);
    EXPECT_STREQ(name, "FER");
    EXPECT_EQ(inputs->GetHighScoreEntry(9, 2, image + kFerrondNvram, &score, name), 0);
    EXPECT_EQ(score, 15000);
    // An unknown table, 3 or -1, returns -1; for table 3 the score is also set to -1.
    EXPECT_EQ(inputs->GetHighScoreEntry(0, 3, image + kFerrondNvram, &score, name), -1);
    EXPECT_EQ(score, -1);
    EXPECT_EQ(inputs->GetHighScoreEntry(0, -1, image + kFerrondNvram, &score, name), -1);
    // An entry outside 0 to 9 is not an error: it returns 0 with score 0 and an empty name.
    EXPECT_EQ(inputs->GetHighScoreEntry(10, 0, image + kFerrondNvram, &score, name), 0);
    EXPECT_EQ(score, 0);
    EXPECT_STREQ(name, "");
    EXPECT_EQ(inputs->GetHighScoreEntry(-1, 0, image + kFerrondNvram, &score, name), 0);
    EXPECT_EQ(score, 0);
    // After ResetNvram, the first 150 saved bytes equal the default NVRAM.
    uint8_t copy[150] = {};
    inputs->SaveNvram(copy, 150);
    EXPECT_EQ(std::memcmp(copy, inputs->GetDefaultNvram(), 150), 0);
}

// The whole image is filled with 0xEE first, so every kept range still reads 0xEE afterwards and
// every cleared range reads 0.
TEST_F(FerrondGame, ClearRamKeepsTheListedRanges) {
    std::memset(image, 0xEE, kFerrondImageBytes);
    FerrondGameCart().ClearRam();
    struct Case {
        uint32_t from, to;
        bool cleared;
    } cases[] = {{0x000000, 0x0FFC00, false}, {0x0FFC00, 0x140000, true}, {0x140000, 0x142000, false},
                 {0x142000, 0x500000, true},  {0x501000, 0x640000, true}, {0x640000, 0x640400, false},
                 {0x640400, 0x800000, true}};
    for (const Case &c : cases) {
        bool same = true;
        // The scan stops at the first wrong byte, and the failure names the range by its start in
        // hex.
        for (uint32_t a = c.from; a < c.to && same; ++a)
            same = image[a] == (c.cleared ? 0 : 0xEE);
        EXPECT_TRUE(same) << std::hex << c.from;
    }
    // The EEPROM window is filled again from the state it had after the first load.
    EXPECT_EQ(image[kFerrondEeprom + 4095], 0xFF);
    // The EEPROM window is refilled without reading the file a second time.
    EXPECT_EQ(FerrondBoardMachine().eeprom.fileReads, 1);
}

// Each palette entry takes 4 bytes: bytes 0 and 2 form the colour word, and byte 1 is ignored.
TEST_F(FerrondGame, TheBitmapPlaneDrawsEveryPixelThroughThePalette) {
    BuildColorTable(ColorFormat::Ferrond);
    for (int i = 0; i < 256; ++i) {
        const uint16_t colour = uint16_t(i * 0x0123 + 7);
        image[kFerrondPlayfieldPalette + 4 * i] = uint8_t(colour >> 8);
        image[kFerrondPlayfieldPalette + 4 * i + 1] = 0xEE; // not part of the colour
        image[kFerrondPlayfieldPalette + 4 * i + 2] = uint8_t(colour);
    }
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 512; ++x)
            image[kFerrondBitmap + 512 * y + x] = uint8_t(x * 7 + y * 13);
    auto expected = [&](int x, int y) {
        const uint8_t p = image[kFerrondBitmap + 512 * y + x];
        const uint16_t word = uint16_t(image[kFerrondPlayfieldPalette + 4 * p] << 8 |
                                       image[kFerrondPlayfieldPalette + 4 * p + 2]);
        // The red and blue fields trade places and bit 15 is set. For example, word 0x7C00 (red
        // 31) becomes 0x801F.
        const int r = (word >> 10) & 31, g = (word >> 5) & 31, b = word & 31;
        return uint16_t(0x8000 | r | g << 5 | b << 10);
    };
    struct Case {
        int pitch, height;
    } cases[] = {{512, 256}, {100, 50}};
    ASSERT_NE(FerrondGameCart().playfield, nullptr);
    for (const Case &c : cases) {
        std::vector<uint16_t> layer(size_t(c.pitch * c.height), 0x1234);
        // Any layer pixel outside the 336 x 240 screen must keep the fill value 0x1234, whereas
        // the 100 x 50 layer lies wholly inside the screen.
        TrobRenderTarget = TrobRenderSurface{layer.data(), c.pitch, c.height, 2};
        FerrondGameCart().Render(-1);
        int wrong = 0;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.pitch; ++x) {
                const bool inside = x < 336 && y < 240;
                wrong += layer[size_t(y * c.pitch + x)] != (inside ? expected(x, y) : 0x1234);
            }
        EXPECT_EQ(wrong, 0) << c.pitch;
    }
    // Without a layer the plane ends the render.
    TrobRenderTarget = TrobRenderSurface{};
    // With an empty render target, Draw returns 0 instead of drawing.
    EXPECT_EQ(FerrondGameCart().playfield->Draw(), 0);
}

// The sound table ends at the first record with id -1, which gives 118 records before it.
TEST(FerrondSoundTable, RecordsByCall) {
    struct Case {
        int id, kind, param;
        const char *name;
    } cases[] = {{3, 19, 0, "003.wav"},  {4, 18, 3, nullptr},      {7, 15, 6, nullptr},
                 {8, 3, 0, "008.wav"},   {22, 18, 21, nullptr},    {38, 3, 0, "032.wav"},
                 {39, 3, 0, "033.wav"},  {73, 15, 72, nullptr},    {113, 19, 0, "113.wav"},
                 {119, 3, 0, "119.wav"}, {255, 0, 0, "NOT_a_file"}};
    const sSoundListEntry *table = ferrondSoundTable();
    int count = 0;
    while (table[count].id != -1)
        ++count;
    EXPECT_EQ(count, 118);
    for (const Case &c : cases) {
        const sSoundListEntry *e = nullptr;
        for (int i = 0; i < count; ++i)
            e = table[i].id == c.id ? &table[i] : e;
        ASSERT_NE(e, nullptr) << c.id;
        EXPECT_EQ(e->type, c.kind) << c.id;
        EXPECT_EQ(e->param, c.param) << c.id;
        // Whether each name is null is compared first, so the string comparison runs only when
        // both records have names.
        EXPECT_EQ(e->name == nullptr, c.name == nullptr) << c.id;
        if (c.name && e->name) {
            EXPECT_STREQ(e->name, c.name);
        }
    }
}

} // namespace
