// TALMOR end to end on the demo disc, headless with scripted pads: the five games' frame hashes and sound
// against the goldens, the high-score tables through an exit and a second run, and discs without
// the games' files.
// Remake the goldens with: QVL_UPDATE_GOLDENS=1 build/tests/talmor_module_test
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "testkit/common/ArchiveWriter.h"
#include "tests/framework/testmodule/ModuleGoldens.h"
#include "tests/framework/testmodule/ModuleProcess.h"
#include "tests/framework/testmodule/ModuleSandboxTest.h"

namespace fs = std::filesystem;

namespace {

const std::string kGoldenDir = std::string(QVL_SOURCE_DIR) + "/tests/games/talmor/golden";
const std::string kDemoDisc = std::string(QVL_BINARY_DIR) + "/disc";

void writeText(const std::string &path, const std::string &text) {
    std::ofstream(path, std::ios::binary) << text;
}

// Pause menu -> EXIT GAME -> YES.
std::string exitScript(int at) {
    return std::to_string(at) +
           " tap SELECT\n+20 tap DOWN\n+20 tap DOWN\n+20 tap CROSS\n+20 tap DOWN\n+20 tap CROSS\n";
}

class TalmorModule : public ModuleSandboxTest {
protected:
    TalmorModule() : ModuleSandboxTest("TALMOR", "talmor") {}
    std::vector<uint8_t> CapturedArea() { return capturedLaunchArea(dir + "/launch"); }
    // A disc with UI.SR and the given Q1.SR (none when entries is empty).
    std::string Disc(const std::vector<testkit::SrEntrySpec> &entries) {
        const std::string disc = makeTempDir("talmor-disc");
        fs::create_directories(disc + "/classic");
        fs::copy_file(kDemoDisc + "/classic/UI.SR", disc + "/classic/UI.SR");
        if (!entries.empty())
            testkit::writeSrArchive(disc + "/classic/Q1.SR", entries);
        return disc;
    }
};

TEST_F(TalmorModule, SixHundredFramesOfEachGameMatchTheGoldens) {
    for (const char *game : {"Vexaris", "Talmor", "Morvane", "Corvadine", "Thuldra"}) {
        SCOPED_TRACE(game);
        auto env =
            Environment("100 press START\n110 release START\n200 press CROSS\n210 release CROSS\n", "600");
        env["QVL_FRAME_LOG"] = dir + "/frames.log";
        env["QVL_WAV"] = dir + "/sound.wav";
        ModuleRun run = runModule(binDirectory() + "/TALMOR", env, {}, {"-game", game});
        ASSERT_EQ(run.exitCode, 0) << run.log;
        EXPECT_NE(run.log.find("CMOS "), std::string::npos) << run.log;
        const std::string frames = readFile(dir + "/frames.log");
        ASSERT_EQ(std::count(frames.begin(), frames.end(), '\n'), 600);
        // The sound processor's square waves reach the output.
        const std::string wav = readFile(dir + "/sound.wav");
        ASSERT_GT(wav.size(), 44u + 44100u * 4u);
        EXPECT_GT(sampleChanges(wav), 20000u);
        const std::string name = game;
        rewriteOrMatchGoldens(kGoldenDir,
                              {{name + ".framelog", frames}, {name + ".soundhash", soundHash(wav)}}, dir);
    }
    if (updatingGoldens())
        GTEST_SKIP() << "goldens rewritten";
}

TEST_F(TalmorModule, ExitStoresTheTablesAndTheNextRunLoadsThem) {
    // Start held: the program writes 77,777 into its table's third entry. The second run, without
    // start, stores it again only if the start loaded it into the game's CMOS.
    for (const char *game : {"Vexaris", "Talmor", "Morvane"}) {
        SCOPED_TRACE(game);
        auto env = Environment("100 press START\n110 release START\n" + exitScript(200), "900");
        ModuleRun first = runModule(binDirectory() + "/TALMOR", env, {}, {"-game", game});
        ASSERT_EQ(first.exitCode, 0) << first.log;
        EXPECT_NE(first.log.find("Saved score: table 0, entry 2, score 77777"), std::string::npos)
            << first.log;
        const std::vector<uint8_t> area = withGameKey(CapturedArea(), game);
        ASSERT_FALSE(area.empty()) << first.log;

        ModuleRun second = runModule(binDirectory() + "/TALMOR", Environment(exitScript(100), "600"), area);
        ASSERT_EQ(second.exitCode, 0) << second.log;
        EXPECT_NE(second.log.find("Loaded score: table 0, entry 2, score 77777"), std::string::npos)
            << second.log;
        EXPECT_NE(second.log.find("Saved score: table 0, entry 2, score 77777"), std::string::npos)
            << second.log;
        fs::remove(dir + "/launch");
    }
}

// Corvadine launched as the front end does, with its own settings record current: the music
// synthesizer plays with the tone chips.
TEST_F(TalmorModule, CorvadineWithItsSettingsPlaysTheMusic) {
    ModuleRun first = runModule(binDirectory() + "/TALMOR", Environment(exitScript(100), "400"), {},
                                {"-game", "Corvadine"});
    ASSERT_EQ(first.exitCode, 0) << first.log;
    std::vector<uint8_t> area = withGameKey(CapturedArea(), "Corvadine");
    ASSERT_FALSE(area.empty()) << first.log;
    constexpr size_t kCurrentGame = 23252;
    ASSERT_NE(crossLaunchBlockData(area), 0u);
    patchCrossLaunchBlock(area, kCurrentGame, {4, 0, 0, 0}); // Corvadine's framework index, little-endian

    auto env = Environment("", "600");
    env["QVL_WAV"] = dir + "/sound.wav";
    ModuleRun run = runModule(binDirectory() + "/TALMOR", env, area);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(
        run.log.find("Settings Starting Lifes: 0 Difficulty: 0, Bonus Life: 20000, Additional Bonus: 20000"),
        std::string::npos)
        << run.log;
    const std::string wav = readFile(dir + "/sound.wav");
    const std::string golden = kGoldenDir + "/Corvadine-music.soundhash";
    if (updatingGoldens()) {
        writeText(golden, soundHash(wav));
        GTEST_SKIP() << "golden rewritten";
    }
    EXPECT_EQ(soundHash(wav), readFile(golden));
    EXPECT_NE(soundHash(wav), readFile(kGoldenDir + "/Corvadine.soundhash"));
}

TEST_F(TalmorModule, MissingMainImagesStopWithTheFatalErrorScreen) {
    const std::vector<uint8_t> blank(16, 0);
    struct Case {
        const char *name;
        const char *game;
        std::vector<testkit::SrEntrySpec> archive; // empty: no Q1.SR on the disc
        const char *message;
    };
    const Case cases[] = {
        {"no Q1.SR", "Talmor", {}, "q1.sr: the classics archive cannot be opened"},
        {"no talmor.dat",
         "Talmor",
         {{"talmor.snd", blank}, {"vexaris.dat", blank}},
         "q1.sr: talmor.dat is missing"},
        {"no corvadi.dat", "Corvadine", {{"corvadi.snd", blank}}, "q1.sr: corvadi.dat is missing"},
        {"no thuldra.dat", "Thuldra", {{"corvadi.dat", blank}}, "q1.sr: thuldra.dat is missing"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto env = Environment("", "300");
        env["QVL_DISC_ROOT"] = Disc(c.archive);
        ModuleRun run = runModule(binDirectory() + "/TALMOR", env, {}, {"-game", c.game});
        EXPECT_NE(run.exitCode, 0);
        EXPECT_NE(run.log.find(c.message), std::string::npos) << run.log;
        EXPECT_EQ(run.log.find("CMOS "), std::string::npos) << "the game must not start";
    }
}

TEST_F(TalmorModule, MissingSoundImageRunsSilent) {
    // The demo program without its sound image: the game runs, logs the missing member and is silent.
    std::vector<testkit::SrEntrySpec> entries;
    std::string error;
    ASSERT_TRUE(testkit::checkSrArchive(testkit::readFile(kDemoDisc + "/classic/Q1.SR"), &entries, &error))
        << error;
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [](const testkit::SrEntrySpec &e) { return e.name == "talmor.snd"; }),
                  entries.end());
    auto env = Environment("", "120");
    env["QVL_DISC_ROOT"] = Disc(entries);
    env["QVL_WAV"] = dir + "/sound.wav";
    ModuleRun run = runModule(binDirectory() + "/TALMOR", env, {}, {"-game", "Talmor"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(run.log.find("q1.sr: talmor.snd is missing; the game runs without sound"), std::string::npos)
        << run.log;
    const std::string wav = readFile(dir + "/sound.wav");
    ASSERT_GT(wav.size(), 1000u);
    // A blank image leaves the DAC still: the output holds one level (after the silence before the start).
    EXPECT_LE(sampleChanges(wav), 2u);
}

} // namespace
