// SOLLUMBRA's shadow map and motion objects against an oracle: the map's repeated rows and column, the
// object set chosen by the control register, objects behind the playfield taking its colours, and the
// walk from object 0 that ends at an object already drawn.
#include <gtest/gtest.h>

#include <vector>

#include "games/sollumbra/SollumbraBoard.h"
#include "games/sollumbra/SollumbraVideo.h"
#include "tests/machines/m68k/VideoFixture.h"

namespace {

// Both palettes get 128 distinct words with the top nibble set. The playfield palette is updated
// once here, and objects behind the playfield take their colours from it. The shadow plane and the
// object plane read the same test graphics.
class SollumbraVideo : public ::testing::Test {
protected:
    void SetUp() override {
        BuildColorTable(ColorFormat::SysI);
        for (uint32_t i = 0; i < 128; ++i) {
            Put(kSollumbraPlayfieldPalette + 2 * i, uint16_t(0xF000 | (i * 0x1F + 1)));
            Put(kSollumbraObjectPalette + 2 * i, uint16_t(0xF000 | (i * 0x2B + 2)));
        }
        playfieldPalette.Update();
        shadow.cellRam = image.data() + kSollumbraPlayfield;
        shadow.SetGraphics(graphics.data(), graphics.size());
        sprites.SetGraphics(graphics.data(), graphics.size());
        sprites.palette = std::make_unique<metaPal16<8, 16>>(image.data() + kSollumbraObjectPalette);
    }
    void Put(uint32_t a, uint16_t v) {
        image[a] = uint8_t(v >> 8);
        image[a + 1] = uint8_t(v);
    }
    uint16_t Get(uint32_t a) const { return uint16_t(image[a] << 8 | image[a + 1]); }
    // Object n of a set: x, top row, height in tiles, code word, behind flag, link.
    void Object(uint32_t set, int n, int x, int top, int tiles, uint16_t code, bool behind, int link) {
        const uint32_t at = kSollumbraObjects + set + 2 * uint32_t(n);
        // Bits 5-13 hold 256 - top - 8 x tiles, and the low bits hold tiles - 1. For example, top
        // 30 with one tile stores 218 << 5 | 0. The code, x and link words sit 0x80, 0x100 and
        // 0x180 bytes further on, and bit 15 of the x word marks the object as behind.
        Put(at, uint16_t(((256 - top - 8 * tiles) & 0x1FF) << 5 | (tiles - 1)));
        Put(at + 0x80, code);
        Put(at + 0x100, uint16_t((behind ? 0x8000 : 0) | x << 5));
        Put(at + 0x180, uint16_t(link));
    }
    std::vector<uint8_t> image = std::vector<uint8_t>(kSollumbraImageBytes, 0);
    std::vector<uint8_t> graphics = MakeTestGraphics(0x800 + 15);
    metaPal16<4, 32> playfieldPalette{image.data() + kSollumbraPlayfieldPalette};
    TestLayer layer;
    SollumbraShadowPlane shadow{image.data()};
    SollumbraSpritePlane sprites{image.data(), &shadow, &playfieldPalette};
};

} // namespace

TEST_F(SollumbraVideo, TheShadowMapRepeatsItsFirstRowsAndColumn) {
    struct Case {
        int row, column, bank;
        uint16_t code;
    } cases[] = {{3, 5, 2, 0x123},
                 {0, 0, 3, 0x45},
                 {15, 0, 1, 0x7FF},
                 {25, 20, 0, 0x10}}; // visible rows only: 0-30 at scroll 0
    // Bit 15 is set on every cell, and bits 12 and up carry the bank.
    for (const Case &c : cases)
        Put(kSollumbraPlayfield + 2 * uint32_t(c.row * 64 + c.column),
            uint16_t(c.code | c.bank << 12 | 0x8000));
    ASSERT_EQ(shadow.Draw(), 1);
    for (const Case &c : cases)
        for (int at = 0; at < 64; at += 9) {
            const int x = 8 * c.column + at % 8, y = 8 * c.row + at / 8;
            // The expected index is the tile pixel plus 32 per bank, so bank 2 adds 64. Every
            // ninth pixel of each tile is checked.
            const uint8_t want = uint8_t(TestTilePixel(c.code, at) + 32 * c.bank);
            EXPECT_EQ(shadow.IndexAt(x, y), want) << c.row << " " << c.column << ": never flipped";
            if (c.row < 16) {
                EXPECT_EQ(shadow.IndexAt(x, y + 512), want) << c.row << ": rows 0-15 again from 512";
            }
            if (c.column == 0) {
                EXPECT_EQ(shadow.IndexAt(512 + at % 8, y), want) << c.row << ": column 0 again at 512";
            }
        }
}

// The walk starts at object 0 and stops on reaching an object it has already drawn, so the chain
// 0, 1, 2, 1 draws three objects. Link 64 wraps to object 0, so only one object is drawn. Control
// 8 selects the second set.
TEST_F(SollumbraVideo, ObjectsAreWalkedFromObject0InTheChosenSet) {
    struct Case {
        const char *what;
        uint8_t control;
        std::vector<std::pair<int, int>> links;
        int drawn;
    } cases[] = {
        {"object 0 linking to itself", 0, {{0, 0}}, 1},
        {"a chain back to an object drawn", 0, {{0, 1}, {1, 2}, {2, 1}}, 3},
        {"a link past 63 wraps to the 64 objects", 0, {{0, 64}}, 1},
        {"the second set", 8, {{0, 5}, {5, 0}}, 2},
    };
    for (const Case &c : cases) {
        // Clears the previous case's objects from both sets, so earlier links cannot lengthen a
        // later chain.
        std::fill(image.begin() + kSollumbraObjects, image.begin() + kSollumbraObjects + 0x400, 0);
        image[kSollumbraObjectSetByte] = c.control;
        const uint32_t set = c.control ? kSollumbraObjectSet2 : 0;
        for (auto [n, link] : c.links)
            Object(set, n, 20 + 10 * n, 30, 1, 1, false, link);
        if (c.control) // the first set's object 0 would draw a different chain
            Object(0, 0, 100, 100, 1, 1, false, 1);
        ASSERT_EQ(sprites.Draw(), 1);
        EXPECT_EQ(sprites.drawn, c.drawn) << c.what;
    }
}

TEST_F(SollumbraVideo, AnObjectBehindThePlayfieldShowsTheCellsUnderIt) {
    // Playfield cells under the object; the scroll moves the map rows the object reads.
    for (uint32_t i = 0; i < 4096; ++i)
        Put(kSollumbraPlayfield + 2 * i, uint16_t(((i * 3) & 0xFFF) | (i & 3) << 12));
    // Shadow.Draw runs after the scroll is written, so the map reflects this scroll before the
    // objects are drawn.
    Put(kSollumbraVerticalScroll, 24);
    shadow.Draw();
    Object(0, 0, 100, 50, 2, 0x0801 /* bank 1 */, false, 1);
    Object(0, 1, 200, 60, 2, 0x0801, true, 1);
    layer.Fill(0x1234);
    ASSERT_EQ(sprites.Draw(), 1);
    int checked = 0;
    for (int row = 0; row < 16; ++row)
        for (int i = 0; i < 8; ++i) {
            // Code 0x0801 draws tile 1 in bank 1. The object is two tiles tall, so rows 8-15 come
            // from tile 2.
            const uint8_t p = TestTilePixel(1 + row / 8, (row % 8) * 8 + i);
            const uint16_t front = layer.At(100 + i, 50 + row), behind = layer.At(200 + i, 60 + row);
            if (p == 0) {
                EXPECT_EQ(front, 0x1234);
                EXPECT_EQ(behind, 0x1234) << "transparent pixels show what was there";
                continue;
            }
            // For the front object, bank 1 starts 32 bytes (16 words) into the object palette.
            EXPECT_EQ(front, Host(Get(kSollumbraObjectPalette + 32 + 2 * p)));
            // The map row is the screen row plus the scroll of 24, wrapped at 512. The colour is
            // the playfield palette entry at that map index.
            const uint8_t index = shadow.IndexAt(200 + i, (60 + row + 24) & 0x1FF);
            EXPECT_EQ(behind, Host(Get(kSollumbraPlayfieldPalette + 2 * index)));
            ++checked;
        }
    EXPECT_GT(checked, 50);
}
