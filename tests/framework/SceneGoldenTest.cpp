// The test scene (indexed, 16-bit, rotated and strip-drawn layers) run headless for 600 vertical blanks:
// its frame-hash log and its last picture are the project's goldens.
// Remake them with: QVL_UPDATE_GOLDENS=1 build/tests/test_framework_golden
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "ModuleProcess.h"

namespace {

const std::string kGoldenDir = std::string(QVL_SOURCE_DIR) + "/tests/framework/golden";

bool updating() {
    const char *v = std::getenv("QVL_UPDATE_GOLDENS");
    return v && *v && std::string(v) != "0";
}

void writeFile(const std::string &path, const std::string &bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

} // namespace

TEST(SceneGolden, SixHundredFramesMatchTheGoldenLogAndPicture) {
    std::string dir = makeTempDir("scene");
    ModuleRun run = runModule(binDirectory() + "/QVLTEST",
                              {{"QVL_FRAME_LIMIT", "600"},
                               {"QVL_FRAME_LOG", dir + "/frames.log"},
                               {"QVL_CAPTURE_DIR", dir},
                               {"QVL_CAPTURE_FRAMES", "600"}},
                              {}, {"-game", "ulth"});
    ASSERT_EQ(run.exitCode, 0) << run.log;
    std::string log = readFile(dir + "/frames.log");
    ASSERT_FALSE(log.empty());
    std::string png;
    for (const char *name : {"/QVLTEST-000600.png", "/QVLTEST_600.png", "/QVLTEST-600.png"}) {
        png = readFile(dir + name);
        if (!png.empty())
            break;
    }
    ASSERT_FALSE(png.empty()) << "no capture of frame 600 in " << dir;
    if (updating()) {
        writeFile(kGoldenDir + "/scene.framelog", log);
        writeFile(kGoldenDir + "/scene.png", png);
        GTEST_SKIP() << "goldens rewritten";
    }
    EXPECT_EQ(log, readFile(kGoldenDir + "/scene.framelog")) << "frame log in " << dir;
    EXPECT_EQ(png, readFile(kGoldenDir + "/scene.png")) << "capture in " << dir;
}
