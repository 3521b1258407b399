// Golden frames of the options screen, the controller set-up and a full page of high scores, each in a
// process of its own (ctest runs one case per entry): the layers of a later in-process run are not laid
// out in video memory as those of the first.
#include <gtest/gtest.h>

#include "FrontEndHarness.h"
#include "framework/flow/PSPFramework.h"
#include "framework/tools/Particles.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/Screen.h"
#include "frontend/toolkit/SettingsTable.h"

namespace {

bool active(FrontEndHarness &h, int id) {
    return h.ScreenId() == id && h.Game().currentScreen->transition == cScreen::kActive;
}

void fromTheWheel(FrontEndHarness &h, int event, int screen) {
    h.StepUntil([&] { return active(h, fe::kScreenMainMenu); }, 20);
    h.Send(event);
    ASSERT_LT(h.StepUntil([&] { return active(h, screen); }, 20), 20);
}

void expectGolden(FrontEndHarness &h, const char *name) {
    std::string message;
    EXPECT_TRUE(frontEndMatchesGolden(name, h.Capture(), &message)) << message;
}

} // namespace

TEST(OptionsGolden, OptionsScreenOfGridmoor) {
    ParticleSeedRandom(1);
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            CopySettingsToPersistentData(fe::kPlatformIndex);
            fromTheWheel(h, fe::kEventSquare, fe::kScreenOptions);
            h.Step(12);
            h.Send(fe::kEventCross); // the settings take the focus
            h.Step(4);
            expectGolden(h, "options_game12");
        },
        FrontEndHarness::ReturningBlock(12));
}

TEST(OptionsGolden, ControllerScreenOfUlthane) {
    ParticleSeedRandom(1);
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            CopySettingsToPersistentData(fe::kPlatformIndex);
            fromTheWheel(h, fe::kEventSquare, fe::kScreenOptions);
            h.Step(12);
            h.Send(fe::kEventHeldDown);
            h.Send(fe::kEventCross);
            ASSERT_LT(h.StepUntil([&] { return active(h, fe::kScreenController); }, 20), 20);
            h.Step(12);
            h.Send(fe::kEventHeldDown); // Custom1
            h.Send(fe::kEventSquare);   // edit it
            h.Step(4);
            expectGolden(h, "controller_game7");
        },
        FrontEndHarness::ReturningBlock(7));
}

TEST(OptionsGolden, FullPageOfHighScores) {
    ParticleSeedRandom(1);
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            PSPFramework &fw = h.Framework();
            const char *const names[] = {"ABC", "Q",   "ZZ",  "MAX", "J.B", "ACE",
                                         "WIN", "TOP", "LOW", "END", "XTR"};
            for (int e = 0; e < 11; ++e)
                fw.SetHighScore(9, 0, names[e], e, 1234567u / uint32_t(e + 1), 0);
            fromTheWheel(h, fe::kEventR, fe::kScreenHighScores);
            h.Step(4);
            expectGolden(h, "highscores_game9");
        },
        FrontEndHarness::ReturningBlock(9));
}
