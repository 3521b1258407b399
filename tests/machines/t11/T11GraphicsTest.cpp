// Palette-word conversion and the graphics decoders against their inverse encoders.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "machines/t11/T11ColorTable.h"
#include "machines/t11/T11GfxDecode.h"
#include "tools/T11GfxEncoder.h"

TEST(T11ColorTable, EveryWordFollowsTheFormula) {
    const auto &table = t11BuildColorTable();
    for (uint32_t w = 0; w < 65536; ++w) {
        // The low nibble i scales every colour nibble by (11 + i) / 26, so i = 15 gives the full
        // nibble times 16 and i = 0 a little over two fifths of it.
        const uint32_t i = w & 15;
        // Integer division truncates: word 0xFFF0 has i = 0, so each component is 15 * 16 * 11 /
        // 26 = 2640 / 26, which gives 101.
        const uint32_t r = ((w >> 12) & 15) * 16 * (11 + i) / 26;
        const uint32_t g = ((w >> 8) & 15) * 16 * (11 + i) / 26;
        const uint32_t b = ((w >> 4) & 15) * 16 * (11 + i) / 26;
        ASSERT_EQ(table[w][0], r) << w;
        ASSERT_EQ(table[w][1], g) << w;
        ASSERT_EQ(table[w][2], b) << w;
    }
}

// Worked cases of the same formula: 0xFFFF gives 15 * 16 * 26 / 26 = 240, and 0x8008 gives red 8 *
// 16 * 19 / 26 = 2432 / 26 = 93, with its green and blue nibbles zero.
TEST(T11ColorTable, SpotValues) {
    struct Case {
        uint16_t word;
        uint8_t r, g, b;
    } cases[] = {{0xFFFF, 240, 240, 240},
                 {0xFFF0, 101, 101, 101},
                 {0x000F, 0, 0, 0},
                 {0x8008, 93, 0, 0},
                 {0x0F0F, 0, 240, 0}};
    for (const Case &c : cases) {
        const T11Rgb rgb = t11BuildColorTable()[c.word];
        EXPECT_EQ(rgb[0], c.r) << c.word;
        EXPECT_EQ(rgb[1], c.g) << c.word;
        EXPECT_EQ(rgb[2], c.b) << c.word;
    }
}

namespace {
// Returns count bytes, each in 0..maxValue; the fixed seed makes std::mt19937 give the same
// sequence on every run, so a failing round trip fails the same way again.
std::vector<uint8_t> RandomPixels(size_t count, int maxValue, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> p(count);
    for (auto &v : p)
        v = static_cast<uint8_t>(rng() % (maxValue + 1));
    return p;
}
} // namespace

TEST(T11GfxDecode, ExamplesOfThePlaneBits) {
    // Decoder A: byte 0x81 gives pixels 2, 0, 0, 1.
    std::vector<uint8_t> rom(16, 0);
    rom[0] = 0x81;
    std::vector<uint8_t> tile(64, 0xEE);
    // Each decoder returns the number of whole tiles it wrote; 16 bytes are exactly one two-bit
    // tile, since 64 pixels * 2 bits / 8 = 16.
    ASSERT_EQ(t11DecodeTwoPlane(rom, tile), 1);
    EXPECT_EQ(std::vector<uint8_t>(tile.begin(), tile.begin() + 8),
              (std::vector<uint8_t>{2, 0, 0, 1, 0, 0, 0, 0}));
    // Decoder B: stream 2 supplies bits 2 and 3.
    std::vector<uint8_t> s1(16, 0), s2(16, 0);
    s1[1] = 0x11; // second byte of row 0: pixels 4-7, bit 0 of pixel 7 and bit 1 of pixel 7
    s2[1] = 0x80; // bit 3 of pixel 4
    // Each stream supplies 16 bytes for the one tile, so together they carry four bits a pixel.
    ASSERT_EQ(t11DecodeTwoStream(s1, s2, tile), 1);
    EXPECT_EQ(std::vector<uint8_t>(tile.begin(), tile.begin() + 8),
              (std::vector<uint8_t>{0, 0, 0, 0, 8, 0, 0, 3}));
    // Decoder C: in a pair (a, b) b carries bits 0-1 and a bits 2-3.
    std::vector<uint8_t> c(32, 0);
    c[0] = 0x08; // a of pixels 0-3: bit 2 of pixel 0
    c[1] = 0x80; // b of pixels 0-3: bit 1 of pixel 0
    c[2] = 0x01; // a of pixels 4-7: bit 2 of pixel 7
    // The interleaved form takes 32 bytes a tile (64 pixels * 4 bits / 8), so this 32-byte input
    // is one tile.
    ASSERT_EQ(t11DecodeInterleaved(c, tile), 1);
    EXPECT_EQ(std::vector<uint8_t>(tile.begin(), tile.begin() + 8),
              (std::vector<uint8_t>{6, 0, 0, 0, 0, 0, 0, 4}));
}

TEST(T11GfxDecode, RoundTripsThroughTheEncoders) {
    const std::vector<uint8_t> two = RandomPixels(64 * 1024, 3, 1);
    std::vector<uint8_t> out(two.size());
    EXPECT_EQ(t11DecodeTwoPlane(t11EncodeTwoPlane(two), out), 1024);
    EXPECT_EQ(out, two);

    const std::vector<uint8_t> four = RandomPixels(64 * 8192, 15, 2);
    out.assign(four.size(), 0);
    const std::vector<uint8_t> streams = t11EncodeTwoStream(four);
    // 8192 four-bit tiles at 32 bytes each make 0x40000; the first stream is the lower 0x20000
    // bytes and the second the upper, which is how the decoder is fed below.
    ASSERT_EQ(streams.size(), 0x40000u);
    const std::span<const uint8_t> s(streams);
    EXPECT_EQ(t11DecodeTwoStream(s.first(0x20000), s.subspan(0x20000), out), 8192);
    EXPECT_EQ(out, four);

    const std::vector<uint8_t> pf = RandomPixels(64 * 3072, 15, 3);
    out.assign(pf.size(), 0);
    const std::vector<uint8_t> interleaved = t11EncodeInterleaved(pf);
    // 3072 tiles at 32 bytes each is 98304, that is 0x18000 bytes.
    ASSERT_EQ(interleaved.size(), 0x18000u);
    EXPECT_EQ(t11DecodeInterleaved(interleaved, out), 3072);
    EXPECT_EQ(out, pf);

    const std::vector<uint8_t> images = RandomPixels(256 * 8192, 15, 4);
    out.assign(images.size(), 0);
    const std::vector<uint8_t> mob = t11EncodeMotionObjects(images);
    // 8192 images of 256 four-bit pixels take 128 bytes each, 0x100000 in all.
    ASSERT_EQ(mob.size(), 0x100000u);
    EXPECT_EQ(t11DecodeMotionObjects(mob, out), 8192);
    EXPECT_EQ(out, images);
}

// A 16 x 16 image is four consecutive decoded tiles read as 16 rows of 16.
TEST(T11GfxDecode, MotionObjectBlocksLandOnTheirImages) {
    struct Case {
        int block;
        int firstImage;
    } cases[] = {{1, 0}, {0, 2048}, {8, 6144}, {3, 512}, {15, 5632}, {14, 7680}};
    for (const Case &c : cases) {
        // Blocks are 0x8000 bytes apart and map to images out of order, as the table shows: block
        // 1 starts at image 0 and block 0 at image 2048.
        EXPECT_EQ(t11MotionBlockFirstImage(c.block), c.firstImage) << c.block;
        std::vector<uint8_t> rom(0x100000, 0);
        rom[c.block * 0x8000] = 0x08; // block's first image, first row: pixel 0 bit 0
        std::vector<uint8_t> images(256 * 8192, 0);
        t11DecodeMotionObjects(rom, images);
        EXPECT_EQ(images[static_cast<size_t>(c.firstImage) * 256], 1) << c.block;
        // Counting every nonzero pixel proves the one set bit lands on exactly one pixel and
        // nowhere else.
        size_t set = 0;
        for (uint8_t v : images)
            set += v != 0;
        EXPECT_EQ(set, 1u);
    }
}

TEST(T11GfxDecode, ShortInputDecodesWholeTilesOnly) {
    // 16 * 3 + 5 = 53 bytes hold three whole two-plane tiles and five bytes of a fourth, which is
    // not decoded.
    std::vector<uint8_t> rom(16 * 3 + 5, 0xFF);
    std::vector<uint8_t> tiles(64 * 8, 0);
    EXPECT_EQ(t11DecodeTwoPlane(rom, tiles), 3);
    EXPECT_EQ(tiles[64 * 3], 0) << "the partial tile stays blank";
    std::vector<uint8_t> smallOut(64 * 2, 0);
    // Five tiles of input but room for only two: the count is bounded by the output as well as the
    // input.
    EXPECT_EQ(t11DecodeInterleaved(std::vector<uint8_t>(32 * 5, 0xFF), smallOut), 2);
    std::vector<uint8_t> images(256 * 8192, 0);
    // A 256-byte motion-object input decodes no image at all.
    EXPECT_EQ(t11DecodeMotionObjects(std::vector<uint8_t>(0x100), images), 0);
}
