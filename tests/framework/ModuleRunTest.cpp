// The stand-in module QVLTEST on the real start-up, main loops and hand-over, run as the system would
// run it: headless, in its own process.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tests/framework/testmodule/ModuleProcess.h"
#include "framework/state/CrossLaunchBlock.h"

namespace {

// Every test runs this module binary from the binary directory, each in its own process.
const std::string kModule = binDirectory() + "/QVLTEST";

// Timestamps of the module's update and render records, in file order.
struct Stats {
    std::vector<unsigned long long> updateTimes;
    std::vector<unsigned long long> renderTimes;
};

// Reads lines of three tokens (kind, number and time) until one is missing. The first two
// characters of the time token are dropped before parsing, and every kind other than update counts
// as a render.
Stats readStats(const std::string &path) {
    Stats s;
    std::istringstream in(readFile(path));
    std::string kind, number, time;
    while (in >> kind >> number >> time) {
        unsigned long long t = std::stoull(time.substr(2));
        (kind == "update" ? s.updateTimes : s.renderTimes).push_back(t);
    }
    return s;
}

// The argument area the sender builds for "-game ulth -clb" from a module started by hand.
std::vector<uint8_t> expectedAreaPrefix() {
    // The four argument strings with their NULs take 21 bytes, and the literal's own terminator
    // makes 22.
    const char strings[] = "-dvd\0-game\0ulth\0-clb\0";
    return std::vector<uint8_t>(strings, strings + sizeof strings); // the literal's NUL is the extra NUL
}

} // namespace

// On the virtual clock a 60 Hz frame is 1,000,000 / 60 = 16,666.67 µs, so the whole-microsecond
// gaps between updates are 16,666 or 16,667. Equal render and update counts show that no frame
// skipped its drawing.
TEST(ModuleRun, FrameskipLoopRunsEveryFrameOnTheVirtualClock) {
    std::string dir = makeTempDir("pace");
    ModuleRun run = runModule(kModule, {{"QVL_FRAME_LIMIT", "120"}, {"QVL_TEST_STATS", dir + "/stats"}},
                              {}, {"-game", "ulth"});
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(run.log.find("Using frameskip mainloop."), std::string::npos);
    EXPECT_NE(run.log.find("Vsync Frameskip."), std::string::npos);
    Stats s = readStats(dir + "/stats");
    ASSERT_GT(s.updateTimes.size(), 100u);
    EXPECT_EQ(s.renderTimes.size(), s.updateTimes.size());
    for (size_t i = 1; i < s.updateTimes.size(); ++i) {
        unsigned long long gap = s.updateTimes[i] - s.updateTimes[i - 1];
        EXPECT_TRUE(gap == 16666 || gap == 16667) << "frame " << i << " gap " << gap;
    }
}

TEST(ModuleRun, FrameskipLoopSkipsDrawingAfterALateFrame) {
    std::string dir = makeTempDir("late");
    // Charging 10,000 µs to each update and 10,000 µs to each render makes a frame take 20,000 µs,
    // more than the 16,667 µs a frame has.
    ModuleRun run = runModule(kModule,
                              {{"QVL_FRAME_LIMIT", "120"}, {"QVL_TEST_STATS", dir + "/stats"},
                               {"QVL_TEST_CHARGE_US", "10000"}, {"QVL_TEST_RENDER_CHARGE_US", "10000"}},
                              {}, {"-game", "ulth"});
    EXPECT_EQ(run.exitCode, 0) << run.log;
    Stats s = readStats(dir + "/stats");
    ASSERT_GT(s.updateTimes.size(), 20u);
    // Every frame emulates; a frame that finds the previous picture not yet shown skips its drawing.
    EXPECT_LT(s.renderTimes.size(), s.updateTimes.size());
    // Some frames skip their drawing, yet more than a third are still drawn.
    EXPECT_GT(s.renderTimes.size(), s.updateTimes.size() / 3);
}

TEST(ModuleRun, TimedLoopForIndexZeroDrawsEverySecondFrame) {
    std::string dir = makeTempDir("timed");
    // Without -game the module runs as index zero and takes the timed loop, with no vblank
    // handler.
    ModuleRun run = runModule(kModule, {{"QVL_FRAME_LIMIT", "121"}, {"QVL_TEST_STATS", dir + "/stats"}});
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(run.log.find("SG game. Using *ZOLT* frameskip mainloop."), std::string::npos);
    EXPECT_EQ(run.log.find("Vsync Frameskip."), std::string::npos);
    // Only the start-up is late: the first frames present nothing while the clock runs from the loop's start.
    EXPECT_LE(countOf(run.log, "want to skip this frame"), 1u);
    Stats s = readStats(dir + "/stats");
    ASSERT_GT(s.updateTimes.size(), 100u);
    // Drawing every second frame gives about half as many renders as updates, within 2.
    EXPECT_NEAR(double(s.renderTimes.size()), double(s.updateTimes.size()) / 2, 2.0);
}

TEST(ModuleRun, TimedLoopSaysWhenItWantsToSkip) {
    // 33,000 µs per update is about two frames' time, so the timed loop reports frames it wants to
    // skip.
    ModuleRun run = runModule(kModule, {{"QVL_FRAME_LIMIT", "120"}, {"QVL_TEST_CHARGE_US", "33000"}});
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_GT(countOf(run.log, "want to skip this frame, time = "), 0u);
}

TEST(ModuleRun, FightingGamesGetNoVblankHandler) {
    // With -game sg2, neither the vblank handler nor the timed-loop handler is installed.
    ModuleRun run = runModule(kModule, {{"QVL_FRAME_LIMIT", "30"}}, {}, {"-game", "sg2"});
    EXPECT_EQ(run.exitCode, 0) << run.log;
    EXPECT_NE(run.log.find("SG game."), std::string::npos);
    EXPECT_EQ(run.log.find("Vsync Frameskip."), std::string::npos);
    EXPECT_EQ(run.log.find("ZOLT Frameskip"), std::string::npos);
}

TEST(ModuleRun, HandOverCarriesTheAreaByteForByte) {
    std::string dir = makeTempDir("handover");
    // The module launches QVLTEST with key ulth at frame 10, and the frame limit of 200 ends each
    // run.
    std::map<std::string, std::string> env = {{"QVL_FRAME_LIMIT", "200"},
                                              {"QVL_TEST_LAUNCH_AT", "10"},
                                              {"QVL_TEST_LAUNCH_MODULE", "QVLTEST"},
                                              {"QVL_TEST_LAUNCH_KEY", "ulth"},
                                              {"QVL_DEBUG", "1"}};
    // First the sender alone, its launch captured.
    auto captureEnv = env;
    // The capture file holds the target module's name on its own line, followed by the argument
    // area byte for byte.
    captureEnv["QVL_LAUNCH_CAPTURE"] = dir + "/capture";
    ModuleRun captured = runModule(kModule, captureEnv);
    EXPECT_EQ(captured.exitCode, 0) << captured.log;
    std::vector<uint8_t> capture = readBytes(dir + "/capture");
    const std::string header = "QVLTEST\n";
    ASSERT_GT(capture.size(), header.size());
    ASSERT_EQ(std::string(capture.begin(), capture.begin() + long(header.size())), header);
    std::vector<uint8_t> area(capture.begin() + long(header.size()), capture.end());
    std::vector<uint8_t> prefix = expectedAreaPrefix();
    // The area is the 22-byte argument prefix, then the 26,368 bytes of the launch block, then two
    // closing NUL bytes.
    ASSERT_EQ(area.size(), prefix.size() + 26368 + 2);
    EXPECT_TRUE(std::equal(prefix.begin(), prefix.end(), area.begin()));
    EXPECT_EQ(area[area.size() - 1], 0);
    EXPECT_EQ(area[area.size() - 2], 0);
    cCrossLaunchBlock block(26176);
    // The block part of the area alone must pass ReadFrom.
    EXPECT_TRUE(block.ReadFrom(area.data() + prefix.size(), 26368));

    // Then the real hand-over: the receiver gets exactly that area and accepts its block.
    auto chainEnv = env;
    // This time the hand-over runs, and the receiving run writes the area it got to this file,
    // which must equal the captured one.
    chainEnv["QVL_TEST_AREA_OUT"] = dir + "/received";
    ModuleRun chain = runModule(kModule, chainEnv);
    EXPECT_EQ(chain.exitCode, 0) << chain.log;
    EXPECT_EQ(readBytes(dir + "/received"), area);
    EXPECT_NE(chain.log.find("load exec disc0:/PSP_GAME/USRDIR/QVLTEST.prx"), std::string::npos);
    // The receiver shows no error dialog and finds the block exactly once.
    EXPECT_EQ(chain.log.find("ooops, error dialog"), std::string::npos);
    EXPECT_EQ(countOf(chain.log, "Found CLB Loading X-Launch block"), 1u);
}

TEST(ModuleRun, LaunchOfAMissingModuleKeepsTheSenderRunning) {
    ModuleRun run = runModule(kModule, {{"QVL_FRAME_LIMIT", "120"},
                                        {"QVL_TEST_LAUNCH_AT", "5"},
                                        {"QVL_TEST_LAUNCH_MODULE", "NOSUCHMODULE"}});
    // The launch stops before load exec, and the sender runs on to its frame limit and exits with
    // 0.
    EXPECT_EQ(run.exitCode, 0) << run.log;
    // The disc is in the drive, but it does not hold the module: the wrong disc.
    EXPECT_NE(run.log.find("Incorrect UMD"), std::string::npos) << run.log;
    EXPECT_EQ(run.log.find("load exec"), std::string::npos);
}

TEST(ModuleRun, RefusedLaunchReturnsToTheCaller) {
    ModuleRun run = runModule(kModule, {{"QVL_FRAME_LIMIT", "60"},
                                        {"QVL_LAUNCH_FAIL", "1"},
                                        {"QVL_TEST_LAUNCH_AT", "5"},
                                        {"QVL_TEST_LAUNCH_MODULE", "QVLTEST"}});
    EXPECT_EQ(run.exitCode, 0) << run.log;
    // QVL_LAUNCH_FAIL makes the launch fail; control returns to the sender, which still exits with
    // 0.
    EXPECT_NE(run.log.find("launch of QVLTEST failed (test setting)"), std::string::npos) << run.log;
}

TEST(ModuleRun, LaunchNamesAreCheckedBeforeAnythingIsShutDown) {
    ModuleRun run = runModule(kModule, {{"QVL_FRAME_LIMIT", "60"},
                                        {"QVL_TEST_LAUNCH_AT", "5"},
                                        {"QVL_TEST_LAUNCH_MODULE", "../bin/QVLTEST"}});
    EXPECT_EQ(run.exitCode, 0) << run.log;
    // A module name holding a path is refused: no load exec is logged, and the sender runs on and
    // exits with 0.
    EXPECT_EQ(run.log.find("load exec"), std::string::npos);
}
