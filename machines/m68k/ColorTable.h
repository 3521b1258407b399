// The module's colour table: every 16-bit colour word of the board's palette RAM converted once into a
// host pixel, so that palettes convert an entry with one look-up.
#pragma once

#include <cstdint>

enum class ColorFormat {
    Ferrond, // 5-5-5: bits 10-14, 5-9, 0-4 (also QUIB's); bit 15 ignored
    SysI,    // 4-bit intensity over 4-bit red, green, blue (OSTRANY, SOLLUMBRA)
};

// Channel values 0-255 of a colour word in a format.
void ConvertColorChannels(ColorFormat format, uint16_t word, int channels[3]);
// Host pixel of a colour word: channel k keeps its top widths[k] bits at shifts[k].
uint16_t ConvertColorWord(ColorFormat format, uint16_t word, const int shifts[3], const int widths[3]);
// Fills the module's table (allocated on the first call) for the host's 5-5-5 pixel: red at bit 0,
// green at 5, blue at 10.
void BuildColorTable(ColorFormat format);
// The table, or null before it is built.
const uint16_t *ColorTable();
