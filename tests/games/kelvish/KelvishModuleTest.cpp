// KELVISH end to end on the demo disc, headless with scripted pads: the sound calls the demo cartridge
// sends are those the script's presses provoke, and the pause menu's exit hands over to the front end.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "tests/framework/testmodule/ModuleProcess.h"

namespace fs = std::filesystem;

namespace {

const std::string kDemoDisc = std::string(QVL_BINARY_DIR) + "/disc";

class KelvishModule : public ::testing::Test {
protected:
    void SetUp() override {
        dir = makeTempDir("kelvish");
        fs::create_directories(dir + "/bin");
        fs::copy_file(binDirectory() + "/KELVISH", dir + "/bin/KELVISH");
        std::ofstream(dir + "/bin/VOSH_FE") << "#!/bin/sh\nexit 0\n";
        fs::permissions(dir + "/bin/VOSH_FE", fs::perms::owner_all);
    }
    std::map<std::string, std::string> Environment(const std::string &script, const std::string &frames) {
        std::ofstream(dir + "/script") << "[KELVISH]\n" + script;
        return {{"QVL_DISC_ROOT", kDemoDisc},
                {"QVL_BIN_DIR", dir + "/bin"},
                {"QVL_MS_ROOT", dir + "/ms"},
                {"QVL_LOG_DIR", dir + "/log"},
                {"QVL_SCRIPT", dir + "/script"},
                {"QVL_FRAME_LIMIT", frames},
                {"QVL_DEBUG", "1"},
                {"QVL_LAUNCH_CAPTURE", dir + "/launch"}};
    }
    std::string dir;
};

// Cross, circle and START each send one call when pressed; holding a button sends nothing more.
const char kPlay[] =
    "100 press RIGHT\n160 release RIGHT\n200 press CROSS\n240 release CROSS\n250 tap CIRCLE\n"
    "300 tap START\n";

} // namespace

TEST_F(KelvishModule, PressesSendTheirSoundCalls) {
    auto env = Environment(kPlay, "400");
    env["QVL_FRAME_LOG"] = dir + "/frames.log";
    ModuleRun run = runModule(binDirectory() + "/KELVISH", env, {}, {"-game", "sg1"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_EQ(linesStartingWith(run.log, "SG sound call "),
              "SG sound call 48\nSG sound call 49\nSG sound call 50\n")
        << run.log;
    const std::string frames = readFile(dir + "/frames.log");
    EXPECT_EQ(std::count(frames.begin(), frames.end(), '\n'), 400);
}

TEST_F(KelvishModule, ExitHandsOverToTheFrontEnd) {
    const std::string script =
        std::string(kPlay) +
        "350 tap SELECT\n+20 tap DOWN\n+20 tap DOWN\n+20 tap CROSS\n+20 tap DOWN\n+20 tap CROSS\n";
    ModuleRun run = runModule(binDirectory() + "/KELVISH", Environment(script, "900"), {}, {"-game", "sg1"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::string launch = readFile(dir + "/launch");
    EXPECT_EQ(launch.rfind("VOSH_FE", 0), 0u) << launch.substr(0, 80);
}

TEST_F(KelvishModule, UnknownKeyStartsNoGame) {
    ModuleRun run = runModule(binDirectory() + "/KELVISH", Environment("", "30"), {}, {"-game", "sg9"});
    EXPECT_EQ(linesStartingWith(run.log, "SG sound call "), "");
    EXPECT_NE(run.log.find("No game: nothing to run."), std::string::npos) << run.log;
}
