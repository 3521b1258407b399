// The paged boards' 8-bit palettes: 16-bit palette words in game RAM turned into RGBA entries (red in
// the low byte, alpha 0xFF), in one of the two word formats these boards use.
#pragma once

#include <cstdint>

class MemoryPageTable;

enum class PaletteWordFormat {
    Rgb555,   // 0RRRRRGGGGGBBBBB, each channel shifted up by 3
    Irgb4444, // IIIIRRRRGGGGBBBB, each channel times the intensity factor (0, then I + 2)
};

uint32_t paletteWordToRgba(uint16_t word, PaletteWordFormat format);
// `count` words from `address` into rgba[0 .. count - 1].
void writePalette8(uint32_t *rgba, MemoryPageTable &memory, uint32_t address, int count,
                   PaletteWordFormat format);
