// The high-score screen: score and name texts and the key repeat as units, then the screen from the
// wheel on a block seeded with entries (games without tables skipped, pages, scrolling, the held-key
// acceleration, wireless play, leaving to the wheel on the last game shown).
#include <gtest/gtest.h>

#include <cstring>

#include "FrontEndHarness.h"
#include "framework/flow/PSPFramework.h"
#include "framework/state/PersistentData.h"
#include "framework/video/Layer.h"
#include "frontend/screens/HighScoreFormat.h"
#include "frontend/screens/HighScoreScreen.h"
#include "frontend/screens/MainMenuScreen.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"

// ScoreText's cases: format 0 splits digits into groups of three, a "MONEY" heading puts a dollar
// sign in front, and other headings or a null heading add nothing. kFormatTime counts
// 4-millisecond units and cuts off the hundredths without rounding. For example, 1234 units are
// 4936 ms, which reads "0:04.93", and 15000 units are 60000 ms, which reads "1:00.00". 1500000
// units would pass 99:59.99, so that value is shown. The last case shows that the time bit wins
// over the other format bits and over the MONEY heading.
TEST(HighScoreText, ScoresReadInGroupsOfThreeOrAsTimes) {
    struct Case {
        uint32_t score;
        int format;
        const char *heading;
        const char *text;
    };
    const Case cases[] = {
        {1234567, 0, "SCORE", "1,234,567"},
        {1005, 0, "SCORE", "1,005"},
        {7, 0, "SCORE", "7"},
        {0, 0, nullptr, "0"},
        {1000000, 0, "SCORE", "1,000,000"},
        {1005, 0, "MONEY", "$1,005"},
        {1234567, 0, "T.M.V.", "1,234,567"},
        {1073741823, 0, "SCORE", "1073,741,823"},
        // Time: 4-millisecond units as minutes, seconds and hundredths; at most 99:59.99.
        {0, hs::kFormatTime, "SCORE", "0:00.00"},
        {1234, hs::kFormatTime, "SCORE", "0:04.93"},
        {15000, hs::kFormatTime, "SCORE", "1:00.00"},
        {1499999, hs::kFormatTime, "SCORE", "99:59.99"},
        {1500000, hs::kFormatTime, "SCORE", "99:59.99"},
        {0x3FFFFFFF, hs::kFormatTime | 1, "MONEY", "99:59.99"},
    };
    // The score and format are streamed so a failure names its case.
    for (const Case &c : cases)
        EXPECT_EQ(hs::ScoreText(c.score, c.format, c.heading), c.text) << c.score << " format " << c.format;
}

// NameText cuts a name at its first terminator or at `length`, whichever comes first. Anything
// longer than 16 characters shows 16 followed by "...". A null name or a length of 0 gives an
// empty text.
TEST(HighScoreText, NamesAreReadWithinTheirFieldAndLongOnesCut) {
    // A full field has no terminator: what follows it must never be read.
    char full[40];
    // All 40 bytes are 'Z', so the array holds no zero byte anywhere. A strlen-style read would
    // run past the array.
    std::memset(full, 'Z', sizeof full);
    // Only 23 bytes are copied, so the letters still have no terminator after them.
    std::memcpy(full, "ABCDEFGHIJKLMNOPQRSTUVW", 23);
    struct Case {
        const char *name;
        int length;
        const char *text;
    };
    const Case cases[] = {
        {"ABC", 3, "ABC"},
        {"AB", 3, "AB"},
        {full, 3, "ABC"},
        {full, 16, "ABCDEFGHIJKLMNOP"},
        {full, 17, "ABCDEFGHIJKLMNOP..."},
        {full, 23, "ABCDEFGHIJKLMNOP..."},
        {"SHORT", 23, "SHORT"},
        {nullptr, 3, ""},
        {"ABC", 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(hs::NameText(c.name, c.length), c.text) << c.length;
}

// Feed takes this frame's code and returns true when the key acts. Remember stores the code that
// the next Feed compares against. The frames held from 1 to 26 do nothing, the first repeat comes
// on frame 27, and later repeats come on frames 38, 49 and so on.
TEST(HighScoreText, AHeldKeyActsAtOnceThenAfter26FramesThenEvery11Faster) {
    hs::KeyRepeat repeat;
    std::vector<int> acted;
    std::vector<int> levels;
    // Frame 0 gives the pressed code (it acts without the repeat), the frames after the held code.
    repeat.Feed(24);
    repeat.Remember(24);
    // 399 frames give repeats on frames 27, 38, … 390, which is 34 of them. That is enough for the
    // level to reach its top.
    for (int frame = 1; frame < 400; ++frame) {
        if (repeat.Feed(6)) {
            acted.push_back(frame);
            levels.push_back(repeat.level);
        }
        repeat.Remember(6);
    }
    ASSERT_GE(acted.size(), 16u);
    EXPECT_EQ(acted[0], 27) << "26 frames of the held code, then the first repeat";
    for (size_t i = 1; i < acted.size(); ++i)
        EXPECT_EQ(acted[i] - acted[i - 1], 11) << i;
    const std::vector<int> firstLevels(levels.begin(), levels.begin() + 16);
    // The level goes up by one every five repeats.
    EXPECT_EQ(firstLevels, (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 3}));
    EXPECT_EQ(levels.back(), 4);
    // The top level's entry in kScrollSteps is 25.
    EXPECT_EQ(10 * hs::kScrollSteps[levels.back()], 250);
    // Another key starts over.
    EXPECT_FALSE(repeat.Feed(5));
    EXPECT_EQ(repeat.level, 0);
}

namespace {

// The registry holds screens by id. The static_cast assumes the entry at kScreenHighScores is a
// cHighScoreScreen and does not check it.
cHighScoreScreen &scores(FrontEndHarness &h) {
    return *static_cast<cHighScoreScreen *>(h.Game().registry[fe::kScreenHighScores]);
}

cMainMenuScreen &mainMenu(FrontEndHarness &h) {
    return *static_cast<cMainMenuScreen *>(h.Game().registry[fe::kScreenMainMenu]);
}

// This is true only once the high-score screen is current and its transition has reached kActive.
bool scoresActive(FrontEndHarness &h) {
    return h.ScreenId() == fe::kScreenHighScores && scores(h).transition == cScreen::kActive;
}

// ASSERT_LT inside this void helper ends only the helper, not the test. Callers that go on after a
// failure then read a screen that is not active.
void openScores(FrontEndHarness &h) {
    // This result is not checked. If the menu (id 7) never settles within 20 frames, R is sent
    // anyway, and the assert that follows reports it.
    h.StepUntil([&] { return h.ScreenId() == 7 && mainMenu(h).transition == cScreen::kActive; }, 20);
    h.Send(fe::kEventR);
    ASSERT_LT(h.StepUntil([&] { return scoresActive(h); }, 20), 20);
    h.Step(2);
}

// `count` entries of every table and variant of a game, scores falling from `top`.
void seed(FrontEndHarness &h, int game, int count, uint32_t top) {
    PSPFramework &fw = h.Framework();
    // Every table the framework reports for the game gets three variants of `count` entries named
    // "ABC", with scores top, top−1 and so on. For example, count 15 with top 1234567 gives
    // 1234567 down to 1234553.
    for (int t = 0; t < fw.GetHighScoreTableCount(game); ++t)
        for (int v = 0; v < 3; ++v)
            for (int e = 0; e < count; ++e)
                fw.SetHighScore(game, t, "ABC", e, top - uint32_t(e), v);
}

std::string table(FrontEndHarness &h) {
    return FrontEndHarness::Text(scores(h).tableText);
}
std::string message(FrontEndHarness &h) {
    return FrontEndHarness::Text(scores(h).messageText);
}
// A null arrow layer counts as hidden.
bool arrowShown(const Layer *l) {
    return l && l->visible;
}

} // namespace

TEST(HighScores, LAndRSkipGamesWithoutTablesAndLeavingTurnsTheWheel) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            openScores(h);
            cHighScoreScreen &s = scores(h);
            // The screen opens on the game that the returning block names. Game 9 has six pages.
            EXPECT_EQ(s.gameShown, 9);
            EXPECT_EQ(s.pageCount, 6);
            struct Step {
                int event, game;
            };
            // R from 9 lands on 11 and L from 11 lands on 9, so game 10 is passed over in both
            // directions.
            for (const Step st : {Step{fe::kEventR, 11}, Step{fe::kEventL, 9}, Step{fe::kEventL, 8},
                                  Step{fe::kEventR, 9}, Step{fe::kEventR, 11}}) {
                h.Send(st.event);
                EXPECT_EQ(s.gameShown, st.game);
            }
            EXPECT_EQ(FrontEndHarness::Text(s.titleLabel->layer), "ALDOVAN");
            h.Send(fe::kEventTriangle);
            ASSERT_LT(h.StepUntil([&] { return h.ScreenId() == 7; }, 10), 10);
            // Leaving turns both the wheel and the front end's current game to the last game
            // shown, not to the one the screen opened on.
            EXPECT_EQ(mainMenu(h).wheelGame, 11);
            EXPECT_EQ(h.Game().currentGame, 11);
        },
        FrontEndHarness::ReturningBlock(9));
}

TEST(HighScores, PagesScrollAndScoreTexts) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            // Entries 13 and 14 of the first table's first variant are overwritten with small
            // scores, so the second page shows a four-digit and a one-digit score.
            seed(h, 9, 15, 1234567);
            PSPFramework &fw = h.Framework();
            fw.SetHighScore(9, 0, "DEF", 13, 1005, 0);
            fw.SetHighScore(9, 0, "GHI", 14, 7, 0);
            openScores(h);
            cHighScoreScreen &s = scores(h);
            EXPECT_EQ(FrontEndHarness::Text(s.pageLabel->layer), "OVERALLSCORE-Normal");
            EXPECT_EQ(s.entryCount, 15);
            // Ten rows make a page, so the 15 entries make two pages. Only the down arrow shows on
            // the first page.
            EXPECT_EQ(s.rowsShown, 10);
            EXPECT_NE(table(h).find("1,234,567"), std::string::npos) << table(h);
            EXPECT_EQ(message(h), "Page1/2");
            EXPECT_FALSE(arrowShown(s.upArrow));
            EXPECT_TRUE(arrowShown(s.downArrow));
            // Down moves at most one page and stops with the last entry on the last row: min(10,
            // 15 − 10) = 5. Then rows[8] is entry 14 (score 1005) and rows[9] is entry 15 (score
            // 7). The rank is right-aligned in four characters.
            h.Send(fe::kEventDown);
            h.Step();
            EXPECT_EQ(s.scroll, 5) << "entries 6..15";
            EXPECT_EQ(s.rows[0].rank, "   6");
            EXPECT_EQ(s.rows[8].score, "1,005");
            EXPECT_EQ(s.rows[9].score, "7");
            EXPECT_EQ(message(h), "Page2/2");
            EXPECT_TRUE(arrowShown(s.upArrow));
            EXPECT_FALSE(arrowShown(s.downArrow));
            h.Send(fe::kEventDown);
            EXPECT_EQ(s.scroll, 5) << "the last entry is shown already";
            h.Send(fe::kEventSquare);
            h.Step();
            EXPECT_EQ(s.scroll, 0) << "square: from the bottom to the top";
            // Right pages to the next variant; past the last page it wraps to the first.
            h.Send(fe::kEventRight);
            h.Step();
            EXPECT_EQ(FrontEndHarness::Text(s.pageLabel->layer), "OVERALLSCORE-Hardcore");
            // One Right plus five more reaches page 6, which wraps to page 0. Left from page 0
            // then wraps to the last page, MEDALSCORE-Custom.
            for (int i = 0; i < 5; ++i)
                h.Send(fe::kEventRight);
            EXPECT_EQ(s.page, 0);
            h.Send(fe::kEventLeft);
            EXPECT_EQ(FrontEndHarness::Text(s.pageLabel->layer), "MEDALSCORE-Custom");
            // Ten entries: one page and no arrows.
            seed(h, 11, 30, 500);
            h.Send(fe::kEventR);
            h.Send(fe::kEventR);
            ASSERT_EQ(s.gameShown, 12);
            seed(h, 12, 10, 2000);
            // Leaving game 12 and coming back builds its page again, so the entries seeded after
            // arriving are shown.
            h.Send(fe::kEventL);
            h.Send(fe::kEventR);
            h.Step();
            EXPECT_EQ(message(h), "Page1/1");
            EXPECT_FALSE(arrowShown(s.upArrow));
            EXPECT_FALSE(arrowShown(s.downArrow));
            // Game 12's heading is MONEY, so its scores carry the dollar sign that ScoreText adds.
            EXPECT_EQ(s.heading, "MONEY");
            EXPECT_EQ(s.rows[0].score, "$2,000");
            h.Send(fe::kEventDown);
            EXPECT_EQ(s.scroll, 0);
        },
        FrontEndHarness::ReturningBlock(9));
}

TEST(HighScores, HoldingDownScrollsAtOnceThenAfter26FramesThenEvery11) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            // The returning block names game 8, and 40 entries give room for several page moves.
            seed(h, 8, 40, 90000);
            openScores(h);
            cHighScoreScreen &s = scores(h);
            ASSERT_EQ(s.gameShown, 8);
            std::vector<std::pair<int, int>> moves; // frame, scroll
            // The pressed Down scrolls at once, from 0 to 10. Each later frame sends the held
            // event, which moves only on the KeyRepeat frames 27 and 38 within these 59 frames.
            // Each move at level 0 is ten rows.
            h.Send(fe::kEventDown);
            moves.push_back({0, s.scroll});
            for (int frame = 1; frame < 60; ++frame) {
                const int before = s.scroll;
                h.Send(fe::kEventHeldDown);
                if (s.scroll != before)
                    moves.push_back({frame, s.scroll});
            }
            EXPECT_EQ(moves, (std::vector<std::pair<int, int>>{{0, 10}, {27, 20}, {38, 30}}));
        },
        FrontEndHarness::ReturningBlock(8));
}

TEST(HighScores, NoScoresInWirelessPlayOrWithoutTables) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            seed(h, 9, 15, 5000);
            openScores(h);
            cHighScoreScreen &s = scores(h);
            ASSERT_EQ(message(h), "Page1/2");
            // The wireless-active word refuses every entry: each page (the last wraps to the first) says so.
            // (With the word set the harness's pads give no frames, so the screen is driven directly.)
            pd::WriteU32(h.Framework().GetLaunchArea() + pd::kLaunchRoleOffset, 1);
            for (int page = 0; page < s.pageCount; ++page) {
                // Each pass moves one page forward and draws the table directly. After pageCount
                // passes every page has been checked, and the last one wraps to the first.
                s.SelectPage(1);
                s.DrawTable();
                EXPECT_EQ(message(h), "NoScoresAvailable") << page;
                EXPECT_EQ(table(h), "");
            }
        },
        FrontEndHarness::ReturningBlock(9));
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            // With all zero arguments for every game, the screen has no pages. R and Right then
            // leave the message unchanged.
            for (int g = 0; g < fe::kGameCount; ++g)
                h.Framework().DefineHighScoreTables(g, 0, 0, 0);
            openScores(h);
            cHighScoreScreen &s = scores(h);
            EXPECT_EQ(s.pageCount, 0);
            EXPECT_EQ(message(h), "NoScoresAvailable");
            h.Send(fe::kEventR);
            h.Send(fe::kEventRight);
            h.Step();
            EXPECT_EQ(message(h), "NoScoresAvailable");
        },
        FrontEndHarness::ReturningBlock(9));
}
