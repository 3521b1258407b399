/*
 * Draws a grid of 16-bit little-endian cells as 8 x 8 tiles into an 8-bit target. A mirror
 * remembers the value each cell last drew, so Draw rewrites only cells that changed. A fill cell
 * in position 0 instead tiles the whole screen and sets every mirror entry to that cell. The
 * palette is updated on each Draw, even when the target is too small to draw into.
 */
#include "games/ald/AldAlphaPlane.h"

#include <cstring>

AldAlphaPlane::AldAlphaPlane(const uint8_t *cells, T11Graphics tiles, std::unique_ptr<metaPal8> palette)
    : cells_(cells), tiles_(tiles), palette_(std::move(palette)) {
    width = kT11ScreenWidth;
    height = kT11ScreenHeight;
    // Every cell starts as not drawn, so the first Draw writes them all.
    mirror_.fill(kT11CellNotDrawn);
}

void AldAlphaPlane::Pattern(uint16_t cell, uint8_t *out, bool blanks) const {
    // The low 10 bits pick the tile and the top 3 bits pick the palette bank. Cell 0x2005 is tile
    // 5 in bank 1.
    const int number = cell & 0x3FF;
    const uint8_t *tile = tiles_.Item(number, kT11TileBytes);
    if (!tile || (blanks && (number == 0 || number == kAldBlankTile))) {
        std::memset(out, 0, kT11TileBytes);
        return;
    }
    const uint8_t base = static_cast<uint8_t>(palette_->GetBank(cell >> 13));
    for (int i = 0; i < kT11TileBytes; ++i)
        out[i] = tile[i] ? static_cast<uint8_t>(base + tile[i]) : 0;
}

// The layer is one tile repeated; the mirror then says every cell holds it.
void AldAlphaPlane::Fill(uint16_t cell, uint8_t *origin) {
    uint8_t pattern[kT11TileBytes];
    Pattern(cell, pattern, false); // the fill draws tile 176 with its own pixels
    uint8_t row[kT11ScreenWidth];
    for (int y = 0; y < kT11ScreenHeight; ++y) {
        for (int x = 0; x < kT11ScreenWidth; x += 8)
            std::memcpy(row + x, pattern + 8 * (y & 7), 8);
        std::memcpy(origin + static_cast<size_t>(y) * targetPitch, row, kT11ScreenWidth);
    }
    mirror_.fill(cell);
    // Set after any fill except the clear cell. A clear cell therefore fills only once after
    // another fill.
    fillFlag = cell == kAldFillClear ? 0 : 1;
}

int AldAlphaPlane::Draw() {
    palette_->Update();
    // Every row is written whole, so the target must hold 512 x 384 at the plane's origin.
    if (!TargetFits())
        return 0;
    uint8_t *origin = target + originX + static_cast<size_t>(originY) * targetPitch;
    const uint16_t first = Cell(0);
    if ((first >= kAldFillFirst && first <= kAldFillLast) || (fillFlag && first == kAldFillClear)) {
        Fill(first, origin);
        return 1;
    }
    uint8_t pattern[kT11TileBytes];
    for (int row = 0; row < kT11AlphaRows; ++row)
        for (int column = 0; column < kT11AlphaColumns; ++column) {
            const int index = row * kT11AlphaColumns + column;
            const uint16_t cell = Cell(index);
            // Unchanged cells are skipped.
            if (mirror_[size_t(index)] == cell)
                continue;
            mirror_[size_t(index)] = cell;
            Pattern(cell, pattern, true);
            // Each row of cells covers 8 target lines.
            uint8_t *out = origin + static_cast<size_t>(row) * 8 * targetPitch + column * 8;
            for (int ty = 0; ty < 8; ++ty, out += targetPitch)
                std::memcpy(out, pattern + 8 * ty, 8);
        }
    return 1;
}
