// A fresh start, headless and without arguments: the boot chain with its frame counts, input rules,
// the long-load rule of the legal notice, golden pictures, the credits, and a boot from empty archives.
#include <gtest/gtest.h>

#include "FrontEndHarness.h"
#include "framework/flow/PSPFramework.h"
#include "framework/state/CrossLaunchBlock.h"
#include "framework/state/PersistentData.h"
#include "framework/video/Layer.h"
#include "frontend/screens/BootScreens.h"
#include "frontend/screens/CreditsScreen.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "host/Files.h"
#include "host/Pad.h"

namespace {

// Frame numbers (1 = the first frame) at which the current screen id changed, with the new id.
std::vector<std::pair<int, int>> bootTrace(FrontEndHarness &h, int frames) {
    std::vector<std::pair<int, int>> changes;
    // The starting id is read before any step, so a change on the first Step is reported as frame
    // 1; frames count from this call, not from the start of the run.
    int id = h.ScreenId();
    for (int f = 1; f <= frames; ++f) {
        h.Step();
        if (h.ScreenId() != id) {
            id = h.ScreenId();
            // Only frames whose id differs from the last one seen are recorded; a frame with no
            // change adds nothing.
            changes.push_back({f, id});
        }
    }
    return changes;
}

// EXPECT rather than ASSERT, so a mismatch fails the test but the body goes on; the message names
// the missing golden or where the differing picture was written.
void expectGolden(const std::string &name, const FrontEndHarness::Picture &picture) {
    std::string message;
    EXPECT_TRUE(frontEndMatchesGolden(name, picture, &message)) << message;
}

} // namespace

TEST(Boot, ChainsThroughTheBootScreensAtTheirFrameCounts) {
    FrontEndHarness::Run(FrontEndDisc::demo(), [](FrontEndHarness &h) {
        GameVoshFrontEnd &fe = h.Game();
        // A fresh start opens on game 9 and on screen 0, the legal notice.
        EXPECT_EQ(fe.currentGame, 9);
        EXPECT_EQ(h.ScreenId(), 0);
        h.Step();
        EXPECT_EQ(fe.soundReady, 0) << "silent before the second Update";
        EXPECT_TRUE(h.SoundLog().empty());
        h.Step();
        // After two Steps the second Update has run: sound is ready and the screens are built.
        EXPECT_EQ(fe.soundReady, 1);
        EXPECT_EQ(fe.built, 1);
        // 28 more frames make 30 in all before the notice is captured.
        h.Step(28);
        expectGolden("legal_notice", h.Capture());
        // Every button is pressed and released during the notice: none of them skips it.
        const uint32_t buttons[] = {host::kPadStart,    host::kPadCross,  host::kPadCircle,
                                    host::kPadTriangle, host::kPadSquare, host::kPadL,
                                    host::kPadR,        host::kPadUp,     host::kPadSelect};
        // Each button costs 3 + 2 = 5 frames, 45 for the nine, so FramesStepped reads 30 + 45 = 75
        // when the loop ends.
        for (uint32_t b : buttons) {
            h.Press(b);
            h.Step(3);
            h.Release(b);
            h.Step(2);
        }
        ASSERT_EQ(h.ScreenId(), 0);
        // Steps 543 - 75 = 468 more frames, ending on the 543rd frame of the run.
        auto changes = bootTrace(h, 543 - h.FramesStepped());
        // The changes fall on run frames 181, 362 and 543, shifted by the 75 frames already
        // stepped because bootTrace counts from its own call; ids 1 and 2 are the two logos, 5 the
        // splash.
        const std::vector<std::pair<int, int>> expected = {{181 - 75, 1}, {362 - 75, 2}, {543 - 75, 5}};
        EXPECT_EQ(changes, expected) << "the legal notice and both logos stay 181 drawn frames each";
    });
}

TEST(Boot, GoldenFramesOfTheLogoAndTheSplashPulse) {
    FrontEndHarness::Run(FrontEndDisc::demo(), [](FrontEndHarness &h) {
        // Each wait is bounded at 400 frames; the captures come 30 frames into the logo (id 2) and
        // into the splash (id 5), then 60 frames later for the other half of the pulse.
        h.StepUntil([&] { return h.ScreenId() == 2; }, 400);
        h.Step(30);
        expectGolden("developer_logo", h.Capture());
        h.StepUntil([&] { return h.ScreenId() == 5; }, 400);
        h.Step(30);
        expectGolden("splash_rising", h.Capture());
        h.Step(60);
        expectGolden("splash_falling", h.Capture());
    });
}

TEST(Boot, StartOnTheSplashWaitsSixtyFrames) {
    FrontEndHarness::Run(FrontEndDisc::demo(), [](FrontEndHarness &h) {
        h.StepUntil([&] { return h.ScreenId() == 5; }, 600);
        // The cast relies on registry slot 5 holding the splash.
        auto *splash = static_cast<cSplashScreen *>(h.Game().registry[5]);
        // A pad press early on is ignored. (The framework holds START for a while after a press, so the
        // frames at the limit get their START through the event queue, the path pointer clicks take.)
        h.StepUntil([&] { return splash->counter == 20; }, 100);
        h.Press(host::kPadStart);
        h.Step();
        h.Release(host::kPadStart);
        EXPECT_EQ(h.ScreenId(), 5);
        h.StepUntil([&] { return splash->counter == 60; }, 100);
        // The queued event is handled in the frame where the counter reads 60, which is not yet
        // enough to close.
        h.Game().QueueInputEvent({21, 0});
        h.Step();
        EXPECT_EQ(h.ScreenId(), 5) << "the input of this frame saw the counter at 60";
        // One frame later the counter is past 60, and the same queued event closes the splash.
        h.Game().QueueInputEvent({21, 0});
        h.Step();
        // Closed towards the main menu.
        EXPECT_EQ(splash->transition, cScreen::kStart);
        EXPECT_EQ(splash->nextScreen, 7);
        EXPECT_EQ(h.ScreenId(), 7);
        // Log holds only the part of the log file written by this run.
        EXPECT_NE(h.Log().find("save data: automatic load"), std::string::npos)
            << "the splash starts the automatic load";
    });
}

TEST(Boot, StartPressedOnTheSplashAfterSixtyFramesClosesIt) {
    FrontEndHarness::Run(FrontEndDisc::demo(), [](FrontEndHarness &h) {
        h.StepUntil([&] { return h.ScreenId() == 5; }, 600);
        auto *splash = static_cast<cSplashScreen *>(h.Game().registry[5]);
        // Counter 61 is past the wait, so a pad START press, not only a queued event, closes the
        // splash.
        h.StepUntil([&] { return splash->counter == 61; }, 100);
        h.Press(host::kPadStart);
        h.Step();
        h.Release(host::kPadStart);
        EXPECT_EQ(splash->transition, cScreen::kStart);
    });
}

TEST(Boot, ALongLoadClosesTheLegalNoticeOnTheNextDrawnFrame) {
    FrontEndHarness::Run(FrontEndDisc::demo(), [](FrontEndHarness &h) {
        h.Step();
        // Latency is in microseconds: 250000 for each asynchronous read.
        host::hostIoSetAsyncLatency(250000); // every read of the build takes 0.25 s
        // The framework's own frame count includes frames presented during the load, which the
        // harness's FramesStepped does not.
        const int before = h.Framework().GetFrameCount();
        h.Step(); // the second Update builds everything while presenting frames, then this frame draws
        host::hostIoSetAsyncLatency(0);
        // More than 300 frames passed during the load, beyond the notice's 181, so the notice
        // closes on the first frame drawn after it.
        EXPECT_GT(h.Framework().GetFrameCount() - before, 300);
        EXPECT_EQ(h.ScreenId(), 1) << "the notice closed on the first frame drawn after the load";
    });
}

TEST(Boot, CreditsShowEightPagesAndCloseAtOnceOnCross) {
    FrontEndHarness::Run(FrontEndDisc::demo(), [](FrontEndHarness &h) {
        // Two Steps run the second Update, which builds the screens, the credits in slot 12 among
        // them.
        h.Step(2);
        GameVoshFrontEnd &fe = h.Game();
        auto *credits = static_cast<cCreditsScreen *>(fe.registry[12]);
        ASSERT_NE(credits, nullptr);
        for (int i = 0; i < 8; ++i)
            ASSERT_NE(credits->pages[i], nullptr);
        // Opened directly, not through the options screen, yet closing still leads to screen 14.
        fe.SetScreen(12);
        std::vector<int> firstShown; // frame on which each page became visible
        int shown = -1;
        // The bound of 8 * 181 + 5 = 1453 frames stops the loop if the credits never close.
        for (int f = 1; f <= 8 * 181 + 5 && h.ScreenId() == 12; ++f) {
            h.Step();
            for (int p = 0; p < 8; ++p)
                if (credits->pages[p]->visible && p != shown) {
                    shown = p;
                    firstShown.push_back(f);
                }
        }
        ASSERT_EQ(firstShown.size(), 8u);
        // Only the gaps from the second page on are checked, each 181 frames.
        for (size_t p = 2; p < firstShown.size(); ++p)
            EXPECT_EQ(firstShown[p] - firstShown[p - 1], 181) << "page " << p;
        EXPECT_EQ(h.ScreenId(), 14) << "back towards the options screen";
        // 1 + 180 + 181 * 7 = 1448 frames after the two set-up Steps.
        EXPECT_EQ(h.FramesStepped() - 2, 1 + 180 + 181 * 7) << "8 pages of 181 frames";
        for (Layer *page : credits->pages) {
            if (page) {
                EXPECT_FALSE(page->visible);
            }
        }

        fe.SetScreen(12);
        // 200 frames is past the first page's 181, so the second page (index 1) is up.
        h.Step(200);
        ASSERT_EQ(credits->page, 1);
        h.Press(host::kPadCross);
        h.Step();
        h.Release(host::kPadCross);
        // Cross closes the credits in the same frame, resets page to 0 and hides the page that was
        // showing.
        EXPECT_EQ(credits->transition, cScreen::kStart) << "closed at once";
        EXPECT_EQ(h.ScreenId(), 14) << "back to the options screen";
        EXPECT_EQ(credits->page, 0);
        EXPECT_FALSE(credits->pages[1]->visible);
    });
}

TEST(Boot, EmptyArchivesBootToTheSplashAndSayWhatIsMissing) {
    FrontEndHarness::Run(FrontEndDisc::empty(), [](FrontEndHarness &h) {
        // A process would end on the error screen here; the harness carries on to what the front end
        // would do after it.
        EXPECT_NE(h.Log().find("fe.sr: x_button.ia is missing or damaged\n"), std::string::npos)
            << h.Log();
        // Even with empty entry lists, the chain reaches the splash on frame 543, as with the demo
        // disc.
        int frames = h.StepUntil([&] { return h.ScreenId() == 5; }, 700);
        EXPECT_EQ(frames, 543);
        // 70 frames is past the splash's 60-frame wait, so the next START closes it.
        h.Step(70);
        h.Press(host::kPadStart);
        h.Step();
        EXPECT_EQ(h.Game().registry[5]->transition, cScreen::kStart) << "START closed the splash";
        h.Step(3);
        const std::string log = h.Log();
        // Each of these members must appear in a "does not have" line of this run's log.
        for (const char *name : {"orsolan_legal_uk.ia", "pressstartbutton.ia", "x_button.ia", "qvlumlogo.ia",
                                 "page08.ia", "optionsr.ia"})
            EXPECT_NE(log.find(std::string("FE SR does not have '") + name + "'"), std::string::npos) << name;
    });
}

TEST(Boot, SwitchingOutsideTheRegistryFallsBack) {
    FrontEndHarness::Run(FrontEndDisc::demo(), [](FrontEndHarness &h) {
        h.Step(2);
        GameVoshFrontEnd &fe = h.Game();
        // Each id leaves currentScreen null, and the next drawn frame picks the legal notice.
        for (int id : {11, 40, -1, 7777}) {
            fe.SetScreen(id);
            EXPECT_EQ(fe.currentScreen, nullptr) << id;
            h.Step();
            EXPECT_EQ(h.ScreenId(), 0) << "the next drawn frame falls back to the legal notice, id " << id;
        }
        // After a re-entry there is no legal notice: the fallback is the main menu.
        fe.registry[0] = nullptr;
        fe.SetScreen(11);
        h.Step();
        EXPECT_EQ(h.ScreenId(), 7);
    });
}

TEST(Boot, ReentryBuildsEverythingAtOnceAndOpensTheMainMenuOnTheLastGame) {
    struct Case {
        int32_t stored;
        int wheel;
    };
    // A stored game of 16 opens the wheel on 16; 77 and -1 both fall back to game 9.
    for (const Case &c : {Case{16, 16}, Case{77, 9}, Case{-1, 9}}) {
        SCOPED_TRACE(c.stored);
        FrontEndHarness::Run(
            FrontEndDisc::demo(),
            [&](FrontEndHarness &h) {
                GameVoshFrontEnd &fe = h.Game();
                EXPECT_EQ(fe.built, 1) << "built in Init";
                EXPECT_EQ(fe.registry[0], nullptr) << "no legal notice on a re-entry";
                EXPECT_EQ(fe.currentGame, c.wheel);
                EXPECT_EQ(h.ScreenId(), 7);
                h.Step();
                // The stored game reads 0 once the first Update has run.
                EXPECT_EQ(h.Framework().GetCurrentGame(), 0) << "the first Update resets the stored game";
                h.Step(3);
                EXPECT_EQ(h.ScreenId(), 7) << "the main menu stays the fallback";
            },
            FrontEndHarness::ReturningBlock(c.stored));
    }
}
