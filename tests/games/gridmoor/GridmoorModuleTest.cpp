// GRIDMOOR end to end on the demo disc, headless with scripted pads: the frame hashes over 600 frames and
// the sound calls and the picture of frame 400 against the goldens, and a disc without the game's
// archive. Remake the goldens with: QVL_UPDATE_GOLDENS=1 build/tests/gridmoor_module_test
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

const std::string kGoldenDir = std::string(QVL_SOURCE_DIR) + "/tests/games/gridmoor/golden";
const std::string kDemoDisc = std::string(QVL_BINARY_DIR) + "/disc";

class GridmoorModule : public ModuleSandboxTest {
protected:
    GridmoorModule() : ModuleSandboxTest("GRIDMOOR", "gridmoor") {}
};

// The stick moves the sprite right and down; START and CROSS send command 55 (loop 55 after stopping its
// group).
const char kPlay[] = "300 press RIGHT\n340 release ALL\n350 press DOWN\n380 release ALL\n400 tap START\n"
                     "450 press UP LEFT\n470 release ALL\n500 tap CROSS\n";

TEST_F(GridmoorModule, SixHundredFramesMatchTheGolden) {
    const auto &[run, frames, hashes] = runLoggingFrames(box, kPlay, "600", 400, {"-game", "gridmoor"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(hashes.size(), 600u);
    // The playfield scrolls every frame; the stick and start change the picture further.
    EXPECT_NE(hashes[399], hashes[299]);
    const std::string calls = linesStartingWith(run.log, "GRIDMOOR sound call");
    EXPECT_EQ(calls, "GRIDMOOR sound call 310\nGRIDMOOR sound call 55\n"
                     "GRIDMOOR sound call 310\nGRIDMOOR sound call 55\n");
    if (rewriteOrMatchGoldens(kGoldenDir, {{"gridmoor.framelog", frames}, {"gridmoor.sounds", calls}}, dir,
                              {dir, "gridmoor-400.png"}))
        GTEST_SKIP() << "goldens rewritten";
    EXPECT_EQ(readFile(dir + "/GRIDMOOR-000400.png"), readFile(kGoldenDir + "/gridmoor-400.png"))
        << "the picture of frame 400 differs: " << dir;
}

TEST_F(GridmoorModule, ExitSavesTheMoneyWinners) {
    // Pause menu -> EXIT GAME -> YES after both presses: the program's winner (2,000 for two presses)
    // leads the one-player table.
    const std::string script =
        std::string(kPlay) +
        "560 tap SELECT\n+20 tap DOWN\n+20 tap DOWN\n+20 tap CROSS\n+20 tap DOWN\n+20 tap CROSS\n";
    ModuleRun run =
        runModule(binDirectory() + "/GRIDMOOR", Environment(script, "900"), {}, {"-game", "gridmoor"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    cPersistentDataManager store;
    ASSERT_TRUE(loadCapturedBlock(dir + "/launch", store)) << run.log;
    char *name = nullptr;
    uint32_t score = 0;
    ASSERT_TRUE(store.GetHighScore(12, 0, &name, 0, &score, -1));
    EXPECT_EQ(score & 0xFFFFFF, 2000u);
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name, 3), "GRD");
    // The game's account of its tables, in order: the load at frame 190, then at the exit the two halls
    // of fame, whose team records the demo program never fills, so the EEPROM is not saved.
    size_t at = 0;
    for (const char *line : {"LOADING HIGH SCORES\n", "SCORES AREN'T VALID YET!\n",
                             "ALL-TIME ALL-STARS HALL OF FAME\nThere are 10 entries.\n",
                             "SCORES AREN'T VALID YET!\n", "ALL-TIME ALL-STARS HALL OF FAME\n",
                             "THE TOTAL MARGIN OF VICTORY SCORES ARE NOT READY YET...",
                             "\n\nGRIDMOOR IS *NOT* SAVING TMV SCORES.\n"}) {
        at = run.log.find(line, at);
        ASSERT_NE(at, std::string::npos) << "no \"" << line << "\" (in order):\n" << run.log;
    }
}

TEST_F(GridmoorModule, AMissingProgramStopsWithTheFatalErrorScreen) {
    const std::string disc = makeTempDir("gridmoor-disc");
    fs::create_directories(disc + "/classic");
    fs::copy_file(kDemoDisc + "/classic/UI.SR", disc + "/classic/UI.SR");
    auto env = Environment("", "250");
    env["QVL_DISC_ROOT"] = disc;
    ModuleRun run = runModule(binDirectory() + "/GRIDMOOR", env, {}, {"-game", "gridmoor"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.log.find("gridm.sr: the program image gridmoor2p.rom is missing or shorter than 8 bytes"),
              std::string::npos)
        << run.log;
    EXPECT_EQ(run.log.find("GRIDMOOR sound call"), std::string::npos);
}

} // namespace
