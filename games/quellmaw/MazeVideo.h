// The maze board's picture: the 2-bit screen through eight colour registers into 8-bit palette lines,
// with the horizontal colour split, the fixed star pattern and up to four line ranges of shimmer.
//
//   MazeVideo.cpp    line buffers, mazeRenderFrame, mazeCopyToLayer, the shimmer generator
//   MazeTables.cpp   the palette and the star pattern
#pragma once

#include <cstdint>

constexpr int kMazeLineWidth = 320;
constexpr int kMazeLayerHeight = 208;
constexpr int kMazeStarLines = 204; // the star pattern covers lines 0-203
constexpr int kMazeStarCount = 256;
// A line count is one byte (OUT 0x0A), so only 256 lines can ever be drawn.
constexpr int kMazeLineBuffers = 256;

struct MazeStar {
    uint16_t line;
    uint16_t x;
};
extern const uint32_t kMazePalette[256]; // 0xRRGGBB
extern const MazeStar kMazeStars[kMazeStarCount];

// At start: all four effect records active, line buffers cleared, the star mask built.
void mazeInitLineBuffers();
// Seeds the shimmer generator; the module seeds it once per run so that a run repeats exactly.
void mazeSeedShimmer(uint32_t seed);
// Renders lines 0 .. line count - 1, then moves the effect records on to the next frame.
void mazeRenderFrame();
// Lines 0-207, 320 bytes each, into pixels (pitch bytes a row).
void mazeCopyToLayer(uint8_t *pixels, int pitch);
// 256 entries of red, green, blue, alpha (255).
void mazeBuildPalette(uint8_t *rgba);
// The 320 pixels of line y (0-255).
const uint8_t *mazeLine(int y);
// Non-zero when pixel (x, y) is a star.
bool mazeIsStar(int x, int y);
