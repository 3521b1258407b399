// The Z80 boards' pictures: Corvadine's scrolling backdrop with sprites, window sprites, border and
// characters, its instrument panel, and Thuldra's tile map with sprites. Map cells are decoded once into
// bitmaps when their map bytes change; each frame copies the bitmaps and draws the sprites over them.
#pragma once

#include <cstdint>

constexpr int kZ80LayerWidth = 512;
constexpr int kZ80LayerLines = 480;
constexpr int kPanelWidth = 64;
constexpr int kBackdropWidth = 1024;
constexpr int kBackdropLines = 2048;

struct Z80Video {
    uint8_t tileShadow[2048] = {};                         // the map bytes each cell was decoded from
    uint8_t backdrop[kBackdropLines][kBackdropWidth] = {}; // Corvadine's whole background
    int32_t displayDelay = 0;                              // Corvadine's start-up countdown, in render calls
};
extern Z80Video gZ80Video;

// Clears the shadow (all 0xFF for Corvadine, so that every cell is decoded on the first picture).
void z80ResetVideo(int gameId);
void z80DrawTileCell(uint16_t address);
void z80RenderCorvadine(uint8_t *pixels, int pitch, int lines);
void z80RenderCorvadinePanel(uint8_t *pixels);
void z80RenderThuldra(uint8_t *pixels, int pitch, int lines);
// Thuldra's tile bitmap (512 pixels by 256 lines) and Corvadine's window save buffer, in the work buffer.
uint8_t *z80WorkLine(int line);
