/*
 * Converts each 16-bit palette word into a 5-5-5 host pixel and stores it in one 65536-entry table
 * shared by the module. BuildColorTable rebuilds the table for a format, and ColorTable reads it.
 */
#include "ColorTable.h"

#include <memory>

namespace {
std::unique_ptr<uint16_t[]> gTable;
}

void ConvertColorChannels(ColorFormat format, uint16_t c, int ch[3]) {
    if (format == ColorFormat::Ferrond) {
        ch[0] = ((c >> 10) & 31) * 8;
        ch[1] = ((c >> 5) & 31) * 8;
        ch[2] = (c & 31) * 8;
        return;
    }
    const int intensity = c >> 12;
    // SysI scales each 4-bit channel by intensity + 1 out of 16: word 0xF800 gives red 8 * 16 * 16
    // / 16 = 128.
    ch[0] = ((c >> 8) & 15) * 16 * (intensity + 1) / 16;
    ch[1] = ((c >> 4) & 15) * 16 * (intensity + 1) / 16;
    ch[2] = (c & 15) * 16 * (intensity + 1) / 16;
}

uint16_t ConvertColorWord(ColorFormat format, uint16_t word, const int shifts[3], const int widths[3]) {
    int ch[3];
    ConvertColorChannels(format, word, ch);
    unsigned pixel = 0;
    for (int k = 0; k < 3; ++k)
        pixel |= unsigned(ch[k] >> (8 - widths[k])) << shifts[k];
    return uint16_t(pixel);
}

void BuildColorTable(ColorFormat format) {
    static constexpr int kShifts[3] = {0, 5, 10};
    static constexpr int kWidths[3] = {5, 5, 5};
    if (!gTable)
        gTable.reset(new uint16_t[65536]);
    for (unsigned i = 0; i < 65536; ++i)
        gTable[i] = ConvertColorWord(format, uint16_t(i), kShifts, kWidths);
}

const uint16_t *ColorTable() {
    return gTable.get();
}
