// The presenter: the headless frame log and PNG captures, the hash, and (when a display can be had) the
// window showing exactly the headless picture at its integer scale.
#include "GfxTestSupport.h"

#include "host/Presenter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace gfxtest {
namespace {

using namespace host;

// The directory name carries the process id and is emptied first, so files left by an earlier run
// cannot satisfy the existence checks.
std::filesystem::path freshDir(const char *name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     (std::string("qvl-") + name + "-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Draws untextured bars: a rectangle from (40, 30) to (200, 100) and a green one-pixel line along
// the bottom row. It restores white, but texturing stays off.
void drawBars(uint32_t colour) {
    geDisable(kGeTexture2D);
    geColor(colour);
    sprite(0, 0, 40, 30, 0, 0, 200, 100);
    geColor(0xFF00FF00);
    sprite(0, 0, 0, 271, 0, 0, 480, 272);
    geColor(0xFFFFFFFF);
}

TEST(Presenter, HashIsFnv1aOverRedGreenBlueAlpha) {
    const uint32_t pixel = 0x64636261; // the bytes "abcd"
    EXPECT_EQ(hashPicture(&pixel, 1), 0xfc179f83ee0724ddull);
    // With no pixels the hash is the 64-bit FNV-1a offset basis.
    EXPECT_EQ(hashPicture(nullptr, 0), 0xcbf29ce484222325ull);
}

TEST(Presenter, HeadlessFrameLogAndCaptures) {
    const auto dir = freshDir("presenter");
    PresenterOptions o;
    o.headless = true;
    o.frameLogPath = (dir / "frames.log").string();
    o.captureDir = dir.string();
    // Captures are taken by vertical-blank number: here the two blanks that swap.
    o.captureFrames = {1, 3};
    o.captureTag = "TESTMOD";
    ASSERT_TRUE(presenterStart(o));
    resetScene(0xFF000000);
    std::vector<uint64_t> hashes;
    std::vector<Picture> shown;
    for (uint32_t vblank = 0; vblank < 4; ++vblank) {
        // Only odd blanks swap, with a different bar colour at 1 and 3, so the picture changes at
        // each swap.
        const bool swap = vblank % 2 == 1;
        if (swap) {
            drawBars(vblank == 1 ? 0xFF0000FF : 0xFFFF0000);
            geSwapBuffers();
        }
        // Read before presenterVblank, so it is what the presenter sees and captures at that
        // blank.
        Picture p(kScreenWidth * kScreenHeight);
        geReadDisplay(p.data());
        hashes.push_back(presenterHashDisplay());
        shown.push_back(p);
        presenterVblank(vblank, swap);
        EXPECT_TRUE(presenterPumpEvents());
    }
    presenterStop();
    EXPECT_NE(hashes[1], hashes[0]);
    EXPECT_NE(hashes[3], hashes[1]);

    std::ifstream log(o.frameLogPath);
    std::string line;
    for (uint32_t vblank = 0; vblank < 4; ++vblank) {
        ASSERT_TRUE(std::getline(log, line));
        char expected[64];
        // Each log line holds the blank number, 1 if it swapped or 0 if not, and the hash as 16
        // hex digits.
        std::snprintf(expected, sizeof expected, "%u %d %016llx", vblank, vblank % 2 == 1 ? 1 : 0,
                      static_cast<unsigned long long>(hashes[vblank]));
        EXPECT_EQ(line, expected);
    }
    // Exactly one line per blank and nothing more.
    EXPECT_FALSE(std::getline(log, line));

    for (uint32_t vblank : {1u, 3u}) {
        char name[32];
        std::snprintf(name, sizeof name, "TESTMOD-%06u.png", vblank);
        Picture png;
        int w = 0, h = 0;
        ASSERT_TRUE(readPng((dir / name).string(), png, w, h)) << name;
        EXPECT_EQ(w, kScreenWidth);
        EXPECT_EQ(h, kScreenHeight);
        EXPECT_EQ(png, shown[vblank]) << name;
    }
    // Blank 0 was not chosen, so no capture exists for it.
    EXPECT_FALSE(std::filesystem::exists(dir / "TESTMOD-000000.png"));
    // writePng reports failure, rather than creating it, when the directory is missing.
    EXPECT_FALSE(
        writePng((dir / "no-such-dir" / "x.png").string(), shown[0].data(), kScreenWidth, kScreenHeight));
    std::filesystem::remove_all(dir);
}

// Captures chosen by presented frame: the Nth vertical blank that showed a new picture, however many blanks
// passed without one (a busy machine); the count also ends a run (QVL_FRAME_LIMIT=pN).
TEST(Presenter, CapturesByPresentedFrame) {
    const auto dir = freshDir("presented");
    PresenterOptions o;
    o.headless = true;
    o.captureDir = dir.string();
    o.capturePresented = {2};
    o.captureTag = "TESTMOD";
    ASSERT_TRUE(presenterStart(o));
    resetScene(0xFF000000);
    // Swaps at blanks 2, 6 and 7 make three presented frames, the second of which appears at blank
    // 6.
    const bool swaps[] = {false, false, true, false, false, false, true, true};
    Picture second;
    for (uint32_t vblank = 0; vblank < 8; ++vblank) {
        if (swaps[vblank]) {
            drawBars(vblank == 6 ? 0xFF00FFFF : 0xFF0000FF);
            geSwapBuffers();
        }
        if (vblank == 6) {
            second.resize(kScreenWidth * kScreenHeight);
            geReadDisplay(second.data());
        }
        presenterVblank(vblank, swaps[vblank]);
    }
    // Blanks without a swap do not count as presented frames.
    EXPECT_EQ(presenterPresentedCount(), 3u);
    presenterStop();
    Picture png;
    int w = 0, h = 0;
    ASSERT_TRUE(readPng((dir / "TESTMOD-p000002.png").string(), png, w, h));
    EXPECT_EQ(png, second);
    std::size_t files = 0;
    // Only the presented-frame capture may exist; a by-blank capture named for blank 2 would raise
    // the count.
    for ([[maybe_unused]] const auto &entry : std::filesystem::directory_iterator(dir))
        ++files;
    EXPECT_EQ(files, 1u) << "no capture by vertical-blank number when only presented frames are chosen";
    std::filesystem::remove_all(dir);
}

// Windowed: what the window shows is the headless picture, each pixel a scale x scale block. Skipped when
// no display can be opened; ctest also runs it under xvfb-run when that is installed.
TEST(PresenterWindow, ShowsTheHeadlessPictureScaled) {
    // Either an X11 or a Wayland display is enough to try.
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        GTEST_SKIP() << "no display (DISPLAY unset); ctest runs this under xvfb-run when it is installed";
    PresenterOptions o;
    o.headless = false;
    o.scale = 2;
    o.captureTag = "test_host_gfx";
    if (!presenterStart(o))
        GTEST_SKIP() << "the window could not be opened on this display";
    resetScene(0xFF302010);
    drawBars(0xFF2080FF);
    geSwapBuffers();
    Picture picture(kScreenWidth * kScreenHeight);
    geReadDisplay(picture.data());
    // The pump lets the window show the frame before it is read back.
    presenterVblank(1, true);
    presenterPumpEvents();
    std::vector<uint32_t> window;
    int w = 0, h = 0;
    ASSERT_TRUE(presenterReadWindow(window, w, h));
    presenterStop();
    ASSERT_EQ(w, kScreenWidth * 2);
    ASSERT_EQ(h, kScreenHeight * 2);
    int wrong = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // Alpha is ignored. At scale 2, window pixel (x, y) comes from picture pixel (x / 2, y
            // / 2), e.g. (5, 3) from (2, 1).
            const uint32_t want = picture[(y / 2) * kScreenWidth + x / 2] & 0x00FFFFFF;
            const uint32_t got = window[static_cast<std::size_t>(y) * w + x] & 0x00FFFFFF;
            // Every mismatch is counted, but only the first three are reported.
            if (got != want && wrong++ < 3)
                ADD_FAILURE() << "window pixel (" << x << ", " << y << "): " << std::hex << got
                              << " != " << want;
        }
    EXPECT_EQ(wrong, 0);
}

} // namespace
} // namespace gfxtest
