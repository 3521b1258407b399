// The palette-word conversion table.
#include "machines/t11/T11ColorTable.h"

namespace {
std::array<T11Rgb, 65536> BuildTable() {
    std::array<T11Rgb, 65536> table{};
    for (uint32_t w = 0; w < table.size(); ++w)
        table[w] = t11ConvertPaletteWord(static_cast<uint16_t>(w));
    return table;
}
// Filled once during static initialisation by converting every one of the 65,536 words, so a
// lookup needs no arithmetic; e.g. 0xFFFF gives 15 x 16 x 26 / 26 = 240 in each channel.
const std::array<T11Rgb, 65536> gColorTable = BuildTable();
} // namespace

const std::array<T11Rgb, 65536> &t11BuildColorTable() {
    return gColorTable;
}
