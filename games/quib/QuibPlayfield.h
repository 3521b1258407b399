// QUIB's playfield: 64 columns of 32 cells, column-major, each cell's palette bank held apart from its
// word in a colour RAM. The plane draws into a 512 x 256 buffer of its own and shows 336 x 240 of it
// (the playfield never scrolls). Cells of bank 15 are drawn once more over the motion objects (the front
// pass). A title picture that the program leaves in the middle of the map is wiped from RAM when seen.
#pragma once

#include <cstdint>

#include "machines/m68k/CellLayouts.h"
#include "machines/m68k/MetaTilePlane.h"

// Video RAM (68000 addresses).
constexpr uint32_t kQuibObjectPalette = 0x3E0000;    // 256 entries of 4 bytes
constexpr uint32_t kQuibPlayfieldPalette = 0x3E0400; // the same layout
constexpr uint32_t kQuibPlayfield = 0x3F0000;        // cell c x 32 + r: column c, row r
constexpr uint32_t kQuibColourRam = 0x3F1000;        // one word a cell, same index
constexpr int kQuibPlayfieldColumns = 64;
constexpr int kQuibPlayfieldRows = 32;
constexpr unsigned kQuibFrontBank = 15;

// The cell word: tile bits 0-13, horizontal flip bit 15; the colour-RAM word: bank bits 0-3.
struct QuibPlayfieldCells : ColumnMajorCells {
    static constexpr unsigned kBanks = 16;
    static constexpr uint32_t Code(uint32_t v) { return v & 0x3FFF; }
    static constexpr unsigned Bank(uint32_t colour) { return colour & 15; }
    static constexpr bool Flip(uint32_t v) { return (v & 0x8000) != 0; }
};

// The title block: columns 18-23, rows 16-24.
constexpr int kQuibTitleFirstColumn = 18;
constexpr int kQuibTitleColumns = 6;
constexpr int kQuibTitleFirstRow = 16;
constexpr int kQuibTitleRows = 9;
extern const uint16_t kQuibTitleBlock[kQuibTitleColumns][kQuibTitleRows];

class QuibTilePlane : public metaTilePlane16H<64, 32, uint16_t, wintile8, uint16_t, QuibPlayfieldCells> {
public:
    // image: the address-space image (writable: the title block is cleared in it).
    explicit QuibTilePlane(uint8_t *image);
    int Draw() override;
    // Clears the title block's cells in RAM when they hold it; true when they did.
    bool ClearTitleBlock();
    // Draws the bank-15 cells of the 42 x 30 visible cells straight into the layer, opaque.
    void DrawFront();

private:
    uint8_t *image;
};
