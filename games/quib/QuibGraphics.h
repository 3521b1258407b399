// QUIB's graphics ROM "pfrom.Qub": two nibble planes of 0x30000 bytes. The byte at offset k of the first
// plane and the byte at k of the second give four pixels of one tile row, high nibble first. Decoded,
// the ROM is 0x3000 tiles of 8 x 8 pixels, one byte a pixel; tiles 0x2000 and up are the motion objects.
// The encoder is the decoder's inverse, used to build the ROM of the demo cartridge and of the tests.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr size_t kQuibGraphicsRomBytes = 0x60000;
constexpr size_t kQuibGraphicsPlaneBytes = kQuibGraphicsRomBytes / 2;
constexpr uint32_t kQuibTiles = 0x3000;
constexpr size_t kQuibTilePixels = size_t(kQuibTiles) * 64; // 0xC0000 decoded bytes
constexpr uint32_t kQuibObjectFirstTile = 0x2000;           // the motion objects' code 0
constexpr size_t kQuibObjectGraphicsOffset = size_t(kQuibObjectFirstTile) * 64;

// The pen each 4-bit ROM value maps to; the identity for QUIB.
extern const uint8_t kQuibPens[16];

// rom: kQuibGraphicsRomBytes; tiles: kQuibTilePixels.
void QuibDecodeGraphics(const uint8_t *rom, uint8_t *tiles, const uint8_t pens[16] = kQuibPens);
// The inverse with the identity pens: pixel values keep their low four bits.
void QuibEncodeGraphics(const uint8_t *tiles, uint8_t *rom);
