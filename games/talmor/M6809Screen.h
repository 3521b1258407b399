// The 6809 boards' picture: the 4-bit bitmap of the video RAM (column c, line y at c x 256 + y; high
// nibble the left pixel) turned a quarter into the main layer, one layer row per screen column; and the
// extra 6809 time a 50 Hz display needs.
#pragma once

#include <cstdint>

// The layer of the 6809 games: 256 pixels a row (one per screen line), one row per screen column.
constexpr int kM6809LayerWidth = 256;
constexpr int kM6809LayerHeight = 304;

// The screen conversion of a game into the main layer's pixels, then the 50 Hz catch-up.
void RenderMachineFrame(int gameId, uint8_t *pixels, int rowLength, int height);
// Vexaris and Talmor: the live video RAM; row length 256 only (the video RAM's column length).
void m6809RenderLive(int gameId, uint8_t *pixels, int rowLength, int height);
// Morvane: the band snapshot, 304 rows of 256 pixels.
void m6809RenderSnapshot(int gameId, uint8_t *pixels, int rowLength, int height);
// Palette entries 0-15 from the palette RAM (undoes stores through mirror addresses).
void m6809RefreshPalette();
// At 50 Hz: 1, 2, 3, 4 and 0 extra runs of the 6809 over five frames, except in a frame with an input event.
void m6809PalCatchUp();
