// RIVULO end to end on the demo disc, headless with a scripted pad: the program's mailbox (scanline
// interrupts, sound replies, the boat moved by the paddle controls, throws, the nine replaced routines), its
// sound calls, the EEPROM words and the frame hashes of the turned layer over 600 frames against the
// goldens (rivulo-300.png shows frame 300), the 50 Hz catch-up, and the program's scores handed to the
// caller at the exit.
// Remake the goldens with: QVL_UPDATE_GOLDENS=1 build/tests/rivulo_module_test
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "tests/framework/testmodule/CapturedBlock.h"
#include "tests/framework/testmodule/ModuleGoldens.h"
#include "tests/framework/testmodule/ModuleProcess.h"
#include "tests/framework/testmodule/ModuleSandboxTest.h"

namespace fs = std::filesystem;

namespace {

const std::string kGoldenDir = std::string(QVL_SOURCE_DIR) + "/tests/games/rivulo/golden";
constexpr int kRivuloIndex = 5;

// The numbers of the last "RIV frame" line: the machine's frame, then the mailbox's eight words (frames,
// replies, last reply, X, Y, throws, control word, random number), then the six of the replaced routines
// (random plus one, pushed returns, flag-loop sets, flag words, column copies, copied tile).
std::vector<long> lastMailbox(const std::string &log) {
    const std::string lines = linesStartingWith(log, "RIV frame ");
    const size_t at = lines.rfind("RIV frame ");
    std::vector<long> values;
    if (at == std::string::npos)
        return values;
    std::istringstream in(lines.substr(at + 10));
    long v = 0;
    std::string word;
    in >> v;
    values.push_back(v);
    in >> word; // "mail"
    for (int i = 0; i < 8 && in >> v; ++i)
        values.push_back(v);
    in >> word; // "routines"
    for (int i = 0; i < 6 && in >> word; ++i)
        values.push_back(std::stol(word, nullptr, i == 3 ? 16 : 10));
    return values;
}

class RivuloModule : public ModuleSandboxTest {
protected:
    RivuloModule() : ModuleSandboxTest("RIVULO", "rivulo") {}
};

// CIRCLE moves the boat along X, TRIANGLE back in Y; each START is a throw (call 10, an echo of 0x5A, the
// coins, 100 points on the first score).
const char kPlay[] = "200 press CIRCLE\n260 release ALL\n300 tap START\n360 tap START\n400 press TRIANGLE\n"
                     "430 release ALL\n";

TEST_F(RivuloModule, SixHundredFramesMatchTheGolden) {
    const auto &[run, frames, hashes] = runLoggingFrames(box, kPlay, "600", 300, {"-game", "rivulo"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    ASSERT_EQ(hashes.size(), 600u);
    EXPECT_NE(hashes[299], hashes[0]) << "the program's picture replaced the start-up frames";
    EXPECT_NE(hashes[299], hashes[499]) << "the playfield scrolls";

    const std::string lines = linesStartingWith(run.log, "RIV ");
    const std::vector<long> mail = lastMailbox(run.log);
    ASSERT_EQ(mail.size(), 15u) << lines;
    EXPECT_EQ(mail[0], 540);
    EXPECT_EQ(mail[1], 531) << "the second scanline interrupt of each frame counts it";
    EXPECT_EQ(mail[2], 1 + 2 * 3) << "the reset's reply, then echo, parameter and coins for each throw";
    EXPECT_EQ(mail[3], 0) << "the coins, read once";
    EXPECT_EQ(mail[4], 200 + 2 * 60) << "CIRCLE moved the boat";
    EXPECT_EQ(mail[5], 200 - 2 * 30) << "TRIANGLE moved it back";
    EXPECT_EQ(mail[6], 2);
    EXPECT_EQ(mail[7], 0x3FF) << "nothing pressed: the active-low word all ones";
    // The replaced routines ran once a frame: the flag loop passes its set path for each of the frame
    // number's bits 0 and 1 (twice a frame) and leaves both words with bit 14 clear.
    const long frame = mail[1];
    long sets = 0;
    for (long f = 1; f <= frame; ++f)
        sets += 2 * ((f & 1) + ((f >> 1) & 1));
    EXPECT_LT(mail[9], 1001) << "a random number below 1001";
    EXPECT_EQ(mail[10], frame) << "returns through the pushed address";
    EXPECT_EQ(mail[11], sets);
    EXPECT_EQ(mail[12], ((frame << 14) & 0x8000) | ((frame << 13) & 0x2000)) << std::hex << mail[12];
    EXPECT_EQ(mail[13], frame) << "column copies";
    EXPECT_EQ(mail[14], 0) << "the copied tile";
    EXPECT_NE(lines.find("RIV sound call 10\n"), std::string::npos);
    EXPECT_NE(lines.find("eeprom 103b e01f"), std::string::npos) << lines;
    if (rewriteOrMatchGoldens(kGoldenDir, {{"rivulo.log", lines}, {"rivulo.framelog", frames}}, dir,
                              {dir, "rivulo-300.png"}))
        GTEST_SKIP() << "goldens rewritten";
}

// At 50 Hz the glue spreads a sixth emulated frame over every five displayed ones, in line ends of the
// board, and runs an input step with it: the machine gets through more frames than it shows, every one
// of them a whole frame of the program (one pass of its line-300 interrupt each), and a pad held for 60
// displayed frames moves the boat in 72 of the program's frames.
TEST_F(RivuloModule, FiftyHertzRunsSixFramesInFive) {
    auto env = Environment(kPlay, "600");
    env["QVL_FRAME_LOG"] = dir + "/frames.log";
    ModuleRun run = runModule(binDirectory() + "/RIVULO", env, {}, {"-game", "rivulo", "-pal"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::string frames = readFile(dir + "/frames.log");
    EXPECT_EQ(std::count(frames.begin(), frames.end(), '\n'), 600) << "displayed frames";

    const std::string lines = linesStartingWith(run.log, "RIV frame ");
    const std::vector<long> mail = lastMailbox(run.log);
    ASSERT_EQ(mail.size(), 15u) << lines;
    EXPECT_EQ(mail[0], 660) << "the last report: 540 at 60 Hz";
    // Each report's program frame count trails the machine's by the same nine frames as at 60 Hz.
    std::istringstream in(lines);
    int reports = 0;
    for (std::string line; std::getline(in, line); ++reports) {
        long frame = 0, counted = 0;
        ASSERT_EQ(std::sscanf(line.c_str(), "RIV frame %ld mail %ld", &frame, &counted), 2) << line;
        EXPECT_EQ(frame - counted, 9) << line;
    }
    EXPECT_EQ(reports, 11);
    EXPECT_EQ(mail[4], 200 + 2 * 72) << "CIRCLE held for 60 displayed frames";
    EXPECT_EQ(mail[5], 200 - 2 * 36) << "TRIANGLE held for 30";
    EXPECT_EQ(mail[6], 2) << "both throws";
}

TEST_F(RivuloModule, ExitHandsTheProgramsScoresToTheCaller) {
    // Pause menu -> EXIT GAME -> YES, after the 180 updates that load the stored scores.
    const std::string script = std::string(kPlay) +
                               "450 tap SELECT\n+20 tap DOWN\n+20 tap DOWN\n+20 tap CROSS\n"
                               "+20 tap DOWN\n+20 tap CROSS\n";
    ModuleRun run =
        runModule(binDirectory() + "/RIVULO", Environment(script, "900"), {}, {"-game", "rivulo"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    cPersistentDataManager store;
    ASSERT_TRUE(loadCapturedBlock(dir + "/launch", store)) << run.log;
    struct Case {
        int entry;
        uint32_t score;
    } cases[] = {{0, 12340 + 2 * 100}, {1, 11106}, {9, 1234}};
    for (const Case &c : cases) {
        char *name = nullptr;
        uint32_t score = 0;
        store.GetHighScore(kRivuloIndex, 0, &name, c.entry, &score, -1);
        EXPECT_EQ(score & 0x3FFFFFFF, c.score) << c.entry;
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(std::string(name, 3), "RVL");
    }
}

} // namespace
