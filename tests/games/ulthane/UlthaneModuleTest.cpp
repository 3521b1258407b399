// ULTHANE end to end on the demo disc, headless with scripted pads: both titles' frame hashes over 600
// frames and their sound calls against the goldens (ulth-300.png and drav-300.png show frame 300), the
// chooser's keys, and the scores Ulthane's program earns merged into the caller's block on exit.
// Remake the goldens with: QVL_UPDATE_GOLDENS=1 build/tests/ulthane_module_test
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "framework/state/PersistentDataManager.h"
#include "tests/framework/testmodule/ModuleProcess.h"

namespace fs = std::filesystem;

namespace {

const std::string kGoldenDir = std::string(QVL_SOURCE_DIR) + "/tests/games/ulthane/golden";
const std::string kDemoDisc = std::string(QVL_BINARY_DIR) + "/disc";
constexpr size_t kBlockSize = 26176;
constexpr int kUlthaneIndex = 7;

class UlthaneModule : public ::testing::Test {
protected:
    void SetUp() override {
        dir = makeTempDir("ulthane");
        fs::create_directories(dir + "/bin");
        fs::copy_file(binDirectory() + "/ULTHANE", dir + "/bin/ULTHANE");
        std::ofstream(dir + "/bin/VOSH_FE") << "#!/bin/sh\nexit 0\n";
        fs::permissions(dir + "/bin/VOSH_FE", fs::perms::owner_all);
    }
    std::map<std::string, std::string> Environment(const std::string &script, const std::string &frames) {
        std::ofstream(dir + "/script") << "[ULTHANE]\n" + script;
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

// START joins player 0; the pad moves the sprite; each CROSS sends the next sound command (and scores 100
// in Ulthane's program).
const char kPlay[] = "200 tap START\n250 press RIGHT\n300 release RIGHT\n320 tap CROSS\n360 tap CROSS\n"
                     "400 press LEFT UP\n440 release ALL\n460 tap CROSS\n500 tap CROSS\n540 tap CROSS\n";

TEST_F(UlthaneModule, BothTitlesMatchTheirGoldens) {
    for (const char *key : {"ulth", "drav"}) {
        SCOPED_TRACE(key);
        auto env = Environment(kPlay, "600");
        env["QVL_FRAME_LOG"] = dir + "/" + key + ".framelog";
        env["QVL_CAPTURE_DIR"] = dir + "/" + key;
        env["QVL_CAPTURE_FRAMES"] = "300";
        fs::create_directories(dir + "/" + key);
        ModuleRun run = runModule(binDirectory() + "/ULTHANE", env, {}, {"-game", key});
        ASSERT_EQ(run.exitCode, 0) << run.log;
        const std::string frames = readFile(dir + "/" + key + ".framelog");
        std::vector<std::string> hashes;
        std::istringstream in(frames);
        for (std::string number, swapped, hash; in >> number >> swapped >> hash;)
            hashes.push_back(hash);
        ASSERT_EQ(hashes.size(), 600u);
        EXPECT_NE(hashes[599], hashes[240]); // the sprite moved
        const std::string sounds = linesStartingWith(run.log, "ULT sound call ");
        EXPECT_FALSE(sounds.empty()) << run.log;
        const std::string base = kGoldenDir + "/" + key;
        if (updatingGoldens()) {
            std::ofstream(base + ".log") << sounds;
            std::ofstream(base + ".framelog") << frames;
            for (const auto &entry : fs::directory_iterator(dir + "/" + key))
                if (entry.path().extension() == ".png")
                    fs::copy_file(entry.path(), base + "-300.png", fs::copy_options::overwrite_existing);
            continue;
        }
        EXPECT_EQ(sounds, readFile(base + ".log"));
        EXPECT_EQ(frames, readFile(base + ".framelog")) << "frame log in " << dir;
    }
    // Ulthane's group A: call 1 sounds, call 30 stops it (257) and sounds; byte 7 stops 30 (286).
    if (!updatingGoldens()) {
        EXPECT_EQ(readFile(kGoldenDir + "/ulth.log")
                      .rfind("ULT sound call 1\nULT sound call 257\nULT sound call 30\n"
                             "ULT sound call 286\n",
                             0),
                  0u);
    }
}

TEST_F(UlthaneModule, ExitMergesTheRunsBestScore) {
    // Pause menu -> EXIT GAME -> YES after the scoring presses of player 0.
    const std::string script = std::string(kPlay) +
                               "580 tap SELECT\n+20 tap DOWN\n+20 tap DOWN\n+20 tap CROSS\n"
                               "+20 tap DOWN\n+20 tap CROSS\n";
    ModuleRun run = runModule(binDirectory() + "/ULTHANE", Environment(script, "900"), {}, {"-game", "ulth"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    std::vector<uint8_t> area = readBytes(dir + "/launch");
    const auto nl = std::find(area.begin(), area.end(), uint8_t('\n'));
    ASSERT_NE(nl, area.end()) << run.log;
    area.erase(area.begin(), nl + 1);
    size_t at = 0;
    for (int strings = 0; strings < 3 && at < area.size(); ++at)
        if (area[at] == 0)
            ++strings;
    at += 8;
    ASSERT_GE(area.size(), at + kBlockSize);
    cPersistentDataManager store;
    std::copy(area.begin() + long(at), area.begin() + long(at + kBlockSize), store.GetData());
    store.DefineAllHighScoreTables();
    uint32_t scores[3] = {};
    for (int i = 0; i < 3; ++i)
        store.GetHighScore(kUlthaneIndex, 0, nullptr, i, &scores[i], -1);
    EXPECT_TRUE(std::is_sorted(std::begin(scores), std::end(scores), std::greater<>()));
    // The demo table starts empty: the program's best score (100 a scoring press) leads it.
    EXPECT_GT(scores[0], 0u);
    EXPECT_EQ(scores[0] % 100, 0u);
    EXPECT_EQ(scores[1], 0u);
}

TEST_F(UlthaneModule, UnknownKeyRunsNothing) {
    ModuleRun run = runModule(binDirectory() + "/ULTHANE", Environment("", "120"), {}, {"-game", "nothing"});
    EXPECT_EQ(run.log.find("ULT sound call"), std::string::npos);
    EXPECT_NE(run.log.find("No game"), std::string::npos) << run.log;
}

} // namespace
