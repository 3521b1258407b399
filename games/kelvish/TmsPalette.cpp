// The colour tables of the machine: board colour words to layer pixels, the per-frame conversion of
// palette RAM into the table the renderer draws with, and the CMOS image with its reload.
#include <algorithm>
#include <cstring>
#include <vector>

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
    const size_t count = c.boardType == 1 ? 64 * 64 : size_t(c.dmaAddressMask) + 1;
    // Palette RAM lies inside one page on every board; read it from the page's host memory at once.
    std::vector<uint16_t> colours(count);
    const uint32_t offset = (c.paletteStart >> 3) & 0xFFFF;
    if (offset + count * 2 <= kTmsPageBytes) {
        std::memcpy(colours.data(), tmsHostByte(c.paletteStart), count * 2);
    } else {
        for (size_t i = 0; i < count; ++i) {
            const uint8_t *p = tmsHostByte(c.paletteStart + uint32_t(i) * 16);
            colours[i] = uint16_t(p[0] | p[1] << 8);
        }
    }
    if (c.boardType == 1) {
        for (uint32_t j = 0; j < 64; ++j) {
            uint16_t *bank = out + b.paletteBankIndex[j];
            for (uint32_t k = 0; k < 64; ++k)
                bank[k] = table[colours[j * 64 + k]] | kOpaque;
            bank[0] = 0; // colour 0 of every bank is transparent
        }
        return;
    }
    for (size_t j = 0; j < count; j += 256) {
        const size_t end = std::min(count, j + 256);
        out[j] = 0; // colour 0 of every 256-colour bank is transparent
        for (size_t i = j + 1; i < end; ++i)
            out[i] = table[colours[i]] | kOpaque;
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
