// The stand-in module in a real SDL2 window (run under Xvfb by ctest): the window shows exactly the
// picture a headless run of the same still scene captures.
#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/framework/testmodule/ModuleProcess.h"

TEST(WindowedRun, WindowShowsTheHeadlessPicture) {
    if (!std::getenv("DISPLAY"))
        GTEST_SKIP() << "no display (run under xvfb-run)";
    std::string headless = makeTempDir("headless");
    std::string windowed = makeTempDir("windowed");
    const std::string module = binDirectory() + "/QVLTEST";
    ModuleRun a = runModule(module, {{"QVL_FRAME_LIMIT", "40"}, {"QVL_TEST_STATIC", "1"},
                                     {"QVL_CAPTURE_DIR", headless}, {"QVL_CAPTURE_FRAMES", "30"}},
                            {}, {"-game", "ulth"});
    ASSERT_EQ(a.exitCode, 0) << a.log;
    ModuleRun b = runModule(module, {{"QVL_HEADLESS", "0"}, {"QVL_FRAME_LIMIT", "40"}, {"QVL_TEST_STATIC", "1"},
                                     {"QVL_CAPTURE_DIR", windowed}, {"QVL_CAPTURE_FRAMES", "30"}},
                            {}, {"-game", "ulth"});
    ASSERT_EQ(b.exitCode, 0) << b.log;
    if (b.log.find("cannot open") != std::string::npos || b.log.find("headless") != std::string::npos)
        GTEST_SKIP() << "the window could not be opened: " << b.log;
    std::string picture = readFile(headless + "/QVLTEST-000030.png");
    std::string shot = readFile(windowed + "/QVLTEST-000030-window.png");
    ASSERT_FALSE(picture.empty());
    ASSERT_FALSE(shot.empty()) << b.log;
    EXPECT_EQ(shot, picture) << "window shot " << windowed << ", headless capture " << headless;
}
