// KELVISH's second and third game end to end on the demo disc, headless: the shape cartridges report over
// the sound latch that the display interrupt ran through the frame hook, that the object-list walk queued
// the two drawn objects of their three, and that the cycle counter answered.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/framework/testmodule/ModuleProcess.h"
#include "tools/KelvishShapeProgram.h"

namespace fs = std::filesystem;

namespace {

const std::string kDemoDisc = std::string(QVL_BINARY_DIR) + "/disc";

class KelvishShapeModule : public ::testing::Test {
protected:
    void SetUp() override {
        dir = makeTempDir("kelvish-shapes");
        fs::create_directories(dir + "/bin");
        fs::copy_file(binDirectory() + "/KELVISH", dir + "/bin/KELVISH");
        std::ofstream(dir + "/bin/VOSH_FE") << "#!/bin/sh\nexit 0\n";
        fs::permissions(dir + "/bin/VOSH_FE", fs::perms::owner_all);
        std::ofstream(dir + "/script") << "[KELVISH]\n";
    }
    std::string dir;
};

} // namespace

TEST_F(KelvishShapeModule, HooksRunInBothGames) {
    for (const char *game : {"sg2", "sg3"}) {
        SCOPED_TRACE(game);
        const std::map<std::string, std::string> env = {{"QVL_DISC_ROOT", kDemoDisc},
                                                        {"QVL_BIN_DIR", dir + "/bin"},
                                                        {"QVL_MS_ROOT", dir + "/ms"},
                                                        {"QVL_LOG_DIR", dir + "/log"},
                                                        {"QVL_SCRIPT", dir + "/script"},
                                                        {"QVL_FRAME_LIMIT", "300"},
                                                        {"QVL_DEBUG", "1"},
                                                        {"QVL_LAUNCH_CAPTURE", dir + "/launch"}};
        ModuleRun run = runModule(binDirectory() + "/KELVISH", env, {}, {"-game", game});
        ASSERT_EQ(run.exitCode, 0) << run.log;
        const std::string expected = "SG sound call " + std::to_string(2 * 3) + "\nSG sound call " +
                                     std::to_string(kKelvishShapeCounterCall) + "\n";
        EXPECT_EQ(linesStartingWith(run.log, "SG sound call "), expected) << run.log;
        EXPECT_EQ(run.log.find(" holds "), std::string::npos)
            << "the cartridge has every word the hooks expect";
        EXPECT_EQ(run.log.find("names no register"), std::string::npos);
    }
}
