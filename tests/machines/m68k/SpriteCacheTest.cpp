// The sprite cache: assembled images hold the block's tiles in place, the arena's exact fill and
// overflow, single tiles straight from the graphics, and blocks past the last code.
#include <gtest/gtest.h>

#include "machines/m68k/SpriteCache.h"
#include "tests/machines/m68k/VideoFixture.h"

namespace {

// Pixel (x, y) of the assembled block (w x h tiles) at code, row-major or column-major tile order.
uint8_t BlockPixel(uint32_t code, int w, int h, int side, bool columnMajor, int x, int y) {
    const int i = y / side, j = x / side; // block row, block column
    const uint32_t tile = code + uint32_t(columnMajor ? j * h + i : i * w + j);
    return TestTilePixel(tile, ((y % side) * side + x % side) % 64);
}

void ExpectBlock(const uint8_t *image, uint32_t code, int w, int h, int side, bool columnMajor) {
    ASSERT_NE(image, nullptr);
    int bad = 0;
    for (int y = 0; y < side * h; ++y)
        for (int x = 0; x < side * w; ++x)
            bad += image[y * side * w + x] != BlockPixel(code, w, h, side, columnMajor, x, y);
    EXPECT_EQ(bad, 0) << code << " " << w << "x" << h;
}

TEST(SpriteCache, LookupCases) {
    const std::vector<uint8_t> graphics = MakeTestGraphics(0x100);
    SpriteCache cache(0x100, 4 * 4 * 64);
    cache.SetSource(graphics.data(), graphics.size());

    // 1 x 1 comes straight from the graphics, and takes no arena.
    EXPECT_EQ(cache.Lookup(9, 1, 1), graphics.data() + 64 * 9);
    EXPECT_EQ(cache.ArenaUsed(), 0u);

    const uint8_t *a = cache.Lookup(0x10, 2, 2);
    ExpectBlock(a, 0x10, 2, 2, 8, false);
    EXPECT_EQ(cache.Lookup(0x10, 2, 2), a); // same size: reused
    const uint8_t *b = cache.Lookup(0x20, 3, 1);
    ExpectBlock(b, 0x20, 3, 1, 8, false);
    ExpectBlock(cache.Lookup(0x10, 1, 3), 0x10, 1, 3, 8, false); // another size: assembled again
    EXPECT_EQ(cache.ArenaUsed(), size_t((4 + 3 + 3) * 64));
    EXPECT_EQ(cache.Lookup(0x20, 3, 1), b); // still there
    EXPECT_EQ(cache.Overflows(), 0u);
}

TEST(SpriteCache, ArenaFullToTheByteThenOneMoreResets) {
    const std::vector<uint8_t> graphics = MakeTestGraphics(0x100);
    SpriteCache cache(0x100, 2 * 64 * 4);
    cache.SetSource(graphics.data(), graphics.size());
    const uint8_t *first = cache.Lookup(0x10, 2, 2);
    const uint8_t *second = cache.Lookup(0x20, 2, 2); // exactly the arena
    EXPECT_EQ(cache.ArenaUsed(), cache.ArenaBytes());
    EXPECT_EQ(cache.Overflows(), 0u);
    EXPECT_EQ(cache.Lookup(0x10, 2, 2), first);
    ExpectBlock(cache.Lookup(0x30, 2, 1), 0x30, 2, 1, 8, false); // one tile more: the arena starts over
    EXPECT_EQ(cache.Overflows(), 1u);
    EXPECT_EQ(cache.ArenaUsed(), 128u);
    ExpectBlock(cache.Lookup(0x20, 2, 2), 0x20, 2, 2, 8, false); // dropped, assembled again
    EXPECT_NE(cache.Lookup(0x20, 2, 2), second);

    // An arena one byte short of two images: the second resets it first.
    SpriteCache shortArena(0x100, 2 * 64 * 4 - 1);
    shortArena.SetSource(graphics.data(), graphics.size());
    shortArena.Lookup(0x10, 2, 2);
    ExpectBlock(shortArena.Lookup(0x20, 2, 2), 0x20, 2, 2, 8, false);
    EXPECT_EQ(shortArena.Overflows(), 1u);
    EXPECT_EQ(shortArena.ArenaUsed(), 256u);
}

TEST(SpriteCache, BlocksPastTheLastCodeOrOutOfRangeGiveNothing) {
    const std::vector<uint8_t> graphics = MakeTestGraphics(0x100);
    SpriteCache cache(0x100, 0x10000);
    cache.SetSource(graphics.data(), graphics.size());
    struct Case {
        uint32_t code;
        int w, h;
        bool found;
    } cases[] = {
        {0xFC, 2, 2, true},  // ends on the last code
        {0xFD, 2, 2, false}, // one past
        {0xFF, 1, 1, true},  {0x100, 1, 1, false}, {0xFFFFFFFF, 8, 8, false},
        {0, 8, 8, true},     {0, 9, 1, false},     {0, 0, 1, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(cache.Lookup(c.code, c.w, c.h) != nullptr, c.found) << c.code << " " << c.w << "x" << c.h;
    // Graphics shorter than the code range: codes past them give nothing either.
    cache.SetSource(graphics.data(), 64 * 0x80);
    EXPECT_EQ(cache.Lookup(0x7F, 1, 1), graphics.data() + 64 * 0x7F);
    EXPECT_EQ(cache.Lookup(0x7F, 2, 1), nullptr);
    // A block bigger than the whole arena is never assembled.
    SpriteCache tiny(0x100, 64 * 3);
    tiny.SetSource(graphics.data(), graphics.size());
    EXPECT_EQ(tiny.Lookup(0, 2, 2), nullptr);
    EXPECT_NE(tiny.Lookup(0, 3, 1), nullptr);
}

TEST(SpriteCache, ColumnMajorFormOf16PixelTiles) {
    const std::vector<uint8_t> graphics = MakeTestGraphics(0x40, 256);
    SpriteCacheV cache(0x40, 0x10000);
    cache.SetSource(graphics.data(), graphics.size());
    ExpectBlock(cache.Lookup(3, 3, 2), 3, 3, 2, 16, true);
    ExpectBlock(cache.Lookup(8, 1, 4), 8, 1, 4, 16, true);
    EXPECT_EQ(cache.Lookup(5, 1, 1), graphics.data() + 256 * 5);
}

} // namespace
