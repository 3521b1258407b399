// A headless module driven by an input script: power events reach the framework's power callback and
// HOME ends the module through the exit callback.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "tests/framework/testmodule/ModuleProcess.h"

namespace {

TEST(ModuleScript, PowerEventsAndHomeReachTheModule) {
    std::string dir = makeTempDir("script");
    std::string script = dir + "/input.txt";
    std::ofstream(script) << "[VOSH_FE]\n5 home\n" // another module's section: not this one
                             "[QVLTEST]\n10 tap CROSS\n20 suspend\n+5 resume\n+10 home\n";
    ModuleRun run = runModule(binDirectory() + "/QVLTEST",
                              {{"QVL_SCRIPT", script}, {"QVL_DEBUG", "1"}, {"QVL_FRAME_LIMIT", "600"}}, {},
                              {"-game", "ulth"});
    EXPECT_EQ(run.exitCode, 0) << run.log;
    size_t loaded = run.log.find("input script: " + script + ": 5 events for QVLTEST (run 1)");
    size_t suspend = run.log.find("CRACK++!");
    size_t resume = run.log.find("RESUME FROM CRACK!");
    size_t exiting = run.log.find("Exiting Game");
    ASSERT_NE(loaded, std::string::npos) << run.log;
    ASSERT_NE(suspend, std::string::npos) << run.log;
    ASSERT_NE(resume, std::string::npos) << run.log;
    ASSERT_NE(exiting, std::string::npos) << run.log;
    EXPECT_LT(suspend, resume);
    EXPECT_LT(resume, exiting);
}

} // namespace
