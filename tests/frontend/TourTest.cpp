// The front end in real processes on the demo disc: a scripted boot turns the wheel and launches a game
// (the launch captured, or the real modules run: QUELLMAW, TALMOR, FERROND), and each game hands back to
// the front end.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "framework/state/CrossLaunchBlock.h"
#include "framework/state/PersistentData.h"
#include "host/Launch.h"
#include "tests/framework/testmodule/ModuleProcess.h"

namespace fs = std::filesystem;

namespace {

// The disc tree built next to the test binaries, read by each module run.
const std::string kDisc = std::string(QVL_BINARY_DIR) + "/disc";

// Boot, START on the splash, `turns` taps of `direction`, cross.
std::string bootAndLaunch(const char *direction, int turns) {
    // Each [NAME] section scripts one process run. The first number is an absolute frame and "+N"
    // waits N frames after the previous tap. For example, turns = 2 with "UP" gives +40 tap UP,
    // +20 tap UP, +30 tap CROSS.
    std::string s = "[VOSH_FE#1]\n700 tap START\n";
    for (int i = 0; i < turns; ++i)
        s += std::string(i ? "+20" : "+40") + " tap " + direction + "\n";
    return s + "+30 tap CROSS\n";
}

// Writes the script into dir and returns the run's environment: the run stops at frame 900 and
// captures pictures into dir at frame 60. The -000060.png files checked below come from that
// frame.
std::map<std::string, std::string> environment(const std::string &dir, const std::string &script) {
    std::ofstream(dir + "/script") << script;
    return {{"QVL_DISC_ROOT", kDisc},    {"QVL_MS_ROOT", dir + "/ms"}, {"QVL_SCRIPT", dir + "/script"},
            {"QVL_FRAME_LIMIT", "900"},  {"QVL_DEBUG", "1"},           {"QVL_CAPTURE_DIR", dir},
            {"QVL_CAPTURE_FRAMES", "60"}};
}

// Once any search in a chain misses, npos passes through every later call. So one check at the end
// of a chain fails if any text is missing or out of order.
std::size_t findAfter(const std::string &log, const std::string &text, std::size_t from) {
    return from == std::string::npos ? std::string::npos : log.find(text, from);
}

} // namespace

// The launch capture holds the module name up to a newline, then NUL-separated arguments, then the
// cross-launch block, which is read from just past those arguments.
TEST(FrontEndTour, TheWheelLaunchesUlthaneWithItsRecordAndLabels) {
    const std::string dir = makeTempDir("fe-capture");
    auto env = environment(dir, bootAndLaunch("UP", 2));
    env["QVL_LAUNCH_CAPTURE"] = dir + "/launch";
    ModuleRun run = runModule(binDirectory() + "/VOSH_FE", env);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    std::vector<uint8_t> capture = readBytes(dir + "/launch");
    const auto nl = std::find(capture.begin(), capture.end(), uint8_t('\n'));
    ASSERT_NE(nl, capture.end()) << run.log;
    EXPECT_EQ(std::string(capture.begin(), nl), "ULTHANE");
    std::vector<uint8_t> area(nl + 1, capture.end());
    char *argv[host::kMaxArguments + 1] = {};
    // argv points into the buffer it splits, so the split works on a copy and area stays as
    // captured for the block read.
    std::vector<uint8_t> copy = area;
    const int argc = host::hostSplitArguments(copy.data(), copy.size(), argv, host::kMaxArguments);
    std::vector<std::string> strings(argv, argv + argc);
    EXPECT_EQ(strings, (std::vector<std::string>{"-dvd", "-game", "ulth", "-clb"}));
    std::size_t at = 1;
    for (const std::string &s : strings)
        at += s.size() + 1;
    cCrossLaunchBlock block(pd::kBlockSize);
    ASSERT_TRUE(block.ReadFrom(area.data() + at, area.size() - at));
    ASSERT_TRUE(block.IsValid());
    const uint8_t *data = block.GetData();
    // The block must be marked as handed over from the front end for game 7 with an all-zero
    // launch area.
    EXPECT_EQ(pd::ReadU32(data + pd::kHandOverFlagsOffset), pd::kHandOverFromFrontEnd);
    EXPECT_EQ(int32_t(pd::ReadU32(data + pd::kCurrentGameOffset)), 7);
    for (int i = 0; i < pd::kLaunchAreaSize; ++i)
        ASSERT_EQ(data[pd::kLaunchAreaOffset + i], 0) << "launch area byte " << i;
    // Game 7's settings record sits at the settings offset plus 7 records.
    const uint8_t *record = data + pd::kSettingsOffset + 7 * pd::kSettingsRecordSize;
    EXPECT_EQ(std::vector<uint8_t>(record, record + 6), (std::vector<uint8_t>{7, 4, 1, 1, 1, 0}));
    EXPECT_EQ(std::vector<uint8_t>(record + 20, record + 28), (std::vector<uint8_t>{2, 0, 1, 3, 4, 4, 0, 0}));
    EXPECT_EQ(pd::ReadU32(record + 52 + 4 * 3), 0x200000u) << "square's code in word 3";
    const char *labels[8] = {"Shoot", "Right Button", " ",         "Left Button", " ",
                             " ",     "Add Health",   "Add Health"};
    // Each of the 3 configurations holds 8 labels, 32 bytes apart, within 512 bytes, and all three
    // must hold the same labels.
    for (int c = 0; c < 3; ++c)
        for (int b = 0; b < 8; ++b)
            EXPECT_STREQ(reinterpret_cast<const char *>(data + pd::kButtonLabelsOffset + 512 * c + 32 * b),
                         labels[b])
                << "configuration " << c << " label " << b;
}

// Pause menu, EXIT GAME, YES.
const char kLeaveTheGame[] = "+20 tap DOWN\n+20 tap DOWN\n+20 tap CROSS\n+20 tap DOWN\n+20 tap CROSS\n";

// A single script chains the front end, three games and each return: every [NAME] section scripts
// the next process. The log must show each launch, block read, game selection and return in order.
TEST(FrontEndTour, GamesRunFromTheWheelAndHandBackToTheWheelOnTheirGame) {
    const std::string dir = makeTempDir("fe-tour");
    std::string script =
        bootAndLaunch("UP", 3) + "[QUELLMAW]\n30 tap START\n100 tap SELECT\n" + kLeaveTheGame;
    // Back on QUELLMAW, seven turns down to Vexaris, which TALMOR runs.
    script += "[VOSH_FE#2]\n40 tap DOWN\n";
    for (int i = 0; i < 6; ++i)
        script += "+20 tap DOWN\n";
    script += std::string("+30 tap CROSS\n[TALMOR]\n30 tap START\n250 tap SELECT\n") + kLeaveTheGame;
    // Back on Vexaris, eleven turns up to Ferrond.
    script += "[VOSH_FE#3]\n40 tap UP\n";
    for (int i = 0; i < 10; ++i)
        script += "+20 tap UP\n";
    script += std::string("+30 tap CROSS\n[FERROND]\n30 tap START\n250 tap SELECT\n") + kLeaveTheGame;
    ModuleRun run = runModule(binDirectory() + "/VOSH_FE", environment(dir, script));
    ASSERT_EQ(run.exitCode, 0) << run.log;
    const std::string &log = run.log;
    std::size_t at = log.find("load exec disc0:/PSP_GAME/USRDIR/QUELLMAW.prx");
    ASSERT_NE(at, std::string::npos) << log;
    at = findAfter(log, "Found CLB Loading X-Launch block", at);
    at = findAfter(log, "Selected Game quellmaw", at);
    ASSERT_NE(at, std::string::npos) << "QUELLMAW took the front end's block and key";
    at = findAfter(log, "load exec disc0:/PSP_GAME/USRDIR/VOSH_FE.prx", at);
    at = findAfter(log, "Found CLB Loading X-Launch block", at);
    at = findAfter(log, "back from a game: the main menu opens on game 6", at);
    ASSERT_NE(at, std::string::npos) << log;
    at = findAfter(log, "load exec disc0:/PSP_GAME/USRDIR/TALMOR.prx", at);
    at = findAfter(log, "Selected Game Vexaris", at);
    at = findAfter(log, "load exec disc0:/PSP_GAME/USRDIR/VOSH_FE.prx", at);
    at = findAfter(log, "back from a game: the main menu opens on game 13", at);
    ASSERT_NE(at, std::string::npos) << log;
    at = findAfter(log, "load exec disc0:/PSP_GAME/USRDIR/FERROND.prx", at);
    at = findAfter(log, "Selected Game ferrond", at);
    at = findAfter(log, "load exec disc0:/PSP_GAME/USRDIR/VOSH_FE.prx", at);
    at = findAfter(log, "back from a game: the main menu opens on game 2", at);
    EXPECT_NE(at, std::string::npos) << log;
    // Each run saves its frame-60 picture. The second and third front-end runs are named run2 and
    // run3.
    for (const char *picture : {"VOSH_FE-000060.png", "QUELLMAW-000060.png", "VOSH_FE-run2-000060.png",
                                "TALMOR-000060.png", "VOSH_FE-run3-000060.png"})
        EXPECT_TRUE(fs::exists(dir + "/" + picture)) << picture;
}
