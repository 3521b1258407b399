// SOLLUMBRA end to end on the demo disc, headless with a scripted pad: the program's mailbox (trackball,
// start presses, the VBLANK bit its handler saw, a routine above the predecoded window), its sound calls,
// the EEPROM words and the frame hashes over 600 frames against the goldens (sollumbra-300.png shows
// frame 300), the 50 Hz display's catch-up, and a disc without the program.
// Remake the goldens with: QVL_UPDATE_GOLDENS=1 build/tests/sollumbra_module_test
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testkit/common/ArchiveWriter.h"
#include "tests/framework/testmodule/ModuleGoldens.h"
#include "tests/framework/testmodule/ModuleProcess.h"
#include "tests/framework/testmodule/ModuleSandboxTest.h"

namespace fs = std::filesystem;

namespace {

const std::string kGoldenDir = std::string(QVL_SOURCE_DIR) + "/tests/games/sollumbra/golden";
const std::string kDemoDisc = std::string(QVL_BINARY_DIR) + "/disc";

// The "SOL frame" lines the demo program reports: the machine's frame, then the mailbox's eight words
// (frames, replies, last reply, X, Y, start presses, status seen by level 4, calls above the window).
constexpr int kMailWords = 8;

class SollumbraModule : public ModuleSandboxTest {
protected:
    SollumbraModule() : ModuleSandboxTest("SOLLUMBRA", "sollumbra") {}
};

// START before frame 110 (ignored), the d-pad right (the trackball turned by 45 degrees), the stick
// fully right, then START twice: call 63 with its chain of six calls, and the coins asked each time.
const char kPlay[] = "60 tap START\n120 press RIGHT\n160 release ALL\n200 stick 255 128\n240 stick 128 128\n"
                     "250 tap START\n320 tap START\n";

TEST_F(SollumbraModule, SixHundredFramesMatchTheGolden) {
    const auto &[run, frames, hashes] = runLoggingFrames(box, kPlay, "600", 300, {"-game", "sollumbra"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(hashes.size(), 600u);
    EXPECT_NE(hashes[299], hashes[0]) << "the program's picture replaced the start-up frames";
    EXPECT_NE(hashes[299], hashes[499]) << "the playfield scrolls";

    const std::string lines = linesStartingWith(run.log, "SOL ");
    const std::vector<long> mail = lastMailbox(run.log, "SOL", kMailWords);
    ASSERT_EQ(mail.size(), 9u) << lines;
    EXPECT_EQ(mail[0], 540);
    EXPECT_EQ(mail[1], 534) << "one level-4 interrupt a frame";
    EXPECT_EQ(mail[2], 3) << "the reset's reply and two coin replies";
    EXPECT_NE(mail[4], 160) << "the trackball moved the object";
    EXPECT_EQ(mail[6], 2) << "the start before frame 110 was ignored";
    EXPECT_EQ(mail[7] & 0x50, 0x40) << "the handler saw VBLANK (bit 4 low), the switch off (bit 6 high)";
    EXPECT_EQ(mail[8], mail[1] - 1) << "the routine above 0x80000 ran every frame";
    // The defaults from the program (word 0x2345, byte 0x5A) and the difficulty the settings put in.
    EXPECT_NE(lines.find("eeprom 0344 e01f 5a"), std::string::npos) << lines;
    const size_t chain = lines.find("SOL sound call 72\n"), call = lines.find("SOL sound call 63\n");
    ASSERT_NE(chain, std::string::npos);
    EXPECT_LT(chain, call) << "call 63 plays 72-82 first";
    if (rewriteOrMatchGoldens(kGoldenDir, {{"sollumbra.log", lines}, {"sollumbra.framelog", frames}}, dir,
                              {dir, "sollumbra-300.png"}))
        GTEST_SKIP() << "goldens rewritten";
}

TEST_F(SollumbraModule, FiftyHertzRunsSixFramesInFive) {
    ModuleRun run =
        runModule(binDirectory() + "/SOLLUMBRA", Environment("", "300"), {}, {"-game", "sollumbra", "-pal"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::vector<long> mail = lastMailbox(run.log, "SOL", kMailWords);
    ASSERT_EQ(mail.size(), 9u) << run.log;
    // 300 vertical blanks at 60 Hz are 250 displayed frames at 50 Hz: 300 emulated frames, not 250.
    EXPECT_EQ(mail[0], 300);
}

TEST_F(SollumbraModule, AMissingProgramStopsWithTheFatalErrorScreen) {
    const std::string disc = makeTempDir("sollumbra-disc");
    fs::create_directories(disc + "/classic");
    fs::copy_file(kDemoDisc + "/classic/UI.SR", disc + "/classic/UI.SR");
    testkit::writeSrArchive(disc + "/classic/SOLL.SR", {{"anrom.sll", std::vector<uint8_t>(100, 0)}});
    auto env = Environment("", "300");
    env["QVL_DISC_ROOT"] = disc;
    ModuleRun run = runModule(binDirectory() + "/SOLLUMBRA", env, {}, {"-game", "sollumbra"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.log.find("soll.sr: the program image fixedcpu.sll is missing or shorter than 557056 bytes"),
              std::string::npos)
        << run.log;
    EXPECT_EQ(run.log.find("SOL frame"), std::string::npos);
}

} // namespace
