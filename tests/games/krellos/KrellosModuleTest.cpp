// KRELLOS end to end on the demo disc, headless with scripted pads: the frame hashes over 600 frames, the
// sound calls and the picture of frame 400 against the goldens, the scores the program earns
// saved into table 8 on exit, and a disc without the game's archive.
// Remake the goldens with: QVL_UPDATE_GOLDENS=1 build/tests/krellos_module_test
#include <gtest/gtest.h>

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

} // namespace
