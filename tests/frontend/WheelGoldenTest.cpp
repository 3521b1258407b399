// The main menu's golden frame, alone in its process: the layers of a later in-process run are not
// laid out in video memory as those of the first.
#include <gtest/gtest.h>

#include "FrontEndHarness.h"
#include "framework/tools/Particles.h"

TEST(Wheel, GoldenFrameOfTheMainMenuAtGameNine) {
    ParticleSeedRandom(1);
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [](FrontEndHarness &h) {
            h.Step(20);
            std::string message;
            EXPECT_TRUE(frontEndMatchesGolden("main_menu_game9", h.Capture(), &message)) << message;
        },
        FrontEndHarness::ReturningBlock(9));
}
