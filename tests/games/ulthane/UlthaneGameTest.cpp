// ULTHANE's factory and titles, and the two sample lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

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

} // namespace
