// The main menu's wheel, in-process and headless: turns and their frames, the wheel's pictures read back,
// the per-game labels, the autoload message, the slide to another screen and back, the background, and
// the golden frame of the main menu.
#include <gtest/gtest.h>

#include <algorithm>

#include "FrontEndHarness.h"
#include "framework/events/EventHandler.h"
#include "framework/flow/PSPFramework.h"
#include "framework/tools/Particles.h"
#include "framework/video/Layer.h"
#include "frontend/screens/MainMenuScreen.h"
#include "frontend/toolkit/AnimatedBackground.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/ScreenWidgets.h"
#include "host/Pad.h"
#include "testkit/common/FrontEndFixtures.h"

namespace {

cMainMenuScreen &mainMenu(FrontEndHarness &h) {
    // The registry entry is cast without a check, so it must be the main menu screen.
    return *static_cast<cMainMenuScreen *>(h.Game().registry[fe::kScreenMainMenu]);
}

// Steps the re-entered front end until its main menu takes input.
void untilActive(FrontEndHarness &h) {
    // Stops as soon as screen 7 is active, or after 20 frames.
    h.StepUntil([&] { return h.ScreenId() == 7 && mainMenu(h).transition == cScreen::kActive; }, 20);
}

int countOf(const std::vector<int> &calls, int id) {
    return int(std::count(calls.begin(), calls.end(), id));
}

uint16_t pixelAt(const Layer *layer, int x, int y) {
    // size_t keeps the row offset from overflowing int. Each pixel is two bytes, low byte first.
    const uint8_t *row = layer->pixels + size_t(y) * size_t(layer->format.bytesPerRow);
    return uint16_t(row[2 * x] | row[2 * x + 1] << 8);
}

bool shown(const cScreenObject *object) {
    // Counts as shown only when not hidden and when the object has a visible layer. A null object
    // is never shown.
    return object && !object->hidden && object->layer && object->layer->visible;
}

} // namespace

TEST(Wheel, TurnsWrapAroundInNineStepsWithOneSoundEach) {
    struct Case {
        int from;
        uint32_t button;
        int to;
        std::vector<int> marquee; // the marquee frames the turn passes
    };
    // The marquee frame of game g at rest is g x 9, so 21 games span frames 0..188. The turn from
    // 20 passes 181..188 and wraps to 0. The turn from 0 passes 188 down to 180 = 20 x 9.
    const Case cases[] = {
        {20, host::kPadDown, 0, {181, 182, 183, 184, 185, 186, 187, 188, 0}},
        {0, host::kPadUp, 20, {188, 187, 186, 185, 184, 183, 182, 181, 180}},
        {9, host::kPadDown, 10, {82, 83, 84, 85, 86, 87, 88, 89, 90}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        FrontEndHarness::Run(
            FrontEndDisc::demo(),
            [&](FrontEndHarness &h) {
                untilActive(h);
                cMainMenuScreen &menu = mainMenu(h);
                ASSERT_EQ(menu.wheelGame, c.from);
                ASSERT_EQ(menu.marqueeFrame, c.from * 9);
                h.SoundLog().clear();
                h.Press(c.button);
                h.Step(2); // the press, then the first held frame starts the turn
                h.Release(c.button);
                std::vector<int> passed = {menu.marqueeFrame};
                int frames = 1;
                // The 30-frame cap ends the loop even if the wheel never stops.
                while (menu.wheelMotion != cMainMenuScreen::kIdle && frames < 30) {
                    h.Step();
                    ++frames;
                    if (menu.marqueeFrame != passed.back())
                        passed.push_back(menu.marqueeFrame);
                }
                EXPECT_EQ(passed, c.marquee);
                // The turn starts during the two stepped frames. The loop then counts nine steps
                // and the frame on which the wheel stops.
                EXPECT_EQ(frames, 10) << "nine steps, then the stop";
                EXPECT_EQ(menu.wheelGame, c.to);
                EXPECT_EQ(h.Game().currentGame, c.to);
                EXPECT_EQ(countOf(h.SoundLog(), fe::kSoundWheel), 1);
            },
            FrontEndHarness::ReturningBlock(c.from));
    }
}

// A cross during a turn neither launches nor closes the screen. While down stays held, a new turn
// starts the frame after each stop, every 10 frames.
TEST(Wheel, CrossIsIgnoredWhileTurningAndHoldingTurnsOnAtOnce) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            // Set for the whole test and cleared at its end.
            FrontEndHarness::FailLaunches(true);
            untilActive(h);
            cMainMenuScreen &menu = mainMenu(h);
            h.Press(host::kPadDown);
            h.Step(2);
            ASSERT_EQ(menu.wheelMotion, cMainMenuScreen::kTurningOn);
            h.Press(host::kPadCross);
            h.Step();
            h.Release(host::kPadCross);
            EXPECT_EQ(h.ScreenId(), 7) << "no launch while turning";
            EXPECT_EQ(menu.transition, cScreen::kActive);
            // Still held: each stop is followed at once by the next turn.
            std::vector<int> starts;
            int motion = menu.wheelMotion;
            for (int f = 0; f < 40; ++f) {
                h.Step();
                if (motion == cMainMenuScreen::kIdle && menu.wheelMotion != cMainMenuScreen::kIdle)
                    starts.push_back(f);
                // While held, the wheel is never idle on two frames in a row.
                EXPECT_FALSE(motion == cMainMenuScreen::kIdle && menu.wheelMotion == cMainMenuScreen::kIdle)
                    << "idle for two frames while held, frame " << f;
                motion = menu.wheelMotion;
            }
            h.Release(host::kPadDown);
            ASSERT_GE(starts.size(), 3u);
            EXPECT_EQ(starts[1] - starts[0], 10);
            EXPECT_EQ(starts[2] - starts[1], 10);
            FrontEndHarness::FailLaunches(false);
        },
        FrontEndHarness::ReturningBlock(9));
}

// Each step a layer shows the frame number the menu held before that step. At rest, game 5's
// marquee starts at 45 = 5 x 9.
TEST(Wheel, LayersShowTheFramesOfTheStepBefore) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            untilActive(h);
            cMainMenuScreen &menu = mainMenu(h);
            Layer *dna = menu.WheelLayer(0);
            Layer *marquee = menu.WheelLayer(1);
            ASSERT_NE(dna, nullptr);
            ASSERT_NE(marquee, nullptr);
            EXPECT_EQ(pixelAt(dna, 1, 10), testkit::rl16FrameColour(0, 1)) << "at rest: strand frame 0";
            EXPECT_EQ(pixelAt(marquee, 1, 10), testkit::rl16FrameColour(45, 2)) << "game 5's first frame";
            h.Press(host::kPadDown);
            h.Step();
            for (int f = 0; f < 9; ++f) {
                const int dnaBefore = menu.dnaFrame, marqueeBefore = menu.marqueeFrame;
                h.Step();
                EXPECT_EQ(pixelAt(dna, 1, 10), testkit::rl16FrameColour(dnaBefore, 1)) << f;
                EXPECT_EQ(pixelAt(marquee, 1, 10), testkit::rl16FrameColour(marqueeBefore, 2)) << f;
            }
            h.Release(host::kPadDown);
        },
        FrontEndHarness::ReturningBlock(5));
}

TEST(Wheel, GameLabelsWirelessAndSelectCharacterFollowTheWheel) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            untilActive(h);
            cMainMenuScreen &menu = mainMenu(h);
            for (int g = 0; g < 21; ++g) {
                SCOPED_TRACE(g);
                menu.SetGameIndex(g);
                h.Game().SetGame(g);
                h.Step();
                // Wireless play is shown for every game except 0, 3, 4, 9 and 13, and the
                // select-character text only for 1, 7 and 14.
                const bool wireless = !(g == 0 || g == 3 || g == 4 || g == 9 || g == 13);
                EXPECT_EQ(shown(menu.wirelessLabel), wireless);
                EXPECT_EQ(shown(menu.circleIcon), wireless);
                EXPECT_EQ(shown(menu.selectCharacterText), g == 1 || g == 7 || g == 14);
            }
            menu.SetGameIndex(12);
            h.Game().SetGame(12);
            h.Step();
            cScreenPane *info = menu.infoPane;
            ASSERT_GE(info->paneCount, 1);
            cScreenPane *list = info->panes[0];
            ASSERT_EQ(list->buttonCount, 3);
            // (A text layer holds no item for a blank.)
            EXPECT_EQ(FrontEndHarness::Text(list->buttons[0]->layer), "GRIDMOOR2072");
            EXPECT_EQ(FrontEndHarness::Text(list->buttons[1]->layer), "1988");
            EXPECT_EQ(FrontEndHarness::Text(list->buttons[2]->layer), "2PLAYER");

            // Circle on a game without wireless play changes nothing.
            menu.SetGameIndex(13);
            h.Game().SetGame(13);
            h.Step();
            h.Press(host::kPadCircle);
            // Three frames give the press and its hold time to act; the menu must stay active on
            // screen 7.
            h.Step(3);
            h.Release(host::kPadCircle);
            EXPECT_EQ(h.ScreenId(), 7);
            EXPECT_EQ(menu.transition, cScreen::kActive);
        },
        FrontEndHarness::ReturningBlock(9));
}

TEST(Wheel, SaveDataLoadedShowsTheAutoloadMessageForThirtyFrames) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            untilActive(h);
            cMainMenuScreen &menu = mainMenu(h);
            EXPECT_FALSE(shown(menu.autoloadText));
            // After the save-data-loaded event, the autoload text is shown for exactly 30 of the
            // next 60 frames.
            cEventHandler::Create()->PostEvent(kEventSaveDataLoaded, sEventMessage{});
            int frames = 0;
            for (int f = 0; f < 60; ++f) {
                h.Step();
                frames += shown(menu.autoloadText) ? 1 : 0;
            }
            EXPECT_EQ(frames, 30);
            EXPECT_EQ(FrontEndHarness::Text(menu.autoloadText->layer), "AUTOLOADCOMPLETED");
        },
        FrontEndHarness::ReturningBlock(9));
}

namespace {

// Stands in for the options screen: opens, and goes back to the main menu when told.
class cStandInScreen : public cScreen {
public:
    // The base Build runs first and the fields set here come after it. nextScreen is set to the
    // main menu, so Close returns to the wheel.
    void Build() override {
        cScreen::Build();
        screenId = fe::kScreenOptions;
        nextScreen = fe::kScreenMainMenu;
        width = 480;
        height = 272;
    }
};

} // namespace

// Square slides every wheel layer 200 pixels left and hides the cursor before the options screen
// opens. Coming back slides the layers to their resting places, shows the cursor again and sets
// slideStep back to 0.
TEST(Wheel, SlideOutMovesTheWheelTwoHundredPixelsLeftAndSlideInReturnsIt) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            GameVoshFrontEnd &fe = h.Game();
            auto *standIn = fe.Keep(new cStandInScreen());
            standIn->Build();
            fe.registry[fe::kScreenOptions] = standIn;
            untilActive(h);
            cMainMenuScreen &menu = mainMenu(h);
            int rest[cMainMenuScreen::kWheelLayers];
            for (int n = 0; n < cMainMenuScreen::kWheelLayers; ++n) {
                ASSERT_NE(menu.WheelLayer(n), nullptr) << n;
                rest[n] = menu.WheelLayer(n)->display.left;
            }
            // At rest, the second wheel layer sits 68 pixels right of the first.
            EXPECT_EQ(menu.WheelLayer(1)->display.left - menu.WheelLayer(0)->display.left, 68);
            h.Press(host::kPadSquare);
            h.Step();
            h.Release(host::kPadSquare);
            // The press frame takes the first step, three more follow, the fifth frame closes.
            EXPECT_EQ(h.StepUntil([&] { return h.ScreenId() == fe::kScreenOptions; }, 10), 4);
            for (int n = 0; n < cMainMenuScreen::kWheelLayers; ++n)
                EXPECT_EQ(menu.WheelLayer(n)->display.left, rest[n] - 200) << n;
            EXPECT_FALSE(shown(menu.wheelCursor));
            h.Step(3);
            standIn->Close();
            h.StepUntil([&] { return h.ScreenId() == 7 && menu.transition == cScreen::kActive; }, 10);
            EXPECT_EQ(menu.slideStep, 0);
            for (int n = 0; n < cMainMenuScreen::kWheelLayers; ++n)
                EXPECT_EQ(menu.WheelLayer(n)->display.left, rest[n]) << n;
            EXPECT_TRUE(shown(menu.wheelCursor));
        },
        FrontEndHarness::ReturningBlock(9));
}

TEST(Wheel, SquareWithoutAnOptionsScreenStaysOnTheWheel) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            // As a front end built without those screens.
            h.Game().registry[fe::kScreenOptions] = nullptr;
            // With both registry entries null, square and R each leave the wheel active on screen
            // 7.
            h.Game().registry[fe::kScreenHighScores] = nullptr;
            untilActive(h);
            for (uint32_t button : {host::kPadSquare, host::kPadR}) {
                h.Press(button);
                h.Step();
                h.Release(button);
                h.Step(8);
                EXPECT_EQ(h.ScreenId(), 7);
                EXPECT_EQ(mainMenu(h).transition, cScreen::kActive);
            }
        },
        FrontEndHarness::ReturningBlock(9));
}

TEST(Wheel, ReentryOpensTheWheelOnTheStoredGame) {
    struct Case {
        int32_t stored;
        int wheel;
    };
    // A stored game in range opens the wheel there. 99 and -1 both open it on game 9. In every
    // case the framework's current game is 0.
    for (const Case &c : {Case{16, 16}, Case{99, 9}, Case{-1, 9}}) {
        SCOPED_TRACE(c.stored);
        FrontEndHarness::Run(
            FrontEndDisc::demo(),
            [&](FrontEndHarness &h) {
                EXPECT_EQ(h.ScreenId(), 7);
                h.Step();
                cMainMenuScreen &menu = mainMenu(h);
                EXPECT_EQ(menu.wheelGame, c.wheel);
                EXPECT_EQ(menu.marqueeFrame, c.wheel * 9);
                EXPECT_EQ(h.Framework().GetCurrentGame(), 0);
            },
            FrontEndHarness::ReturningBlock(c.stored));
    }
}

// A fresh start: no background under the boot screens, the picture from the main menu's first frame,
// the particles once it is active; an empty wheel from empty archives still launches.
TEST(Wheel, BootReachesTheMainMenuOverTheBackground) {
    // The empty disc boots through the same screens and reaches the wheel on game 9. Its cross
    // still starts a launch, but no background picture is shown.
    struct Case {
        const char *name;
        FrontEndDisc disc;
    };
    const Case cases[] = {{"demo", FrontEndDisc::demo()}, {"empty", FrontEndDisc::empty()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<FrontEndHarness::CapturedLaunch> launches;
        FrontEndHarness::ObserveLaunches(&launches);
        FrontEndHarness::Run(c.disc, [&](FrontEndHarness &h) {
            GameVoshFrontEnd &fe = h.Game();
            const bool demo = std::string(c.name) == "demo";
            auto pictureShown = [&] {
                return fe.background && fe.background->picture && fe.background->picture->layer &&
                       fe.background->picture->layer->visible;
            };
            h.StepUntil(
                [&] {
                    // No screen up to and including 5 may show the background picture.
                    if (h.ScreenId() <= 5) {
                        EXPECT_FALSE(pictureShown()) << "screen " << h.ScreenId();
                    }
                    return h.ScreenId() == 5;
                },
                700);
            h.Step(70);
            h.Press(host::kPadStart);
            h.Step();
            h.Release(host::kPadStart);
            EXPECT_EQ(h.ScreenId(), 7);
            EXPECT_EQ(pictureShown(), demo) << "shown from the main menu's first frame";
            h.StepUntil([&] { return mainMenu(h).transition == cScreen::kActive; }, 5);
            ASSERT_NE(gParticleManager, nullptr);
            EXPECT_EQ(gParticleManager->enabled, 1);
            if (demo) {
                // The demo disc fills the three particle banks with 60, 40 and 20 particles once
                // the menu is active.
                const int expected[3] = {60, 40, 20};
                for (int b = 0; b < 3; ++b) {
                    int count = 0;
                    for (cParticle *p : gParticleManager->banks[b])
                        count += p ? 1 : 0;
                    EXPECT_EQ(count, expected[b]) << "bank " << b;
                }
            }
            EXPECT_EQ(mainMenu(h).wheelGame, 9);
            h.Press(host::kPadCross);
            h.Step(3);
            h.Release(host::kPadCross);
            ASSERT_EQ(launches.size(), 1u);
            EXPECT_EQ(launches[0].module, "Brisko");
            // The launch of module "Brisko" is captured and refused, so the front end stays on the
            // wheel.
            EXPECT_EQ(h.ScreenId(), 7) << "the observed launch is refused: back on the wheel";
        });
        // Cleared after each case, so the next case starts with an empty launch record.
        FrontEndHarness::ObserveLaunches(nullptr);
    }
}
