// ALD's high-score table through framework game 11: stored entries replace the board's, score-0 entries
// keep the defaults, the exit writes all 30, and after wireless play it writes nothing.
#include <gtest/gtest.h>

#include <vector>

#include "framework/state/PersistentData.h"
#include "framework/state/PersistentDataManager.h"
#include "games/ald/AldGame.h"
#include "games/ald/AldTables.h"

namespace {

// A fresh fixture for each test: aldModule() is shared by all tests, so its board is given one
// table of kAldHiscoreEntries entries and table 0 is reset each time; without this, scores left by
// an earlier test would leak into the next one's expectations.
struct ScoresFixture {
    cPersistentDataManager store;
    ALD_Game game;
    ScoresFixture() {
        store.DefineAllHighScoreTables();
        AldModule &m = aldModule();
        m.store.SetLayout(1, kAldHiscoreEntries);
        m.inputs.ResetHighScoreTable(0);
        char *name = nullptr;
        uint32_t score = 0;
        store.GetHighScore(kAldFrontEndIndex, 0, &name, 0, &score, -1); // read, as the game's load does
    }
    // Reads one entry of table 0 back from the framework store; the name, when asked for, is cut
    // to exactly three characters, or is empty when the store gives no pointer.
    uint32_t Stored(int entry, std::string *name = nullptr) {
        char *n = nullptr;
        uint32_t score = 0;
        store.GetHighScore(kAldFrontEndIndex, 0, &n, entry, &score, -1);
        if (name)
            *name = n ? std::string(n, 3) : "";
        return score;
    }
    // Writes the role word into the store's launch area; the tests use 1 for wireless play and 0
    // to return to normal play.
    void SetRole(uint32_t role) {
        pd::WriteU32(store.GetData() + pd::kLaunchAreaOffset + pd::kLaunchRoleOffset, role);
    }
};

} // namespace

TEST(AldScores, StoredEntriesLoadAndScoreZeroKeepsTheDefault) {
    ScoresFixture f;
    for (int i = 0; i < 30; ++i)
        f.store.SetHighScore(kAldFrontEndIndex, 0, "STO", i, i == 4 ? 0 : 20000u - uint32_t(i), -1);
    f.game.LoadHighScores(&f.store);
    const T11HiscoreTable &t = aldModule().store;
    EXPECT_EQ(t.GetScore(0, 0), 20000u);
    // The zero at rank 4 was not loaded: that rank keeps the board's default score and, below, its
    // default initials.
    EXPECT_EQ(t.GetScore(4, 0), kAldHiscoreDefaults[4].score);
    EXPECT_EQ(t.GetScore(29, 0), 20000u - 29);
    char name[4] = {};
    t.GetInitials(4, name, 4, 0);
    EXPECT_EQ(std::string(name), std::string(kAldHiscoreDefaults[4].initials.data(), 3));

    // The save writes the whole board back, so the store's rank 4 now holds the default score
    // instead of the 0 written above.
    f.game.SaveHighScores(&f.store);
    std::string stored;
    EXPECT_EQ(f.Stored(4, &stored), kAldHiscoreDefaults[4].score);
    EXPECT_EQ(f.Stored(0, &stored), 20000u);
    EXPECT_EQ(stored, "STO");
}

TEST(AldScores, AfterWirelessPlayTheExitWritesNothing) {
    ScoresFixture f;
    for (int i = 0; i < 30; ++i)
        f.store.SetHighScore(kAldFrontEndIndex, 0, "OWN", i, 50000u - uint32_t(i), -1);
    f.SetRole(1);
    // A byte copy of the store's first 26176 bytes is taken before the load and the save; an equal
    // copy afterwards shows that neither of them wrote into that range.
    const std::vector<uint8_t> before(f.store.GetData(), f.store.GetData() + 26176);
    f.game.LoadHighScores(&f.store); // reads nothing in wireless play: the board keeps its defaults
    EXPECT_EQ(aldModule().store.GetScore(0, 0), kAldHiscoreDefaults[0].score);
    f.game.SaveHighScores(&f.store);
    const std::vector<uint8_t> after(f.store.GetData(), f.store.GetData() + 26176);
    EXPECT_EQ(before, after);
    // Back in role 0, the entries written at the start read back unchanged: entry 0 is still
    // 50000.
    f.SetRole(0);
    EXPECT_EQ(f.Stored(0), 50000u);
}
