// FERROND end to end on the demo disc, headless with scripted pads: the program's mailbox, its sound calls,
// its EEPROM words and the frame hashes over 600 frames against the goldens (ferrond-300.png shows frame
// 300), the scores it earns through an exit into the caller's block, the 50 Hz display, and a disc
// without the game's files.
// Remake the goldens with: QVL_UPDATE_GOLDENS=1 build/tests/ferrond_module_test
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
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

const std::string kGoldenDir = std::string(QVL_SOURCE_DIR) + "/tests/games/ferrond/golden";
const std::string kDemoDisc = std::string(QVL_BINARY_DIR) + "/disc";
constexpr int kFerrondIndex = 2;

// The "FRD frame" lines the demo program reports: frame, VBLANKs, line interrupts, X, Y, presses, hook calls.
constexpr int kMailWords = 6;

class FerrondModule : public ModuleSandboxTest {
protected:
    FerrondModule() : ModuleSandboxTest("FERROND", "ferrond") {}
};

// Left on the d-pad turns the trackball; each CROSS press plays phrase 10 and scores 100. The moves after
// frame 300 carry the sprite across the bands on the screen.
const char kPlay[] = "100 press LEFT\n130 release LEFT\n150 tap CROSS\n200 press UP RIGHT\n240 release ALL\n"
                     "300 tap CROSS\n320 press DOWN LEFT\n332 release ALL\n400 tap CROSS\n";

TEST_F(FerrondModule, SixHundredFramesMatchTheGolden) {
    const auto &[run, frames, hashes] = runLoggingFrames(box, kPlay, "600", 300, {"-game", "ferrond"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    // The picture: unchanged while the machine's 240 start-up frames run, then the program's bitmap.
    ASSERT_EQ(hashes.size(), 600u);
    EXPECT_EQ(std::count(hashes.begin(), hashes.begin() + 200, hashes[0]), 200);
    EXPECT_NE(hashes[299], hashes[0]);
    const std::string lines = linesStartingWith(run.log, "FRD ");
    const std::vector<long> mail = lastMailbox(run.log, "FRD", kMailWords);
    ASSERT_EQ(mail.size(), 7u) << lines;
    // The last report of 600 vertical blanks: an emulated frame for each displayed one at 60 Hz, whose
    // VBLANK interrupt the program takes at the start of the next frame.
    EXPECT_EQ(mail[0], 540);
    EXPECT_EQ(mail[1], 539);
    EXPECT_EQ(mail[2], 3 * 540);                                     // three line interrupts a frame
    EXPECT_NE(mail[3], 168);                                         // the trackball moved the sprite
    EXPECT_EQ(mail[5], 3);                                           // three presses
    EXPECT_NE(lines.find("FRD sound call 10\n"), std::string::npos); // the voice chip's phrase
    EXPECT_NE(lines.find("FRD sound call 8\n"), std::string::npos);  // the hooked routine's call
    // The EEPROM: the settings applied to the option word (the top nibble lies past the decoded records),
    // word 53, and the program's own byte.
    EXPECT_NE(lines.find("eeprom 0013 e01f"), std::string::npos);
    if (rewriteOrMatchGoldens(kGoldenDir, {{"ferrond.log", lines}, {"ferrond.framelog", frames}}, dir,
                              {dir, "ferrond-300.png"}))
        GTEST_SKIP() << "goldens rewritten";
}

TEST_F(FerrondModule, ExitHandsTheProgramsScoresToTheCaller) {
    // Pause menu -> EXIT GAME -> YES, well after the 241 frames the game's NVRAM needs.
    const std::string script = std::string(kPlay) +
                               "450 tap SELECT\n+20 tap DOWN\n+20 tap DOWN\n+20 tap CROSS\n"
                               "+20 tap DOWN\n+20 tap CROSS\n";
    ModuleRun run =
        runModule(binDirectory() + "/FERROND", Environment(script, "900"), {}, {"-game", "ferrond"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    cPersistentDataManager store;
    ASSERT_TRUE(loadCapturedBlock(dir + "/launch", store)) << run.log;
    struct Case {
        int table, entry;
        uint32_t score;
    } cases[] = {{0, 0, 50300}, {0, 9, 5000}, {2, 0, 150000}, {2, 9, 15000}};
    for (const Case &c : cases) {
        char *name = nullptr;
        uint32_t score = 0;
        store.GetHighScore(kFerrondIndex, c.table, &name, c.entry, &score, -1);
        EXPECT_EQ(score & 0x3FFFFFFF, c.score) << c.table << " " << c.entry;
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(std::string(name, 3), "DEM");
    }
}

TEST_F(FerrondModule, FiftyHertzRunsSixFramesInFive) {
    ModuleRun run =
        runModule(binDirectory() + "/FERROND", Environment("", "300"), {}, {"-game", "ferrond", "-pal"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::vector<long> mail = lastMailbox(run.log, "FRD", kMailWords);
    ASSERT_EQ(mail.size(), 7u) << run.log;
    // 300 vertical blanks at 60 Hz are 250 displayed frames at 50 Hz: 300 emulated frames.
    EXPECT_GE(mail[1], 290);
    EXPECT_LE(mail[1], 300);
}

TEST_F(FerrondModule, AMissingProgramStopsWithTheFatalErrorScreen) {
    const std::string disc = makeTempDir("ferrond-disc");
    fs::create_directories(disc + "/classic");
    fs::copy_file(kDemoDisc + "/classic/UI.SR", disc + "/classic/UI.SR");
    testkit::writeSrArchive(disc + "/classic/FERROND.SR", {{"mobrom.Frr", std::vector<uint8_t>(100, 0)}});
    auto env = Environment("", "300");
    env["QVL_DISC_ROOT"] = disc;
    ModuleRun run = runModule(binDirectory() + "/FERROND", env, {}, {"-game", "ferrond"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(
        run.log.find("ferrond.sr: the program image fixedcpu.Frr is missing or shorter than 1048576 bytes"),
        std::string::npos)
        << run.log;
    EXPECT_EQ(run.log.find("FRD frame"), std::string::npos);
}

} // namespace
