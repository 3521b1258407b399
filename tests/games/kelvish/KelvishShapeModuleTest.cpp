// KELVISH's second and third game end to end on the demo disc, headless: the shape cartridges report over
// the sound latch that the display interrupt ran through the frame hook, that the object-list walk queued
// the three drawn objects of their four, and that the cycle counter answered; the frames drawn from the
// queued blits match the goldens (sg2-299.png and sg3-299.png show the last frame: a dark blue background, a
// plain red square moving right, a mirrored green one standing); a suspend and resume brings the banks back.
// Remake the goldens with: QVL_UPDATE_GOLDENS=1 build/tests/kelvish_shapes_module_test
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/framework/testmodule/ModuleGoldens.h"
#include "tests/framework/testmodule/ModuleProcess.h"
#include "tools/KelvishShapeProgram.h"

namespace fs = std::filesystem;

namespace {

const std::string kDemoDisc = std::string(QVL_BINARY_DIR) + "/disc";
const std::string kGoldenDir = std::string(QVL_SOURCE_DIR) + "/tests/games/kelvish/golden";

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
                                                        {"QVL_LAUNCH_CAPTURE", dir + "/launch"},
                                                        {"QVL_FRAME_LOG", dir + "/" + game + ".framelog"},
                                                        {"QVL_CAPTURE_DIR", dir + "/" + game},
                                                        {"QVL_CAPTURE_FRAMES", "299"}};
        fs::create_directories(dir + "/" + game);
        ModuleRun run = runModule(binDirectory() + "/KELVISH", env, {}, {"-game", game});
        ASSERT_EQ(run.exitCode, 0) << run.log;
        const std::string expected = "SG sound call " + std::to_string(kKelvishShapeDrawnObjects * 3) +
                                     "\nSG sound call " + std::to_string(kKelvishShapeCounterCall) + "\n";
        EXPECT_EQ(linesStartingWith(run.log, "SG sound call "), expected) << run.log;
        EXPECT_EQ(run.log.find(" holds "), std::string::npos)
            << "the cartridge has every word the hooks expect";
        EXPECT_EQ(run.log.find("names no register"), std::string::npos);

        const std::string frames = readFile(dir + "/" + game + ".framelog");
        const std::vector<std::string> hashes = frameHashes(frames);
        ASSERT_EQ(hashes.size(), 300u);
        EXPECT_NE(hashes[100], hashes[200]) << "the red square moves";
        // Drawing every other frame must not flicker: no presented picture comes back after another one.
        std::vector<std::string> shown;
        std::istringstream lines(frames);
        for (std::string number, presented, hash; lines >> number >> presented >> hash;)
            if (presented == "1" && (shown.empty() || shown.back() != hash))
                shown.push_back(hash);
        for (size_t i = 2; i < shown.size(); ++i)
            EXPECT_NE(shown[i], shown[i - 2]) << "picture " << i << " shows an older one again";
        const std::string name = game;
        rewriteOrMatchGoldens(kGoldenDir, {{name + ".framelog", frames}}, dir,
                              {dir + "/" + name, name + "-299.png"});
    }
}

// Suspending drops the volatile memory that holds the image banks. After the resume the resume screen
// shows, then the game goes on drawing the pictures of an uninterrupted run: its banks came back.
TEST_F(KelvishShapeModule, ResumeBringsTheBanksBack) {
    std::ofstream(dir + "/script") << "[KELVISH]\n100 suspend\n+10 resume\n";
    const std::map<std::string, std::string> env = {{"QVL_DISC_ROOT", kDemoDisc},
                                                    {"QVL_BIN_DIR", dir + "/bin"},
                                                    {"QVL_MS_ROOT", dir + "/ms"},
                                                    {"QVL_SCRIPT", dir + "/script"},
                                                    {"QVL_FRAME_LIMIT", "200"},
                                                    {"QVL_DEBUG", "1"},
                                                    {"QVL_FRAME_LOG", dir + "/resume.framelog"}};
    ModuleRun run = runModule(binDirectory() + "/KELVISH", env, {}, {"-game", "sg2"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const size_t suspended = run.log.find("CRACK++!"), resumed = run.log.find("RESUME FROM CRACK!");
    ASSERT_NE(suspended, std::string::npos) << run.log;
    ASSERT_NE(resumed, std::string::npos) << run.log;
    EXPECT_LT(suspended, resumed);

    const std::string golden = readFile(kGoldenDir + "/sg2.framelog");
    const std::vector<std::string> uninterrupted = frameHashes(golden);
    const std::vector<std::string> hashes = frameHashes(readFile(dir + "/resume.framelog"));
    ASSERT_EQ(hashes.size(), 200u);
    auto inGolden = [&](const std::string &h) {
        return std::find(uninterrupted.begin(), uninterrupted.end(), h) != uninterrupted.end();
    };
    bool resumeScreen = false;
    for (size_t f = 100; f < 130; ++f)
        resumeScreen = resumeScreen || !inGolden(hashes[f]);
    EXPECT_TRUE(resumeScreen) << "a picture of its own shows the resume";
    // Well after the resume every picture is one the uninterrupted run drew, and they still change.
    for (size_t f = 150; f < 200; ++f)
        EXPECT_TRUE(inGolden(hashes[f])) << "frame " << f + 1;
    EXPECT_NE(hashes[150], hashes[199]);
}
