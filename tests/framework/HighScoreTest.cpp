// High-score tables: the layout of all games, reading and writing entries in the three variants, what a
// game module's insertion of a new score makes of a table, the mark bits and clearing.
#include <cstring>
#include <string>
#include <vector>

#include "ServicesFixture.h"
#include "framework/state/PersistentData.h"

namespace {

class HighScores : public ServicesFixture {
protected:
    // The insertion a game module does with the accessors: read the table, place the new entry below
    // every entry with a score at least as high, write the table back. Returns the entry or -1.
    int insert(int game, int table, const std::string &name, uint32_t score, int variant = -1) {
        int entries = framework->GetHighScoreEntryCount(game);
        std::vector<std::pair<std::string, uint32_t>> rows;
        int nameLength = framework->GetHighScoreNameLength(game);
        for (int e = 0; e < entries; ++e) {
            char *n = nullptr;
            uint32_t s = 0;
            EXPECT_EQ(framework->GetHighScore(game, table, &n, e, &s, variant), 1);
            rows.emplace_back(n ? std::string(n, strnlen(n, size_t(nameLength))) : std::string(), s);
        }
        int at = 0;
        while (at < entries && rows[size_t(at)].second >= score)
            ++at;
        if (at == entries)
            return -1;
        rows.insert(rows.begin() + at, {name, score});
        rows.pop_back();
        for (int e = 0; e < entries; ++e)
            framework->SetHighScore(game, table, rows[size_t(e)].first.c_str(), e, rows[size_t(e)].second,
                                    variant);
        return at;
    }
    std::vector<uint32_t> scores(int game, int table, int variant = -1) {
        std::vector<uint32_t> out;
        for (int e = 0; e < framework->GetHighScoreEntryCount(game); ++e) {
            uint32_t s = 0;
            framework->GetHighScore(game, table, nullptr, e, &s, variant);
            out.push_back(s);
        }
        return out;
    }
    std::string name(int game, int table, int entry, int variant = -1) {
        char *n = nullptr;
        uint32_t s = 0;
        framework->GetHighScore(game, table, &n, entry, &s, variant);
        return n ? std::string(n, size_t(framework->GetHighScoreNameLength(game))) : std::string("(none)");
    }
};

} // namespace

TEST_F(HighScores, LayoutOfAllGames) {
    const int bases[21] = {0,   30,  33,  63,  93,  103, 113, 123, 126, 166, 196,
                           196, 226, 266, 274, 314, 354, 374, 384, 414, 429};
    for (int g = 0; g < 21; ++g)
        EXPECT_EQ(pd::ReadI16(block() + pd::kHighScoreInfoOffset + 56 * g + pd::kInfoScoreBase), bases[g])
            << g;
    EXPECT_EQ(framework->GetHighScoreIndex(15, 0, 0), 315);
    EXPECT_EQ(framework->GetHighScoreNameOffset(10, 0, 0), 0) << "a game without tables";
    EXPECT_EQ(framework->GetHighScoreNameOffset(0, 0, 0), 1);
    EXPECT_EQ(framework->GetHighScoreNameOffset(12, 1, 2),
              pd::ReadI16(block() + pd::kHighScoreInfoOffset + 56 * 12 + pd::kInfoNameBase) + 8 * 12 + 1);
    EXPECT_STREQ(framework->GetHighScoreTitle(12, 3), "ALL-STARS - 2 PLAYER");
    EXPECT_STREQ(framework->GetHighScoreHeading(12, 2), "T.M.V.");
    EXPECT_STREQ(framework->GetHighScoreHeading(18, 0), "WINS");
    EXPECT_EQ(framework->GetHighScoreHeading(18, 1), nullptr);
    EXPECT_EQ(framework->GetHighScoreTitle(6, 0), nullptr);
    // The last entry of the last game stays inside one variant's areas.
    EXPECT_LE(framework->GetHighScoreIndex(20, 0, 14), 449);
    EXPECT_LE(framework->GetHighScoreNameOffset(20, 0, 14) + 3, 2400);
}

// A fresh table, then new scores: at the top, in the middle, at the bottom, tying an entry (below it),
// into a full table (the last falls off) and too low for it; each in its own variant chosen by the preset.
TEST_F(HighScores, InsertingIntoTablesOfEachVariant) {
    struct Case {
        const char *what;
        int preset; // settings byte 2: 1 Normal, 2 Hardcore, else Custom
        int variant;
        std::vector<uint32_t> before; // entries filled first (names "Ann", "Bob", ...)
        uint32_t score;
        int expectedAt;
    };
    const std::vector<uint32_t> full = {1000, 900, 800, 700, 600, 500, 400, 300, 200, 100};
    const Case cases[] = {
        {"empty table", 1, 0, {}, 50, 0},
        {"top", 2, 1, {300, 200, 100}, 400, 0},
        {"middle", 0, 2, {300, 200, 100}, 250, 1},
        {"bottom", 3, 2, {300, 200, 100}, 150, 2},
        {"tie goes below", 1, 0, {300, 200, 100}, 200, 2},
        {"full, middle", 2, 1, full, 650, 4},
        {"full, last", 1, 0, full, 150, 9},
        {"full, too low", 1, 0, full, 100, -1},
    };
    const char *names[] = {"Ann", "Bob", "Cat", "Dan", "Eve", "Fay", "Gus", "Hal", "Ida", "Jon"};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        framework->ClearGameHighScores(4);
        framework->GetGameSettings(4)[2] = uint8_t(c.preset);
        ASSERT_EQ(framework->GetHighScoreVariant(4), c.variant);
        for (size_t i = 0; i < c.before.size(); ++i)
            framework->SetHighScore(4, 0, names[i], int(i), c.before[i], -1);
        std::vector<uint32_t> expected = c.before;
        expected.resize(10, 0);
        if (c.expectedAt >= 0) {
            expected.insert(expected.begin() + c.expectedAt, c.score);
            expected.pop_back();
        }
        EXPECT_EQ(insert(4, 0, "NEW", c.score), c.expectedAt);
        EXPECT_EQ(scores(4, 0, c.variant), expected);
        if (c.expectedAt >= 0) {
            EXPECT_EQ(name(4, 0, c.expectedAt, c.variant), "NEW");
        }
        // The other variants are untouched.
        for (int v = 0; v < 3; ++v) {
            if (v != c.variant) {
                EXPECT_EQ(scores(4, 0, v), std::vector<uint32_t>(10, 0)) << "variant " << v;
            }
        }
    }
}

TEST_F(HighScores, NamesAreCutOrPaddedToTheGamesNameLength) {
    struct Case {
        int game;
        const char *given;
        std::string stored; // name-length bytes
    } cases[] = {
        {0, "ABCDE", "ABC"},
        {0, "A", std::string("A\0\0", 3)},
        {12, "LONGNAMES", "LONGNAME"},
        {12, "SHORT", std::string("SHORT\0\0\0", 8)},
        {15, "A NAME OF MORE THAN TWENTY-THREE", "A NAME OF MORE THAN TWE"},
        {1, "IGNORED", "(none)"},
    };
    for (const Case &c : cases) {
        framework->SetHighScore(c.game, 0, c.given, 0, 12345, 0);
        EXPECT_EQ(name(c.game, 0, 0, 0), c.stored) << c.game << " " << c.given;
        uint32_t s = 0;
        EXPECT_EQ(framework->GetHighScore(c.game, 0, nullptr, 0, &s, 0), 1);
        EXPECT_EQ(s, 12345u);
    }
}

TEST_F(HighScores, MarkBitsDefaultsAndRefusals) {
    uint32_t score = 0, flags = 0;
    char *n = nullptr;
    // A factory entry is not earned; anything else is.
    framework->SetHighScore(0, 0, "QVL", 0, 50000, 0);
    framework->GetHighScore(0, 0, &n, 0, &score, 0, &flags);
    EXPECT_EQ(flags, 0u);
    framework->SetHighScore(0, 0, "ZED", 0, 50000, 0);
    framework->GetHighScore(0, 0, &n, 0, &score, 0, &flags);
    EXPECT_EQ(flags, 0x80000000u);
    // Bit 30 is carried over when the same name writes the same score again, and lost otherwise.
    framework->SetHighScore(0, 1, "KIT", 2, 777 | 0x40000000u, 1);
    framework->GetHighScore(0, 1, &n, 2, &score, 1, &flags);
    EXPECT_EQ(score, 777u);
    EXPECT_EQ(flags, 0xC0000000u);
    framework->SetHighScore(0, 1, "KIT", 2, 777, 1);
    framework->GetHighScore(0, 1, &n, 2, &score, 1, &flags);
    EXPECT_EQ(flags, 0xC0000000u);
    framework->SetHighScore(0, 1, "KAT", 2, 777, 1);
    framework->GetHighScore(0, 1, &n, 2, &score, 1, &flags);
    EXPECT_EQ(flags, 0x80000000u);

    // Out of the game's definition: nothing is read or written.
    struct Case {
        int game, table, entry, variant;
    } refused[] = {{10, 0, 0, 0}, {0, 3, 0, 0}, {0, 0, 10, 0}, {0, -1, 0, 0},
                   {0, 0, -1, 0}, {0, 0, 0, 3}, {21, 0, 0, 0}};
    for (const Case &c : refused) {
        std::vector<uint8_t> before(block(), block() + pd::kBlockSize);
        score = 99;
        EXPECT_EQ(framework->SetHighScore(c.game, c.table, "X", c.entry, 5, c.variant), 0);
        EXPECT_EQ(framework->GetHighScore(c.game, c.table, &n, c.entry, &score, c.variant), 0);
        EXPECT_EQ(score, 99u);
        EXPECT_TRUE(std::equal(before.begin(), before.end(), block()));
    }

    // A wireless game reads no scores but still writes them.
    pd::WriteU32(block() + pd::kLaunchAreaOffset + pd::kLaunchRoleOffset, 2);
    n = reinterpret_cast<char *>(1);
    EXPECT_EQ(framework->GetHighScore(0, 1, &n, 2, &score, 1), 0);
    EXPECT_EQ(score, 0u);
    EXPECT_EQ(n, nullptr);
    EXPECT_EQ(framework->SetHighScore(0, 1, "WIF", 3, 55, 1), 1);
    pd::WriteU32(block() + pd::kLaunchAreaOffset + pd::kLaunchRoleOffset, 0);
    EXPECT_EQ(framework->GetHighScore(0, 1, &n, 3, &score, 1), 1);
    EXPECT_EQ(score, 55u);
}

TEST_F(HighScores, ClearingAGameLeavesItsNeighbours) {
    for (int g : {11, 12, 13})
        for (int v = 0; v < 3; ++v)
            framework->SetHighScore(g, 0, "ABCDEFGH", 0, 1000 + g, v);
    std::memset(framework->GetGameExtraData(12), 0x5A, pd::kExtraDataSize);
    framework->ClearGameHighScores(12);
    for (int v = 0; v < 3; ++v) {
        EXPECT_EQ(scores(12, 0, v)[0], 0u);
        EXPECT_EQ(name(12, 0, 0, v), std::string(8, '\0'));
        EXPECT_EQ(scores(11, 0, v)[0], 1011u);
        EXPECT_EQ(scores(13, 0, v)[0], 1013u);
        EXPECT_EQ(name(13, 0, 0, v), "ABC");
    }
    EXPECT_EQ(framework->GetGameExtraData(12)[100], 0);
}

// A game module that leaves before it has read its stored tables would write factory tables over them.
TEST_F(HighScores, AGameThatHasNotReadItsTablesDoesNotOverwriteThem) {
    framework->GetGameSettings(5)[2] = 1;
    framework->SetHighScore(5, 0, "PRO", 0, 90000, 0); // stored by an earlier session
    EXPECT_EQ(framework->SetHighScore(5, 0, "QVL", 0, 50000, -1), 0);
    EXPECT_EQ(scores(5, 0, 0)[0], 90000u);
    // Once the game has read them, its writes go through.
    EXPECT_EQ(framework->SetHighScore(5, 0, "NEW", 1, 80000, -1), 1);
    EXPECT_EQ(scores(5, 0, 0)[1], 80000u);
}
