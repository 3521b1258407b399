/*
 * Update walks all 256 four-byte entries and compares each masked entry with its shadow. Only
 * changed entries are converted through the colour table, and one bit is returned per bank that
 * changed.
 */
#include "TilePlanePal.h"

#include "machines/m68k/ColorTable.h"

uint32_t TilePlanePal::Update() {
    const uint16_t *table = ColorTable();
    if (!table || !ram)
        return 0;
    uint32_t changed = 0;
    for (int i = 0; i < kBanks * kColours; ++i) {
        const uint8_t *e = ram + 4 * i;
        const uint32_t all = uint32_t(e[0]) << 24 | uint32_t(e[1]) << 16 | uint32_t(e[2]) << 8 | e[3];
        // ColourWord compares bytes 0 and 2 only, while AllButBit7 compares everything except bit
        // 7 of byte 1.
        const uint64_t compared = rule == Rule::ColourWord ? (all & 0xFF00FF00u) : (all & ~0x00800000u);
        if (compared == shadow[i])
            continue;
        shadow[i] = compared;
        converted[i / kColours][i % kColours] = uint16_t(table[uint16_t(e[0] << 8 | e[2])] | 0x8000);
        changed |= 1u << (i / kColours);
    }
    return changed;
}
