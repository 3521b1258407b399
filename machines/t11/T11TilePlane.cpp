// The playfield: changed cells redrawn into the plane's 1,024 x 512 buffer, then the scroll window copied.
#include <algorithm>
#include <cstring>

#include "framework/tools/Profiling.h"
#include "machines/t11/T11Planes.h"

// The buffer holds the whole 1,024 x 512 playfield. The mirror fill makes the first Draw draw
// every visible cell.
metaTilePlane8H::metaTilePlane8H(T11PlaneSource source, T11Graphics tiles, std::unique_ptr<metaPal8> palette)
    : source_(source), tiles_(tiles), palette_(std::move(palette)) {
    width = kT11PlayfieldWidth;
    height = kT11PlayfieldHeight;
    pixels = std::make_unique<uint8_t[]>(static_cast<size_t>(width) * height);
    mirror_.fill(kT11CellNotDrawn);
}

// Only cells in the 65 x 49 window at the scroll position are checked. Each one whose word differs
// from its mirror entry is redrawn, including cells that changed while outside the window.
int metaTilePlane8H::Draw() {
    palette_->Update();
    const int firstRow = source_.FirstRow();
    const int firstColumn = source_.FirstColumn();
    fwMark("tile");
    for (int r = 0; r < kT11VisibleRows; ++r) {
        const int row = (firstRow + r) & (kT11PlayfieldRows - 1);
        for (int c = 0; c < kT11VisibleColumns; ++c) {
            const int column = (firstColumn + c) & (kT11PlayfieldColumns - 1);
            const uint16_t cell = source_.Cell(row, column);
            uint32_t &seen = mirror_[row * kT11PlayfieldColumns + column];
            if (cell == seen)
                continue;
            seen = cell;
            const uint8_t *tile = tiles_.Item(source_.TileOf(cell), kT11TileBytes);
            // Bits 11-13 choose a base of 0x20 + 0x10 * bank, which is ORed into each pixel. For
            // example, bank 5 with tile value 3 gives 0x73. A missing tile leaves only the base.
            const uint8_t base = static_cast<uint8_t>(0x20 + 0x10 * ((cell >> 11) & 7));
            uint8_t *out = pixels.get() + row * 8 * kT11PlayfieldWidth + column * 8;
            for (int y = 0; y < 8; ++y, out += kT11PlayfieldWidth)
                for (int x = 0; x < 8; ++x)
                    out[x] = static_cast<uint8_t>((tile ? tile[8 * y + x] : 0) | base);
        }
    }
    fwMark("xfer");
    // Without a target the buffer is still kept current.
    if (target)
        Transfer(pixels.get(), target, targetPitch);
    return 1;
}

// Rows and columns are clamped to the target space past the origin. Each row copies from sx to the
// playfield's right edge, then the rest from column 0. Example: sx = 800 copies 224 bytes, then
// 288. Rows wrap at 512.
void metaTilePlane8H::Transfer(const uint8_t *source, uint8_t *destination, int pitch) {
    const int sx = source_.ScrollX();
    const int sy = source_.ScrollY();
    const int rows = std::min(kT11ScreenHeight, targetHeight - originY);
    const int columns = std::min(kT11ScreenWidth, pitch - originX);
    if (rows <= 0 || columns <= 0)
        return;
    const int left = std::min(columns, kT11PlayfieldWidth - sx); // before the horizontal wrap
    for (int r = 0; r < rows; ++r) {
        const uint8_t *from = source + ((sy + r) & (kT11PlayfieldHeight - 1)) * kT11PlayfieldWidth;
        uint8_t *to = destination + (originY + r) * pitch + originX;
        std::memcpy(to, from + sx, static_cast<size_t>(left));
        if (left < columns)
            std::memcpy(to + left, from, static_cast<size_t>(columns - left));
    }
}

void t11ClearRows(uint8_t *target, int pitch, int width, int rows) {
    // Contiguous rows are cleared with a single memset.
    if (pitch == width) {
        std::memset(target, 0, static_cast<size_t>(pitch) * rows);
        return;
    }
    for (int r = 0; r < rows; ++r)
        std::memset(target + r * pitch, 0, static_cast<size_t>(width));
}
