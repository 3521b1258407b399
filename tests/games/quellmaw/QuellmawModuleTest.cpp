// QUELLMAW end to end on the demo disc, headless with scripted pads: frame hashes and the sound calls of
// 600 frames against the goldens, the high-score table through an exit and a second run, wireless play,
// and a disc without the game's files.
// Remake the goldens with: QVL_UPDATE_GOLDENS=1 build/tests/quellmaw_module_test
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "testkit/common/ArchiveWriter.h"
#include "tests/framework/testmodule/ModuleGoldens.h"
#include "tests/framework/testmodule/ModuleProcess.h"
#include "tests/framework/testmodule/ModuleSandboxTest.h"

namespace fs = std::filesystem;

namespace {

const std::string kGoldenDir = std::string(QVL_SOURCE_DIR) + "/tests/games/quellmaw/golden";
const std::string kDemoDisc = std::string(QVL_BINARY_DIR) + "/disc";
constexpr size_t kRoleOffset = 25988; // the persistent data's wireless word

// Pause menu -> EXIT GAME -> YES. Without the controls item (wireless play) EXIT GAME is one line up.
std::string exitScript(int at, bool controlsListed) {
    std::string s = std::to_string(at) + " tap SELECT\n+20 tap DOWN\n";
    if (controlsListed)
        s += "+20 tap DOWN\n";
    return s + "+20 tap CROSS\n+20 tap DOWN\n+20 tap CROSS\n";
}

class QuellmawModule : public ModuleSandboxTest {
protected:
    QuellmawModule() : ModuleSandboxTest("QUELLMAW", "quellmaw") {}
    // The argument area the front end would receive.
    std::vector<uint8_t> CapturedArea() { return capturedLaunchArea(dir + "/launch"); }
};

TEST_F(QuellmawModule, SixHundredFramesMatchTheGoldens) {
    auto env = Environment(
        "30 tap START\n100 press LEFT\n130 release LEFT\n200 press UP RIGHT\n240 release ALL\n", "600");
    env["QVL_FRAME_LOG"] = dir + "/frames.log";
    env["QVL_WAV"] = dir + "/sound.wav";
    ModuleRun run = runModule(binDirectory() + "/QUELLMAW", env, {}, {"-game", "quellmaw"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(run.log.find("Settings for QLL: Lives 2, Players 1, Expensive 1, Extended 0 GameType 0"),
              std::string::npos)
        << run.log;
    const std::string frames = readFile(dir + "/frames.log");
    const std::string sounds = linesStartingWith(run.log, "QLL sound call ");
    ASSERT_EQ(std::count(frames.begin(), frames.end(), '\n'), 600);
    ASSERT_FALSE(sounds.empty());
    // The program's speech routine (phrases 6-9) and the stop-then-start pairs of its effects.
    EXPECT_NE(sounds.find("QLL sound call 56\n"), std::string::npos);
    EXPECT_NE(sounds.find("QLL sound call 150\nQLL sound call 1\n"), std::string::npos);
    // The calls reach the samples of MAW.SR: the output is not silent.
    const std::string wav = readFile(dir + "/sound.wav");
    ASSERT_GT(wav.size(), 44u);
    size_t loud = 0;
    for (size_t i = 44; i + 1 < wav.size(); i += 2)
        loud += std::abs(int16_t(uint8_t(wav[i]) | uint8_t(wav[i + 1]) << 8)) > 1000;
    EXPECT_GT(loud, 10000u);
    if (rewriteOrMatchGoldens(kGoldenDir, {{"quellmaw.framelog", frames}, {"quellmaw.soundcalls", sounds}},
                              dir))
        GTEST_SKIP() << "goldens rewritten";
}

TEST_F(QuellmawModule, ExitStoresTheTableAndTheNextRunLoadsIt) {
    // START puts player 1 in (the program counts the score up), LEFT on pad 0 reaches the program's
    // mailbox, which keeps it as a digit of board 1, rank 4.
    auto env = Environment("30 tap START\n100 press LEFT\n130 release LEFT\n" + exitScript(200, true), "900");
    ModuleRun first = runModule(binDirectory() + "/QUELLMAW", env, {}, {"-game", "quellmaw"});
    ASSERT_EQ(first.exitCode, 0) << first.log;
    const std::string saved = linesStartingWith(first.log, "\tFEBoard ");
    EXPECT_NE(saved.find("GameBoard 1, Rank 0, Score 12300"), std::string::npos) << saved;
    EXPECT_NE(saved.find("GameBoard 1, Rank 4, Score 100000"), std::string::npos) << saved;
    const std::string rank0 = "GameBoard 0, Rank 0, Score ";
    const size_t at = saved.rfind(rank0); // the save comes after the load
    ASSERT_NE(at, std::string::npos) << saved;
    const int score = std::atoi(saved.c_str() + at + rank0.size());
    EXPECT_GT(score, 10000);
    EXPECT_EQ(score % 100, 0);
    std::vector<uint8_t> area = CapturedArea();
    ASSERT_FALSE(area.empty()) << first.log;

    env = Environment("", "60");
    ModuleRun second = runModule(binDirectory() + "/QUELLMAW", env, area);
    ASSERT_EQ(second.exitCode, 0) << second.log;
    const std::string loaded = linesStartingWith(second.log, "\tFEBoard ");
    EXPECT_NE(loaded.find("GameBoard 0, Rank 0, Score " + std::to_string(score) + "\n"), std::string::npos)
        << loaded;
    EXPECT_NE(loaded.find("GameBoard 1, Rank 0, Score 12300"), std::string::npos) << loaded;
    EXPECT_NE(loaded.find("GameBoard 1, Rank 4, Score 100000"), std::string::npos) << loaded;
}

// Started into a wireless game (the block's wireless word set): two players, and the stored table is
// not loaded into the board. (That exit stores nothing in wireless play is a test of the rules suite:
// leaving a wireless game needs a connected session.)
TEST_F(QuellmawModule, WirelessPlayUsesTwoPlayersAndLoadsNoScores) {
    auto env = Environment("30 tap START\n" + exitScript(100, true), "600");
    ModuleRun first = runModule(binDirectory() + "/QUELLMAW", env, {}, {"-game", "quellmaw"});
    ASSERT_EQ(first.exitCode, 0) << first.log;
    std::vector<uint8_t> area = CapturedArea();
    ASSERT_NE(crossLaunchBlockData(area), 0u) << first.log;
    patchCrossLaunchBlock(area, kRoleOffset, {1}); // host of a wireless game

    ModuleRun wireless = runModule(binDirectory() + "/QUELLMAW", Environment("", "60"), area);
    ASSERT_EQ(wireless.exitCode, 0) << wireless.log;
    EXPECT_NE(wireless.log.find("Settings for QLL: Lives 2, Players 2"), std::string::npos) << wireless.log;
    const std::string loaded = linesStartingWith(wireless.log, "\tFEBoard ");
    EXPECT_EQ(std::count(loaded.begin(), loaded.end(), '\n'), 10) << loaded;
    EXPECT_EQ(loaded.find("Score 12300"), std::string::npos) << loaded;
}

TEST_F(QuellmawModule, MissingOrShortProgramStopsWithTheFatalErrorScreen) {
    struct Case {
        const char *name;
        std::vector<testkit::SrEntrySpec> archive; // empty: no MAW.SR on the disc
        const char *message;
    };
    const Case cases[] = {
        {"no MAW.SR", {}, "MAW.sr: the game's archive cannot be opened"},
        {"no game1.inf",
         {{"QLLSC00.apm", {1, 2, 3, 4}, 1, 11025, 4}},
         "MAW.sr: the program image game1.inf is missing or shorter than 28688 bytes"},
        {"short game1.inf",
         {{"game1.inf", std::vector<uint8_t>(8 + 16384 + 8 + 100, 0)}},
         "MAW.sr: the program image game1.inf is missing or shorter than 28688 bytes"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string disc = makeTempDir("quellmaw-disc");
        fs::create_directories(disc + "/classic");
        fs::copy_file(kDemoDisc + "/classic/UI.SR", disc + "/classic/UI.SR");
        if (!c.archive.empty())
            testkit::writeSrArchive(disc + "/classic/MAW.SR", c.archive);
        auto env = Environment("", "300");
        env["QVL_DISC_ROOT"] = disc;
        ModuleRun run = runModule(binDirectory() + "/QUELLMAW", env, {}, {"-game", "quellmaw"});
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.log.find(c.message), std::string::npos) << run.log;
        EXPECT_EQ(run.log.find("Settings for QLL"), std::string::npos) << "the game must not start";
    }
}

} // namespace
