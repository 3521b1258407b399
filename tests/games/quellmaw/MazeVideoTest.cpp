// The maze board's picture: colour registers and split, the black background with stars, the shimmer
// ranges and their seed order, the line buffers and the palette.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

#include "games/quellmaw/MazeBoard.h"
#include "games/quellmaw/MazeVideo.h"

namespace {

constexpr uint8_t kRegisters[8] = {0x10, 0x21, 0x32, 0x43, 0x84, 0x95, 0xA6, 0xB7};

uint32_t fnv(const uint8_t *p, size_t n, uint32_t h = 0x811C9DC5) {
    for (size_t i = 0; i < n; ++i)
        h = (h ^ p[i]) * 0x01000193;
    return h;
}

// The generator the renderer documents (xorshift32), to know the seed and step of a frame.
struct Xorshift {
    uint32_t x;
    uint32_t Next() {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return x;
    }
};

class MazeVideoTest : public ::testing::Test {
protected:
    static constexpr uint32_t kSeed = 1234;
    void SetUp() override {
        mazeInitBoard();
        mazeInitLineBuffers();
        mazeSeedShimmer(kSeed);
        for (int r = 0; r < 8; ++r)
            gMazeBoard.colour[r] = kRegisters[r];
    }
    static void Out(uint8_t port, uint8_t value) { mazePortOut(port, value, 0); }
    // Ends record k at the latched line (inactive from the next frame on).
    static void EndRecord(int k) {
        gMazeZ80.A() = uint8_t(2 * k + 5);
        mazePortIn(0x15, 0);
    }
    static uint8_t *Screen(int y) { return gMazeImage + kMazeScreenBase + y * kMazeScreenBytesPerLine; }
    static std::array<uint8_t, 4> Pixels(int y, int byteIndex) {
        const uint8_t *p = mazeLine(y) + 4 * byteIndex;
        return {p[0], p[1], p[2], p[3]};
    }
};

TEST_F(MazeVideoTest, RegistersAndSplit) {
    struct Case {
        const char *name;
        uint8_t split; // value written to port 0x09
        bool blackBackground;
        int byteIndex;
        std::array<uint8_t, 4> pixels; // for screen byte 0x1B (values 0, 1, 2, 3)
    };
    const Case cases[] = {
        {"split 0: registers 0-3", 0, false, 0, {0x10, 0x21, 0x32, 0x43}},
        {"record 0 active: value 0 is black", 0, true, 0, {0x00, 0x21, 0x32, 0x43}},
        {"split 63: registers 4-7 everywhere", 0x3F, false, 79, {0x84, 0x95, 0xA6, 0xB7}},
        {"split 5: last byte on registers 4-7", 5, false, 9, {0x84, 0x95, 0xA6, 0xB7}},
        {"split 5: first byte on registers 0-3", 5, false, 10, {0x10, 0x21, 0x32, 0x43}},
        {"split 5 with record 0: register 4 is not used for value 0", 5, true, 9, {0x00, 0x95, 0xA6, 0xB7}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SetUp();
        Out(0x09, c.split);
        Out(0x0A, 1);
        for (int k = 0; k < 4; ++k)
            if (k != 0 || !c.blackBackground)
                EndRecord(k);
        mazeRenderFrame(); // the records take effect for the next frame
        Screen(0)[c.byteIndex] = 0x1B;
        mazeRenderFrame();
        EXPECT_EQ(Pixels(0, c.byteIndex), c.pixels);
    }
}

TEST_F(MazeVideoTest, StarsOnTheBlackBackground) {
    Out(0x09, 5); // x < 40 on registers 4-7
    Out(0x0A, 204);
    mazeRenderFrame(); // first frame: every record active over an empty range, so nothing shimmers
    // Line 1 has stars at x 38 and 188; the background is black elsewhere.
    for (int x = 0; x < kMazeLineWidth; ++x) {
        const uint8_t want = x == 38 ? 0x84 : x == 188 ? 0x10 : 0x00;
        EXPECT_EQ(mazeLine(1)[x], want) << "x " << x;
    }
    int stars = 0;
    for (int y = 0; y < kMazeStarLines; ++y)
        for (int x = 0; x < kMazeLineWidth; ++x)
            stars += mazeIsStar(x, y);
    EXPECT_EQ(stars, kMazeStarCount);
    EXPECT_FALSE(mazeIsStar(38, 0));
}

TEST_F(MazeVideoTest, LineCountsPastTheStarsDrawNoStars) {
    Out(0x0A, 255);
    for (int y = 0; y < 256; ++y)
        std::memset(gMazeImage + kMazeScreenBase + y * 80, 0, 80); // screen RAM ends at 0x7FFF
    uint8_t marker[kMazeLineWidth];
    std::memset(marker, 0x5A, sizeof marker);
    std::memcpy(const_cast<uint8_t *>(mazeLine(255)), marker, sizeof marker);
    mazeRenderFrame();
    for (int y = 204; y < 255; ++y)
        for (int x = 0; x < kMazeLineWidth; ++x)
            ASSERT_EQ(mazeLine(y)[x], 0) << "line " << y << " x " << x;
    EXPECT_EQ(std::memcmp(mazeLine(255), marker, sizeof marker), 0) << "line 255 is not drawn";
}

TEST_F(MazeVideoTest, ShimmerOnlyStrictlyInsideItsRange) {
    Out(0x0A, 204);
    EndRecord(0);
    EndRecord(1);
    EndRecord(3);
    for (int y = 0; y < 204; ++y)
        std::memset(Screen(y), 0xAA, 80); // every pixel value 2
    Screen(7)[3] = 0x55;                  // value 1 (record 1 ended): never shimmers
    mazeRenderFrame();                    // record 2 now covers lines 1-203
    mazeRenderFrame();
    for (int x = 0; x < kMazeLineWidth; ++x)
        ASSERT_EQ(mazeLine(0)[x], 0x32) << "line 0 is the range's start: x " << x;
    std::array<int, 8> brightness{};
    for (int y = 1; y < 204; ++y)
        for (int x = 0; x < kMazeLineWidth; ++x) {
            const uint8_t p = mazeLine(y)[x];
            if (y == 7 && x >= 12 && x < 16) {
                ASSERT_EQ(p, 0x21);
                continue;
            }
            ASSERT_EQ(p & 0xF8, 0x32 & 0xF8) << "the hue stays: line " << y << " x " << x;
            ++brightness[p & 7];
        }
    // The brightness follows seed + n x step: how many values show depends on the frame's step.
    int shown = 0;
    for (int b = 0; b < 8; ++b)
        shown += brightness[b] > 0;
    EXPECT_GE(shown, 2);
}

TEST_F(MazeVideoTest, SeedAdvancesRightToLeftWithinAByte) {
    Out(0x0A, 204);
    EndRecord(0);
    EndRecord(2);
    EndRecord(3);
    Screen(5)[0] = 0x55; // four pixels of value 1
    Screen(5)[1] = 0x40; // then the leftmost pixel of the next byte
    Xorshift g{kSeed};
    for (int i = 0; i < 4; ++i)
        g.Next(); // the first frame's draws
    mazeRenderFrame();
    const uint32_t r1 = g.Next(), r2 = g.Next(), r3 = g.Next(), r4 = g.Next();
    uint32_t seed = r1 ^ r2;
    const uint32_t step = r3 * r4;
    mazeRenderFrame();
    uint8_t want[5];
    for (int x : {3, 2, 1, 0, 4}) {
        seed += step;
        want[x] = uint8_t((0x21 & 0xF8) + (seed & 7));
    }
    for (int x = 0; x < 5; ++x)
        EXPECT_EQ(mazeLine(5)[x], want[x]) << "x " << x;
}

TEST_F(MazeVideoTest, LineCountZeroKeepsTheBuffers) {
    Out(0x0A, 208);
    std::memset(Screen(10), 0xFF, 80);
    mazeRenderFrame();
    std::vector<uint8_t> before(mazeLine(10), mazeLine(10) + kMazeLineWidth);
    Out(0x0A, 0);
    std::memset(Screen(10), 0x00, 80);
    mazeRenderFrame();
    EXPECT_EQ(std::vector<uint8_t>(mazeLine(10), mazeLine(10) + kMazeLineWidth), before);
    EXPECT_EQ(gMazeBoard.effects[0].start, 0);
    EXPECT_EQ(gMazeBoard.effects[0].end, 0);
}

TEST_F(MazeVideoTest, CopyToLayer) {
    Out(0x0A, 208);
    for (int y = 0; y < 208; ++y)
        for (int b = 0; b < 80; ++b)
            Screen(y)[b] = uint8_t(y + b);
    mazeRenderFrame();
    std::vector<uint8_t> layer(512 * 210, 0xCC);
    mazeCopyToLayer(layer.data(), 512);
    for (int y = 0; y < 208; ++y) {
        ASSERT_EQ(std::memcmp(layer.data() + y * 512, mazeLine(y), kMazeLineWidth), 0) << "row " << y;
        ASSERT_EQ(layer[size_t(y * 512 + 320)], 0xCC) << "row " << y;
    }
    EXPECT_EQ(layer[208 * 512], 0xCC);
}

// Golden frames of a hand-made screen: the first frame (nothing shimmers yet) and the second (every
// record covers lines 1-203), for a split of 0, 20 and 63 column pairs.
TEST_F(MazeVideoTest, GoldenFrames) {
    struct Case {
        uint8_t split;
        uint32_t first, second;
    };
    const Case cases[] = {
        {0, 0xAF09FE05u, 0xEA62DDE8u},
        {20, 0x4C575365u, 0x89E9EFE8u},
        {63, 0xA20C07A9u, 0x4E9751C0u},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.split));
        SetUp();
        Out(0x09, c.split);
        Out(0x0A, 208);
        for (int y = 0; y < 208; ++y)
            for (int b = 0; b < 80; ++b)
                Screen(y)[b] = ((y / 8 + b / 4) % 3 == 0) ? 0 : uint8_t(y * 7 + b * 13);
        mazeRenderFrame();
        uint32_t h = 0x811C9DC5;
        for (int y = 0; y < 208; ++y)
            h = fnv(mazeLine(y), kMazeLineWidth, h);
        EXPECT_EQ(h, c.first) << std::hex << h;
        mazeRenderFrame();
        h = 0x811C9DC5;
        for (int y = 0; y < 208; ++y)
            h = fnv(mazeLine(y), kMazeLineWidth, h);
        EXPECT_EQ(h, c.second) << std::hex << h;
    }
}

TEST(MazePalette, TableByteForByte) {
    uint8_t rgba[1024];
    mazeBuildPalette(rgba);
    EXPECT_EQ(fnv(rgba, sizeof rgba), 0x3E66136Du); // of the table as published, hue by hue
    struct Case {
        int index;
        uint8_t r, g, b;
    };
    const Case cases[] = {{0, 0x00, 0x00, 0x00},   {7, 0xFF, 0xFF, 0xFF},   {8, 0x25, 0x00, 0xBB},
                          {100, 0xFF, 0x67, 0x0A}, {167, 0x77, 0xFF, 0x77}, {255, 0xD9, 0xED, 0xFF}};
    for (const Case &c : cases) {
        EXPECT_EQ(rgba[4 * c.index + 0], c.r) << c.index;
        EXPECT_EQ(rgba[4 * c.index + 1], c.g) << c.index;
        EXPECT_EQ(rgba[4 * c.index + 2], c.b) << c.index;
        EXPECT_EQ(rgba[4 * c.index + 3], 255) << c.index;
    }
}

} // namespace
