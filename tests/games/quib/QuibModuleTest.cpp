// QUIB end to end on the demo disc, headless with scripted pads: the program's mailbox (frames, the object
// moved by the stick, presses of button 0 with start masked once a game runs, the input bytes, the title
// block cleared by the playfield, the two words patched into the program), its sound calls, the EEPROM
// words and the frame hashes over 600 frames against the goldens (quib-300.png shows frame 300), the
// 50 Hz display's catch-up, and a disc without the program.
// Remake the goldens with: QVL_UPDATE_GOLDENS=1 build/tests/quib_module_test
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "testkit/common/ArchiveWriter.h"
#include "tests/framework/testmodule/ModuleProcess.h"

namespace fs = std::filesystem;

namespace {

const std::string kGoldenDir = std::string(QVL_SOURCE_DIR) + "/tests/games/quib/golden";
const std::string kDemoDisc = std::string(QVL_BINARY_DIR) + "/disc";

// The fields of the last "QUB frame" line: the machine's frame, then the mailbox's eight words (frames,
// X, Y, presses, input bytes, title cell, the two patched words) and the EEPROM's option word, word 14
// and the byte the program counts its presses in.
std::vector<std::string> lastReport(const std::string &log) {
    const std::string lines = linesStartingWith(log, "QUB frame ");
    const size_t at = lines.rfind("QUB frame ");
    std::vector<std::string> fields;
    if (at == std::string::npos)
        return fields;
    std::istringstream in(lines.substr(at + 10, lines.find('\n', at) - at - 10));
    for (std::string f; in >> f;)
        if (f != "mail" && f != "eeprom")
            fields.push_back(f);
    return fields;
}

class QuibModule : public ::testing::Test {
protected:
    std::map<std::string, std::string> Environment(const std::string &script, const std::string &frames) {
        return box.Environment(script, frames);
    }
    ModuleSandbox box{"QUIB", "quib"};
    std::string dir = box.dir;
};

// CROSS before any game (Flip is masked then), START (it reaches button 0: call 0, and the program starts
// a game; from then on START is the framework's pause key), CROSS (Flip reaches button 0 in the game:
// call 1, whose sample is not on the disc), the stick right under the bank-15 strip and up, then CROSS
// once more (call 0).
const char kPlay[] = "20 tap CROSS\n30 tap START\n90 tap CROSS\n150 press RIGHT\n195 release ALL\n"
                     "220 press UP\n240 release ALL\n260 tap CROSS\n";

TEST_F(QuibModule, SixHundredFramesMatchTheGolden) {
    const FrameLoggedRun logged = runLoggingFrames(box, kPlay, "600", 300, {"-game", "quib"});
    const ModuleRun &run = logged.run;
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::string &frames = logged.frames;
    const std::vector<std::string> &hashes = logged.hashes;
    ASSERT_EQ(hashes.size(), 600u);
    EXPECT_NE(hashes[299], hashes[0]) << "the program's picture replaced the start-up frames";
    EXPECT_NE(hashes[160], hashes[180]) << "the object moves";

    const std::string lines = linesStartingWith(run.log, "QUB ");
    const std::vector<std::string> r = lastReport(run.log);
    ASSERT_EQ(r.size(), 12u) << lines;
    EXPECT_EQ(r[0], "540");
    EXPECT_EQ(r[1], "537") << "one level-4 interrupt a frame once the program let them in";
    EXPECT_EQ(r[2], "248") << "right from 160 in the 44 frames that read the stick held";
    EXPECT_EQ(r[3], "82") << "up from 120 in the 19 frames that read the stick held";
    EXPECT_EQ(r[4], "3") << "CROSS before the game was masked";
    EXPECT_EQ(r[5], "ffff") << "nothing held, the board switch off";
    EXPECT_EQ(r[6], "0") << "the playfield cleared the title block in RAM";
    EXPECT_EQ(r[7], "776e") << "patched at 0xC2CC";
    EXPECT_EQ(r[8], "5c92") << "patched at 0xC2D2";
    // A blank EEPROM's defaults, then the settings' difficulty (the default record's 4 gives bits 5-6 = 3).
    EXPECT_EQ(r[9], "46fa");
    EXPECT_EQ(r[10], "e01f");
    EXPECT_EQ(r[11], "03") << "the program's press count in the EEPROM window";
    const std::string calls = linesStartingWith(run.log, "QUB sound call ");
    EXPECT_EQ(calls, "QUB sound call 0\nQUB sound call 1\nQUB sound call 0\n");
    if (updatingGoldens()) {
        writeModuleGoldens(kGoldenDir, "quib", lines, frames, dir, 300);
        GTEST_SKIP() << "goldens rewritten";
    }
    EXPECT_EQ(lines, readFile(kGoldenDir + "/quib.log"));
    EXPECT_EQ(frames, readFile(kGoldenDir + "/quib.framelog")) << "frame log in " << dir;
}

TEST_F(QuibModule, FiftyHertzRunsSixFramesInFive) {
    ModuleRun run =
        runModule(binDirectory() + "/QUIB", Environment("", "300"), {}, {"-game", "quib", "-pal"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::vector<std::string> r = lastReport(run.log);
    ASSERT_EQ(r.size(), 12u) << run.log;
    // 300 vertical blanks at 60 Hz are 250 displayed frames at 50 Hz: 300 emulated frames, not 250.
    EXPECT_EQ(r[0], "300");
}

TEST_F(QuibModule, AMissingProgramStopsWithTheFatalErrorScreen) {
    const std::string disc = makeTempDir("quib-disc");
    fs::create_directories(disc + "/classic");
    fs::copy_file(kDemoDisc + "/classic/UI.SR", disc + "/classic/UI.SR");
    testkit::writeSrArchive(disc + "/classic/QUIB.SR", {{"pfrom.Qub", std::vector<uint8_t>(100, 0)}});
    auto env = Environment("", "300");
    env["QVL_DISC_ROOT"] = disc;
    ModuleRun run = runModule(binDirectory() + "/QUIB", env, {}, {"-game", "quib"});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_NE(run.log.find("quib.sr: the program image fixedcpu.Qub is missing or shorter than 262144 bytes"),
              std::string::npos)
        << run.log;
    EXPECT_EQ(run.log.find("QUB frame"), std::string::npos);
}

} // namespace
