// KELVISH end to end on the demo disc, headless with scripted pads: the frame hashes of a scripted game
// (START, moves, buttons, a pause) and its sound calls against the goldens (sg1-600.png shows frame 600),
// the sound calls the demo cartridge sends are those the script's presses provoke, and the pause menu's
// exit hands over to the front end with the cartridge's score table in the block.
// Remake the goldens with: QVL_UPDATE_GOLDENS=1 build/tests/kelvish_module_test
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "framework/state/PersistentDataManager.h"
#include "tests/framework/testmodule/CapturedBlock.h"
#include "tests/framework/testmodule/ModuleGoldens.h"
#include "tests/framework/testmodule/ModuleProcess.h"
#include "tests/framework/testmodule/ModuleSandboxTest.h"

namespace fs = std::filesystem;

namespace {

const std::string kGoldenDir = std::string(QVL_SOURCE_DIR) + "/tests/games/kelvish/golden";
constexpr int kFirstGameIndex = 18;
constexpr size_t kCurrentGame = 23252; // offset of the current game's index in the block

class KelvishModule : public ModuleSandboxTest {
protected:
    KelvishModule() : ModuleSandboxTest("KELVISH", "kelvish") {}
    std::vector<uint8_t> CapturedArea() { return capturedLaunchArea(dir + "/launch"); }
};

// Cross, circle and START each send one call when pressed; holding a button sends nothing more.
const char kPlay[] =
    "100 press RIGHT\n160 release RIGHT\n200 press CROSS\n240 release CROSS\n250 tap CIRCLE\n"
    "300 tap START\n";

// START, the square moved right, up-left and down, cross and circle, and a pause resumed from its menu.
const char kGame[] = "120 tap START\n150 press RIGHT\n190 release RIGHT\n200 tap CROSS\n230 press UP LEFT\n"
                     "260 release ALL\n280 tap CIRCLE\n320 tap SELECT\n+40 tap CROSS\n420 press DOWN\n"
                     "450 release DOWN\n480 tap CROSS\n";

// The sound calls in the log in order, wherever their line starts (a pause message may run into one).
std::string SoundCalls(const std::string &log) {
    const std::string key = "SG sound call ";
    std::string calls;
    for (size_t at = log.find(key); at != std::string::npos; at = log.find(key, at + 1)) {
        const size_t end = log.find('\n', at);
        calls += log.substr(at + key.size(), end - at - key.size()) + " ";
    }
    return calls;
}

} // namespace

TEST_F(KelvishModule, ScriptedGameMatchesTheGoldens) {
    auto env = Environment(kGame, "700");
    env["QVL_FRAME_LOG"] = dir + "/frames.log";
    env["QVL_CAPTURE_DIR"] = dir + "/capture";
    env["QVL_CAPTURE_FRAMES"] = "600";
    fs::create_directories(dir + "/capture");
    ModuleRun run = runModule(binDirectory() + "/KELVISH", env, {}, {"-game", "sg1"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::string frames = readFile(dir + "/frames.log");
    const std::vector<std::string> hashes = frameHashes(frames);
    ASSERT_EQ(hashes.size(), 700u);
    EXPECT_NE(hashes[140], hashes[200]) << "the square moved";
    EXPECT_NE(hashes[300], hashes[340]) << "the pause menu shows";
    EXPECT_EQ(hashes[600], hashes[690]) << "nothing moves after the last press";
    const std::string sounds = SoundCalls(run.log);
    EXPECT_EQ(sounds, "50 48 49 48 ") << "START, cross, circle, and cross after the pause";
    rewriteOrMatchGoldens(kGoldenDir, {{"sg1.log", sounds}, {"sg1.framelog", frames}}, dir,
                          {dir + "/capture", "sg1-600.png"});
}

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

TEST_F(KelvishModule, ExitHandsOverToTheFrontEndWithTheScoreTable) {
    const std::string script =
        std::string(kPlay) +
        "350 tap SELECT\n+20 tap DOWN\n+20 tap DOWN\n+20 tap CROSS\n+20 tap DOWN\n+20 tap CROSS\n";
    ModuleRun first =
        runModule(binDirectory() + "/KELVISH", Environment(script, "900"), {}, {"-game", "sg1"});
    ASSERT_EQ(first.exitCode, 0) << first.log;
    const std::string launch = readFile(dir + "/launch");
    EXPECT_EQ(launch.rfind("VOSH_FE", 0), 0u) << launch.substr(0, 80);

    // Launched again as the front end launches it, with the first game current: its CMOS score table
    // comes back in the block.
    std::vector<uint8_t> area = CapturedArea();
    const std::string clb("-clb", 5), game = std::string("-game", 6) + std::string("sg1", 4);
    const auto clbAt = std::search(area.begin(), area.end(), clb.begin(), clb.end());
    ASSERT_NE(clbAt, area.end()) << first.log;
    area.insert(clbAt, game.begin(), game.end());
    ASSERT_NE(crossLaunchBlockData(area), 0u) << first.log;
    patchCrossLaunchBlock(area, kCurrentGame, {uint8_t(kFirstGameIndex), 0, 0, 0});
    fs::remove(dir + "/launch");
    ModuleRun second = runModule(binDirectory() + "/KELVISH", Environment(script, "900"), area);
    ASSERT_EQ(second.exitCode, 0) << second.log;

    cPersistentDataManager store;
    ASSERT_TRUE(loadCapturedBlock(dir + "/launch", store)) << second.log;
    char *name = nullptr;
    uint32_t best = 0, next = 0;
    ASSERT_TRUE(store.GetHighScore(kFirstGameIndex, 0, &name, 0, &best, -1));
    store.GetHighScore(kFirstGameIndex, 0, nullptr, 1, &next, -1);
    EXPECT_EQ(best & 0xFFFF, 1500u) << second.log;
    EXPECT_EQ(next & 0xFFFF, 1400u);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name, 3), "KLV");
}

TEST_F(KelvishModule, UnknownKeyStartsNoGame) {
    ModuleRun run = runModule(binDirectory() + "/KELVISH", Environment("", "30"), {}, {"-game", "sg9"});
    EXPECT_EQ(linesStartingWith(run.log, "SG sound call "), "");
    EXPECT_NE(run.log.find("No game: nothing to run."), std::string::npos) << run.log;
}
