// RIVULO's graphics ROMs: bit planes decoded to one byte a pixel, the quarter turn of 8 x 8 tiles for
// the portrait screen, and the inverse encoder the generated cartridge and the tests build ROMs with.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kRivuloAlphaRomBytes = 0x4000;
constexpr size_t kRivuloPlayfieldRomBytes = 0x80000;
constexpr size_t kRivuloObjectRomBytes = 0x200000;
constexpr int kRivuloAlphaTiles = 2048; // the ROM fills the first 1,024; the rest stay blank
constexpr int kRivuloPlayfieldTiles = 16384;
constexpr int kRivuloObjectTiles = 16384;
constexpr size_t kRivuloAlphaPixels = size_t(kRivuloAlphaTiles) * 64;
constexpr size_t kRivuloPlayfieldPixels = size_t(kRivuloPlayfieldTiles) * 64;
constexpr size_t kRivuloObjectPixels = size_t(kRivuloObjectTiles) * 256;

// Each byte of a plane pair gives four pixels, left to right: bit 3 - j is value 1, bit 7 - j value 2;
// with four bits a pixel the byte half a ROM further on adds 4 and 8. romBytes covers both halves.
void RivuloDecodePlanes(const uint8_t *rom, size_t romBytes, int bitsPerPixel, uint8_t *pixels);
void RivuloEncodePlanes(const uint8_t *pixels, size_t romBytes, int bitsPerPixel, uint8_t *rom);

// Turns an 8 x 8 tile a quarter turn: new (row r, column c) = old (row c, column 7 - r).
void RotateTile8(uint8_t *tile);
void RivuloRotateTiles(uint8_t *tiles, int count);
