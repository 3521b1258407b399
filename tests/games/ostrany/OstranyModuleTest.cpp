// OSTRANY end to end on the demo disc, headless with scripted pads: the program's mailbox, its sound
// calls, the EEPROM words the settings wrote and the frame hashes over 600 frames against the goldens
// (ostrany-300.png shows frame 300), the 50 Hz display's catch-up, and a disc without the program.
// Remake the goldens with: QVL_UPDATE_GOLDENS=1 build/tests/ostrany_module_test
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

const std::string kGoldenDir = std::string(QVL_SOURCE_DIR) + "/tests/games/ostrany/golden";
const std::string kDemoDisc = std::string(QVL_BINARY_DIR) + "/disc";

// The "OST frame" lines the demo program reports: the machine's frame, then the mailbox's seven words
// (frames, replies, last reply, X, Y, Magic presses, Fire presses).
constexpr int kMailWords = 7;

class OstranyModule : public ModuleSandboxTest {
protected:
    OstranyModule() : ModuleSandboxTest("OSTRANY", "ostrany") {}
};

// START twice (a coin, then the framework's join), the stick right, CROSS (Fire: call 9, and the demo
// puts player 0 in the game), CIRCLE twice (Magic: the coins asked of the sound processor), the stick up.
const char kPlay[] = "150 tap START\n180 tap START\n200 press RIGHT\n240 release ALL\n260 tap CROSS\n"
                     "300 tap CIRCLE\n340 press UP\n370 release ALL\n400 tap CIRCLE\n450 tap CROSS\n";

TEST_F(OstranyModule, SixHundredFramesMatchTheGolden) {
    const auto &[run, frames, hashes] = runLoggingFrames(box, kPlay, "600", 300, {"-game", "ostrany"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(hashes.size(), 600u);
    EXPECT_NE(hashes[299], hashes[0]) << "the program's picture replaced the start-up frames";
    EXPECT_NE(hashes[299], hashes[499]) << "the playfield scrolls";

    const std::string lines = linesStartingWith(run.log, "OST ");
    const std::vector<long> mail = lastMailbox(run.log, "OST", kMailWords);
    ASSERT_EQ(mail.size(), 8u) << lines;
    EXPECT_EQ(mail[0], 540);
    EXPECT_EQ(mail[1], 534) << "one level-4 interrupt a frame";
    EXPECT_EQ(mail[2], 3) << "the reset's reply and two coin replies";
    EXPECT_EQ(mail[3], 0) << "the second coin reply finds the counters read";
    EXPECT_EQ(mail[4], 240) << "20 frames right at 2 pixels";
    EXPECT_EQ(mail[5], 40) << "30 frames up";
    EXPECT_EQ(mail[6], 2);
    EXPECT_EQ(mail[7], 2);
    // The four-player build runs (its marker), the first coin reply named coin counter 3 (player 0's),
    // Fire played call 9, and the settings wrote the option word and word 10.
    EXPECT_NE(lines.find(" 04 eeprom 4880 00ff"), std::string::npos) << lines;
    EXPECT_NE(lines.find("mail 294 2 64 "), std::string::npos) << lines;
    EXPECT_NE(lines.find("OST sound call 9\n"), std::string::npos);
    if (rewriteOrMatchGoldens(kGoldenDir, {{"ostrany.log", lines}, {"ostrany.framelog", frames}}, dir,
                              {dir, "ostrany-300.png"}))
        GTEST_SKIP() << "goldens rewritten";
}

TEST_F(OstranyModule, FiftyHertzRunsSixFramesInFive) {
    ModuleRun run =
        runModule(binDirectory() + "/OSTRANY", Environment("", "300"), {}, {"-game", "ostrany", "-pal"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::vector<long> mail = lastMailbox(run.log, "OST", kMailWords);
    ASSERT_EQ(mail.size(), 8u) << run.log;
    // 300 vertical blanks at 60 Hz are 250 displayed frames at 50 Hz: 300 emulated frames, not 250.
    EXPECT_EQ(mail[0], 300);
}

TEST_F(OstranyModule, AMissingProgramStopsWithTheFatalErrorScreen) {
    const std::string disc = makeTempDir("ostrany-disc");
    fs::create_directories(disc + "/classic");
    fs::copy_file(kDemoDisc + "/classic/UI.SR", disc + "/classic/UI.SR");
    testkit::writeSrArchive(disc + "/classic/OSTRA.SR", {{"anrom.ost", std::vector<uint8_t>(100, 0)}});
    auto env = Environment("", "300");
    env["QVL_DISC_ROOT"] = disc;
    ModuleRun run = runModule(binDirectory() + "/OSTRANY", env, {}, {"-game", "ostrany"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(
        run.log.find("ostra.sr: the program image FixedCpu.os2 is missing or shorter than 524288 bytes"),
        std::string::npos)
        << run.log;
    EXPECT_EQ(run.log.find("OST frame"), std::string::npos);
}

} // namespace
