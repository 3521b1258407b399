// VOSH_FE in a real SDL2 window (run under Xvfb by ctest): during the legal notice the window shows the
// headless golden picture of the notice. Frames are chosen by presented-frame count, so a busy machine that
// lets vertical blanks pass before the first picture still compares the notice.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/framework/testmodule/ModuleProcess.h"
#include "tests/host/GfxTestSupport.h"

// Runs VOSH_FE twice through runModule, headless and then windowed, with the same environment
// except the headless flag and the capture directory. It then reads four PNGs: the checked-in
// golden, each run's capture of presented frame 30, and the windowed run's "-window" shot. Both
// captures must equal the golden, and the shot must equal the windowed capture, so a failure shows
// whether drawing or presenting went wrong. The test is skipped when DISPLAY is unset or when the
// windowed log reports that no window opened.
TEST(FrontEndWindowed, LegalNoticeInTheWindowEqualsTheHeadlessGolden) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display (run under xvfb-run)";
    const std::string disc = std::string(QVL_BINARY_DIR) + "/disc";
    const std::string module = binDirectory() + "/VOSH_FE";
    const std::string headless = makeTempDir("fe-headless");
    const std::string windowed = makeTempDir("fe-windowed");
    // Each run captures presented frame 30 and stops at the limit of 40, so the compared frame
    // always comes before the limit whatever vertical blanks were missed.
    const auto environment = [&](const std::string &dir, const char *headlessFlag) {
        return std::map<std::string, std::string>{{"QVL_HEADLESS", headlessFlag},
                                                  {"QVL_FRAME_LIMIT", "p40"},
                                                  {"QVL_DISC_ROOT", disc},
                                                  {"QVL_CAPTURE_DIR", dir},
                                                  {"QVL_CAPTURE_FRAMES", "p30"}};
    };
    ModuleRun a = runModule(module, environment(headless, "1"));
    ASSERT_EQ(a.exitCode, 0) << a.log;
    ModuleRun b = runModule(module, environment(windowed, "0"));
    ASSERT_EQ(b.exitCode, 0) << b.log;
    // This check comes after the exit code assertion, so a run that could not open a window must
    // still exit with 0 before the comparison is skipped.
    if (b.log.find("presenter: no window") != std::string::npos)
        GTEST_SKIP() << "the window could not be opened: " << b.log;
    const std::string goldenPath = std::string(QVL_SOURCE_DIR) + "/tests/frontend/golden/legal_notice.png";
    // Capture names are the module name plus "p" and the six-digit frame number, so "p30" above
    // becomes VOSH_FE-p000030.png.
    const std::string headlessPath = headless + "/VOSH_FE-p000030.png";
    const std::string capturePath = windowed + "/VOSH_FE-p000030.png";
    const std::string shotPath = windowed + "/VOSH_FE-p000030-window.png";
    gfxtest::Picture golden, picture, capture, shot;
    // Each read writes the picture's size into w and h, and nothing here checks those values.
    int w = 0, h = 0;
    ASSERT_TRUE(gfxtest::readPng(goldenPath, golden, w, h));
    ASSERT_TRUE(gfxtest::readPng(headlessPath, picture, w, h)) << a.log;
    ASSERT_TRUE(gfxtest::readPng(capturePath, capture, w, h)) << b.log;
    ASSERT_TRUE(gfxtest::readPng(shotPath, shot, w, h)) << b.log;
    EXPECT_TRUE(gfxtest::samePicture(picture, golden))
        << "headless run " << headlessPath << " against the golden";
    EXPECT_TRUE(gfxtest::samePicture(capture, golden))
        << "windowed run " << capturePath << " against the golden";
    EXPECT_TRUE(gfxtest::samePicture(shot, capture))
        << "window shot " << shotPath << " against the picture it shows " << capturePath;
}
