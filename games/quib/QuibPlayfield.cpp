/*
 * Draws QUIB's playfield through the tile-plane base, with two additions. Before each Draw, the
 * title block is wiped from RAM, but only when all 54 of its cells match kQuibTitleBlock.
 * DrawFront is called by the sprite plane after the objects. It repaints the visible cells whose
 * colour-RAM bank is 15 straight into the render target, opaque, with that bank's colours.
 */
#include "QuibPlayfield.h"

#include <algorithm>

#include "machines/m68k/BlockBlit.h"
#include "machines/m68k/PlaneTransfer.h"
#include "machines/m68k/TrobGlue.h"

// Indexed by column, then row, matching the column-major map.
const uint16_t kQuibTitleBlock[kQuibTitleColumns][kQuibTitleRows] = {
    {0x0000, 0x0000, 0x0000, 0x0000, 0x133F, 0x1340, 0x1341, 0x1342, 0x1343},
    {0x0000, 0x0000, 0x1348, 0x1349, 0x134A, 0x134B, 0x134C, 0x134D, 0x134E},
    {0x1356, 0x1357, 0x1358, 0x1359, 0x135A, 0x135B, 0x934C, 0x135C, 0x135D},
    {0x9356, 0x9357, 0x9358, 0x9359, 0x935A, 0x935B, 0x9341, 0x1363, 0x1364},
    {0x0000, 0x0000, 0x9348, 0x9349, 0x934A, 0x934B, 0x1368, 0x1369, 0x136A},
    {0x0000, 0x0000, 0x0000, 0x0000, 0x933F, 0x9340, 0x136F, 0x1370, 0x1371},
};

namespace {

constexpr int kFrontColumns = kPlaneWindowWidth / 8; // 42
constexpr int kFrontRows = kPlaneWindowHeight / 8;   // 30

uint8_t *cellAddress(uint8_t *image, int column, int row) {
    // Two bytes a cell from kQuibPlayfield, at the index the column-major layout gives for (row,
    // column).
    return image + kQuibPlayfield +
           2 * QuibPlayfieldCells::Index(row, column, kQuibPlayfieldColumns, kQuibPlayfieldRows);
}

} // namespace

QuibTilePlane::QuibTilePlane(uint8_t *i) : image(i) {
    if (image) {
        // Cells and banks are read straight from the image's RAM; a null image leaves both
        // pointers unset here.
        cellRam = image + kQuibPlayfield;
        bankRam = image + kQuibColourRam;
    }
}

bool QuibTilePlane::ClearTitleBlock() {
    if (!image)
        return false;
    // Every cell must match first; a single differing word leaves the whole block alone.
    for (int c = 0; c < kQuibTitleColumns; ++c)
        for (int r = 0; r < kQuibTitleRows; ++r) {
            const uint8_t *at = cellAddress(image, kQuibTitleFirstColumn + c, kQuibTitleFirstRow + r);
            // Words are read high byte first, as the 68000 stores them.
            if (uint16_t(at[0] << 8 | at[1]) != kQuibTitleBlock[c][r])
                return false;
        }
    // The fill relies on a column's rows being adjacent cells: 9 rows take 18 bytes from the first
    // row's cell.
    for (int c = 0; c < kQuibTitleColumns; ++c) {
        uint8_t *at = cellAddress(image, kQuibTitleFirstColumn + c, kQuibTitleFirstRow);
        std::fill(at, at + 2 * kQuibTitleRows, uint8_t(0));
    }
    return true;
}

int QuibTilePlane::Draw() {
    // The wipe happens before the base draw, so a matched title never reaches the buffer.
    ClearTitleBlock();
    return metaTilePlane16H::Draw();
}

void QuibTilePlane::DrawFront() {
    const TrobRenderSurface &layer = TrobRenderTarget;
    // Only a 16-bit layer is drawn; without an image, a palette or pixels nothing happens.
    if (!image || !palette || !layer.pixels || layer.bytesPerPixel != 2)
        return;
    PlaneTarget t;
    t.pixels = layer.pixels;
    t.pitch = layer.pitch;
    t.width = std::min(layer.pitch, kPlaneWindowWidth);
    t.height = std::min(layer.height, kPlaneWindowHeight);
    // A null TileAt is painted from this zeroed tile.
    static const uint8_t kBlank[wintile8::kBytes] = {};
    const uint16_t *colours = palette->GetBank(int(kQuibFrontBank));
    // The bank's colour count less one, used as a mask: 16 colours per bank give 0xF.
    const unsigned mask = unsigned(palette->ColoursPerBank() - 1);
    for (int c = 0; c < kFrontColumns; ++c)
        for (int r = 0; r < kFrontRows; ++r) {
            const uint32_t index = QuibPlayfieldCells::Index(r, c, kQuibPlayfieldColumns, kQuibPlayfieldRows);
            const uint8_t *colour = bankRam + 2 * index;
            // Only bank-15 cells are repainted; the rest keep what the objects left.
            if (QuibPlayfieldCells::Bank(uint32_t(colour[0] << 8 | colour[1])) != kQuibFrontBank)
                continue;
            const uint16_t v = CellAt(index);
            const uint8_t *tile = TileAt(QuibPlayfieldCells::Code(v));
            // Each cell is painted 8 × 8 at its pixel position (column 3, row 2 at (24, 16)) with
            // the cell's flip bit.
            PaintTile(t, 8 * c, 8 * r, 8, tile ? tile : kBlank, QuibPlayfieldCells::Flip(v), false, colours,
                      mask);
        }
}
