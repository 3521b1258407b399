// FERROND's motion objects: the draw list built from the eight chains (empty entries skipped but
// followed, loops ended, the list never overrun, one band of rows per chain) and objects drawn into the
// layer, cut by the screen edges and their band, flipped, colour 0 see-through.
#include <gtest/gtest.h>

#include <vector>

#include "games/ferrond/FerrondBoard.h"
#include "games/ferrond/FerrondSprites.h"
#include "tests/machines/m68k/VideoFixture.h"

namespace {

struct SpriteBoard {
    std::vector<uint8_t> image = std::vector<uint8_t>(kFerrondImageBytes, 0);
    std::vector<uint8_t> graphics = MakeTestGraphics(kFerrondObjectCodes);
    TestLayer layer;
    O_SpritePlane plane{image.data(), graphics.data(), graphics.size()};

    SpriteBoard() {
        BuildColorTable(ColorFormat::Ferrond);
        for (int e = 0; e < 256; ++e) { // object palette: entry e gets colour word e * 0x81
            const uint16_t word = uint16_t(e * 0x81);
            image[kFerrondObjectPalette + 4 * size_t(e)] = uint8_t(word >> 8);
            image[kFerrondObjectPalette + 4 * size_t(e) + 2] = uint8_t(word);
        }
    }
    void SetWord(int entry, int word, uint16_t v) {
        image[kFerrondObjectRam + 8 * size_t(entry) + 2 * size_t(word)] = uint8_t(v >> 8);
        image[kFerrondObjectRam + 8 * size_t(entry) + 2 * size_t(word) + 1] = uint8_t(v);
    }
    void Head(int chain, int entry) { image[kFerrondObjectHeads + 16 * size_t(chain) + 1] = uint8_t(entry); }
    // An object of w x h tiles at code, X, top row y (stored as the Y value -(y + 8h)), bank, flip.
    void Object(int entry, int link, uint16_t code, int x, int y, int w, int h, int bank, bool flip) {
        SetWord(entry, 0, uint16_t(link));
        SetWord(entry, 1, code);
        SetWord(entry, 2, uint16_t(x << 7 | bank));
        const int m = -(y + 8 * h);
        SetWord(entry, 3, uint16_t((m & 0x1FF) << 7 | (w - 1) << 4 | (flip ? 8 : 0) | (h - 1)));
    }
    std::vector<std::vector<int>> Records() {
        plane.BuildObjectList();
        std::vector<std::vector<int>> out;
        plane.list.ForEachInDrawOrder([&](const ObjectRecord &r) {
            out.push_back({r.entry, r.firstRow, r.endRow});
        });
        return out;
    }
};

TEST(FerrondSprites, ObjectListFromTheChains) {
    SpriteBoard b;
    // Chain 0: 5 -> 6 (code 0: not drawn, but its link is followed) -> 7 -> 5 (a loop: ends).
    b.Object(5, 6, 1, 0, 0, 1, 1, 0, false);
    b.Object(6, 7, 0, 0, 0, 1, 1, 0, false);
    b.Object(7, 5, 2, 0, 0, 1, 1, 0, false);
    b.Head(0, 5);
    // Chains 1-7 start at entry 9, alone in its chain (links to itself); entry 0 is empty.
    b.Object(9, 9, 3, 0, 0, 1, 1, 0, false);
    for (int k = 1; k < 8; ++k)
        b.Head(k, 9);
    const std::vector<std::vector<int>> expected = {{5, 0, 64},    {7, 0, 64},    {9, 64, 128},
                                                    {9, 128, 192}, {9, 192, 240}, {9, 0, 64},
                                                    {9, 64, 128},  {9, 128, 192}, {9, 192, 240}};
    EXPECT_EQ(b.Records(), expected);
}

TEST(FerrondSprites, EightFullChainsKeepTheFirst256) {
    SpriteBoard b;
    for (int e = 0; e < 256; ++e)
        b.Object(e, (e + 1) & 255, uint16_t(1 + e), 0, 0, 1, 1, 0, false);
    for (int k = 0; k < 8; ++k)
        b.Head(k, 0);
    const auto records = b.Records(); // 2,048 objects named, 256 kept: chain 0 whole
    ASSERT_EQ(records.size(), 256u);
    for (int i = 0; i < 256; ++i)
        EXPECT_EQ(records[size_t(i)], (std::vector<int>{i, 0, 64})) << i;
    EXPECT_EQ(b.plane.Draw(), 1);
}

TEST(FerrondSprites, DrawnObjectsMatchTheModel) {
    struct Case {
        const char *what;
        int x, y, w, h;
        bool flip;
        int chain;
    } cases[] = {
        {"inside", 100, 20, 2, 2, false, 0},
        {"flipped", 100, 20, 3, 1, true, 0},
        {"X 500 from column 0", 500, 20, 2, 1, false, 0},
        {"X 500 flipped", 500, 20, 2, 1, true, 0},
        {"right edge", 330, 20, 2, 1, false, 0},
        {"right edge flipped", 330, 20, 2, 1, true, 0},
        {"cut by its band", 10, 56, 1, 2, false, 0},
        {"in the last band", 10, 230, 1, 2, false, 3},
        {"above its band", 10, 60, 1, 2, false, 1},
    };
    for (const Case &c : cases) {
        SpriteBoard b;
        const uint16_t code = 0x123;
        const int bank = 5;
        b.Object(1, 1, code, c.x, c.y, c.w, c.h, bank, c.flip);
        b.Head(c.chain, 1);
        b.layer.Fill(0x0101);
        ASSERT_EQ(b.plane.Draw(), 1) << c.what;
        const int first = 64 * c.chain, end = std::min(first + 64, 240);
        int wrong = 0, drawn = 0;
        for (int y = 0; y < 256; ++y)
            for (int x = 0; x < 512; ++x) {
                uint16_t want = 0x0101;
                const int ox = ((x - c.x) % 512 + 512) % 512, oy = y - c.y; // position inside the object
                if (x < 336 && y >= first && y < end && ox < 8 * c.w && oy >= 0 && oy < 8 * c.h) {
                    const int ix = c.flip ? 8 * c.w - 1 - ox : ox;
                    const uint32_t tile = code + uint32_t((oy / 8) * c.w + ix / 8);
                    const uint8_t p = TestTilePixel(tile, (oy % 8) * 8 + ix % 8);
                    if (p) {
                        const int e = 16 * bank + p;
                        want = Host(uint16_t((e * 0x81) & 0xFFFF));
                        ++drawn;
                    }
                }
                wrong += b.layer.At(x, y) != want;
            }
        EXPECT_EQ(wrong, 0) << c.what;
        EXPECT_GT(drawn, 0) << c.what;
    }
}

TEST(FerrondSprites, BlocksPastTheLastCodeAreNotDrawn) {
    SpriteBoard b;
    b.Object(1, 1, 0x7FFF, 100, 20, 2, 2, 0, false);
    b.Head(0, 1);
    b.layer.Fill(0x0101);
    EXPECT_EQ(b.plane.Draw(), 1);
    EXPECT_EQ(std::count(b.layer.pixels.begin(), b.layer.pixels.end(), 0x0101), long(b.layer.pixels.size()));
    TrobRenderTarget = TrobRenderSurface{};
    EXPECT_EQ(b.plane.Draw(), 0);
}

} // namespace
