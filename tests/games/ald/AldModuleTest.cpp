// ALD end to end on the demo disc, headless with scripted wheels and pedals: the warm-up before the first
// drawn frame, the program's mailbox, frame hashes, the engine frequencies and the sound against the
// goldens, the join hold seen by the program, the high-score table through an exit and a second run, and
// a disc without the program. Remake the goldens with: QVL_UPDATE_GOLDENS=1 build/tests/ald_module_test
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "framework/state/PersistentDataManager.h"
#include "testkit/common/ArchiveWriter.h"
#include "tests/framework/testmodule/CapturedBlock.h"
#include "tests/framework/testmodule/ModuleGoldens.h"
#include "tests/framework/testmodule/ModuleProcess.h"
#include "tests/framework/testmodule/ModuleSandboxTest.h"

namespace fs = std::filesystem;

namespace {

const std::string kGoldenDir = std::string(QVL_SOURCE_DIR) + "/tests/games/ald/golden";
const std::string kDemoDisc = std::string(QVL_BINARY_DIR) + "/disc";
constexpr int kFrontEndIndex = 11;

// Pause menu -> EXIT GAME -> YES.
std::string exitScript(int at) {
    return std::to_string(at) +
           " tap SELECT\n+20 tap DOWN\n+20 tap DOWN\n+20 tap CROSS\n+20 tap DOWN\n+20 tap CROSS\n";
}

// The words of each mailbox line: frame, status, frame and slice interrupts, input, buttons, sprite X and
// Y, bank signature, reply.
std::vector<std::vector<std::string>> mailboxes(const std::string &log) {
    std::vector<std::vector<std::string>> out;
    std::istringstream lines(linesStartingWith(log, "T11 frame "));
    for (std::string line; std::getline(lines, line);) {
        std::istringstream in(line.substr(10));
        std::vector<std::string> words;
        for (std::string w; in >> w;)
            if (w != "mail")
                words.push_back(w);
        out.push_back(words);
    }
    return out;
}

class AldModule : public ModuleSandboxTest {
protected:
    AldModule() : ModuleSandboxTest("ALD", "ald") {}
    ModuleRun Run(const std::map<std::string, std::string> &env, const std::vector<uint8_t> &area = {}) {
        return runModule(dir + "/bin/ALD", env, area,
                         area.empty() ? std::vector<std::string>{"-game", "ald"}
                                      : std::vector<std::string>{});
    }
    // The area the module handed to the front end at its exit, with "-game ald" put back before "-clb".
    std::vector<uint8_t> CapturedArea() { return withGameKey(capturedLaunchArea(dir + "/launch"), "ald"); }
};

// Wheels, pedals and START of player 0 over 600 frames.
const char kDrive[] = "150 press RIGHT\n200 release ALL\n220 press CROSS\n400 release ALL\n300 tap START\n"
                      "420 stick 0 128\n480 stick 128 128\n500 press LEFT\n540 release ALL\n";

TEST_F(AldModule, WarmUpThenSixHundredFramesMatchTheGoldens) {
    auto env = Environment(kDrive, "600");
    env["QVL_FRAME_LOG"] = dir + "/frames.log";
    env["QVL_WAV"] = dir + "/sound.wav";
    ModuleRun run = Run(env);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    // The game program runs its 100 warm-up frames (and the first update) before anything is drawn.
    const size_t firstDrawn = run.log.find("ALD first drawn frame after 101 machine frames");
    ASSERT_NE(firstDrawn, std::string::npos) << run.log;
    EXPECT_LT(run.log.find("T11 frame 60 "), firstDrawn);
    EXPECT_LT(run.log.find("ALD Difficulty settings.  Difficulty 0, Drones 0, Wrenches 2"), firstDrawn);
    EXPECT_NE(run.log.find("Low level SETOPTIONS 0010"), std::string::npos);

    const std::string frames = readFile(dir + "/frames.log");
    EXPECT_EQ(std::count(frames.begin(), frames.end(), '\n'), 600);

    const auto mail = mailboxes(run.log);
    ASSERT_GE(mail.size(), 10u) << run.log;
    for (const auto &m : mail) {
        ASSERT_EQ(m.size(), 11u);
        EXPECT_EQ(m[1], "5a5a"); // the self-test passed: command 8 answered 0x6B
        EXPECT_EQ(m[8], "b005");
        EXPECT_EQ(m[9], "6b");
    }
    // One machine frame per update: the program's frame count follows the module's.
    const auto &last = mail.back();
    EXPECT_EQ(std::stol(last[0]) - std::stol(last[2]), 6);
    // The wheel moved the sprite: +5 a frame to the right, then the stick and -5 to the left.
    std::vector<std::string> inputs;
    for (const auto &m : mail)
        inputs.push_back(m[4]);
    EXPECT_NE(std::find(inputs.begin(), inputs.end(), "fffb"), inputs.end());
    EXPECT_NE(std::find(inputs.begin(), inputs.end(), "fffe"), inputs.end());
    // A tapped START stays held for the join hold of 100 frames: the program moves the sprite down 2 a
    // frame while it sees START, from Y 100.
    const int y = std::stoi(last[7]);
    const int held = ((y - 100) & 0xFF) / 2;
    EXPECT_GE(held, 100);
    EXPECT_LE(held, 110);
    // The new high score the program entered on START, with the game's log lines.
    EXPECT_NE(run.log.find("Adding new high score to table 0:Score(12345)Name(QVL)\nChecking score 12345 "
                           "against 30 entries in 0 table\nEntry 0 is 10000\nAppropriate Rank is 0\n"),
              std::string::npos)
        << run.log;
    // The pedal drove engine 0 up and down.
    const std::string engine = linesStartingWith(run.log, "ALD engine ");
    EXPECT_NE(engine.find("ALD engine 250 23152 Hz"), std::string::npos);
    EXPECT_NE(engine.find("ALD engine 250 36933 Hz"), std::string::npos) << engine;
    const std::string lines = linesStartingWith(run.log, "T11 frame ") + engine;
    const std::string wav = readFile(dir + "/sound.wav");
    ASSERT_GT(wav.size(), 44u);
    if (rewriteOrMatchGoldens(
            kGoldenDir, {{"ald.log", lines}, {"ald.framelog", frames}, {"ald.soundhash", soundHash(wav)}},
            dir))
        GTEST_SKIP() << "goldens rewritten";
}

TEST_F(AldModule, TheTableGoesThroughTheExitAndComesBackInTheNextRun) {
    ModuleRun first = Run(Environment("150 tap START\n" + exitScript(300), "900"));
    ASSERT_EQ(first.exitCode, 0) << first.log;
    EXPECT_NE(first.log.find("High score 0: QVL - 12345\n"), std::string::npos) << first.log;
    std::vector<uint8_t> area = CapturedArea();
    cPersistentDataManager store;
    ASSERT_TRUE(readCrossLaunchBlock(area, store)) << first.log;
    char *name = nullptr;
    uint32_t score = 0;
    ASSERT_EQ(store.GetHighScore(kFrontEndIndex, 0, &name, 0, &score, -1), 1);
    EXPECT_EQ(score, 12345u);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name, 3), "QVL");
    store.GetHighScore(kFrontEndIndex, 0, &name, 29, &score, -1);
    EXPECT_EQ(score, 7200u); // the last default dropped out

    // A stored entry of score 0 keeps the board's default for its rank.
    ASSERT_EQ(store.SetHighScore(kFrontEndIndex, 0, "ZZZ", 5, 0, -1), 1);
    writeCrossLaunchBlock(area, store);
    fs::remove(dir + "/launch");
    ModuleRun second = Run(Environment(exitScript(150), "600"), area);
    ASSERT_EQ(second.exitCode, 0) << second.log;
    EXPECT_NE(second.log.find("Loading high scores"), std::string::npos);
    EXPECT_NE(second.log.find("High score 0: QVL - 12345\n"), std::string::npos) << second.log;
    EXPECT_NE(second.log.find("High score 1: ACE - 10000\n"), std::string::npos);
    EXPECT_NE(second.log.find("High score 5: FOX - 9500\n"), std::string::npos) << second.log;
}

TEST_F(AldModule, AMissingProgramStopsWithTheFatalErrorScreen) {
    const std::string disc = makeTempDir("ald-disc");
    fs::create_directories(disc + "/classic");
    fs::copy_file(kDemoDisc + "/classic/UI.SR", disc + "/classic/UI.SR");
    testkit::writeSrArchive(disc + "/classic/ALD.SR", {{"alpha.ALD", std::vector<uint8_t>(100, 0)}});
    auto env = Environment("", "300");
    env["QVL_DISC_ROOT"] = disc;
    ModuleRun run = Run(env);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.log.find("fixedcpu.ALD is missing or short"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("T11 frame"), std::string::npos);
}

} // namespace
