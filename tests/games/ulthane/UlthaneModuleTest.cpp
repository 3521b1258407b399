// ULTHANE end to end on the demo disc, headless with scripted pads: both titles' frame hashes over 600
// frames and their sound calls against the goldens (ulth-300.png and drav-300.png show frame 300), the
// chooser's keys, and the scores Ulthane's program earns merged into the caller's block on exit.
// Remake the goldens with: QVL_UPDATE_GOLDENS=1 build/tests/ulthane_module_test
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/state/PersistentDataManager.h"
#include "tests/framework/testmodule/CapturedBlock.h"
#include "tests/framework/testmodule/ModuleGoldens.h"
#include "tests/framework/testmodule/ModuleProcess.h"
#include "tests/framework/testmodule/ModuleSandboxTest.h"

namespace fs = std::filesystem;

namespace {

const std::string kGoldenDir = std::string(QVL_SOURCE_DIR) + "/tests/games/ulthane/golden";
constexpr size_t kRoleOffset = 25988; // the persistent data's wireless word
constexpr int kUlthaneIndex = 7;

class UlthaneModule : public ModuleSandboxTest {
protected:
    UlthaneModule() : ModuleSandboxTest("ULTHANE", "ulthane") {}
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
        const std::vector<std::string> hashes = frameHashes(frames);
        ASSERT_EQ(hashes.size(), 600u);
        EXPECT_NE(hashes[599], hashes[240]); // the sprite moved
        const std::string sounds = linesStartingWith(run.log, "ULT sound call ");
        EXPECT_FALSE(sounds.empty()) << run.log;
        const std::string name = key;
        rewriteOrMatchGoldens(kGoldenDir, {{name + ".log", sounds}, {name + ".framelog", frames}}, dir,
                              {dir + "/" + name, name + "-300.png"});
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

// Pause menu -> EXIT GAME -> YES.
std::string exitScript(int at) {
    return std::to_string(at) +
           " tap SELECT\n+20 tap DOWN\n+20 tap DOWN\n+20 tap CROSS\n+20 tap DOWN\n+20 tap CROSS\n";
}

std::vector<uint32_t> storedScores(const std::string &capture) {
    cPersistentDataManager store;
    if (!loadCapturedBlock(capture, store))
        return {};
    std::vector<uint32_t> scores(3);
    for (int i = 0; i < 3; ++i)
        store.GetHighScore(kUlthaneIndex, 0, nullptr, i, &scores[size_t(i)], -1);
    return scores;
}

// The first run's best score is merged into the empty table on exit; a second run started with that block
// finds it in the program's score word after the warm-up, plays one more scoring press and leaves both
// scores in the table. Started into a wireless game, the stored table is not read into the program.
TEST_F(UlthaneModule, StoredScoresReachTheProgramAndMergeOnExit) {
    ModuleRun first =
        runModule(binDirectory() + "/ULTHANE", Environment(std::string(kPlay) + exitScript(580), "900"), {},
                  {"-game", "ulth"});
    ASSERT_EQ(first.exitCode, 0) << first.log;
    const std::vector<uint32_t> after1 = storedScores(dir + "/launch");
    ASSERT_EQ(after1.size(), 3u) << first.log;
    // The demo table starts empty: the program's best score (100 a scoring press) leads it.
    const uint32_t best = after1[0];
    EXPECT_GT(best, 0u);
    EXPECT_EQ(best % 100, 0u);
    EXPECT_EQ(after1[1], 0u);
    std::vector<uint8_t> area = capturedLaunchArea(dir + "/launch");
    std::filesystem::remove(dir + "/launch");

    ModuleRun second = runModule(binDirectory() + "/ULTHANE",
                                 Environment("100 tap START\n150 tap CROSS\n" + exitScript(250), "600"), area,
                                 {"-game", "ulth"});
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_EQ(linesStartingWith(second.log, "ULT stored score"),
              "ULT stored score 0: " + std::to_string(best) + "\n");
    EXPECT_EQ(storedScores(dir + "/launch"), (std::vector<uint32_t>{best + 100, best, 0})) << second.log;

    patchCrossLaunchBlock(area, kRoleOffset, {1}); // host of a wireless game
    ModuleRun wireless =
        runModule(binDirectory() + "/ULTHANE", Environment("", "120"), area, {"-game", "ulth"});
    ASSERT_EQ(wireless.exitCode, 0) << wireless.log;
    EXPECT_EQ(linesStartingWith(wireless.log, "ULT stored score"), "") << wireless.log;
}

TEST_F(UlthaneModule, UnknownKeyRunsNothing) {
    ModuleRun run = runModule(binDirectory() + "/ULTHANE", Environment("", "120"), {}, {"-game", "nothing"});
    EXPECT_EQ(run.log.find("ULT sound call"), std::string::npos);
    EXPECT_NE(run.log.find("No game"), std::string::npos) << run.log;
}

} // namespace
