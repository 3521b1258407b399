// The stand-in module in a real SDL2 window (run under Xvfb by ctest): the window shows exactly the
// picture a headless run of the same still scene captures. Frames are chosen by presented-frame count, so
// a busy machine that lets vertical blanks pass before the first picture still compares the same scene.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/framework/testmodule/ModuleProcess.h"
#include "tests/host/GfxTestSupport.h"

TEST(WindowedRun, WindowShowsTheHeadlessPicture) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display (run under xvfb-run)";
    const std::string headless = makeTempDir("headless");
    const std::string windowed = makeTempDir("windowed");
    const std::string module = binDirectory() + "/QVLTEST";
    const auto environment = [](const std::string &dir, const char *headlessFlag) {
        return std::map<std::string, std::string>{{"QVL_HEADLESS", headlessFlag},
                                                  {"QVL_FRAME_LIMIT", "p40"},
                                                  {"QVL_TEST_STATIC", "1"},
                                                  {"QVL_CAPTURE_DIR", dir},
                                                  {"QVL_CAPTURE_FRAMES", "p30"}};
    };
    ModuleRun a = runModule(module, environment(headless, "1"), {}, {"-game", "ulth"});
    ASSERT_EQ(a.exitCode, 0) << a.log;
    ModuleRun b = runModule(module, environment(windowed, "0"), {}, {"-game", "ulth"});
    ASSERT_EQ(b.exitCode, 0) << b.log;
    if (b.log.find("presenter: no window") != std::string::npos)
        GTEST_SKIP() << "the window could not be opened: " << b.log;
    const std::string capturePath = headless + "/QVLTEST-p000030.png";
    const std::string shotPath = windowed + "/QVLTEST-p000030-window.png";
    gfxtest::Picture picture, shot;
    int w = 0, h = 0;
    ASSERT_TRUE(gfxtest::readPng(capturePath, picture, w, h)) << a.log;
    ASSERT_TRUE(gfxtest::readPng(shotPath, shot, w, h)) << b.log;
    EXPECT_TRUE(gfxtest::samePicture(shot, picture))
        << "window shot " << shotPath << ", headless capture " << capturePath;
}
