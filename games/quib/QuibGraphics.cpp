/*
 * Converts between the two-plane nibble ROM and one byte per pixel, through a pen table when
 * decoding.
 */
#include "QuibGraphics.h"

const uint8_t kQuibPens[16] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};

void QuibDecodeGraphics(const uint8_t *rom, uint8_t *tiles, const uint8_t pens[16]) {
    const uint8_t *second = rom + kQuibGraphicsPlaneBytes;
    // Each byte pair gives four pixels: with the identity pens, a = 0x3A and b = 0x0F give pixels
    // 3, 10, 0, 15.
    for (size_t k = 0; k < kQuibGraphicsPlaneBytes; ++k, tiles += 4) {
        const uint8_t a = rom[k], b = second[k];
        tiles[0] = pens[a >> 4];
        tiles[1] = pens[a & 15];
        tiles[2] = pens[b >> 4];
        tiles[3] = pens[b & 15];
    }
}

void QuibEncodeGraphics(const uint8_t *tiles, uint8_t *rom) {
    uint8_t *second = rom + kQuibGraphicsPlaneBytes;
    for (size_t k = 0; k < kQuibGraphicsPlaneBytes; ++k, tiles += 4) {
        // Only the low nibbles are kept, so a pixel of 0x13 encodes as 3.
        rom[k] = uint8_t((tiles[0] & 15) << 4 | (tiles[1] & 15));
        second[k] = uint8_t((tiles[2] & 15) << 4 | (tiles[3] & 15));
    }
}
