// Cell-word layouts of the boards' tile and alphanumerics planes: which bits give the tile or character
// code, the palette bank and the flip or opaque flag, and in what order the cells lie in cell RAM.
#pragma once

#include <cstdint>

// Cells of row r, column c at word r x W + c.
struct RowMajorCells {
    static constexpr uint32_t Index(int row, int column, int width, int /*height*/) {
        return uint32_t(row * width + column);
    }
};
// Cells of column c, row r at word c x H + r.
struct ColumnMajorCells {
    static constexpr uint32_t Index(int row, int column, int /*width*/, int height) {
        return uint32_t(column * height + row);
    }
};

// SOLLUMBRA's playfield: code bits 0-11, bank bits 12-13, horizontal flip bit 15; row-major.
struct SollumbraPlayfieldCells : RowMajorCells {
    static constexpr unsigned kBanks = 4;
    static constexpr uint32_t Code(uint32_t v) { return v & 0xFFF; }
    static constexpr unsigned Bank(uint32_t v) { return (v >> 12) & 3; }
    static constexpr bool Flip(uint32_t v) { return (v & 0x8000) != 0; }
};

// OSTRANY's alphanumerics: character bits 0-8, bank bits 10-14, opaque bit 15.
struct OstranyAlphaCells {
    static constexpr unsigned kBanks = 32;
    static constexpr uint32_t Code(uint32_t v) { return v & 0x1FF; }
    static constexpr unsigned Bank(uint32_t v) { return (v >> 10) & 31; }
    static constexpr bool Opaque(uint32_t v) { return (v & 0x8000) != 0; }
};

// SOLLUMBRA's alphanumerics: character bits 0-8, bank bits 10-12, opaque bit 13.
struct SollumbraAlphaCells {
    static constexpr unsigned kBanks = 8;
    static constexpr uint32_t Code(uint32_t v) { return v & 0x1FF; }
    static constexpr unsigned Bank(uint32_t v) { return (v >> 10) & 7; }
    static constexpr bool Opaque(uint32_t v) { return (v & 0x2000) != 0; }
};

// RIVULO's playfield: two words a cell (read as one 32-bit cell, word 0 high); bank word 0 bits 0-3,
// code word 1 bits 0-13, flip word 1 bit 15; row-major, 128 cells a row.
struct RivuloPlayfieldCells : RowMajorCells {
    static constexpr unsigned kBanks = 16;
    static constexpr uint32_t Code(uint32_t v) { return v & 0x3FFF; }
    static constexpr unsigned Bank(uint32_t v) { return (v >> 16) & 15; }
    static constexpr bool Flip(uint32_t v) { return (v & 0x8000) != 0; }
};

// RIVULO's alphanumerics: character bits 0-10 (0 draws nothing), bank bits 12-15; never opaque.
struct RivuloAlphaCells {
    static constexpr unsigned kBanks = 16;
    static constexpr uint32_t Code(uint32_t v) { return v & 0x7FF; }
    static constexpr unsigned Bank(uint32_t v) { return (v >> 12) & 15; }
    static constexpr bool Opaque(uint32_t /*v*/) { return false; }
};
