// The colour tables of the machine: board colour words to layer pixels, the per-frame conversion of
// palette RAM into the table the renderer draws with, and the CMOS image with its reload.
#include <algorithm>
#include <cstring>

#include "games/kelvish/TmsBoard.h"
#include "machines/base/ResourceFile.h"

namespace {
constexpr size_t kColours = 65536;
constexpr uint16_t kOpaque = 0x8000;
} // namespace

void tmsBuildColourTable(const int shifts[3], const int widths[3]) {
    TmsBoard &b = gTmsBoard;
    if (!b.colourTable)
        b.colourTable = std::make_unique<uint16_t[]>(kColours);
    for (uint32_t i = 0; i < kColours; ++i) {
        const uint32_t c[3] = {(i >> 7) & 0xF8, (i >> 2) & 0xF8, (i & 0x1F) << 3};
        uint32_t entry = 0;
        for (int k = 0; k < 3; ++k) {
            const int w = std::clamp(widths[k], 0, 8);
            entry |= w == 0 ? 0 : (c[k] >> (8 - w)) << std::clamp(shifts[k], 0, 15);
        }
        b.colourTable[i] = uint16_t(entry);
    }
}

void tmsConvertPalette(int firstLine, int lastLine) {
    TmsBoard &b = gTmsBoard;
    const sTmsBoardConfig &c = b.config;
    if (!b.convertedPalette) {
        for (uint32_t j = 0; j < 64; ++j)
            b.paletteBankIndex[j] = uint16_t((((j & 3) << 6) | ((j >> 2) & 0xF)) << 8);
        b.convertedPalette = std::make_unique<uint16_t[]>(kColours); // zero: transparent everywhere
    }
    const int first = std::clamp(firstLine, 1, std::max(1, c.screenHeight - 1));
    (void)lastLine;
    if (first != 1 || !b.colourTable || c.paletteStart == c.paletteEnd)
        return;
    uint16_t *out = b.convertedPalette.get();
    const uint16_t *table = b.colourTable.get();
    uint32_t addr = c.paletteStart;
    auto next = [&] {
        const uint8_t *p = tmsHostByte(addr);
        addr += 16;
        return uint16_t(p[0] | p[1] << 8);
    };
    if (c.boardType == 1) {
        for (uint32_t j = 0; j < 64; ++j) {
            const uint32_t base = b.paletteBankIndex[j];
            for (uint32_t k = 0; k < 64; ++k)
                out[base + k] = table[next()] | kOpaque;
            out[base] = 0; // colour 0 of every bank is transparent
        }
        return;
    }
    for (uint32_t j = 0; j <= c.dmaAddressMask; ++j) {
        const uint16_t colour = next();
        out[j] = (j & 0xFF) == 0 ? 0 : table[colour] | kOpaque;
    }
}

void tmsLoadCmos() {
    TmsBoard &b = gTmsBoard;
    const sTmsBoardConfig &c = b.config;
    uint8_t *page = b.pageTable[kTmsCmosPage];
    if (!page || page == b.filler)
        return;
    if (b.cmosCopy) {
        std::memcpy(page + 0x4000, b.cmosCopy.get(), kTmsCmosBytes);
        if (c.boardType == 1)
            std::memcpy(page, page + 0x4000, 0x1000);
        return;
    }
    const char *name = c.cmosFile ? c.cmosFile : "";
    if (c.boardType == 1) {
        if (!ReadResourceFile(name, page + 0x4000, kTmsCmosBytes, kTmsCmosBytes))
            std::memset(page + 0x4000, 0xCD, kTmsCmosBytes);
        std::memcpy(page, page + 0x4000, 0x1000);
    } else {
        // A missing or short image leaves the page as it was; a short read never spills past the image.
        ReadResourceFile(name, page, kTmsCmosBytes, kTmsCmosBytes);
    }
    b.cmosCopy = std::make_unique<uint8_t[]>(kTmsCmosBytes);
    std::memcpy(b.cmosCopy.get(), page + 0x4000, kTmsCmosBytes);
}
