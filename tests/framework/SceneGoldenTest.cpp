// The test scene (indexed, 16-bit, rotated and strip-drawn layers) run headless for 600 vertical blanks:
// its frame-hash log and its last picture are the project's goldens.
// Remake them with: QVL_UPDATE_GOLDENS=1 build/tests/test_framework_golden
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>
#include <fstream>
#include <vector>

#include "tests/framework/testmodule/ModuleProcess.h"

namespace {

// Goldens are read from and written to the source tree through the QVL_SOURCE_DIR macro, not the
// build tree, so an update run changes the files the next build compares against.
const std::string kGoldenDir = std::string(QVL_SOURCE_DIR) + "/tests/framework/golden";

// Binary mode writes the log and PNG bytes unchanged on every platform, and an existing golden is
// truncated and replaced.
void writeFile(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// The capture name is zero-padded to six digits, so frame 600 is read from "/QVLTEST-000600.png";
// the tests treat an empty result as no capture.
std::string capture(const std::string &dir, int frame) {
    char name[64];
    std::snprintf(name, sizeof name, "/QVLTEST-%06d.png", frame);
    return readFile(dir + name);
}

} // namespace

// The frame limit and the captured frame are both 600, so the compared picture is the last frame
// the module draws.
TEST(SceneGolden, SixHundredFramesMatchTheGoldenLogAndPicture) {
    std::string dir = makeTempDir("scene");
    ModuleRun run = runModule(binDirectory() + "/QVLTEST",
                              {{"QVL_FRAME_LIMIT", "600"},
                               {"QVL_FRAME_LOG", dir + "/frames.log"},
                               {"QVL_CAPTURE_DIR", dir},
                               {"QVL_CAPTURE_FRAMES", "600"}},
                              {}, {"-game", "ulth"});
    // The exit code is checked before anything is read, and its message carries the module's log,
    // so a crash shows its output instead of a missing-file failure.
    ASSERT_EQ(run.exitCode, 0) << run.log;
    std::string log = readFile(dir + "/frames.log");
    ASSERT_FALSE(log.empty());
    std::string png = capture(dir, 600);
    ASSERT_FALSE(png.empty()) << "no capture of frame 600 in " << dir;
    // In update mode both goldens are rewritten and the test is skipped, so an update run never
    // compares against the files it just wrote.
    if (updatingGoldens()) {
        writeFile(kGoldenDir + "/scene.framelog", log);
        writeFile(kGoldenDir + "/scene.png", png);
        GTEST_SKIP() << "goldens rewritten";
    }
    // EXPECT rather than ASSERT reports a log mismatch and a picture mismatch together; each
    // message names the temporary directory that holds the fresh output.
    EXPECT_EQ(log, readFile(kGoldenDir + "/scene.framelog")) << "frame log in " << dir;
    EXPECT_EQ(png, readFile(kGoldenDir + "/scene.png")) << "capture in " << dir;
}

// A damaged cross-launch block: the module says so on screen until a player presses cross, then resets
// the persistent data and runs its game.
TEST(SceneGolden, DamagedBlockShowsSettingsLostUntilCross) {
    std::string dir = makeTempDir("damaged");
    // sizeof counts the literal's implicit terminator, so the argument strings end with two zero
    // bytes before the block is appended.
    const char strings[] = "-dvd\0-game\0ulth\0-clb\0";
    std::vector<uint8_t> area(strings, strings + sizeof strings);
    // Bytes 0 and 1 hold 26176 little-endian (0x40 + 0x66 * 256), which is less than the 26368
    // bytes appended.
    std::vector<uint8_t> block(26368, 0);
    block[0] = 0x40; // size word 26176, checksum left wrong
    block[1] = 0x66;
    block[8 + 10] = 1;
    area.insert(area.end(), block.begin(), block.end());
    area.push_back(0);
    area.push_back(0);
    // Under the script's "[*]" line the only step is a CROSS tap at 100; the picture is taken at
    // frame 60.
    writeFile(dir + "/script", "[*]\n100 tap CROSS\n");
    ModuleRun run = runModule(binDirectory() + "/QVLTEST",
                              {{"QVL_FRAME_LIMIT", "300"},
                               {"QVL_SCRIPT", dir + "/script"},
                               {"QVL_CAPTURE_DIR", dir},
                               {"QVL_CAPTURE_FRAMES", "60"},
                               {"QVL_TEST_STATS", dir + "/stats"},
                               {"QVL_DEBUG", "1"}},
                              area);
    ASSERT_EQ(run.exitCode, 0) << run.log;
    // Both log lines are required: the error dialog must have been shown and the persistent data
    // zeroed.
    EXPECT_NE(run.log.find("ooops, error dialog"), std::string::npos);
    EXPECT_NE(run.log.find("memCardData.ZeroAllData();"), std::string::npos);
    // A line "update 1 " in the stats file is the evidence that the game ran after the reset.
    EXPECT_NE(readFile(dir + "/stats").find("update 1 "), std::string::npos) << "the game never started";
    std::string png = capture(dir, 60);
    ASSERT_FALSE(png.empty());
    // Same update pattern as the scene test: rewrite the golden, then skip instead of comparing.
    if (updatingGoldens()) {
        writeFile(kGoldenDir + "/settings_lost.png", png);
        GTEST_SKIP() << "golden rewritten";
    }
    EXPECT_EQ(png, readFile(kGoldenDir + "/settings_lost.png")) << "capture in " << dir;
}
