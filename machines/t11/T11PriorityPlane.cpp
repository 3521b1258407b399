// Priority masks of the playfield: 1 << priority where a tile pixel has colour bit 3 set, per cell.
#include "machines/t11/T11Planes.h"

// One mask byte per playfield pixel, plus the repeated margins, giving 1,040 x 640 bytes. The
// mirror starts at a value no cell equals, so the first Draw writes every visible cell.
PriorityPlaneWrap::PriorityPlaneWrap(T11PlaneSource source, T11Graphics tiles)
    : source_(source), tiles_(tiles) {
    width = kT11PriorityPitch;
    height = kT11PriorityRows;
    masks_.assign(static_cast<size_t>(kT11PriorityPitch) * kT11PriorityRows, 0);
    mirror_.fill(kT11CellNotDrawn);
}

// Writes the 8 x 8 block at pixel (column*8, row*8). A pixel gets the mask where its tile value
// has bit 3 set, and 0 elsewhere. A tile number beyond the set gives a null tile, which clears the
// block.
void PriorityPlaneWrap::WriteCellMask(int row, int column, const uint8_t *tile, uint8_t mask) {
    uint8_t *out = masks_.data() + row * 8 * kT11PriorityPitch + column * 8;
    for (int y = 0; y < 8; ++y, out += kT11PriorityPitch)
        for (int x = 0; x < 8; ++x)
            out[x] = (tile && (tile[8 * y + x] & 8)) ? mask : 0;
}

int PriorityPlaneWrap::Draw() {
    const int firstRow = source_.FirstRow();
    const int firstColumn = source_.FirstColumn();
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
            // Priority bits 14-15 pick one of the masks 1, 2, 4 or 8. For example, cell 0xC123 has
            // priority 3 and gets mask 8.
            const uint8_t mask = static_cast<uint8_t>(1 << (cell >> 14));
            // Cells in the first 2 columns or first 16 rows are also written past the right or
            // bottom edge, and into the corner when both hold. For example, row 3 column 1 is
            // written at (3,1), (3,129), (67,1) and (67,129).
            const bool wrapColumn = column < 2;
            const bool wrapRow = row < 16;
            WriteCellMask(row, column, tile, mask);
            if (wrapColumn)
                WriteCellMask(row, column + kT11PlayfieldColumns, tile, mask);
            if (wrapRow)
                WriteCellMask(row + kT11PlayfieldRows, column, tile, mask);
            if (wrapColumn && wrapRow)
                WriteCellMask(row + kT11PlayfieldRows, column + kT11PlayfieldColumns, tile, mask);
        }
    }
    return 1;
}
