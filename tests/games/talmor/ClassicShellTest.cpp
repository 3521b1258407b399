// The classics module's Game and machine without the framework: keys, names, the save lock, the colour
// tables, the layers the start creates, the settings step and the high-score transfer.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "cpu/cpu8/M6809State.h"
#include "framework/state/PersistentDataManager.h"
#include "games/talmor/ClassicInput.h"
#include "games/talmor/ClassicMachine.h"
#include "games/talmor/ClassicScores.h"
#include "games/talmor/ClassicState.h"
#include "games/talmor/M6809Board.h"
#include "games/talmor/Q1Game.h"

namespace {

uint8_t *const M = MachineMemory;

void setUpBoard(int game) {
    // Static, so the zeroed images are built once and last for the whole run, shared by every test
    // that sets up a board.
    static std::vector<uint8_t> program(kMainImageSize, 0), sound(kSoundImageSize, 0);
    m6809MachineSetup(game, program.data(), sound.data());
}

TEST(ClassicShell, KeysSelectGamesOnOneObject) {
    // Every non-null key returns the same object and only changes gClassicGameId. 'talmor',
    // 'Pacman' and '' all end on Talmor.
    EXPECT_EQ(q1CreateGame(nullptr), nullptr) << "no key: the chooser comes first";
    struct Case {
        const char *key;
        int id;
    };
    const Case cases[] = {
        {"Talmor", kClassicTalmor},       {"Morvane", kClassicMorvane}, {"Vexaris", kClassicVexaris},
        {"Corvadine", kClassicCorvadine}, {"Thuldra", kClassicThuldra}, {"talmor", kClassicTalmor},
        {"Pacman", kClassicTalmor},       {"", kClassicTalmor},
    };
    Q1_Game *first = q1CreateGame("Talmor");
    ASSERT_NE(first, nullptr);
    for (const Case &c : cases) {
        EXPECT_EQ(q1CreateGame(c.key), first) << c.key;
        EXPECT_EQ(gClassicGameId, c.id) << c.key;
    }
    // The chooser's list, in its order; choosing an entry selects its game.
    std::vector<std::string> list;
    // The key list ends with a null pointer.
    for (const char *const *k = kClassicGameKeys; *k; ++k)
        list.push_back(*k);
    EXPECT_EQ(list, (std::vector<std::string>{"Talmor", "Morvane", "Vexaris", "Corvadine", "Thuldra"}));
    q1CreateGame(kClassicGameKeys[3]);
    EXPECT_EQ(gClassicGameId, kClassicCorvadine);
}

TEST(ClassicShell, NamesAndFields) {
    Q1_Game game;
    EXPECT_EQ(game.layersScalable, 1);
    EXPECT_EQ(game.width, 0);
    struct Case {
        int id;
        const char *name;
    };
    // GetName goes by machine.gameId: ids 1, 3, 5, 11 and 12 have names, and any other id,
    // negative ones included, reads UNKNOWN.
    const Case cases[] = {{1, "Vexaris"},  {3, "Talmor"},  {5, "Morvane"}, {11, "Corvadine"},
                          {12, "Thuldra"}, {0, "UNKNOWN"}, {7, "UNKNOWN"}, {-1, "UNKNOWN"}};
    for (const Case &c : cases) {
        game.machine.gameId = c.id;
        EXPECT_STREQ(game.GetName(), c.name);
    }
}

TEST(ClassicShell, SaveLockHoldsFifteenQueriesThenFollowsTheProgram) {
    std::memset(M, 0, kMachineMemorySize);
    gSettingsPlayers = 1;
    ClassicMachine m;
    m.gameId = kClassicTalmor;
    EXPECT_EQ(m.IsGameInProgress(), 0);
    M[0xA090] = 0x80; // in a game, player 1
    M[0xA052] = 1;
    EXPECT_EQ(m.IsGameInProgress(), 1);
    M[0xA090] = 0x01; // the players left; the program runs a busy routine (initials entry)
    // Chain head 0xA00A points at 0x9A00, whose routine word at offset 5 is 0x4A05, the routine
    // BusyProbes counts as busy for Talmor.
    M[0xA00A] = 0x9A, M[0xA00B] = 0x00;
    M[0x9A05] = 0x4A, M[0x9A06] = 0x05;
    // After the players leave, the first 15 queries still report a game in progress while
    // saveLockCount counts down.
    for (int i = 0; i < 15; ++i)
        EXPECT_EQ(m.IsGameInProgress(), 1) << i;
    EXPECT_EQ(m.saveLockCount, 0);
    EXPECT_EQ(m.IsGameInProgress(), 1) << "busy";
    // Once the count is spent the result follows IsGameBusy, and after it drops to 0 it stays
    // there even when the routine comes back.
    M[0x9A06] = 0x06;
    EXPECT_EQ(m.IsGameInProgress(), 0) << "no longer busy";
    M[0x9A06] = 0x05;
    EXPECT_EQ(m.IsGameInProgress(), 0) << "stays false until players are in a game again";
    // The grace period ends early when nothing is busy.
    M[0xA090] = 0x80;
    EXPECT_EQ(m.IsGameInProgress(), 1);
    M[0xA090] = 0x01;
    M[0x9A06] = 0x06;
    for (int i = 0; i < 15; ++i)
        m.IsGameInProgress();
    EXPECT_EQ(m.IsGameInProgress(), 0);
}

TEST(ClassicShell, ColourTablesAndBrightening) {
    struct Case {
        int game;
        int entry;
        uint8_t r, g, b;
        PaletteEntry shown;
    };
    // Brightened entries get 255 minus their largest channel added to every channel. For example,
    // 64,32,16 plus 191 gives 255,223,207, and Morvane's 136,0,0 plus 119 gives 255,119,119. The
    // other entries pass unchanged with alpha 255.
    const Case cases[] = {
        {kClassicVexaris, 3, 64, 32, 16, {255, 223, 207, 255}},
        {kClassicVexaris, 4, 0, 0, 0, {0, 0, 0, 255}},
        {kClassicVexaris, 16, 64, 32, 16, {64, 32, 16, 255}},
        {kClassicMorvane, 5, 100, 50, 0, {100, 50, 0, 255}},
        {kClassicMorvane, 6, 200, 100, 0, {255, 155, 55, 255}},
        {kClassicMorvane, 7, 136, 0, 0, {255, 119, 119, 255}},
        {kClassicMorvane, 8, 135, 0, 0, {135, 0, 0, 255}},
        {kClassicTalmor, 9, 64, 32, 16, {64, 32, 16, 255}},
    };
    for (const Case &c : cases) {
        ClassicMachine m;
        m.gameId = c.game;
        PaletteRed[c.entry] = c.r;
        PaletteGreen[c.entry] = c.g;
        PaletteBlue[c.entry] = c.b;
        PaletteEntry palette[256];
        m.BuildPalette(palette);
        const PaletteEntry &e = palette[c.entry];
        EXPECT_EQ((std::vector<int>{e.r, e.g, e.b, e.a}),
                  (std::vector<int>{c.shown.r, c.shown.g, c.shown.b, c.shown.a}))
            << c.game << " entry " << c.entry;
    }
}

TEST(ClassicShell, MorvaneRendersWithClearedBorder) {
    setUpBoard(kClassicMorvane);
    // Every snapshot byte is 0xFF, and each pixel it lights shows as 0x0F.
    std::memset(m6809VideoSnapshot, 0xFF, sizeof m6809VideoSnapshot);
    Layer layer(5, LayerRect(0, 0, 256, 304), 1, 17);
    std::vector<uint8_t> pixels(256 * 304, 0xEE);
    layer.pixels = pixels.data();
    layer.format.bytesPerRow = 256;
    ClassicMachine m;
    m.gameId = kClassicMorvane;
    m.mainLayer = &layer;
    m.RenderLayers();
    layer.pixels = nullptr;
    for (int r = 0; r < 304; ++r)
        for (int c = 0; c < 256; ++c) {
            // Column 255 and rows 302-303 must be 0, while every other pixel shows the snapshot.
            const uint8_t expected = (c == 255 || r >= 302) ? 0 : 0x0F;
            ASSERT_EQ(pixels[size_t(r * 256 + c)], expected) << r << "," << c;
        }
    // The colour table follows the palette RAM.
    EXPECT_EQ(layer.palette[0].a, 255);
}

// One layer made by the creator callback, with the arguments it got; the unique_ptr keeps the
// layer alive as long as the list.
struct Made {
    unsigned type;
    LayerRect source;
    int depth;
    unsigned flags;
    std::unique_ptr<Layer> layer;
};

TEST(ClassicShell, LayersOfEachGame) {
    struct Case {
        int game;
        int width, height;
        bool rotated, screenRelative;
        LayerRect full, display;
        bool side;
    };
    const LayerRect screen(0, 0, 480, 272);
    const Case cases[] = {
        {kClassicVexaris, 256, 304, true, false, LayerRect(0, 0, 256, 304), LayerRect(0, 0, 256, 304), false},
        {kClassicTalmor, 256, 304, true, false, LayerRect(0, 0, 256, 304), LayerRect(0, 0, 256, 304), false},
        {kClassicMorvane, 256, 304, false, true, screen, LayerRect(104, 0, 376, 272), false},
        {kClassicCorvadine, 512, 480, false, true, screen, screen, true},
        {kClassicThuldra, 512, 480, false, true, LayerRect(0, 0, 512, 480), LayerRect(0, 0, 512, 480), false},
    };
    auto same = [](const LayerRect &a, const LayerRect &b) {
        return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.game);
        std::vector<Made> made;
        auto record = [&made](unsigned type, LayerRect source, int depth, unsigned flags) {
            made.push_back({type, source, depth, flags, std::make_unique<Layer>(type, source, depth, flags)});
            return made.back().layer.get();
        };
        ClassicMachine m;
        m.gameId = c.game;
        // CreateLayers makes the main layer first, then Corvadine's side layer, and
        // CreateSpareLayers adds two more, so there are three or four layers.
        m.CreateLayers(record);
        m.CreateSpareLayers(record);
        ASSERT_EQ(made.size(), c.side ? 4u : 3u);
        const Made &main = made[0];
        EXPECT_EQ(main.type, 5u);
        EXPECT_EQ(main.depth, 1);
        EXPECT_EQ(main.flags, 17u);
        EXPECT_EQ(main.source.Width(), c.width);
        EXPECT_EQ(main.source.Height(), c.height);
        EXPECT_EQ(m.mainLayer, main.layer.get());
        EXPECT_EQ(m.mainLayer->rotated, c.rotated ? 1 : 0);
        EXPECT_EQ(m.mainLayer->fullScreenRelative, c.screenRelative ? 1 : 0);
        EXPECT_TRUE(same(m.mainLayer->virtualRect, c.full));
        EXPECT_TRUE(same(m.mainLayer->display, c.display));
        EXPECT_STREQ(m.mainLayer->name, "Q1");
        if (c.side) {
            const Made &side = made[1];
            EXPECT_EQ(side.depth, 2);
            EXPECT_EQ(side.source.Width(), 64);
            EXPECT_EQ(side.source.Height(), 480);
            EXPECT_TRUE(same(m.sideLayer->display, LayerRect(448, 0, 480, 272)));
            EXPECT_EQ(m.sideLayer->fullScreenRelative, 1);
        } else {
            EXPECT_EQ(m.sideLayer, nullptr);
        }
        // The spare layers are always the last two, whether or not a side layer came before them.
        for (size_t i = made.size() - 2; i < made.size(); ++i) {
            EXPECT_EQ(made[i].type, 2u);
            EXPECT_EQ(made[i].source.Width(), 32);
            EXPECT_EQ(made[i].depth, 2);
            EXPECT_EQ(made[i].flags, 1u);
            EXPECT_EQ(made[i].layer->visible, 0);
        }
        EXPECT_EQ(m.spareLayers[1], made.back().layer.get());
    }
}

TEST(ClassicShell, SettingsStepReachesCmosAndPlayers) {
    setUpBoard(kClassicTalmor);
    ClassicMachine m;
    m.gameId = kClassicTalmor;
    // No record (started directly): defaults, one player, the second program version.
    M[0xD000] = 0xEE;
    m.ApplyGameSettingsFrom(-1, nullptr, false);
    EXPECT_EQ(m.players, 1);
    EXPECT_EQ(gSettingsPlayers, 1);
    // With no record the defaults apply: bonus 10000 is stored 1,0,0 and lives are 5.
    EXPECT_EQ((std::vector<uint8_t>(M + 0xCC00, M + 0xCC04)), (std::vector<uint8_t>{1, 0, 0, 5}));
    EXPECT_EQ(M[0xCC15], 3);
    EXPECT_EQ(M[0xD000], 0) << "program version 1 copied in";
    // Talmor's record in wireless play: two players.
    std::vector<uint8_t> record(180, 0);
    // Options 1-3 at bytes 3-5, so option 2 = 20 is stored 2,0,0.
    record[3] = 5, record[4] = 20, record[5] = 2;
    m.ApplyGameSettingsFrom(kFrameworkTalmor, record.data(), true);
    EXPECT_EQ(m.players, 2);
    EXPECT_EQ(gSettingsPlayers, 2);
    EXPECT_EQ((std::vector<uint8_t>(M + 0xCC00, M + 0xCC04)), (std::vector<uint8_t>{2, 0, 0, 5}));
}

TEST(ClassicShell, HighScoresThroughThePersistentData) {
    for (int game : {kClassicVexaris, kClassicTalmor, kClassicMorvane, kClassicCorvadine, kClassicThuldra}) {
        SCOPED_TRACE(game);
        setUpBoard(game);
        cPersistentDataManager store;
        store.DefineAllHighScoreTables();
        ClassicMachine m;
        m.gameId = game;
        const ClassicScoreTable layout = ClassicScoreLayout(game);
        // Thuldra's layout has no name field, so names are checked only for named layouts.
        const bool named = layout.nameLength > 0;
        // (table, entry) and the entry number of the game's own layout (Thuldra: one entry per table).
        std::vector<std::pair<int, int>> slots;
        for (int t = 0; t < layout.tables; ++t)
            for (int e = 0; e < layout.entries; ++e)
                slots.push_back({t, e});
        // With several tables of one entry each (Thuldra), the entry index in memory is the table
        // number; otherwise it is the entry number.
        auto own = [&layout](const std::pair<int, int> &s) { return layout.tables > 1 ? s.first : s.second; };
        m.LoadHighScoresFrom(store); // the store keeps a module's tables only once it has read them
        for (size_t i = 0; i < slots.size(); ++i)
            WriteScoreEntry(game, M + layout.area, own(slots[i]), uint32_t(1000 * (i + 1)),
                            i == 0 ? "ACE" : "BOB");
        m.SaveHighScoresTo(store);
        // A cleared table, and one entry of score 0 in the store: that entry is skipped on load.
        std::memset(M + layout.area, 0, size_t(gCmosSize));
        const size_t zeroed = slots.size() > 1 ? 1 : 0;
        // All five layouts have more than one slot, so slot 1 gets score 0 in the store. 4242 KEP
        // is then written to memory and must survive the load untouched.
        store.SetHighScore(layout.frameworkIndex, slots[zeroed].first, "ZED", slots[zeroed].second, 0, -1);
        if (zeroed)
            WriteScoreEntry(game, M + layout.area, own(slots[zeroed]), 4242, "KEP");
        m.LoadHighScoresFrom(store);
        for (size_t i = 0; i < slots.size(); ++i) {
            uint32_t score = 0;
            char name[kClassicNameBuffer];
            ReadScoreEntry(game, M + layout.area, own(slots[i]), &score, name);
            const bool kept = zeroed && i == zeroed;
            // With a single slot, zeroed would be 0 and that slot would read back as score 0.
            EXPECT_EQ(score, kept ? 4242u : (i == zeroed ? 0u : uint32_t(1000 * (i + 1)))) << i;
            if (named) {
                EXPECT_STREQ(name, i == 0 ? "ACE" : kept ? "KEP" : "BOB") << i;
            }
        }
    }
}

TEST(ClassicShell, WirelessPlaySavesNothing) {
    setUpBoard(kClassicTalmor);
    cPersistentDataManager store;
    store.DefineAllHighScoreTables();
    // With this store byte set, saving must leave the first 26176 bytes exactly as they were, even
    // though Talmor's memory holds a new 99999 entry.
    store.GetData()[25988] = 1;
    std::vector<uint8_t> before(store.GetData(), store.GetData() + 26176);
    ClassicMachine m;
    m.gameId = kClassicTalmor;
    WriteScoreEntry(kClassicTalmor, M + 0xCD3E, 3, 99999, "WIN");
    m.SaveHighScoresTo(store);
    EXPECT_EQ(std::memcmp(before.data(), store.GetData(), before.size()), 0);
}

} // namespace
