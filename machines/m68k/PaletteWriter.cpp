/*
 * Turns 16-bit palette words into RGBA entries, red in the low byte and alpha opaque, and copies a
 * run of them out of paged memory.
 */
#include "PaletteWriter.h"

#include "machines/m68k/MemoryPageTable.h"

uint32_t paletteWordToRgba(uint16_t w, PaletteWordFormat format) {
    uint32_t r, g, b;
    if (format == PaletteWordFormat::Rgb555) {
        r = ((w >> 10) & 31) << 3;
        g = ((w >> 5) & 31) << 3;
        b = (w & 31) << 3;
    } else {
        const uint32_t i = w >> 12;
        // Intensity 1 gives a factor of 3, so channel 15 becomes 45; intensity 0 makes the entry
        // black.
        const uint32_t factor = i == 0 ? 0 : i + 2; // 15 x 17 = 255 at full intensity
        r = ((w >> 8) & 15) * factor;
        g = ((w >> 4) & 15) * factor;
        b = (w & 15) * factor;
    }
    return r | g << 8 | b << 16 | 0xFF000000u;
}

void writePalette8(uint32_t *rgba, MemoryPageTable &memory, uint32_t address, int count,
                   PaletteWordFormat format) {
    // Palette words sit two bytes apart, starting at address.
    for (int i = 0; i < count; ++i)
        rgba[i] = paletteWordToRgba(uint16_t(memory.ReadWord(address + 2 * uint32_t(i))), format);
}
