// GRIDMOOR's game side without a running module: pad bits, players and in-game words, the sound-command
// decoder with a call spy, names, the EEPROM options and slot, the hall of fame, scores against an
// in-memory persistent block, and the video against small hand-made frames.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "framework/flow/Framework.h"
#include "framework/state/PersistentDataManager.h"
#include "framework/video/Layer.h"
#include "games/gridmoor/GameGridmoor.h"
#include "games/gridmoor/GridmoorBoard.h"
#include "games/gridmoor/GridmoorRules.h"
#include "games/gridmoor/GridmoorScores.h"
#include "games/gridmoor/GridmoorSound.h"
#include "games/gridmoor/GridmoorVideo.h"

namespace {

// The table pins the pad-to-byte mapping: 0x40 clears bit 0 (0xFE), 0x800 bit 1 (0xFD), 0x2000 bit
// 2 (0xFB) and 0x100 bit 3 (0xF7). The combined rows keep the byte at 0xFF even though 0x440|0x880
// includes 0x40 and 0x800, which alone would give 0xFC. Either 0x10 or 0x40000 clears bit 5 (0xDF)
// and reports a start, and the blocked flag suppresses both the bit and the start.
TEST(GridmoorInputs, PadBitsIntoTheActiveLowByte) {
    // Each row holds the pad bits in, the blocked flag, the expected active-low byte and the
    // expected start flag.
    struct Case {
        uint32_t pad;
        bool blocked;
        uint8_t byte;
        bool started;
    } cases[] = {
        {0, false, 0xFF, false},
        {0x40, false, 0xFE, false},
        {0x800, false, 0xFD, false},
        {0x440 | 0x880, false, 0xFF, false},
        {0x100, false, 0xF7, false},
        {0x2000, false, 0xFB, false},
        {0x1100 | 0x2200, false, 0xFF, false},
        {0x10, false, 0xDF, true},
        {0x40000, false, 0xDF, true},
        {0x10, true, 0xFF, false},
    };
    for (const Case &c : cases) {
        // The flag is reset for every case so that a start reported by one row cannot carry over
        // into the next.
        bool started = false;
        EXPECT_EQ(gridmoorInputByte(c.pad, c.blocked, &started), c.byte) << std::hex << c.pad;
        EXPECT_EQ(started, c.started) << std::hex << c.pad;
    }
}

// Each case starts from a fresh GridmoorPlayers with only the two remembered flags set, then calls
// the update with the last argument false. It checks the player mask (1 for player 1, 2 for player
// 2, 3 for both) and inGame. For example, state 0x50 with screen A set drops from 3 to 2.
TEST(GridmoorInputs, PlayersAndGameInProgress) {
    struct Case {
        uint16_t state;
        bool remembered0, remembered1, screenA;
        uint32_t players;
        int inGame;
    } cases[] = {
        {2, true, true, false, 3, 0},      // boot: 2 lies in 1-5, flags cleared after the players
        {0x40, false, false, false, 1, 1}, // playing, player 1
        {0x60, false, false, false, 2, 1}, // bit 5: player 2
        {0x50, false, false, false, 3, 1}, // bit 4: both
        {0x50, false, false, true, 2, 1},  // screen A hides player 1
        {0x00, true, false, false, 1, 1},  // attract with a remembered player
        {0x00, false, false, false, 0, 0}, {0x06, false, false, false, 0, 1}, // 6 and 7 keep the game
        {0x09, true, false, false, 1, 0},
    };
    for (const Case &c : cases) {
        GridmoorPlayers p;
        p.remembered[0] = c.remembered0;
        p.remembered[1] = c.remembered1;
        // The fourth argument stays false in every row, so only the state word, the remembered
        // flags and screen A vary.
        gridmoorUpdatePlayers(p, c.state, c.screenA, false);
        EXPECT_EQ(p.players, c.players) << std::hex << c.state;
        EXPECT_EQ(p.inGame, c.inGame) << std::hex << c.state;
    }
}

// The cells form a 42-column grid indexed row * 42 + col; with -1 everywhere neither screen is
// detected. Screen A needs three set values at (21,2), (21,9) and (18,10). Screen B needs the same
// layout 26 columns to the right, with its own values. Setting A's cells alone does not trigger B.
TEST(GridmoorInputs, ScreenDetectionCells) {
    std::vector<int32_t> cells(42 * 30, -1);
    EXPECT_FALSE(gridmoorScreenA(cells.data()));
    cells[21 * 42 + 2] = 4813;
    cells[21 * 42 + 9] = 7889;
    cells[18 * 42 + 10] = 7872;
    EXPECT_TRUE(gridmoorScreenA(cells.data()));
    EXPECT_FALSE(gridmoorScreenB(cells.data()));
    cells[21 * 42 + 28] = 4813;
    cells[21 * 42 + 35] = 7934;
    cells[18 * 42 + 36] = 7917;
    EXPECT_TRUE(gridmoorScreenB(cells.data()));
}

// The decoder callbacks below are captureless lambdas, so they record into these globals; both are
// cleared at the start of each case.
std::vector<int> gPlayed;
std::vector<int> gReplies;

// Worked rows: 8 followed by 0x5A replies 0xAA then echoes 0x5A, and 3, 4, 5 and 7 reply 0 while 6
// replies 0xC6, with no calls in either row. 55 and 54 play 310 first, 64 plays 320 first, and 72
// plays itself and then 328. 17 plays 267-272 before itself, 27 plays 267-282 but never 27, and 11
// and 40 play directly.
TEST(GridmoorSoundCommands, RepliesAndCalls) {
    struct Case {
        std::vector<uint8_t> commands;
        std::vector<int> replies;
        std::vector<int> calls;
    } cases[] = {
        {{8, 0x5A}, {0xAA, 0x5A}, {}},
        {{3, 4, 5, 7, 6}, {0, 0, 0, 0, 0xC6}, {}},
        {{55}, {}, {310, 55}},
        {{54}, {}, {310, 54}},
        {{64}, {}, {320, 64}},
        {{72}, {}, {72, 328}},
        {{17}, {}, {267, 268, 269, 270, 271, 272, 17}},
        {{27}, {}, {267, 268, 269, 270, 271, 272, 273, 274, 275, 276, 277, 278, 279, 280, 281, 282}},
        {{11, 40}, {}, {11, 40}},
    };
    for (const Case &c : cases) {
        gPlayed.clear();
        gReplies.clear();
        // A fresh decoder per case keeps any state left by one command sequence out of the next.
        GridmoorSoundDecoder d;
        d.reply = [](uint8_t v) { gReplies.push_back(v); };
        d.play = [](int call) { gPlayed.push_back(call); };
        for (uint8_t command : c.commands)
            d.Command(command);
        // The failure message names only the first command of the sequence.
        EXPECT_EQ(gReplies, c.replies) << int(c.commands[0]);
        EXPECT_EQ(gPlayed, c.calls) << int(c.commands[0]);
    }
}

// The walk stops at the id -1 terminator and requires every id below 512 to appear once. Call 328
// plays the file named after 72, matching the decoder's 72 then 328 order.
TEST(GridmoorSoundCommands, TableRegistersEachCallOnceWithItsFirstRecord) {
    const sSoundListEntry *t = gridmoorSoundTable();
    std::vector<const sSoundListEntry *> byCall(512, nullptr);
    int records = 0;
    for (; t->id != -1; ++t, ++records) {
        ASSERT_LT(t->id, 512);
        EXPECT_EQ(byCall[size_t(t->id)], nullptr) << "call " << t->id << " twice";
        byCall[size_t(t->id)] = t;
    }
    EXPECT_GT(records, 200);
    ASSERT_NE(byCall[19], nullptr);
    EXPECT_STREQ(byCall[19]->name, "gridmoor-19.apm");
    EXPECT_EQ(byCall[19]->type, 3);
    ASSERT_NE(byCall[328], nullptr);
    EXPECT_STREQ(byCall[328]->name, "gridmoor-72.apm");
    ASSERT_NE(byCall[55], nullptr);
    EXPECT_EQ(byCall[55]->type, 5);
    ASSERT_NE(byCall[310], nullptr);
    EXPECT_EQ(byCall[310]->type, 36);
    // For the type-36 record the name field holds a zero-terminated list of call bytes rather than
    // text, so it is read as bytes.
    const auto *list = reinterpret_cast<const uint8_t *>(byCall[310]->name);
    EXPECT_EQ(std::vector<uint8_t>(list, list + 11),
              (std::vector<uint8_t>{56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 0}));
}

// Three characters pack as c0 * 1600 + c1 * 40 + c2, so the code 39, 37, 38 decodes to "!.,". On
// the round trip, names shorter than three pad with spaces, an empty name gives three spaces, and
// characters outside the set come back as spaces.
TEST(GridmoorNames, Base40) {
    EXPECT_EQ(gridmoorDecodeName(39 * 1600 + 37 * 40 + 38), "!.,");
    struct Case {
        const char *name;
        const char *back;
    } cases[] = {{"ABC", "ABC"}, {"Z09", "Z09"},    {"A", "A  "},
                 {"", "   "},    {"~\x01Q", "  Q"}, {"!.,", "!.,"}};
    for (const Case &c : cases) {
        std::string back = gridmoorDecodeName(gridmoorEncodeName(c.name));
        EXPECT_EQ(back, c.back) << c.name;
    }
}

// Fill reads slot n of extra at n * 2048: the 0x42 at 2048 + 5 appears as EEPROM byte 5 for slot
// 1. The 6144-byte extra holds three such slots, and slots -1, 3 and 200 are refused.
TEST(GridmoorEeprom, FillSlotAndOptions) {
    std::vector<uint8_t> window(4096, 0xEE), extra(6144, 0);
    EXPECT_FALSE(GridmoorScores::Fill(window.data(), extra.data(), 1));
    // Even on a false return byte 1 is 0 and not the 0xEE fill, so Fill has written the window.
    EXPECT_EQ(window[1], 0); // the default image stays
    extra[2048 + 5] = 0x42;
    EXPECT_TRUE(GridmoorScores::Fill(window.data(), extra.data(), 1));
    EXPECT_EQ(GridmoorScores::Eeprom(window.data(), 5), 0x42);
    for (int slot : {-1, 3, 200})
        EXPECT_FALSE(GridmoorScores::Fill(window.data(), extra.data(), slot)) << slot;

    // Region 3 to 1: bits 4-5 of byte 29 and 0x20 into its check bytes.
    std::fill(window.begin(), window.end(), 0);
    // Eeprom returns a reference, so the byte can be set through it as well as read.
    GridmoorScores::Eeprom(window.data(), 29) = 0x30;
    uint8_t record[10] = {};
    record[8] = 3;
    // Region byte 8 of the record is 3, matching bits 4-5 of byte 29 already set to 0x30, so the
    // byte is left as 0x30.
    GridmoorScores::ApplySettings(window.data(), record);
    EXPECT_EQ(GridmoorScores::Eeprom(window.data(), 29), 0x30);
    record[8] = 1;
    // Region 1 rewrites byte 29 to 0x10. After this call the listed check bytes hold 0x20 while
    // byte 16 stays 0.
    GridmoorScores::ApplySettings(window.data(), record);
    EXPECT_EQ(GridmoorScores::Eeprom(window.data(), 29), 0x10);
    for (int n : {17, 19, 23, 47, 49, 53, 59})
        EXPECT_EQ(GridmoorScores::Eeprom(window.data(), n), 0x20) << n;
    EXPECT_EQ(GridmoorScores::Eeprom(window.data(), 16), 0);
}

// A record's base is 953 for the two-player table or 1553 for the one-player table, plus 150 per
// group g and minus 15 per entry c. For example, one-player g 3, c 0 gives 2003. Name characters
// go at offsets 6, 7 and 9-14, skipping 8, the margin goes at +3, and +5 is zeroed.
void putRecord(std::vector<uint8_t> &window, bool two, int g, int c, const char *name, int margin) {
    const int at = (two ? 953 : 1553) + 150 * g - 15 * c;
    const int offsets[8] = {6, 7, 9, 10, 11, 12, 13, 14};
    // Copying stops at the name's terminator or after eight characters.
    for (int i = 0; name[i] && i < 8; ++i)
        GridmoorScores::Eeprom(window.data(), at + offsets[i]) = uint8_t(name[i]);
    GridmoorScores::Eeprom(window.data(), at + 3) = uint8_t(margin);
    GridmoorScores::Eeprom(window.data(), at + 5) = 0;
}

// An all-zero window merges to nothing. ACE's four records of 10, one in each group 0-3, merge
// into a single entry of 40 that leads the list. BOB and CAT, both 30, follow in the order they
// sit in group 0, ahead of DAN's 5.
TEST(GridmoorHallOfFame, MergeSumsAndKeepsOrder) {
    std::vector<uint8_t> window(4096, 0);
    std::vector<GridmoorHallEntry> list;
    EXPECT_FALSE(GridmoorScores::Merge(window.data(), false, list));
    for (int g = 0; g < 4; ++g)
        putRecord(window, false, g, 5, "ACE", 10);
    putRecord(window, false, 0, 0, "BOB", 30);
    putRecord(window, false, 0, 1, "CAT", 30);
    putRecord(window, false, 3, 0, "DAN", 5);
    EXPECT_TRUE(GridmoorScores::Merge(window.data(), false, list));
    ASSERT_GE(list.size(), 3u);
    EXPECT_STREQ(list[0].name, "ACE");
    EXPECT_EQ(list[0].margin, 40);
    EXPECT_STREQ(list[1].name, "BOB"); // equal margins keep their order
    EXPECT_STREQ(list[2].name, "CAT");
}

// A 16-byte zero program is enough to power on. The baseline is table 12, entry 0, read before any
// save, and a save issued before Load leaves it unchanged.
TEST(GridmoorScoresStore, NothingBeforeTheLoadAndWirelessKeepsTables) {
    std::vector<uint8_t> program(16, 0);
    gridmoorPowerOn(program.data(), program.size());
    cPersistentDataManager store;
    store.DefineAllHighScoreTables();
    uint8_t *window = gGridmoor.memory.Host(kGridmoorEeprom);
    char *name = nullptr;
    uint32_t before = 0;
    store.GetHighScore(12, 0, &name, 0, &before, -1);

    // The score is written big-endian at 0xFFFF22-24 and the encoded name at 0xFFFF25-26, high
    // byte first.
    GridmoorScores scores;
    *gGridmoor.memory.Host(0xFFFF22) = 0x01; // a score of 0x010000 at entry 0
    scores.Save(gGridmoor.memory, window, store, 12);
    uint32_t after = 0;
    store.GetHighScore(12, 0, &name, 0, &after, -1);
    EXPECT_EQ(after, before);

    scores.Load(gGridmoor.memory, store, 12);
    *gGridmoor.memory.Host(0xFFFF22) = 0x7F;
    *gGridmoor.memory.Host(0xFFFF23) = 0;
    *gGridmoor.memory.Host(0xFFFF24) = 0;
    *gGridmoor.memory.Host(0xFFFF25) = uint8_t(gridmoorEncodeName("ZED") >> 8);
    *gGridmoor.memory.Host(0xFFFF26) = uint8_t(gridmoorEncodeName("ZED"));
    // With wireless set, Save leaves the table without the new 0x7F0000 score; only the save with
    // it cleared stores the score and the name ZED.
    scores.wireless = true;
    scores.Save(gGridmoor.memory, window, store, 12);
    store.GetHighScore(12, 0, &name, 0, &after, -1);
    EXPECT_NE(after, 0x7F0000u);
    scores.wireless = false;
    scores.Save(gGridmoor.memory, window, store, 12);
    store.GetHighScore(12, 0, &name, 0, &after, -1);
    EXPECT_EQ(after, 0x7F0000u);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name, 3), "ZED");
}

// ---- Video ----

struct Screen {
    // There are seven 240-line buffers: index 0 for alpha, 1-4 for the four playfield layers, and
    // 5 and 6 for the sprites, with 5 being 352 wide. The 0xAA fill marks pixels the renderer
    // never wrote.
    std::vector<uint8_t> pixels[7];
    GridmoorTarget alpha, pf[4], sprites[2];
    Screen() {
        const int widths[7] = {336, 336, 336, 336, 336, 352, 336};
        for (int i = 0; i < 7; ++i)
            pixels[i].assign(size_t(widths[i]) * 240, 0xAA);
        alpha = {pixels[0].data(), 336, 336, 240};
        for (int l = 0; l < 4; ++l)
            pf[l] = {pixels[1 + l].data(), 336, 336, 240};
        sprites[0] = {pixels[5].data(), 352, 352, 240};
        sprites[1] = {pixels[6].data(), 336, 336, 240};
        // This runs in the fixture's member construction, before SetUp powers the machine on.
        GridmoorVideo::FillPlayfieldLayers(pf); // as the module's set-up does
    }
};

// The tiles are 64 bytes: alpha tile 1 holds its column index, playfield tile 1 is all 3 and tile
// 2 holds its column index, and object bytes 128-255 are 5. Tile 0 stays all zero in each set.
class GridmoorVideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<uint8_t> program(16, 0);
        gridmoorPowerOn(program.data(), program.size());
        std::vector<uint8_t> alpha(4 * 64, 0), pf(4 * 64, 0), obj(4 * 128, 0);
        for (int i = 0; i < 64; ++i)
            alpha[64 + size_t(i)] = uint8_t(i % 8); // tile 1: column index
        for (int i = 0; i < 64; ++i)
            pf[64 + size_t(i)] = 3, pf[128 + size_t(i)] = uint8_t(i % 8);
        for (int i = 0; i < 128; ++i)
            obj[128 + size_t(i)] = 5;
        video.SetGraphics(alpha, pf, obj);
        // Band registers: line 0 layer 0, nothing else changes; no chains.
        for (int row = 0; row < 32; ++row)
            for (int col : {50, 51, 52, 54})
                m.WriteWord(kGridmoorAlpha + uint32_t(row * 64 + col) * 2, 1);
        // Row 31's first three band words go back to 0 after the loop set them to 1.
        for (int col : {50, 51, 52})
            m.WriteWord(kGridmoorAlpha + uint32_t(31 * 64 + col) * 2, 0);
        for (uint32_t a = kGridmoorPlayfield; a < kGridmoorPlayfield + 0x2000; a += 2)
            m.WriteWord(a, 0);
    }
    // Alpha cells are 64 words per row, so cell (row, col) sits at base + (row * 64 + col) * 2.
    void cellWord(int row, int col, uint16_t w) {
        m.WriteWord(kGridmoorAlpha + uint32_t(row * 64 + col) * 2, w);
    }
    // This binds to the global machine memory, which SetUp resets through gridmoorPowerOn before
    // each test.
    MemoryPageTable &m = gGridmoor.memory;
    GridmoorVideo video;
    Screen s;
};

// Worked values: 0x1001 gives 0x90 plus the column, and the flipped 0x8001 gives 0x80 plus the
// mirrored column. Column 0 of cell (0,1), at x 8, is therefore 0x87. A blank word draws 0 rather
// than leaving the 0xAA fill.
TEST_F(GridmoorVideoTest, AlphanumericCellsWithBankFlipAndBlank) {
    cellWord(0, 0, 0x1001); // tile 1, bank 1
    cellWord(0, 1, 0x8001); // flipped
    cellWord(1, 0, 0);      // blank
    video.RenderAlpha(m, s.alpha);
    EXPECT_EQ(s.pixels[0][3], 0x90 + 3);
    EXPECT_EQ(s.pixels[0][8 + 0], 0x80 + 7);
    EXPECT_EQ(s.pixels[0][8 * 336], 0);
    // alphaCache keeps the last word drawn per cell; a redraw happens only when memory differs
    // from it.
    EXPECT_EQ(video.alphaCache[0], 0x1001);
    // An unchanged cell is not drawn again.
    s.pixels[0][3] = 0x55;
    video.RenderAlpha(m, s.alpha);
    EXPECT_EQ(s.pixels[0][3], 0x55);
}

// The second write replaces the first, so cell (0,0) holds tile 2, bank 0. usedLayers is a bitmask
// of the layers that received lines: 1 is layer 0 alone, and 5 is layers 0 and 2.
TEST_F(GridmoorVideoTest, PlayfieldBandsMoveLinesBetweenLayers) {
    m.WriteWord(kGridmoorPlayfield, 0x0801 | 0); // cell (0,0): tile 0x801? bits 11-12 are bank bits too
    m.WriteWord(kGridmoorPlayfield, 0x0002);     // tile 2 bank 0
    video.UpdatePlayfield(m);
    video.RenderPlayfield(m, s.pf);
    // Line 0 with x + 4: column 0 of the layer shows bitmap column 4.
    EXPECT_EQ(s.pixels[1][0], 4);
    EXPECT_EQ(s.pixels[2][0], 255); // filled in the other layers
    EXPECT_EQ(video.usedLayers, 1u);
    // From line 8 on (row 0's register), layer 2.
    cellWord(0, 50, 2 << 1);
    video.RenderPlayfield(m, s.pf);
    EXPECT_EQ(s.pixels[3][8 * 336], 0); // tile 0 row 8 of the bitmap: cell (1,0), tile 0
    EXPECT_EQ(s.pixels[1][8 * 336], 7); // layer 0 filled with 7
    EXPECT_EQ(video.usedLayers, 5u);
    // Layers 4-7 draw the line in no layer.
    cellWord(0, 50, 5 << 1);
    video.RenderPlayfield(m, s.pf);
    EXPECT_EQ(video.usedLayers, 1u);
    EXPECT_EQ(video.lineLayer[8], kGridmoorNoLayer);
    // A bank-only change recolours.
    m.WriteWord(kGridmoorPlayfield, 0x2002); // bank 4 (bits 13-14 only: bits 11-12 are the tile's too)
    video.UpdatePlayfield(m);
    video.RenderPlayfield(m, s.pf);
    EXPECT_EQ(s.pixels[1][0], 0x40 + 4);
    // Rows past 511 wrap: y register 510 shows rows 510, 511, 0, ...
    cellWord(31, 52, 510 << 7);
    video.RenderPlayfield(m, s.pf);
    EXPECT_EQ(s.pixels[1][2 * 336], 0x40 + 4);
}

// Byte 0x99 marks pixels so that a redraw shows as the mark being overwritten.
TEST_F(GridmoorVideoTest, PlayfieldLinesAreWrittenAgainOnlyWhenTheyChange) {
    video.UpdatePlayfield(m);
    video.RenderPlayfield(m, s.pf);
    uint8_t &line100 = s.pixels[1][100 * 336 + 20];
    uint8_t &line108 = s.pixels[1][108 * 336 + 20];
    line100 = line108 = 0x99;
    video.UpdatePlayfield(m);
    video.RenderPlayfield(m, s.pf);
    EXPECT_EQ(line100, 0x99); // nothing changed: the line stays as it is
    // A cell of tile row 12 (lines 96-103 here) changes: those lines are drawn again, line 108 is not.
    m.WriteWord(kGridmoorPlayfield + (12 * 64 + 40) * 2, 0x0002);
    video.UpdatePlayfield(m);
    video.RenderPlayfield(m, s.pf);
    EXPECT_EQ(line100, 0);
    EXPECT_EQ(line108, 0x99);
    // So is every line whose window moves.
    cellWord(31, 51, 1 << 7);
    video.RenderPlayfield(m, s.pf);
    EXPECT_EQ(line108, 0);
}

TEST_F(GridmoorVideoTest, SpriteChainsSplitAndEnd) {
    // Each object entry is four words, 8 bytes: the code, then y << 7 | height - 1, then link <<
    // 3, then (x + 6) << 6 with 0x10 for a continued tile and the bank in the low bits. y is given
    // as 504 minus the top row.
    auto object = [&](int e, uint16_t code, int height, int y, int x, int link, int bank, bool cont = false) {
        const uint32_t a = kGridmoorObjects + uint32_t(e) * 8;
        m.WriteWord(a, code);
        m.WriteWord(a + 2, uint16_t((y << 7) | (height - 1)));
        m.WriteWord(a + 4, uint16_t(link << 3));
        m.WriteWord(a + 6, uint16_t(((x + 6) << 6) | (cont ? 0x10 : 0) | bank));
    };
    cellWord(0, 54, 0 << 3);
    // Pixel 0x25 is bank 2 over the tile's value 5. Pixel 19 reads 0, not 0xAA, so the sprite
    // layers are cleared before drawing.
    object(0, 1, 1, 504 - 10, 20, 1, 2);     // top row 10, x 20, layer 0
    object(1, 1, 1, 504 - 30, 400, 2, 3);    // x 400: layer 1 at 64
    // Entry 2's two tiles end at 20,481, so neither it nor entry 3 that it links to is drawn at
    // rows 50 and 70.
    object(2, 20480, 2, 504 - 50, 30, 3, 1); // last tile 20,481: ends the chain
    object(3, 1, 1, 504 - 70, 30, 255, 1);
    video.RenderSprites(m, s.sprites);
    EXPECT_EQ(s.pixels[5][10 * 352 + 20], 0x25);
    EXPECT_EQ(s.pixels[5][10 * 352 + 19], 0);
    EXPECT_EQ(s.pixels[6][30 * 336 + 64], 0x35);
    EXPECT_EQ(s.pixels[5][50 * 352 + 30], 0);
    EXPECT_EQ(s.pixels[5][70 * 352 + 30], 0);
    // x above 800 wraps to the left: only the part right of 0 shows.
    object(0, 1, 1, 504 - 10, 1020 - 6, 255, 2);
    m.WriteWord(kGridmoorObjects + 6, uint16_t((1020 << 6) | 2));
    video.RenderSprites(m, s.sprites);
    // The sprite drawn at x 20 by the first render is gone after the second, so each render
    // redraws from cleared layers.
    EXPECT_EQ(s.pixels[5][10 * 352 + 0], 0x25);
    EXPECT_EQ(s.pixels[5][10 * 352 + 20], 0);
}

// Both layers get the full 672-by-240 virtual space. The right layer's display starts one pixel
// past the left layer's edge, which is why the expected screen x below uses x + layer.
TEST(GridmoorSpriteLayers, EveryObjectOfTheWideSpaceLandsOnTheScreen) {
    Layer left(5, LayerRect(0, 0, kGridmoorSprite0Width, kGridmoorHeight), 80, 1);
    Layer right(5, LayerRect(0, 0, kGridmoorWidth, kGridmoorHeight), 81, 1);
    Layer *const layers[2] = {&left, &right};
    GameGridmoor::LayOutSpriteLayers(layers);
    for (const Layer *l : layers) {
        EXPECT_EQ(l->virtualRect.left, 0);
        EXPECT_EQ(l->virtualRect.right, 672);
        EXPECT_EQ(l->virtualRect.bottom, 240);
    }
    EXPECT_EQ(left.display.left, 0);
    EXPECT_EQ(left.display.right, 352);
    EXPECT_EQ(right.display.left, 337); // on the right edge, one pixel further
    EXPECT_EQ(right.display.right, 673);
    EXPECT_EQ(right.display.top, 0);

    // An object at x goes to layer 0 below 336, else to layer 1 at x - 336; either way it shows at its place
    // in the 672-wide space scaled onto the screen.
    const LayerRect screen = gDisplayRect;
    // gDisplayRect is global, so it is swapped for a 480x272 screen here and restored at the end.
    // Only EXPECT checks sit in between, so the restore always runs.
    gDisplayRect = LayerRect(0, 0, 480, 272);
    for (const int x : {0, 300, 335, 400, 670}) {
        const int layer = x < kGridmoorWidth ? 0 : 1;
        const int column = layer ? x - kGridmoorWidth : x;
        float originX, originY, scaleX, scaleY;
        layers[layer]->GetScreenOrigin(originX, originY);
        layers[layer]->GetPixelScale(scaleX, scaleY);
        const float screenX = originX + float(column) * scaleX;
        EXPECT_GE(screenX, 0.0f) << "x " << x;
        EXPECT_LT(screenX, 480.0f) << "x " << x;
        EXPECT_NEAR(screenX, float(x + layer) * 480.0f / 672.0f, 0.01f) << "x " << x;
    }
    gDisplayRect = screen;
}

} // namespace
