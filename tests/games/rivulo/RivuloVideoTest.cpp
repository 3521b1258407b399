// RIVULO's picture against an oracle: the bit planes and the quarter turn, the turned layer's
// orientation (game pixel (x, y) at layer column y, row 511 - x) for the playfield and the
// alphanumerics, the repaint of one bank's cells, and the motion objects: bands from the snapshots,
// the wrap seams, the priority map, the 256-place list and the codes past the last tile.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "games/rivulo/RivuloBoard.h"
#include "games/rivulo/RivuloGraphics.h"
#include "games/rivulo/RivuloVideo.h"
#include "tests/machines/m68k/VideoFixture.h"

namespace {

constexpr int kLayerPitch = 512, kLayerRows = 512;

class RivuloVideo : public ::testing::Test {
protected:
    void SetUp() override {
        BuildColorTable(ColorFormat::Ferrond);
        image.assign(kRivuloImageBytes, 0);
        // Every palette word of bank b, pen p distinct: 32 x b + p + 1.
        for (uint32_t i = 0; i < 0x400; ++i)
            putWord(kRivuloPalette + 2 * i, uint16_t(i + 1));
    }
    void putWord(uint32_t a, uint32_t w) {
        image[a] = uint8_t(w >> 8);
        image[a + 1] = uint8_t(w);
    }
    uint16_t Colour(uint32_t paletteWord) const { return Host(uint16_t(paletteWord)); }
    // The colour of pen p of bank b of the object palette.
    uint16_t ObjectColour(int bank, int pen) const { return Colour(uint32_t(0x100 + 16 * bank + pen + 1)); }
    std::vector<uint8_t> image;
};

// Playfield tile pixels in game orientation: tile t's pixel (x, y) is (t + x + 3y) & 15.
uint8_t GamePixel(int t, int x, int y) {
    return uint8_t((t + x + 3 * y) & 15);
}

// Objects: one 16 x 16 tile of pen 5 everywhere but a pen-6 left column and a pen-7 top row.
std::vector<uint8_t> ObjectTiles() {
    std::vector<uint8_t> g(kRivuloObjectPixels, 0);
    for (int t = 1; t < 64; ++t)
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                g[size_t(256 * t + 16 * y + x)] = uint8_t(y == 0 ? 7 : x == 0 ? 6 : 5);
    return g;
}

// An object entry: absolute position, one tile, code, link and bank.
void PutObject(RivuloSnapshot &s, int n, int x, int y, uint32_t code, int link, int bank = 1) {
    const int height = 16;
    const uint16_t w0 = uint16_t(0x8000 | (((511 - y - height) & 0x1FF) << 6));
    const uint16_t w[4] = {w0, uint16_t(code), uint16_t(link), uint16_t((x & 0x3FF) << 6 | bank)};
    for (int i = 0; i < 4; ++i) {
        s.objects[size_t(8 * n + 2 * i)] = uint8_t(w[i] >> 8);
        s.objects[size_t(8 * n + 2 * i + 1)] = uint8_t(w[i]);
    }
}

} // namespace

TEST(RivuloGraphics, BitPlanesDecodeAndEncodeBothWays) {
    struct Case {
        int bits;
        std::vector<uint8_t> rom;
        std::vector<uint8_t> pixels;
    } cases[] = {
        // Pixel j takes bit 3 - j as 1 and bit 7 - j as 2.
        {2, {0x81}, {2, 0, 0, 1}},
        {2, {0xF0}, {2, 2, 2, 2}},
        // The byte half the ROM further on adds 4 (bit 3 - j) and 8 (bit 7 - j).
        {4, {0x11, 0x88}, {12, 0, 0, 3}},
        {4, {0x00, 0xFF}, {12, 12, 12, 12}},
    };
    for (const Case &c : cases) {
        const size_t planeBytes = c.bits == 4 ? c.rom.size() / 2 : c.rom.size();
        std::vector<uint8_t> pixels(4 * planeBytes);
        RivuloDecodePlanes(c.rom.data(), c.rom.size(), c.bits, pixels.data());
        EXPECT_EQ(pixels, c.pixels);
        std::vector<uint8_t> back(c.rom.size());
        RivuloEncodePlanes(pixels.data(), back.size(), c.bits, back.data());
        EXPECT_EQ(back, c.rom);
    }
    // A whole ROM round trip with every pixel value.
    std::vector<uint8_t> pixels(4096);
    for (size_t i = 0; i < pixels.size(); ++i)
        pixels[i] = uint8_t((i * 7 + i / 13) & 15);
    std::vector<uint8_t> rom(2048), back(4096);
    RivuloEncodePlanes(pixels.data(), rom.size(), 4, rom.data());
    RivuloDecodePlanes(rom.data(), rom.size(), 4, back.data());
    EXPECT_EQ(back, pixels);
}

TEST(RivuloGraphics, TheQuarterTurn) {
    std::array<uint8_t, 64> tile{}, turned{};
    for (int i = 0; i < 64; ++i)
        tile[size_t(i)] = uint8_t(i);
    turned = tile;
    RotateTile8(turned.data());
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            EXPECT_EQ(turned[size_t(8 * r + c)], tile[size_t(8 * c + 7 - r)]) << r << " " << c;
    for (int i = 0; i < 3; ++i)
        RotateTile8(turned.data());
    EXPECT_EQ(turned, tile) << "four turns";
}

TEST_F(RivuloVideo, PlayfieldAndAlphanumericsLandTurnedInTheLayer) {
    TestLayer layer(kLayerPitch, kLayerRows);
    // Playfield tile 1 in game orientation, turned as the loader turns it.
    std::vector<uint8_t> tiles(kRivuloPlayfieldPixels, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            tiles[size_t(64 + 8 * y + x)] = GamePixel(1, x, y);
    RivuloRotateTiles(tiles.data(), 2);
    // Cells (column 0, row 0) and (column 3, row 2) hold tile 1 in bank 2.
    for (auto [c, r] : {std::pair{0, 0}, std::pair{3, 2}}) {
        const uint32_t cell = kRivuloPlayfield + 4 * uint32_t(r * 128 + c);
        putWord(cell, 2);
        putWord(cell + 2, 1);
    }
    RivuloTilePlane playfield(image.data());
    playfield.AllocateOwnBuffer();
    playfield.cellRam = image.data() + kRivuloPlayfield;
    playfield.SetGraphics(tiles.data(), tiles.size());
    playfield.palette = std::make_unique<metaPal16<16, 16>>(image.data() + kRivuloPalette);
    playfield.Draw();
    // Scroll 0: game x = 0 is the layer's bottom row.
    for (auto [c, r] : {std::pair{0, 0}, std::pair{3, 2}})
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const int gx = 8 * c + x, gy = 8 * r + y;
                EXPECT_EQ(layer.At(gy, 511 - gx), Colour(uint32_t(32 + GamePixel(1, x, y) + 1)))
                    << gx << "," << gy;
            }
    // One bank's colours change: only its cells are painted again. Markers in the plane's own buffer
    // (buffer column = game y, row = 1,023 - game x) show which cells were.
    putWord(kRivuloPlayfield + 4 * (5 * 128 + 5), 3);
    putWord(kRivuloPlayfield + 4 * (5 * 128 + 5) + 2, 1);
    playfield.Draw();
    uint16_t *buffer = reinterpret_cast<uint16_t *>(playfield.pixels.get());
    auto bufferAt = [&](int gx, int gy) -> uint16_t & {
        return buffer[size_t(1023 - gx) * 512 + size_t(gy)];
    };
    bufferAt(0, 0) = 0x1234;   // bank 2
    bufferAt(40, 40) = 0x1234; // bank 3
    putWord(kRivuloPalette + 2 * (32 + 1), 0x7FFF);
    playfield.Draw();
    EXPECT_NE(bufferAt(0, 0), 0x1234) << "a cell of the changed bank is painted again";
    EXPECT_EQ(bufferAt(40, 40), 0x1234) << "another bank's cell is not";
    EXPECT_EQ(layer.At(40, 511 - 40), 0x1234);
    playfield.Invalidate();
    playfield.Draw();
    EXPECT_NE(bufferAt(40, 40), 0x1234) << "everything after an invalidation";

    // Alphanumerics: character 'A' (code 65) at column 10, row 4 in bank 0; a game-orientation glyph.
    std::vector<uint8_t> chars(kRivuloAlphaPixels, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            chars[size_t(64 * 65 + 8 * y + x)] = uint8_t((x + y) % 3 + (x == y ? 1 : 0)) & 3;
    const std::vector<uint8_t> game(chars.begin() + 64 * 65, chars.begin() + 64 * 66);
    RivuloRotateTiles(chars.data(), kRivuloAlphaTiles);
    RivuloAlphaPlane alpha;
    alpha.cellRam = image.data() + kRivuloAlpha;
    alpha.SetGraphics(chars.data(), chars.size());
    alpha.palette = std::make_unique<metaPal16<16, 4>>(image.data() + kRivuloPalette + 0x400);
    putWord(kRivuloAlpha + 2 * (4 * 64 + 10), 65);
    layer.Fill(0);
    alpha.Draw();
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x) {
            const int gx = 80 + x, gy = 32 + y;
            const uint8_t p = game[size_t(8 * y + x)];
            EXPECT_EQ(layer.At(gy, 511 - gx), p ? Colour(uint32_t(0x200 + p + 1)) : 0) << gx << "," << gy;
        }
}

TEST_F(RivuloVideo, ObjectsAreDrawnPerBandWithTheirSnapshot) {
    TestLayer layer(kLayerPitch, kLayerRows);
    const std::vector<uint8_t> tiles = ObjectTiles();
    std::array<RivuloSnapshot, kRivuloSnapshots> snaps{};
    int count = 0;
    RivuloSpritePlane sprites(image.data(), nullptr);
    sprites.cache.SetSource(tiles.data(), tiles.size());
    sprites.palette = std::make_unique<metaPal16<16, 16>>(image.data() + kRivuloPalette + 0x200);
    sprites.SetSnapshots(snaps.data(), &count);

    struct Case {
        const char *what;
        int x, y;       // the object in both snapshots
        int bandLine;   // the first snapshot's line (its band 0 - line, the second line - 384)
        int firstX;     // the object's x in the first snapshot
        int rowsDrawn;  // game rows of the object that show at firstX
        int rowsSecond; // and at x
    } cases[] = {
        {"one band", 40, 100, 384, 40, 16, 0},
        {"split at line 108", 200, 100, 108, 40, 8, 8},
        {"above the split: only the first band", 200, 50, 300, 40, 16, 0},
    };
    for (const Case &c : cases) {
        layer.Fill(0);
        snaps = {};
        PutObject(snaps[0], 0, c.firstX, c.y, 1, 0);
        snaps[0].line = c.bandLine;
        PutObject(snaps[1], 0, c.x, c.y, 1, 0);
        snaps[1].line = 384;
        count = c.bandLine == 384 ? 1 : 2;
        sprites.Draw();
        int first = 0, second = 0;
        for (int j = 0; j < 16; ++j) {
            // The object's left column is pen 6 (a top row pen 7).
            const uint16_t want = ObjectColour(1, j == 0 ? 7 : 6);
            first += layer.At(c.y + j, 511 - c.firstX) == want;
            if (c.x != c.firstX)
                second += layer.At(c.y + j, 511 - c.x) == want;
        }
        EXPECT_EQ(first, c.rowsDrawn) << c.what;
        EXPECT_EQ(second, c.rowsSecond) << c.what;
    }
}

TEST_F(RivuloVideo, ObjectsWrapHideAndStopAtTheirLimits) {
    TestLayer layer(kLayerPitch, kLayerRows);
    const std::vector<uint8_t> tiles = ObjectTiles();
    std::array<RivuloSnapshot, kRivuloSnapshots> snaps{};
    int count = 1;
    snaps[0].line = 384;

    // The seam at x 1,024: an object at 1,020 shows its last 12 columns at x 0-11; at y 508 its last
    // 12 rows at y 0-11.
    RivuloSpritePlane sprites(image.data(), nullptr);
    sprites.cache.SetSource(tiles.data(), tiles.size());
    sprites.palette = std::make_unique<metaPal16<16, 16>>(image.data() + kRivuloPalette + 0x200);
    sprites.SetSnapshots(snaps.data(), &count);
    PutObject(snaps[0], 0, 1020, 200, 1, 1);
    PutObject(snaps[0], 1, 300, 508, 1, 1);
    sprites.Draw();
    EXPECT_EQ(sprites.drawn, 2);
    EXPECT_EQ(layer.At(210, 511 - 0), ObjectColour(1, 5)) << "column 4 of the image at x 0";
    EXPECT_EQ(layer.At(210, 511 - 11), ObjectColour(1, 5));
    EXPECT_EQ(layer.At(210, 511 - 12), 0);
    EXPECT_EQ(layer.At(0, 511 - 305), ObjectColour(1, 5)) << "row 4 of the image at y 0";
    EXPECT_EQ(layer.At(11, 511 - 305), ObjectColour(1, 5));

    // Link starts: the low byte of a value past 255; a chain of 300 drawable entries fills the 256
    // places; tile runs past code 0x3FFF are not drawn; code 0 is skipped but its link followed.
    struct Case {
        const char *what;
        uint16_t linkStart;
        int entries;   // a chain 0 -> 1 -> ... -> entries - 1 (then back to itself)
        uint32_t code; // of every entry but entry 1
        size_t listed;
    } cases[] = {
        {"start 0x105 is entry 5", 0x105, 8, 1, 3},
        {"a full list", 0, 256, 1, 256},
        {"code 0x3FFF, one tile", 0, 4, 0x3FFF, 3},
        {"code 0x3FFF, a 2 x 1 run", 0, 4, 0x3FFF | 0x10000, 0},
        {"code 0: skipped, links followed", 0, 4, 0, 0},
    };
    for (const Case &c : cases) {
        snaps[0] = {};
        snaps[0].line = 384;
        snaps[0].linkStart = c.linkStart;
        for (int n = 0; n < c.entries; ++n) {
            PutObject(snaps[0], n, 10, 10, c.code & 0x3FFF, n + 1 < c.entries ? n + 1 : n);
            if (c.code & 0x10000)
                snaps[0].objects[size_t(8 * n + 1)] |= 1; // two tiles wide
        }
        PutObject(snaps[0], 1, 10, 10, 1, 2 < c.entries ? 2 : 1);
        sprites.BuildList();
        const size_t extra = (c.linkStart & 0xFF) <= 1 && c.code != 1 ? 1 : 0; // entry 1 draws
        EXPECT_EQ(sprites.list.size(), c.listed + extra) << c.what;
    }
}

TEST_F(RivuloVideo, PriorityCellsHideObjectsUnderTheirHighPixels) {
    TestLayer layer(kLayerPitch, kLayerRows);
    // Playfield tile 1: pixels 8-15 in game columns 0-3, 0-7 in 4-7 (turned as loaded).
    std::vector<uint8_t> pf(kRivuloPlayfieldPixels, 0);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            pf[size_t(64 + 8 * y + x)] = uint8_t(x < 4 ? 9 : 2);
    RivuloRotateTiles(pf.data(), 2);
    struct Case {
        int priority;
        bool hidden;
    } cases[] = {{0, false}, {1, true}, {7, true}};
    for (const Case &c : cases) {
        const uint32_t cell = kRivuloPlayfield + 4 * uint32_t(2 * 128 + 2); // game x 16-23, y 16-23
        putWord(cell, uint32_t(c.priority) << 5);
        putWord(cell + 2, 1);
        RivuloPriorityPlane priority(image.data());
        priority.cellRam = image.data() + kRivuloPlayfield;
        priority.SetGraphics(pf.data(), pf.size());
        priority.Draw();
        const std::vector<uint8_t> tiles = ObjectTiles();
        std::array<RivuloSnapshot, kRivuloSnapshots> snaps{};
        int count = 1;
        snaps[0].line = 384;
        PutObject(snaps[0], 0, 12, 12, 1, 0);
        RivuloSpritePlane sprites(image.data(), &priority);
        sprites.cache.SetSource(tiles.data(), tiles.size());
        sprites.palette = std::make_unique<metaPal16<16, 16>>(image.data() + kRivuloPalette + 0x200);
        sprites.SetSnapshots(snaps.data(), &count);
        layer.Fill(0);
        sprites.Draw();
        // Game (17, 18) lies over a high pixel of the cell, (21, 18) over a low one.
        EXPECT_EQ(layer.At(18, 511 - 17) == 0, c.hidden) << c.priority;
        EXPECT_EQ(layer.At(18, 511 - 21), ObjectColour(1, 5)) << c.priority;
    }
}
