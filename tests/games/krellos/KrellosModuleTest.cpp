// KRELLOS end to end on the demo disc, headless with scripted pads: the frame hashes over 600 frames, the
// sound calls and the picture of frame 400 against the goldens, the scores the program earns
// saved into table 8 on exit, a disc without the game's archive and one whose EEPROM presets are empty or
// left out.
// Remake the goldens with: QVL_UPDATE_GOLDENS=1 build/tests/krellos_module_test
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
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

const std::string kGoldenDir = std::string(QVL_SOURCE_DIR) + "/tests/games/krellos/golden";
const std::string kDemoDisc = std::string(QVL_BINARY_DIR) + "/disc";
constexpr int kKrellosIndex = 8;

class KrellosModule : public ModuleSandboxTest {
protected:
    KrellosModule() : ModuleSandboxTest("KRELLOS", "krellos") {}
};

// The stick moves the sprite; START plays music 191 and scores 1,000; CROSS ends the music (447) and
// sends byte command 100.
const char kPlay[] = "150 press RIGHT\n200 release ALL\n250 tap START\n300 press UP LEFT\n330 release ALL\n"
                     "400 tap CROSS\n";

TEST_F(KrellosModule, SixHundredFramesMatchTheGolden) {
    const auto &[run, frames, hashes] = runLoggingFrames(box, kPlay, "600", 400, {"-game", "krellos"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(hashes.size(), 600u);
    EXPECT_NE(hashes[199], hashes[149]); // the stick moved the sprite
    EXPECT_EQ(hashes[598], hashes[599]); // and nothing moves at the end
    const std::string calls = linesStartingWith(run.log, "KRELLOS sound call");
    // The echo handshake (9, then 0x33) plays nothing.
    EXPECT_EQ(calls, "KRELLOS sound call 191\nKRELLOS sound call 447\nKRELLOS sound call 100\n");
    EXPECT_NE(run.log.find("pageSize = 1000, pageMask=0FFF, addrShift=000C, addrMask=007F"),
              std::string::npos);
    const std::string states = linesStartingWith(run.log, "p1=");
    EXPECT_EQ(states, "p1=0 p2=0\np1=1 p2=0\np1=8 p2=0\n");
    if (rewriteOrMatchGoldens(kGoldenDir, {{"krellos.framelog", frames}, {"krellos.sounds", calls}}, dir,
                              {dir, "krellos-400.png"}))
        GTEST_SKIP() << "goldens rewritten";
    EXPECT_EQ(readFile(dir + "/KRELLOS-000400.png"), readFile(kGoldenDir + "/krellos-400.png"))
        << "the picture of frame 400 differs: " << dir;
}

TEST_F(KrellosModule, ExitSavesTheTableWithTheProgramsScore) {
    // Pause menu -> EXIT GAME -> YES, after START put a score into the game's table.
    const std::string script =
        std::string(kPlay) +
        "450 tap SELECT\n+20 tap DOWN\n+20 tap DOWN\n+20 tap CROSS\n+20 tap DOWN\n+20 tap CROSS\n";
    ModuleRun run =
        runModule(binDirectory() + "/KRELLOS", Environment(script, "900"), {}, {"-game", "krellos"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    cPersistentDataManager store;
    ASSERT_TRUE(loadCapturedBlock(dir + "/launch", store)) << run.log;
    char *name = nullptr;
    uint32_t score = 0;
    ASSERT_TRUE(store.GetHighScore(kKrellosIndex, 0, &name, 0, &score, -1));
    EXPECT_EQ(score & 0xFFFFFF, 1000u);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name, 3), "KRL");
    // Every entry is written back, the empty ones too (their names as spaces).
    ASSERT_TRUE(store.GetHighScore(kKrellosIndex, 0, &name, 39, &score, -1));
    EXPECT_EQ(score & 0xFFFFFF, 0u);
    EXPECT_EQ(std::string(name, 3), "   ");
}

TEST_F(KrellosModule, AMissingProgramStopsWithTheFatalErrorScreen) {
    const std::string disc = makeTempDir("krellos-disc");
    fs::create_directories(disc + "/classic");
    fs::copy_file(kDemoDisc + "/classic/UI.SR", disc + "/classic/UI.SR");
    auto env = Environment("", "200");
    env["QVL_DISC_ROOT"] = disc;
    ModuleRun run = runModule(binDirectory() + "/KRELLOS", env, {}, {"-game", "krellos"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.log.find("krellos.sr: the program image krellos.rom is missing or shorter than 8 bytes"),
              std::string::npos)
        << run.log;
    EXPECT_EQ(run.log.find("KRELLOS sound call"), std::string::npos);
}

// A disc with the demo KRELLOS.SR whose EEPROM presets are all emptied (kept as members of no bytes) or all
// left out.
std::string discWithoutPresetBytes(bool keepEmptyMembers) {
    const std::string disc = makeTempDir("krellos-presets");
    fs::create_directories(disc + "/classic");
    fs::copy_file(kDemoDisc + "/classic/UI.SR", disc + "/classic/UI.SR");
    std::vector<testkit::SrEntrySpec> demo, entries;
    std::string error;
    if (!testkit::checkSrArchive(testkit::readFile(kDemoDisc + "/classic/KRELLOS.SR"), &demo, &error))
        throw std::runtime_error("KRELLOS.SR: " + error);
    for (testkit::SrEntrySpec &e : demo) {
        const bool preset = e.name.rfind("krellos_eeprom-", 0) == 0;
        if (preset && !keepEmptyMembers)
            continue;
        if (preset)
            e.data.clear();
        entries.push_back(e);
    }
    testkit::writeSrArchive(disc + "/classic/KRELLOS.SR", entries);
    return disc;
}

// Without preset bytes the EEPROM stays as the board powers on, whether the member is empty or missing;
// neither may stop the module (the sanitizer build ends a run on undefined behaviour with status 1).
TEST_F(KrellosModule, AnEmptyPresetRunsAsAMissingOne) {
    struct Case {
        const char *what;
        bool keepEmptyMembers;
    };
    const Case cases[] = {{"empty presets", true}, {"missing presets", false}};
    std::vector<std::string> frameLogs;
    for (const Case &c : cases) {
        auto env = Environment("", "60");
        env["QVL_DISC_ROOT"] = discWithoutPresetBytes(c.keepEmptyMembers);
        env["QVL_FRAME_LOG"] = dir + "/frames-" + std::to_string(frameLogs.size()) + ".log";
        const ModuleRun run = runModule(binDirectory() + "/KRELLOS", env, {}, {"-game", "krellos"});
        frameLogs.push_back(readFile(env["QVL_FRAME_LOG"]));
        EXPECT_EQ(run.exitCode, 0) << c.what << "\n" << run.log;
        EXPECT_EQ(frameHashes(frameLogs.back()).size(), 60u) << c.what;
    }
    EXPECT_EQ(frameLogs[0], frameLogs[1]) << "an empty preset shows what a missing one shows";
}

} // namespace
