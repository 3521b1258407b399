// ULTHANE's factory and titles, and the two sample lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "framework/flow/PSPFramework.h"
#include "games/ulthane/GameUlthane.h"
#include "games/ulthane/UlthaneBoard.h"
#include "games/ulthane/UlthaneSound.h"

namespace {

TEST(UlthaneGame, FactoryKeysAndTitles) {
    EXPECT_STREQ(ulthaneGameName(), "unknown"); // before any Game exists
    struct Case {
        const char *key;
        bool creates;
        const char *name;
        int players;
        uint32_t join;
    } cases[] = {
        {"other", false, "unknown", 0, 0},  {"ULTH", false, "unknown", 0, 0},
        {nullptr, false, "unknown", 0, 0},  {"ulth", true, "Ulthane", 3, 0x3200000},
        {"drav", true, "Dravenhall", 2, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key ? c.key : "(none)");
        GameUlthane *game = ulthaneCreateGame(c.key);
        EXPECT_EQ(game != nullptr, c.creates);
        EXPECT_STREQ(ulthaneGameName(), c.name);
        if (game) {
            EXPECT_EQ(gGame, game);
            EXPECT_EQ(game->padCount, c.players);
            EXPECT_EQ(game->joinButtonMask, c.join);
            EXPECT_STREQ(game->GetName(), c.name);
        }
    }
}

const sSoundListEntry *find(const std::vector<sSoundListEntry> &list, int id) {
    for (const sSoundListEntry &e : list)
        if (e.id == id)
            return &e;
    return nullptr;
}

TEST(UlthaneGame, SoundLists) {
    struct Case {
        bool dravenhall;
        int id;
        const char *name; // null: no file (stop entries) or no entry at all
        int type, param;
        bool present;
    } cases[] = {
        {false, 2, "ulth-02.wav", 3, 0, true},        {false, 1, "ulth-01.wav", 5, 0, true},
        {false, 229, "ulth-e5.wav", 19, 0, true},     {false, 257, nullptr, 15, 1, true},
        {false, 423, nullptr, 15, 167, true},         {false, 7, nullptr, 0, 0, false},
        {true, 63, "dravenhall-3f.wav", 3, 0, true},  {true, 1, "dravenhall-01.wav", 14, 0, true},
        {true, 52, "dravenhall-34.wav", 14, 0, true}, {true, 0, nullptr, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        const auto &list = c.dravenhall ? dravenhallSoundList() : ulthaneSoundList();
        EXPECT_EQ(list.back().id, -1);
        const sSoundListEntry *e = find(list, c.id);
        ASSERT_EQ(e != nullptr, c.present);
        if (!e)
            continue;
        EXPECT_EQ(e->type, c.type);
        EXPECT_EQ(e->param, c.param);
        if (c.name)
            EXPECT_EQ(std::string(e->name), c.name);
        else
            EXPECT_EQ(e->name, nullptr);
    }
    // Ulthane: 106 play-once calls, 21 looped, 5 streamed and a stop entry for each of the 26.
    EXPECT_EQ(ulthaneSoundList().size(), 106u + 21 + 5 + 26 + 1);
}

// The frame's pacing wait aims 16,000 us past the tick read when the frame began, however long the board
// frame took (each read of the fake clock here advances it by 3,000 us).
TEST(UlthaneGame, FramePacingWaitsFromTheFramesStart) {
    static uint64_t now;
    static std::vector<uint64_t> waits;
    now = 1000;
    waits.clear();
    const UlthaneTickHook tick = gUlthaneTick;
    const UlthaneWaitHook wait = gUlthaneWaitUntil;
    gUlthaneTick = [] { return now += 3000; };
    gUlthaneWaitUntil = [](uint64_t until) {
        waits.push_back(until);
        now = std::max(now, until);
    };
    GameUlthane game(kUlthaneTitle);
    game.Frame();
    game.Frame();
    gUlthaneTick = tick;
    gUlthaneWaitUntil = wait;
    EXPECT_EQ(waits, (std::vector<uint64_t>{4000 + 16000, 20000 + 3000 + 16000}));
}

// Leaving merges the players' best scores into the stored table, except in wireless play: the table was
// not read then, and a write would replace it with this run's scores.
TEST(UlthaneGame, ExitMergesBestScoresOutsideWirelessPlay) {
    constexpr int kUlthaneGame = 7;
    constexpr size_t kRoleOffset = 25988;
    struct Case {
        uint8_t role;
        uint32_t expected[3];
    } cases[] = {{0, {6000, 5000, 4000}}, {1, {5000, 3000, 1000}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.role));
        PSPFramework fw;
        gFramework = &fw;
        fw.AttachToCrossLaunchBlock();
        const uint32_t stored[3] = {5000, 3000, 1000};
        uint32_t read = 0; // a module writes only a table it has read
        fw.GetHighScore(kUlthaneGame, 0, nullptr, 0, &read, -1);
        for (int i = 0; i < 3; ++i)
            fw.SetHighScore(kUlthaneGame, 0, nullptr, i, stored[i], -1);
        fw.GetData()[kRoleOffset] = c.role;
        gUlthanePlayers = UlthanePlayersState{};
        gUlthanePlayers.player[0].best = 4000;
        gUlthanePlayers.player[2].best = 6000;
        GameUlthane game(kUlthaneTitle);
        game.OnExit();
        fw.GetData()[kRoleOffset] = 0;
        for (int i = 0; i < 3; ++i) {
            uint32_t score = 0;
            fw.GetHighScore(kUlthaneGame, 0, nullptr, i, &score, -1);
            EXPECT_EQ(score, c.expected[i]) << "entry " << i;
        }
        gFramework = nullptr;
    }
}

} // namespace
