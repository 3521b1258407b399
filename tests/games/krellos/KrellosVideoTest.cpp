// Krellos's video against an oracle: the swizzled address formula, then each layer read back through it
// (alphanumerics with see-through cells, playfield codes, banks and flips, motion objects with their
// priority hiding, wrap and 56-object limit) and the IRGB palettes.
#include <gtest/gtest.h>

#include <vector>

#include "games/krellos/KrellosBoard.h"
#include "games/krellos/KrellosVideo.h"

namespace {

constexpr int kPitch = 512;

// A swizzled layer of 512 x 256 bytes, read back by (x, y).
struct Swizzled {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(kPitch * 256, 0xAA);
    KrellosTarget Target() { return {bytes.data(), kPitch}; }
    uint8_t At(int x, int y) const { return bytes[krellosSwizzle(x, y, kPitch)]; }
};

TEST(KrellosSwizzle, AddressOfAPixel) {
    struct Case {
        int x, y, pitch;
        size_t offset;
    } cases[] = {
        {0, 0, 512, 0},
        {15, 0, 512, 15},
        {16, 0, 512, 128},
        {0, 1, 512, 16},
        {0, 7, 512, 112},
        {0, 8, 512, 4096},
        {335, 239, 512, 29 * 4096 + 20 * 128 + 7 * 16 + 15},
        {17, 9, 256, 2048 + 128 + 16 + 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(krellosSwizzle(c.x, c.y, c.pitch), c.offset) << c.x << "," << c.y;
    // Every pixel of the screen has a byte of its own inside the 512 x 256 buffer.
    std::vector<bool> seen(kPitch * 256, false);
    for (int y = 0; y < kKrellosHeight; ++y)
        for (int x = 0; x < kKrellosWidth; ++x) {
            const size_t at = krellosSwizzle(x, y, kPitch);
            ASSERT_LT(at, seen.size());
            ASSERT_FALSE(seen[at]) << x << "," << y;
            seen[at] = true;
        }
}

class KrellosVideoTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<uint8_t> program(16, 0);
        krellosPowerOn(program.data(), program.size());
        // Alpha tile 1 and object tile 1: each pixel its column (0-7); playfield tile 1 the same, tile
        // 0x801 all 5, tile 0x1000 all 9; object tile 2 all 3.
        std::vector<uint8_t> alpha(2 * 64, 0), playfield(0x1001 * 64 + 64, 0), objects(3 * 64, 0);
        for (int i = 0; i < 64; ++i) {
            alpha[64 + size_t(i)] = uint8_t(i % 8 % 4);
            playfield[64 + size_t(i)] = uint8_t(i % 8);
            playfield[0x801 * 64 + size_t(i)] = 5;
            playfield[0x1000 * 64 + size_t(i)] = 9;
            objects[64 + size_t(i)] = uint8_t(i % 8);
            objects[128 + size_t(i)] = 3;
        }
        video.SetGraphics(alpha, playfield, objects);
        for (uint32_t a = kKrellosAlpha; a < kKrellosWorkRam; a += 2)
            m.WriteWord(a, 0);
        for (uint32_t a = kKrellosPlayfield; a < kKrellosAlphaPalette; a += 2)
            m.WriteWord(a, 0);
        for (int e = 0; e < kKrellosObjectEntries; ++e)
            Object(e, 0, 0, 0, 0, 0, 0, 0); // y register 0: below the screen
    }
    void Cell(uint32_t base, int row, int column, uint16_t w) {
        m.WriteWord(base + 128 * uint32_t(row) + 2 * uint32_t(column), w);
    }
    // Entry e: first tile, flip, priority, height, top row y, column x, bank.
    void Object(int e, int tile, bool flip, int priority, int height, int y, int x, int bank) {
        const uint32_t a = kKrellosObjects + 8 * uint32_t(e);
        const int yRegister = (511 - y - 8 * height) & 511;
        m.WriteWord(a, uint16_t(tile | (flip ? 0x8000 : 0)));
        m.WriteWord(a + 2, uint16_t(priority));
        m.WriteWord(a + 4, uint16_t(yRegister << 7 | ((height - 1) & 7)));
        m.WriteWord(a + 6, uint16_t((x & 511) << 7 | bank));
    }
    MemoryPageTable &m = gKrellos.memory;
    KrellosVideo video;
};

TEST_F(KrellosVideoTest, AlphanumericCellsAndTheirSeeThroughPixels) {
    Cell(kKrellosAlpha, 0, 0, 0x8000 | 0x2000 | 1);       // opaque, group 2, tile 1
    Cell(kKrellosAlpha, 0, 1, 0x2000 | 1);                // see-through, group 2, tile 1
    Cell(kKrellosAlpha, 0, 2, 0);                         // see-through code 0: all index 32
    Cell(kKrellosAlpha, 29, 41, 0x8000 | 0x7000 | 0x201); // bits 9-11 unused: tile 1, group 7
    Swizzled s;
    video.RenderAlpha(m, s.Target());
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const int v = x % 4;
            EXPECT_EQ(s.At(x, y), 8 + v);
            EXPECT_EQ(s.At(8 + x, y), v == 0 ? 32 : 8 + v);
            EXPECT_EQ(s.At(16 + x, y), 32);
            EXPECT_EQ(s.At(328 + x, 232 + y), 28 + v);
        }
    EXPECT_EQ(s.At(336, 0), 0xAA); // nothing past the screen
}

TEST_F(KrellosVideoTest, PlayfieldCodesBanksAndFlips) {
    struct Case {
        int column;
        uint16_t word;
        int pixel0, pixel7; // at columns 0 and 7 of the cell
    } cases[] = {
        {0, 0x0001, 0, 7},
        {1, 0x8001, 7, 0},               // flipped
        {2, 0x1001, 0x20 + 5, 0x20 + 5}, // above 0x1000: tile 0x801 (bits 11-14 give bank 2)
        {3, 0x1000, 0x20 + 9, 0x20 + 9}, // 0x1000 itself is tile 0x1000
        {4, 0x7801, 0xF0, 0xF0},         // bank 15 (code 0x1801 - 0x800 = 0x1001: a blank tile)
    };
    for (const Case &c : cases)
        Cell(kKrellosPlayfield, 5, c.column, c.word);
    Swizzled s;
    video.RenderPlayfield(m, s.Target());
    for (const Case &c : cases) {
        EXPECT_EQ(s.At(8 * c.column, 40), c.pixel0) << std::hex << c.word;
        EXPECT_EQ(s.At(8 * c.column + 7, 47), c.pixel7) << std::hex << c.word;
    }
}

TEST_F(KrellosVideoTest, ObjectsHideBehindHigherBanksAndStopAtFiftySix) {
    Swizzled playfield, sprites;
    // Playfield: cell (0, 0) bank 14, cell (2, 0) bank 0, all else bank 15 through code 0x7800.
    for (int row = 0; row < kKrellosRows; ++row)
        for (int column = 0; column < kKrellosColumns; ++column)
            Cell(kKrellosPlayfield, row, column, 0x7800);
    Cell(kKrellosPlayfield, 0, 0, 0x7000); // bank 14
    Cell(kKrellosPlayfield, 0, 2, 0x0000); // bank 0
    video.RenderPlayfield(m, playfield.Target());

    Object(0, 1, false, 0, 1, 0, 0, 1);    // priority 0 over bank 14: hidden (14 < 15 - 0)
    Object(1, 1, false, 1, 1, 0, 16, 1);   // priority 1 over bank 0: hidden
    Object(2, 2, false, 15, 1, 0, 16, 2);  // priority 15 is never hidden
    Object(3, 2, false, 15, 1, 0, 0, 3);   // drawn over bank 14 ...
    Object(4, 1, false, 0, 1, 0, 0, 1);    // ... then erased where this hidden one has pixels
    Object(5, 1, true, 0, 2, 100, 100, 4); // bank 15 under it: drawn, flipped, two tiles tall
    Object(6, 1, false, 0, 1, 50, 508, 5); // x above 464 wraps to -4
    EXPECT_EQ(video.RenderObjects(m, sprites.Target(), playfield.Target()), 7);
    EXPECT_EQ(sprites.At(0, 3), 0x33); // object 4's column 0 is pen 0: object 3 stays
    for (int x = 0; x < 8; ++x) {
        if (x > 0) {
            EXPECT_EQ(sprites.At(x, 3), 0) << x;
        }
        EXPECT_EQ(sprites.At(16 + x, 3), 0x20 + 3) << x;
        EXPECT_EQ(sprites.At(100 + x, 100), x == 7 ? 0 : 0x40 + 7 - x) << x;
        EXPECT_EQ(sprites.At(100 + x, 108), 0x40 + 3) << x; // the second tile (all 3)
    }
    EXPECT_EQ(sprites.At(3, 50), 0x50 + 7); // column 7 of the wrapped object at x -4 + 7
    EXPECT_EQ(sprites.At(4, 50), 0);
    EXPECT_EQ(sprites.At(200, 200), 0);                             // cleared
    EXPECT_EQ(sprites.bytes[krellosSwizzle(336, 0, kPitch)], 0xAA); // past the screen: untouched

    // 57 objects on the screen: the 57th is not drawn, one off the screen does not count.
    for (int e = 0; e < kKrellosObjectEntries; ++e)
        Object(e, 2, false, 15, 1, 8 * (e / 40), 8 * (e % 40), 1);
    Object(10, 2, false, 15, 1, 300, 0, 1); // off the screen
    EXPECT_EQ(video.RenderObjects(m, sprites.Target(), playfield.Target()), kKrellosMaxObjectsDrawn);
    EXPECT_EQ(sprites.At(8 * (56 % 40), 8), 0x13); // entry 56: the 56th drawn (entry 10 is off)
    EXPECT_EQ(sprites.At(8 * (57 % 40), 8), 0);    // entry 57: the 57th, not drawn
}

TEST_F(KrellosVideoTest, PalettesInIrgb) {
    m.WriteWord(kKrellosAlphaPalette + 2, 0xFFFF);  // full intensity white
    m.WriteWord(kKrellosAlphaPalette + 4, 0x1F84);  // intensity 1: factor 3
    m.WriteWord(kKrellosAlphaPalette + 6, 0x0FFF);  // intensity 0: black
    m.WriteWord(kKrellosAlphaPalette + 62, 0x2100); // entry 31: factor 4
    uint32_t rgba[256] = {};
    rgba[33] = 0x12345678;
    KrellosVideo::AlphaPalette(m, rgba);
    EXPECT_EQ(rgba[1], 0xFFFFFFFFu);
    EXPECT_EQ(rgba[2], 0xFF000000u | (4 * 3) << 16 | (8 * 3) << 8 | 15 * 3);
    EXPECT_EQ(rgba[3], 0xFF000000u);
    EXPECT_EQ(rgba[31], 0xFF000004u);
    EXPECT_EQ(rgba[32], 0u);          // see-through
    EXPECT_EQ(rgba[33], 0x12345678u); // not the alphanumerics'
    // Objects: bank b of the first block at 16b, of the second at 240 - 16b; each group's entry 0 clear.
    m.WriteWord(kKrellosObjectPalette + 32 * 3 + 2, 0xF00F);
    m.WriteWord(kKrellosObjectPalette2 + 32 * 2 + 4, 0xFF00);
    KrellosVideo::ObjectPalette(m, rgba);
    EXPECT_EQ(rgba[16 * 3 + 1], 0xFFFF0000u);
    EXPECT_EQ(rgba[240 - 16 * 2 + 2], 0xFF0000FFu);
    for (int g = 0; g < 16; ++g)
        EXPECT_EQ(rgba[16 * g] >> 24, 0u) << g;
}

} // namespace
