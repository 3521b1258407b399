// Bank sets by game state and level, with injected tables and a recording loader.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "KelvishHooksFixture.h"

namespace {

// Everything the bound hooks read or write; each case resets it with World{}, so no level,
// fighter, flag or log carries over between cases.
struct World {
    int32_t level = 0;
    // Fighter numbers of players 1 and 2, since fighterNumber(p) reads index p - 1; the values 0
    // and 1 index fighterNumbers and so pick the groups at banks 2 and 5.
    uint32_t fighter[2] = {0, 1};
    uint32_t playerVar[2] = {0, 0};
    bool attract = false, alwaysDraw = false, drawAllCleared = false;
    std::vector<std::string> logs;
};
// The hooks installed in Make capture nothing, so they reach the fixture's world through this
// pointer, which SetUp sets and TearDown clears.
World *gWorld = nullptr;

// Two levels; fighter numbers 0 and 1 pick the groups at banks 2 and 5 (5 is the special group).
BankSetTables Tables(int game) {
    BankSetTables t;
    t.attract = {10, 11, -1};
    t.characterSelect = {20, -1};
    t.selectHoles = {{30, true}, {31, false}};
    // Each entry is a level's start in levelBanks: level 0 reads 40, -1, 1 and level 1 reads 41,
    // 42, 2. With one floor at the end, the expected calls show the range's last bank going to the
    // level slot ("level floor_1 1 1" for level 0), the others being requested and -1 producing no
    // call.
    t.levelTable = {0, 3, 6};
    t.levelBanks = {40, -1, 1, 41, 42, 2};
    t.fighterNumbers = {2, 5};
    // Each group is a name prefix, a bank count and a first bank; with the names set in Make, "Ab"
    // covers banks 2 to 4 ("Aba" to "Abc") and "Cd" covers banks 5 to 7.
    t.groups = {{"Ab", 3, 2}, {"Cd", 3, 5}};
    t.levelCount = 2;
    t.specialGroup = 5;
    t.floorsAtEnd = game == 3 ? 2 : 1;
    // Hole bank 31 is listed here, so a resident 31 does not make groups skip their first bank the
    // way a resident 30 does.
    t.skipExceptions = {31};
    return t;
}

class KelvishBankSets : public ::testing::Test {
protected:
    void SetUp() override { gWorld = &world; }
    void TearDown() override { gWorld = nullptr; }

    // Binds the tables and the recording loader, then installs the hooks; cases call it again
    // after resetting world and loader, so each case starts from the same binding.
    BankSets &Make(int game) {
        // Index i names bank i; the group prefixes in Tables must match entries 2 to 7.
        loader.names = {"x", "y", "Aba", "Abb", "Abc", "Cda", "Cdb", "Cdc"};
        sets.Bind(game, Tables(game), &loader);
        sets.levelId = [] { return gWorld->level; };
        sets.fighterNumber = [](int p) { return gWorld->fighter[p - 1]; };
        sets.playerVariable = [](int p) { return gWorld->playerVar[p - 1]; };
        sets.clearDrawAll = [] { gWorld->drawAllCleared = true; };
        sets.setAttractMode = [](bool on) { gWorld->attract = on; };
        sets.setAlwaysDraw = [](bool on) { gWorld->alwaysDraw = on; };
        sets.log = [](const char *text) { gWorld->logs.emplace_back(text); };
        return sets;
    }
    // Substring match over every log line; an empty text therefore passes only when at least one
    // line was logged.
    bool Logged(const std::string &text) const {
        for (const std::string &l : world.logs)
            if (l.find(text) != std::string::npos)
                return true;
        return false;
    }

    World world;
    BankSets sets;
    RecordingBankLoader loader;
};

using Calls = std::vector<std::string>;

} // namespace

TEST_F(KelvishBankSets, StatesAskForTheirSets) {
    // Fighters 0 and 1 bring banks 2 to 4 and 5 to 7; the list ends with a second request for the
    // special group 5.
    const Calls level0 = {"clear banks", "request 40 1", "level floor_1 1 1", "request 2 1", "request 3 1",
                          "request 4 1", "request 5 1",  "request 6 1",       "request 7 1", "request 5 1"};
    struct Case {
        const char *name;
        int game;
        std::vector<int> states; // all but the last are set before the recording starts
        Calls calls;
    };
    const Case cases[] = {
        {"same state twice", 2, {6, 6}, {}},
        {"state 6 loads the level", 2, {6}, level0},
        {"state 6 twice loads the level once", 2, {6, 2, 6}, {}},
        {"state 6 again after 5 with a player at 2", 2, {6, 5, 6}, level0},
        {"select then base set",
         2,
         {4},
         {"clear banks", "clear holes", "request 20 1", "hole 5 1", "request 5 1", "hole 30 1", "hole 31 0",
          "request 10 1", "request 11 1"}},
        {"third game select set has no hole 5",
         3,
         {4},
         {"clear banks", "clear holes", "request 20 1", "request 5 1", "hole 30 1", "hole 31 0",
          "request 10 1", "request 11 1"}},
        {"second game 7 after 6 sets nothing pending", 2, {6, 7}, {}},
        {"second game 7 after 5: base set", 2, {5, 7}, {"clear banks", "request 10 1", "request 11 1"}},
        {"third game 7 does nothing, 13 after 5 loads the base set",
         3,
         {5, 7, 13},
         {"clear banks", "request 10 1", "request 11 1"}},
        {"no base set once the select set was loaded", 2, {4, 5, 7}, {}},
        {"second game 13 alone does nothing", 2, {5, 13}, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        world = World{};
        // Player 2's variable is 2 in every case; the case names call this "a player at 2".
        world.playerVar[1] = 2;
        loader = RecordingBankLoader{};
        Make(c.game);
        // All states but the last are applied, then the calls are cleared, so each expectation
        // holds only what the final state change requests; an empty list means it asked for
        // nothing.
        for (size_t i = 0; i + 1 < c.states.size(); ++i)
            sets.SetGameState(c.states[i]);
        loader.calls.clear();
        sets.SetGameState(c.states.back());
        EXPECT_EQ(loader.calls, c.calls);
    }
}

TEST_F(KelvishBankSets, LevelNumbersAndFighters) {
    struct Case {
        const char *name;
        int game;
        int32_t level;
        uint32_t fighters[2];
        int firstHole;
        Calls calls;
        const char *log;
    };
    // Level -1 and level 2, which equals levelCount, are both out of range: the banks are cleared
    // and nothing is requested. Fighters 7 and 0xFFFF both lie outside the two entries of
    // fighterNumbers, so only the level's banks are asked for.
    const Case cases[] = {
        {"level -1", 2, -1, {0, 1}, -1, {"clear banks"}, "LevelID out of bounds"},
        {"level count", 2, 2, {0, 1}, -1, {"clear banks"}, "LevelID out of bounds"},
        {"third game: two floors at the range's end",
         3,
         1,
         {0, 0},
         -1,
         {"clear banks", "level floor_2 2 1", "request 41 1", "level floor_42 42 1", "request 2 1",
          "request 3 1", "request 4 1"},
         "levelID = 1"},
        {"a resident hole bank skips each group's first bank",
         2,
         1,
         {0, 0},
         30,
         {"clear banks", "request 41 1", "request 42 1", "level floor_2 2 1", "request 3 1", "request 4 1"},
         ""},
        {"except the listed hole banks",
         2,
         1,
         {0, 0},
         31,
         {"clear banks", "request 41 1", "request 42 1", "level floor_2 2 1", "request 2 1", "request 3 1",
          "request 4 1"},
         ""},
        {"fighter numbers outside the table are ignored",
         2,
         1,
         {7, 0xFFFF},
         -1,
         {"clear banks", "request 41 1", "request 42 1", "level floor_2 2 1"},
         "fighter number 65535 out of range"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        world = World{};
        world.level = c.level;
        world.fighter[0] = c.fighters[0];
        world.fighter[1] = c.fighters[1];
        loader = RecordingBankLoader{};
        loader.firstHole = c.firstHole;
        Make(c.game);
        sets.SetGameState(6);
        EXPECT_EQ(loader.calls, c.calls);
        // Cases with an empty log text only need some line to have been logged, as Logged shows.
        EXPECT_TRUE(Logged(c.log));
    }
}

TEST_F(KelvishBankSets, AttractModeAndHoleReload) {
    Make(2);
    // A resident hole bank is what makes state 1 reload the holes; levelSetLoaded is set
    // beforehand so the test can see attract mode reset it to 0.
    loader.firstHole = 30;
    sets.levelSetLoaded = 1;
    sets.SetGameState(1);
    EXPECT_EQ(loader.calls, (Calls{"clear holes", "load holes 1"}));
    EXPECT_TRUE(world.attract);
    EXPECT_TRUE(world.alwaysDraw);
    EXPECT_EQ(sets.levelSetLoaded, 0);
    EXPECT_TRUE(Logged("in Atract mode"));

    // Leaving attract mode clears draw-all and the framework's flags.
    sets.SetGameState(2);
    EXPECT_TRUE(world.drawAllCleared);
    EXPECT_FALSE(world.attract);
    EXPECT_FALSE(world.alwaysDraw);
    EXPECT_TRUE(Logged("Game State = 2"));

    // Without a resident hole bank nothing is reloaded.
    loader = RecordingBankLoader{};
    sets.SetGameState(1);
    EXPECT_TRUE(loader.calls.empty());
}

TEST_F(KelvishBankSets, FighterSlotsAndHookLists) {
    struct Case {
        uint32_t number;
        int characterSlots;
        Calls calls;
    };
    // Number 0 loads banks 3 and 4 of the group at 2 into character slots 0 and 1, leaving out the
    // group's first bank; with one slot the second bank gets none, and number 9 matches no table
    // entry.
    const Case cases[] = {
        {0, 4, {"character 3 0 0", "character 4 1 0"}},
        {1, 4, {"character 6 0 0", "character 7 1 0"}},
        {0, 1, {"character 3 0 0"}}, // the second bank finds no slot: logged, not loaded
        {9, 4, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.number);
        loader = RecordingBankLoader{};
        loader.characterSlots = c.characterSlots;
        Make(2);
        sets.LoadFighterSlots(c.number);
        EXPECT_EQ(loader.calls, c.calls);
    }
    loader = RecordingBankLoader{};
    sets.Bind(2, bankSetTablesFor(2), &loader);
    // These use the game's real tables: list 6 asks for banks 58 to 60 with a second argument of
    // 0, while list 99 asks for nothing.
    sets.LoadBankList(6);
    sets.LoadBankList(99);
    EXPECT_EQ(loader.calls, (Calls{"request 58 0", "request 59 0", "request 60 0"}));
}

TEST(KelvishBankSetTables, GroupsFromTheBankNames) {
    struct Case {
        int game;
        size_t groups;
        int special;
        int levels;
    };
    // For each game: the group count, the special group's bank and the level count of its real
    // tables.
    for (const Case &c : {Case{2, 11, 17, 9}, Case{3, 15, 46, 11}}) {
        const BankSetTables t = bankSetTablesFor(c.game);
        EXPECT_EQ(t.groups.size(), c.groups);
        EXPECT_EQ(t.levelCount, c.levels);
        bool special = false;
        for (const FighterGroup &g : t.groups)
            special |= g.first == c.special;
        EXPECT_TRUE(special) << "the special group starts a fighter group";
    }
    const BankSetTables second = bankSetTablesFor(2);
    EXPECT_EQ(second.groups[0].name, "DASH_VOR");
    EXPECT_EQ(second.groups[0].first, 2);
    EXPECT_EQ(second.groups[0].count, 3);
    const BankSetTables third = bankSetTablesFor(3);
    EXPECT_EQ(third.groups.back().name, "torvmelk");
    EXPECT_EQ(third.groups.back().count, 2);
}

TEST_F(KelvishBankSets, MissesInTheFightersScreensBringAWholeGroup) {
    struct Case {
        const char *name;
        int state;
        int bank;
        bool taken;
        Calls calls;
    };
    // Fighter numbers 0 and 0: the group at bank 2 is on screen, the group at 5 is not.
    const Case cases[] = {
        {"another fighter's bank", 7, 6, true, {"request 5 1", "request 6 1", "request 7 1"}},
        {"a fighter on screen", 7, 3, false, {}},
        {"no fighter's bank", 7, 40, false, {}},
        {"outside the fighters' screens", 6, 6, false, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        world = World{};
        world.fighter[1] = 0;
        Make(2);
        sets.SetGameState(c.state);
        // Calls are cleared after the state change so only RequestFighterGroup's requests are
        // compared.
        loader.calls.clear();
        // In state 7 a bank of the off-screen group at 5 brings all three of its banks and returns
        // true. A bank of the on-screen group, a bank in no group, or any bank in state 6 returns
        // false and requests nothing.
        EXPECT_EQ(sets.RequestFighterGroup(c.bank), c.taken);
        EXPECT_EQ(loader.calls, c.calls);
    }
}
