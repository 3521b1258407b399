// High scores between the glue's NVRAM image and the persistent tables: the name codecs, the entry
// bounds, and the load and save rules against an in-memory persistent block.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "GlueFakes.h"
#include "framework/state/PersistentDataManager.h"
#include "machines/m68k/QVLTrobUnit.h"
#include "machines/m68k/TrobScores.h"

namespace {

// Moves high scores between gTrobGlue's NVRAM image, the game's own NVRAM reached through the fake
// props, and a cPersistentDataManager block. ScoreRun gives each case a fresh fixture, store and
// QVLTrob_Unit. It installs TableProps, defines the store's tables and starts the unit, and its
// fill helpers read a table once before filling it. LoadHighScoresFrom copies from store to image,
// but the game gets the data only when the NVRAM service runs past the game's delay.
// SaveHighScoresTo goes the other way, and Block snapshots the store so a test can show that
// nothing changed.
constexpr size_t kBlockBytes = 26176;
// Offset of the byte the wireless case sets to 1. With it set, a save leaves the block untouched.
constexpr size_t kRoleOffset = 25988;

TEST(TrobScores, NameCodecs) {
    struct Case {
        const char *name;
        uint8_t b40[2];
        const char *back40;
        uint8_t b32[2];
        const char *back32;
    } cases[] = {
        {"A.!", {0x0C, 0x2F}, "A.!", {0x00, 0x04}, "A  "},
        {"   ", {0x00, 0x00}, "   ", {0x00, 0x00}, "   "},
        {"ZZZ", {0xA6, 0xAA}, "ZZZ", {0x5A, 0x6B}, "ZZZ"},
        {"a9B", {0x05, 0xA2}, " 9B", {0x02, 0x00}, "  B"}, // outside an alphabet: a space, no carry
        {"AB", {0x06, 0x90}, "AB ", {0x40, 0x04}, "AB "},  // a short name ends in spaces
        {"R24", {0x75, 0x27}, "R24", {0xBF, 0x4B}, "R24"},
    };
    // Each name goes through both codecs. The 40-character one keeps '.', '!' and '9', where the
    // 32-character one turns them into spaces, as "A.!" coming back as "A  " shows.
    for (const Case &c : cases) {
        uint8_t bytes[2];
        char name[4];
        TrobGlueEncodeName40(c.name, bytes);
        EXPECT_EQ(bytes[0], c.b40[0]) << c.name;
        EXPECT_EQ(bytes[1], c.b40[1]) << c.name;
        TrobGlueDecodeName40(bytes, name);
        EXPECT_STREQ(name, c.back40);
        TrobGlueEncodeName32(c.name, bytes);
        EXPECT_EQ(bytes[0], c.b32[0]) << c.name;
        EXPECT_EQ(bytes[1], c.b32[1]) << c.name;
        TrobGlueDecodeName32(bytes, name);
        EXPECT_STREQ(name, c.back32);
    }
    // Every word decodes to characters of the alphabet, the first one taken modulo 40 as well.
    const uint8_t top[2] = {0xFF, 0xFF};
    char name[4];
    TrobGlueDecodeName40(top, name);
    EXPECT_EQ(std::string(name).find_first_not_of(" ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.,!"),
              std::string::npos);
}

TEST(TrobScores, EntriesOutsideTheLayoutReadZeroAndWriteNothing) {
    GlueFixture f(kGlueFerrond);
    TrobGlueStartGame(kGlueFerrond);
    // Entry 9 of table 2 is the last of Ferrond's thirty slots, and a set and get there still
    // round-trip.
    TrobGlueSetHighScore(kGlueFerrond, 9, 2, 0x123456, "XYZ", 2);
    uint32_t score = 0;
    char name[4] = "---";
    TrobGlueGetHighScore(kGlueFerrond, 9, 2, &score, name, 2);
    EXPECT_EQ(score, 0x123456u);
    EXPECT_STREQ(name, "XYZ");
    EXPECT_EQ(gTrobGlue.nvramImage[145], 0x56); // little-endian at (2 x 10 + 9) x 5
    // Snapshot of the image, so the loop can show that no refused call wrote anywhere.
    const std::vector<uint8_t> before(gTrobGlue.nvramImage, gTrobGlue.nvramImage + kTrobNvramImageSize);
    struct Case {
        int id, entry, table, length;
    } cases[] = {{kGlueFerrond, 10, 0, 2},
                 {kGlueFerrond, 0, 3, 2},
                 {kGlueFerrond, -1, 0, 2},
                 {kGlueFerrond, 0, -1, 2},
                 {kGlueFerrond, 0, 0, 4},
                 {kGlueFerrond, 0, 0, -1},
                 {14, 0, 0, 2},
                 {kGlueGlarion, 0, 0, 2}};
    // Entry 10, table 3, negative indexes, lengths 4 and -1, id 14 and Glarion are all refused:
    // the get zeroes the score and leaves the name alone.
    for (const Case &c : cases) {
        TrobGlueSetHighScore(c.id, c.entry, c.table, 99, "BAD", c.length);
        char out[4] = "---";
        score = 7;
        TrobGlueGetHighScore(c.id, c.entry, c.table, &score, out, c.length);
        EXPECT_EQ(score, 0u) << c.entry << " " << c.table;
        EXPECT_STREQ(out, "---");
    }
    EXPECT_EQ(std::memcmp(before.data(), gTrobGlue.nvramImage, before.size()), 0);
}

// Fills the game's NVRAM copy with a table of its own when the glue saves.
struct TableProps : FakeProps {
    // Logs the save through the fake, then overwrites the first 150 bytes. Entry i gets 1000 x (i
    // + 1) little-endian in its first two bytes, a zero third byte and "GAM" in bytes 3 and 4;
    // entry 29 gets 30000, stored as 0x30, 0x75.
    void SaveNvram(uint8_t *image, int length) override {
        FakeProps::SaveNvram(image, length);
        for (int i = 0; i < 30; ++i) {
            const uint32_t score = 1000u * uint32_t(i + 1);
            image[5 * i] = uint8_t(score);
            image[5 * i + 1] = uint8_t(score >> 8);
            image[5 * i + 2] = 0;
            TrobGlueEncodeName32("GAM", image + 5 * i + 3);
        }
    }
};

struct ScoreRun {
    GlueFixture glue;
    TableProps props;
    cPersistentDataManager store;
    QVLTrob_Unit unit;
    explicit ScoreRun(int id = kGlueFerrond) : glue(id) {
        gGameProps = &props;
        store.DefineAllHighScoreTables();
        unit.Start(id);
    }
    std::vector<uint8_t> Block() {
        return std::vector<uint8_t>(store.GetData(), store.GetData() + kBlockBytes);
    }
    void FillStore(int emptyEntry) {
        char *name = nullptr;
        uint32_t score = 0;
        store.GetHighScore(kFerrondFrontEndIndex, 0, &name, 0, &score, -1); // the module has read them
        // Entry t x 10 + i gets 500 plus that index, so entry 29 holds 529, and the emptyEntry
        // slot gets a score of 0.
        for (int t = 0; t < 3; ++t)
            for (int i = 0; i < 10; ++i)
                store.SetHighScore(kFerrondFrontEndIndex, t, "STO", i,
                                   t * 10 + i == emptyEntry ? 0 : 500u + uint32_t(t * 10 + i), -1);
    }
    // RIVULO's one table of ten.
    void FillRivuloStore() {
        char *name = nullptr;
        uint32_t score = 0;
        store.GetHighScore(kRivuloFrontEndIndex, 0, &name, 0, &score, -1);
        for (int i = 0; i < 10; ++i)
            store.SetHighScore(kRivuloFrontEndIndex, 0, "RIV", i, 700u + uint32_t(i), -1);
    }
};

TEST(TrobScores, LoadsOnlyWhenEveryStoredEntryHasAScore) {
    struct Case {
        int emptyEntry;
        bool loads;
    } cases[] = {{-1, true}, {0, false}, {29, false}};
    for (const Case &c : cases) {
        ScoreRun run;
        run.FillStore(c.emptyEntry);
        run.unit.LoadHighScoresFrom(run.store);
        // Before frame 241 the load waits; it then goes into the game.
        EXPECT_EQ(gTrobGlue.nvramState, c.loads ? kNvramLoad : kNvramNone) << c.emptyEntry;
        // Past the 241-frame delay, the service hands the pending load to the game.
        gTrobGlue.frameCount = 241;
        TrobGlueServiceNvram(kGlueFerrond);
        EXPECT_EQ(run.props.nvram, c.loads ? std::vector<std::string>{"load"} : std::vector<std::string>{});
        if (c.loads) {
            ASSERT_EQ(run.props.loaded.size(), 150u);
            // Entry 29 sits at byte 145, and its low byte is 529 & 0xFF.
            EXPECT_EQ(run.props.loaded[5 * 29], uint8_t(529 & 0xFF));
        }
    }
}

TEST(TrobScores, UnitLoadsAtItsGamesUpdate) {
    struct Case {
        int id;
        int loadUpdate;
    } cases[] = {{kGlueFerrond, 90}, {kGlueRivulo, 180}};
    for (const Case &c : cases) {
        ScoreRun run(c.id);
        if (c.id == kGlueRivulo)
            run.FillRivuloStore();
        else
            run.FillStore(-1);
        uint32_t buttons[4] = {};
        int16_t x[16], y[16];
        for (int i = 0; i < 16; ++i)
            x[i] = y[i] = 128;
        run.unit.scoreStore = &run.store;
        // After loadUpdate updates nothing has loaded; the next update (the 91st for Ferrond, the
        // 181st for Rivulo) loads the scores.
        for (int frame = 0; frame < c.loadUpdate; ++frame)
            run.unit.Update(buttons, x, y, nullptr);
        EXPECT_FALSE(run.unit.scoresLoaded) << c.id;
        EXPECT_EQ(gTrobGlue.nvramState, kNvramNone) << c.id;
        run.unit.Update(buttons, x, y, nullptr);
        EXPECT_TRUE(run.unit.scoresLoaded) << c.id;
        // Past its NVRAM delay (RIVULO's 113 frames) the load goes into the game at once.
        const bool loaded =
            gTrobGlue.nvramState == kNvramLoad || run.props.nvram == std::vector<std::string>{"load"};
        EXPECT_TRUE(loaded) << c.id;
    }
}

TEST(TrobScores, RivuloMovesOneTableOfTenForItsFrontEndGame) {
    ScoreRun run(kGlueRivulo);
    run.FillRivuloStore();
    run.unit.LoadHighScoresFrom(run.store);
    gTrobGlue.frameCount = 300;
    TrobGlueServiceNvram(kGlueRivulo);
    ASSERT_EQ(run.props.loaded.size(), 50u) << "one table of ten five-byte entries";
    // 709 & 0xFF lands at byte 2 of entry 9's five bytes.
    EXPECT_EQ(run.props.loaded[5 * 9 + 2], uint8_t(709 & 0xFF));
    // On exit the game's table goes back to the same front-end game.
    run.unit.SaveHighScoresTo(run.store);
    char *name = nullptr;
    uint32_t score = 0;
    run.store.GetHighScore(kRivuloFrontEndIndex, 0, &name, 0, &score, -1);
    // TableProps gave entry 0 the bytes E8 03 00, which read big-endian as 0xE80300; the top two
    // bits are masked off first.
    EXPECT_EQ(score & 0x3FFFFFFF, 0xE80300u) << "the game's bytes read big-endian";
}

TEST(TrobScores, ExitSavesTheGamesTablesAlsoIntoAFreshBlock) {
    ScoreRun run;
    run.unit.LoadHighScoresFrom(run.store); // all empty: the game keeps its own tables
    gTrobGlue.frameCount = 300;
    // Past the delay, the save asks the game for its tables, and TableProps' thirty entries go
    // into the empty store.
    run.unit.SaveHighScoresTo(run.store);
    EXPECT_EQ(run.props.nvram, std::vector<std::string>{"save"});
    for (int t = 0; t < 3; ++t)
        for (int i = 0; i < 10; ++i) {
            char *name = nullptr;
            uint32_t score = 0;
            run.store.GetHighScore(kFerrondFrontEndIndex, t, &name, i, &score, -1);
            EXPECT_EQ(score & 0x3FFFFFFF, 1000u * uint32_t(t * 10 + i + 1));
            ASSERT_NE(name, nullptr);
            EXPECT_EQ(std::string(name, 3), "GAM");
        }
}

TEST(TrobScores, AnEarlyExitOrAWirelessRunLeavesTheStoredTables) {
    struct Case {
        const char *what;
        bool loadStep;
        bool wireless;
    } cases[] = {{"exit before frame 90", false, false}, {"wireless play", true, true}};
    for (const Case &c : cases) {
        ScoreRun run;
        run.FillStore(-1);
        if (c.wireless)
            run.store.GetData()[kRoleOffset] = 1;
        const std::vector<uint8_t> before = run.Block();
        // Without LoadHighScoresFrom, the save leaves the stored tables alone. With it, only the
        // role byte holds the save back.
        if (c.loadStep)
            run.unit.LoadHighScoresFrom(run.store);
        gTrobGlue.frameCount = 300;
        run.unit.SaveHighScoresTo(run.store);
        EXPECT_EQ(run.Block(), before) << c.what;
    }
}

} // namespace
