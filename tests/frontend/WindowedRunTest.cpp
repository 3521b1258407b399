// VOSH_FE in a real SDL2 window (run under Xvfb by ctest): during the legal notice the window shows the
// headless golden picture of the notice.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/host/GfxTestSupport.h"
#include "tests/framework/testmodule/ModuleProcess.h"

TEST(FrontEndWindowed, LegalNoticeInTheWindowEqualsTheHeadlessGolden) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display (run under xvfb-run)";
    const std::string disc = std::string(QVL_BINARY_DIR) + "/disc";
    const std::string module = binDirectory() + "/VOSH_FE";
    std::string headless = makeTempDir("fe-headless");
    std::string windowed = makeTempDir("fe-windowed");
    ModuleRun a = runModule(module, {{"QVL_FRAME_LIMIT", "40"},
                                     {"QVL_DISC_ROOT", disc},
                                     {"QVL_CAPTURE_DIR", headless},
                                     {"QVL_CAPTURE_FRAMES", "30"}});
    ASSERT_EQ(a.exitCode, 0) << a.log;
    ModuleRun b = runModule(module, {{"QVL_HEADLESS", "0"},
                                     {"QVL_FRAME_LIMIT", "40"},
                                     {"QVL_DISC_ROOT", disc},
                                     {"QVL_CAPTURE_DIR", windowed},
                                     {"QVL_CAPTURE_FRAMES", "30"}});
    ASSERT_EQ(b.exitCode, 0) << b.log;
    if (b.log.find("presenter: no window") != std::string::npos)
        GTEST_SKIP() << "the window could not be opened: " << b.log;
    gfxtest::Picture golden, picture, shot;
    int w = 0, h = 0;
    ASSERT_TRUE(gfxtest::readPng(std::string(QVL_SOURCE_DIR) + "/tests/frontend/golden/legal_notice.png",
                                 golden, w, h));
    ASSERT_TRUE(gfxtest::readPng(headless + "/VOSH_FE-000030.png", picture, w, h)) << a.log;
    ASSERT_TRUE(gfxtest::readPng(windowed + "/VOSH_FE-000030-window.png", shot, w, h)) << b.log;
    EXPECT_TRUE(gfxtest::samePicture(picture, golden)) << "headless module run against the golden";
    EXPECT_TRUE(gfxtest::samePicture(shot, golden)) << "window against the golden; shot in " << windowed;
}
