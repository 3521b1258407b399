// The board's video: palette RAM, 32 x 32 playfield cells of 8 x 8 tiles and 255 sprites of 32 x 32
// pixels, turned into two 8-bit indexed work buffers (playfield; sprites with the foreground cells) and
// their palettes. The picture is 512 x 480: every native pixel doubled both ways.
#pragma once

#include <cstdint>

constexpr int kUlthaneWidth = 512;
constexpr int kUlthaneHeight = 480;
constexpr int kUlthanePlayfieldLines = 240;
constexpr int kUlthaneSpriteLines = 512;
constexpr int kUlthaneSpriteTop = 32; // sprite-buffer line of the screen's top

struct UlthaneRgba {
    uint8_t r, g, b, a;
};

struct UlthaneVideoState {
    int title = 5;
    uint32_t tileBase = 0x80000; // offset of the playfield tiles in the graphics buffer
    UlthaneRgba colours[512] = {};
    uint8_t cache[1024][2] = {}; // code and attribute byte each cell was last drawn with
    alignas(16) uint8_t playfield[kUlthanePlayfieldLines][kUlthaneWidth] = {};
    alignas(16) uint8_t sprites[kUlthaneSpriteLines][kUlthaneWidth] = {};
};
extern UlthaneVideoState gUlthaneVideo;

// At board reset: title row, colour table, cleared buffers and cache.
void ulthaneResetVideo(int title);
// Palettes of layers A and B (256 entries each; entries the board never writes are left alone) and the
// work buffers, from the image's video state.
void ulthaneRenderFrame(UlthaneRgba *paletteA, UlthaneRgba *paletteB);
void ulthaneDrawTile(int cell);
void ulthaneDrawForegroundTile(int cell);
// Copies into a layer's rows (pitch in bytes): 480 rows of 512 pixels each.
void ulthaneCopyPlayfield(uint8_t *pixels, int pitch);
void ulthaneCopySprites(uint8_t *pixels, int pitch);
