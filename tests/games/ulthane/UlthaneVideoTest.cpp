// ULTHANE video against hand-worked pixels: colour table, palette alpha, cell redraw and flips, sprite
// wrap, Ulthane's foreground cells and second sprite pass, Dravenhall's upper tile set.
#include <gtest/gtest.h>

#include "UlthaneFixture.h"

namespace {

void setCell(int n, uint8_t code, uint8_t attr) {
    gUlthaneImage[kUlthaneVideoRam + 4 * n + 1] = code;
    gUlthaneImage[kUlthaneVideoRam + 4 * n + 3] = attr;
}

void setSprite(int k, uint8_t y, uint8_t flags, uint8_t code, uint8_t x) {
    uint8_t *e = gUlthaneImage + kUlthaneSpriteRam + 9 + 8 * k;
    e[0] = y;
    e[2] = flags;
    e[4] = code;
    e[6] = x;
}

// Sprite image 1: a single pixel of pen 5 at its top-left corner.
void markSpriteImage() {
    gUlthaneGraphics[1024 * 1] = 5;
}

TEST(UlthaneVideo, ColourTableAndPaletteAlpha) {
    startUlthane(kUlthaneTitle, nullptr);
    struct Case {
        int n;
        UlthaneRgba rgb;
    } cases[] = {{0, {0, 0, 0, 0xFF}},
                 {0x1FF, {255, 255, 255, 0xFF}},
                 {0x040, {36, 0, 0, 0xFF}},
                 {0x008, {0, 0, 36, 0xFF}},
                 {0x003, {0, 109, 0, 0xFF}}};
    for (const Case &c : cases) {
        const UlthaneRgba &got = gUlthaneVideo.colours[c.n];
        EXPECT_EQ(got.r, c.rgb.r) << c.n;
        EXPECT_EQ(got.g, c.rgb.g) << c.n;
        EXPECT_EQ(got.b, c.rgb.b) << c.n;
    }
    gUlthaneImage[kUlthanePaletteRam + 2 * 9] = 1; // colour 9 -> index 0x1FF
    gUlthaneImage[kUlthanePaletteRam + 2 * 9 + 1] = 0xFF;
    UlthaneRgba a[256] = {}, b[256] = {};
    ulthaneRenderFrame(a, b);
    EXPECT_EQ(a[64 + 9].r, 255);
    struct Alpha {
        int entry;
        uint8_t a, b;
    } alphas[] = {{64 + 8, 0xFF, 0}, {64 + 24, 0xFF, 0}, {64 + 9, 0xFF, 0xFF},
                  {128 + 0, 0, 0},   {128 + 16, 0, 0},   {128 + 8, 0, 0xFF},
                  {0, 0, 0},         {200, 0, 0}};
    for (const Alpha &x : alphas) {
        EXPECT_EQ(a[x.entry].a, x.a) << x.entry;
        EXPECT_EQ(b[x.entry].a, x.b) << x.entry;
    }
}

TEST(UlthaneVideo, CellsRedrawWhenTheirAttributesChange) {
    startUlthane(kUlthaneTitle, nullptr);
    gUlthaneGraphics[0x80000 + 64 * 1 + 0] = 5; // tile 1: pen 5 at row 0, column 0
    setCell(33, 1, 0x00);                       // row 1, column 1; colour group 3
    ulthaneRenderFrame(nullptr, nullptr);
    const uint8_t *line = gUlthaneVideo.playfield[8];
    EXPECT_EQ(line[16], 64 + 48 + 5);
    EXPECT_EQ(line[17], 64 + 48 + 5);
    EXPECT_EQ(line[30], 64 + 48);
    setCell(33, 1, 0x04); // same code, mirrored
    ulthaneRenderFrame(nullptr, nullptr);
    EXPECT_EQ(line[16], 64 + 48);
    EXPECT_EQ(line[30], 64 + 48 + 5);
    EXPECT_EQ(line[31], 64 + 48 + 5);
    setCell(33, 1, 0x08 | 0x30); // flipped vertically, group 0
    ulthaneRenderFrame(nullptr, nullptr);
    EXPECT_EQ(gUlthaneVideo.playfield[15][16], 64 + 5);
    // Copied doubled into the layer: line L to rows 2L and 2L + 1.
    std::vector<uint8_t> layer(512 * 480);
    ulthaneCopyPlayfield(layer.data(), 512);
    EXPECT_EQ(layer[30 * 512 + 16], 64 + 5);
    EXPECT_EQ(layer[31 * 512 + 16], 64 + 5);
}

TEST(UlthaneVideo, SpritePlacementWrapsAt512) {
    struct Case {
        uint8_t y, x;
        int line, pixel; // of the image's top-left pixel in the sprite buffer
    } cases[] = {{0xF1, 10, 32, 20}, {0xF2, 10, 30, 20}, {2, 10, 510, 20}, {0xF1, 250, 32, 500}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.y));
        startUlthane(kUlthaneTitle, nullptr);
        markSpriteImage();
        gUlthaneGraphics[1024 + 31] = 6;      // top-right pixel
        gUlthaneGraphics[1024 + 31 * 32] = 7; // bottom-left pixel
        setSprite(0, c.y, 0x01, 1, c.x);      // group 2
        ulthaneRenderFrame(nullptr, nullptr);
        EXPECT_EQ(gUlthaneVideo.sprites[c.line][c.pixel], 64 + 32 + 5);
        EXPECT_EQ(gUlthaneVideo.sprites[c.line][(c.pixel + 31) % 512], 64 + 32 + 6);
        EXPECT_EQ(gUlthaneVideo.sprites[(c.line + 31) % 512][c.pixel], 64 + 32 + 7);
    }
    // Y = 1 is never drawn; the entry at 0x080000 is never read.
    startUlthane(kUlthaneTitle, nullptr);
    markSpriteImage();
    setSprite(0, 1, 0, 1, 10);
    gUlthaneImage[kUlthaneSpriteRam + 1] = 0xF1;
    gUlthaneImage[kUlthaneSpriteRam + 5] = 1;
    ulthaneRenderFrame(nullptr, nullptr);
    for (const auto &line : gUlthaneVideo.sprites)
        for (uint8_t p : line)
            ASSERT_EQ(p, 0);
}

TEST(UlthaneVideo, ForegroundCellsAndTheSecondPass) {
    startUlthane(kUlthaneTitle, nullptr);
    for (int i = 0; i < 64; ++i)
        gUlthaneGraphics[0x80000 + 64 * 2 + i] = 3; // tile 2 solid pen 3
    setCell(0, 2, 0x80 | 0x30);                     // foreground, group 0
    markSpriteImage();
    setSprite(0, 0xF1, 0x00, 1, 0); // under the foreground cell
    setSprite(1, 0xF1, 0x04, 1, 4); // drawn again above it
    ulthaneRenderFrame(nullptr, nullptr);
    EXPECT_EQ(gUlthaneVideo.sprites[32][0], 128 + 3);
    EXPECT_EQ(gUlthaneVideo.sprites[47][15], 128 + 3);
    EXPECT_EQ(gUlthaneVideo.sprites[32][8], 64 + 48 + 5);
    // Dravenhall: bit 7 is tile code bit 11, no foreground.
    startUlthane(kDravenhallTitle, nullptr);
    gUlthaneGraphics[0x100000 + 64 * (0x800 + 2)] = 9;
    setCell(0, 2, 0x80);
    ulthaneRenderFrame(nullptr, nullptr);
    EXPECT_EQ(gUlthaneVideo.playfield[0][0], 64 + 48 + 9);
    EXPECT_EQ(gUlthaneVideo.sprites[32][0], 0);
}

} // namespace
