// The Z80 boards' renderers on synthetic graphics: the start-up hold, backdrop decoding and scrolling,
// sprites (flips, wrap, window sprites, the code 26-29 rule), border and characters, the panel, and
// Thuldra's tiles and sprites with the see-through nibble 8.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "games/talmor/ClassicInput.h"
#include "games/talmor/ClassicState.h"
#include "games/talmor/M6809Board.h"
#include "games/talmor/Z80Board.h"
#include "games/talmor/Z80Render.h"

namespace {

uint8_t *const M = MachineMemory;
constexpr int kPitch = 512;

// Sprite n: every pixel n AND 0x0F (with a 0 pixel in its top-left corner); tile and character likewise.
std::vector<uint8_t> graphicsImage(int game) {
    std::vector<uint8_t> image(kMainImageSize, 0);
    const uint8_t main[] = {0x31, 0x00, 0xF0, 0xFB, 0x18, 0xFE}; // LD SP,0xF000 ; EI ; JR $
    std::memcpy(image.data(), main, sizeof main);
    for (int code = 0; code < 256; ++code) {
        uint8_t *sprite = image.data() + 0xE000 + 512 * code;
        std::memset(sprite, (code & 0x0F) * 0x11, 512);
        sprite[0] = uint8_t(code & 0x0F); // pixel (0, 0) transparent
    }
    if (game == kClassicCorvadine) {
        for (int tile = 0; tile < 128; ++tile) {
            uint8_t *t = image.data() + 0x2E000 + 256 * tile;
            for (int r = 0; r < 32; ++r)
                for (int i = 0; i < 8; ++i)
                    t[8 * r + i] =
                        uint8_t((tile & 0x0F) << 4 | (i & 0x0F)); // left pixel by tile, right by byte
        }
        for (int code = 0; code < 256; ++code)
            std::memset(image.data() + 0x36000 + 32 * code, 0x55, 32);
    } else {
        for (int tile = 0; tile < 1024; ++tile)
            for (int r = 0; r < 8; ++r)
                for (int i = 0; i < 4; ++i)
                    image[0x4E000 + 32 * size_t(tile) + 4 * size_t(r) + size_t(i)] = uint8_t(r << 4 | i);
    }
    return image;
}

struct Z80RenderFixture : ::testing::Test {
    std::vector<uint8_t> dat, snd = std::vector<uint8_t>(kSoundImageSize, 0);
    std::vector<uint8_t> layer = std::vector<uint8_t>(kPitch * 480, 0xEE);
    void Start(int game) {
        dat = graphicsImage(game);
        gClassicGlue = ClassicGlue{};
        gSettingsPlayers = 1;
        gZ80Video.displayDelay = 0;
        std::memset(gZ80Video.backdrop, 0, sizeof gZ80Video.backdrop); // as at module start
        m6809MachineSetup(game, dat.data(), snd.data());
    }
    uint8_t At(int line, int column) const { return layer[size_t(line * kPitch + column)]; }
    static void Sprite(int index, uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3) {
        uint8_t *e = M + gZ80Desc.spriteListStart + 4 * index;
        e[0] = b0, e[1] = b1, e[2] = b2, e[3] = b3;
    }
};

TEST_F(Z80RenderFixture, CorvadineWaitsForInterruptsThenTenCalls) {
    Start(kClassicCorvadine);
    gZ80Main.iff = 0; // the program has not enabled interrupts yet
    z80RenderCorvadine(layer.data(), kPitch, 480);
    EXPECT_EQ(gZ80Video.displayDelay, 10);
    EXPECT_EQ(At(0, 100), 0xEE);
    gZ80Main.iff = 3;
    int first = 0;
    for (int call = 1; call <= 12 && !first; ++call) {
        z80RenderCorvadine(layer.data(), kPitch, 480);
        if (At(0, 100) != 0xEE)
            first = call;
    }
    EXPECT_EQ(first, 11);
    EXPECT_EQ(gCorvadineDisplayStarted, 1);
}

TEST_F(Z80RenderFixture, BackdropCellsAndScrolling) {
    Start(kClassicCorvadine);
    // Every cell 0xFF stays undecoded; cell 0xE000 holds tile 3 mirrored, cell 0xE401 tile 0x45.
    std::memset(M + 0xE000, 0xFF, 0x800);
    M[0xE000] = 0x40 | 3;
    M[0xE401] = 0x80 | 5; // tile 64 + 5
    z80RenderCorvadine(layer.data(), kPitch, 480);
    // 0xE000: row 0, column 15 (pixels 480-511); mirrored, so its last byte's low pixel comes first.
    EXPECT_EQ(gZ80Video.backdrop[0][480], 0x80 | 7);
    EXPECT_EQ(gZ80Video.backdrop[0][511], 0x80 | 3);
    // 0xE401: bit 10 adds 512; row 0, column 14.
    EXPECT_EQ(gZ80Video.backdrop[31][512 + 448], 0x80 | 5);
    EXPECT_EQ(gZ80Video.backdrop[0][0], 0) << "an 0xFF cell is not decoded";

    for (int x = 0; x < kBackdropWidth; ++x)
        gZ80Video.backdrop[45][x] = uint8_t(x), gZ80Video.backdrop[46][x] = uint8_t(x + 1);
    struct Case {
        int x9;
        int firstSource; // backdrop column at layer column 2
        int wrapColumn;  // layer column that shows backdrop column 0 (-1: none)
    };
    const Case cases[] = {{16, 2, -1}, {0, 34, -1}, {228, 602, 424}};
    for (const Case &c : cases) {
        M[0xFD84] = 0, M[0xFD85] = uint8_t((c.x9 >> 1) & 0x80), M[0xFD86] = uint8_t(c.x9);
        z80RenderCorvadine(layer.data(), kPitch, 480);
        EXPECT_EQ(At(0, 2), uint8_t(c.firstSource)) << c.x9;
        EXPECT_EQ(At(1, 2), uint8_t(c.firstSource)) << "lines doubled";
        EXPECT_EQ(At(2, 2), uint8_t(c.firstSource + 1)) << "the next backdrop line";
        if (c.wrapColumn >= 0) {
            EXPECT_EQ(At(0, c.wrapColumn), 0);
            EXPECT_EQ(At(0, c.wrapColumn - 1), uint8_t(1023));
        }
        EXPECT_EQ(At(0, 0), 64) << "border";
        EXPECT_EQ(At(5, 479), 64) << "border";
    }
}

TEST_F(Z80RenderFixture, CorvadineSprites) {
    Start(kClassicCorvadine);
    std::memset(M + 0xE000, 0xFF, 0x800);
    for (int y = 0; y < kBackdropLines; ++y)
        std::memset(gZ80Video.backdrop[y], 0x81, kBackdropWidth);
    M[0xF800] = 0;
    // X = 2 x (0x31 - 0x11) = 64; Y = 2 x (0x40 - 10) = 108.
    Sprite(0, 0x31, 0x00, 5, 0x40);
    Sprite(1, 0x31, 0x00, 0x99, 0x40 + 4); // a window 8 lines lower cuts the first sprite back
    Sprite(2, 0x41, 0x30, 6, 0x40);        // both flips: the transparent corner moves to the far corner
    z80RenderCorvadine(layer.data(), kPitch, 480);
    EXPECT_EQ(At(108, 65), 0x15) << "sprite 5";
    EXPECT_EQ(At(108, 64), 0x81) << "its transparent corner";
    EXPECT_EQ(At(115, 70), 0x15) << "above the window";
    EXPECT_EQ(At(116, 70), 0x81) << "the window shows the backdrop again";
    EXPECT_EQ(At(139, 95), 0x81);
    EXPECT_EQ(At(108 + 31, 96 + 31), 0x81) << "flipped sprite 6: corner at the far end";
    EXPECT_EQ(At(108, 96), 0x16);

    // With the vertical offset 0xF0, y bytes 2 and 3 land on lines 16 and 18. Codes 26-29 with y byte 2
    // are drawn with sprite 0 (all transparent here); with y byte 3 as themselves; y bytes below 2 and
    // x byte 0 are skipped.
    Start(kClassicCorvadine);
    std::memset(M + 0xE000, 0xFF, 0x800);
    for (int y = 0; y < kBackdropLines; ++y)
        std::memset(gZ80Video.backdrop[y], 0x81, kBackdropWidth);
    M[0xF800] = 0xF0;
    Sprite(0, 0x61, 0x00, 26, 2);
    Sprite(1, 0x81, 0x00, 27, 3);
    Sprite(2, 0xA1, 0x00, 7, 1);
    Sprite(3, 0x00, 0x00, 7, 3);
    z80RenderCorvadine(layer.data(), kPitch, 480);
    EXPECT_EQ(At(17, 161), 0x81);
    EXPECT_EQ(At(18, 225), 0x1B);
    int sevens = 0;
    for (uint8_t p : layer)
        sevens += p == 0x17;
    EXPECT_EQ(sevens, 0);
}

TEST_F(Z80RenderFixture, SpriteWrapsFromLine500AndWindowsNearLine511) {
    Start(kClassicCorvadine);
    std::memset(M + 0xE000, 0xFF, 0x800);
    for (int y = 0; y < kBackdropLines; ++y)
        for (int x = 0; x < kBackdropWidth; ++x)
            gZ80Video.backdrop[y][x] = uint8_t(0x80 | ((x + y) & 0x0F));
    M[0xF800] = 0;
    Sprite(0, 0x31, 0x00, 5, 255); // Y = 2 x 245 = 490
    Sprite(1, 0x51, 0x00, 9, 255);
    Sprite(2, 0x51, 0x00, 0x99, 255); // a window over sprite 9 at the same place, wrapping at 512
    z80RenderCorvadine(layer.data(), kPitch, 480);
    // Rows 0-21 fall on 490-511 (not drawn); rows 22-31 on lines 0-9.
    EXPECT_EQ(At(0, 65), 0x15);
    EXPECT_EQ(At(9, 65), 0x15);
    // The window put back what the backdrop gave on lines 0-9 (scroll line 45 onward, columns from 32).
    for (int y = 0; y < 10; ++y)
        EXPECT_EQ(At(y, 0x80 + 3), uint8_t(0x80 | ((0x80 + 3 + 32 + 45 + y / 2) & 0x0F))) << y;
}

TEST_F(Z80RenderFixture, CharactersOnTopAndTheLastTwoColumnsNotDrawn) {
    Start(kClassicCorvadine);
    std::memset(M + 0xE000, 0xFF, 0x800);
    M[0xE820] = 1;               // row 0, column 0: x 464
    M[0xE820 + 29] = 1;          // column 29: x 0
    M[0xE820 + 30] = 1;          // column 30: x -16, not drawn
    M[0xE820 + 31] = 1;          // column 31: x -32, not drawn
    M[0xE820 + 32 * 29 + 2] = 1; // row 29 (y 464), column 2 (x 432)
    z80RenderCorvadine(layer.data(), kPitch, 480);
    EXPECT_EQ(At(0, 464), 0x25);
    EXPECT_EQ(At(15, 479), 0x25) << "characters cover the border";
    EXPECT_EQ(At(0, 0), 0x25);
    EXPECT_EQ(At(465, 433), 0x25);
    int drawn = 0;
    for (uint8_t p : layer)
        drawn += p == 0x25;
    EXPECT_EQ(drawn, 3 * 16 * 16);
}

TEST_F(Z80RenderFixture, PanelLampsAndGear) {
    // A bitmap at 0x38000 with its pixels at offset 0x100: rows of 64 bytes, left half 0x11, right 0x22.
    Start(kClassicCorvadine);
    dat[0x38000 + 10] = 0x00;
    dat[0x38000 + 11] = 0x01;
    for (int row = 0; row < 416; ++row) {
        std::memset(dat.data() + 0x38100 + 64 * row, 0x11, 32);
        std::memset(dat.data() + 0x38100 + 64 * row + 32, 0x22, 32);
    }
    m6809MachineSetup(kClassicCorvadine, dat.data(), snd.data());
    std::vector<uint8_t> panel(64 * 480, 0xEE);
    gCorvadineLamps[1] = 0x20;
    M[0xFC00] = 0xFF; // gear bit set
    z80RenderCorvadinePanel(panel.data());
    EXPECT_EQ(panel[0], 0x51) << "lamp 0 off";
    EXPECT_EQ(panel[64 * 64], 0x52) << "lamp 1 on";
    EXPECT_EQ(panel[64 * 320], 64);
    EXPECT_EQ(panel[64 * 400], 0x51) << "gear bit set: left half";
    M[0xFC00] = 0xEF;
    z80RenderCorvadinePanel(panel.data());
    EXPECT_EQ(panel[64 * 479 + 63], 0x52);

    // A pixel offset that would read past the member: the panel shows colour 64.
    dat[0x38000 + 12] = 0x10;
    m6809MachineSetup(kClassicCorvadine, dat.data(), snd.data());
    z80RenderCorvadinePanel(panel.data());
    EXPECT_EQ(panel[0], 64);
    EXPECT_EQ(panel[64 * 479 + 63], 64);
}

TEST_F(Z80RenderFixture, ThuldraTilesAndSprites) {
    Start(kClassicThuldra);
    // Cell 0 (row 0, column 0): tile 1 with bank bits 0x10 (XOR 0x70: 0x60), flipped both ways.
    M[0xF000] = 1;
    M[0xF001] = 0x10 | 0x0C;
    // Cell at row 1, column 2: tile 0x102 plain.
    M[0xF000 + 0x40 + 4] = 0x02;
    M[0xF000 + 0x40 + 5] = 0x01;
    z80RenderThuldra(layer.data(), kPitch, 480);
    // Tile rows hold r << 4 | i: flipped, line 0 shows row 7 and column 0 shows byte 3's low pixel.
    EXPECT_EQ(At(0, 0), 0x63);
    EXPECT_EQ(At(1, 0), 0x63) << "lines doubled";
    EXPECT_EQ(At(0, 15), 0x67);
    EXPECT_EQ(At(16, 32), 0x70) << "unflipped, bank 0 XOR 0x70";
    EXPECT_EQ(At(20, 32), 0x72);
    EXPECT_EQ(At(0, 200), 0) << "a cell never decoded shows tile bitmap pixel 0";

    // A sprite of nibble 8 shows the tile beneath, flipped too; 0x1FC with byte 0 = 0 keeps the latch.
    for (uint8_t attributes : {uint8_t(0x00), uint8_t(0x30)}) {
        Start(kClassicThuldra);
        M[0xF000] = 1;
        M[0xF001] = 0x00;
        Sprite(0, 0xF1, attributes, 8, 3); // Y 0, X 0, sprite 8: every pixel 8
        Sprite(1, 0x00, 0x08, 0xFC, 3);    // code 0x1FC, byte 0 = 0: skipped
        gThuldraPlayerLatch = 1;
        z80RenderThuldra(layer.data(), kPitch, 480);
        EXPECT_EQ(At(3, 5), 0x71) << "tile 1's row 1 beneath: " << int(attributes);
        EXPECT_EQ(gThuldraPlayerLatch, 1);
    }
    Sprite(1, 0x80, 0x08, 0xFC, 3);
    z80RenderThuldra(layer.data(), kPitch, 480);
    EXPECT_EQ(gThuldraPlayerLatch, 0);
}

} // namespace
