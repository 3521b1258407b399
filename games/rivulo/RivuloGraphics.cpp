/*
 * Converts the bit-plane graphics ROMs to one byte a pixel and back, and gives 8 x 8 tiles a
 * quarter turn in place. Each plane byte yields four pixels, so the output holds 2 x romBytes
 * bytes with four bits a pixel and 4 x romBytes with two. Encoding is the exact inverse of
 * decoding.
 */
#include "RivuloGraphics.h"

#include <utility>

void RivuloDecodePlanes(const uint8_t *rom, size_t romBytes, int bitsPerPixel, uint8_t *pixels) {
    const size_t planeBytes = bitsPerPixel == 4 ? romBytes / 2 : romBytes;
    for (size_t i = 0; i < planeBytes; ++i) {
        const unsigned low = rom[i], high = bitsPerPixel == 4 ? rom[i + planeBytes] : 0;
        for (int j = 0; j < 4; ++j) {
            // Example: low 0x81 and high 0 give pixels 2, 0, 0, 1. Bit 7 supplies value 2 of pixel
            // 0, and bit 0 supplies value 1 of pixel 3.
            const unsigned v = ((low >> (3 - j)) & 1) | ((low >> (7 - j)) & 1) << 1 |
                               ((high >> (3 - j)) & 1) << 2 | ((high >> (7 - j)) & 1) << 3;
            pixels[4 * i + size_t(j)] = uint8_t(v);
        }
    }
}

void RivuloEncodePlanes(const uint8_t *pixels, size_t romBytes, int bitsPerPixel, uint8_t *rom) {
    const size_t planeBytes = bitsPerPixel == 4 ? romBytes / 2 : romBytes;
    for (size_t i = 0; i < planeBytes; ++i) {
        unsigned low = 0, high = 0;
        for (int j = 0; j < 4; ++j) {
            const unsigned v = pixels[4 * i + size_t(j)];
            low |= (v & 1) << (3 - j) | ((v >> 1) & 1) << (7 - j);
            high |= ((v >> 2) & 1) << (3 - j) | ((v >> 3) & 1) << (7 - j);
        }
        rom[i] = uint8_t(low);
        // With two bits a pixel, bits 2 and 3 of each pixel are dropped and only one plane is
        // written.
        if (bitsPerPixel == 4)
            rom[i + planeBytes] = uint8_t(high);
    }
}

void RotateTile8(uint8_t *t) {
    // Ring by ring, four pixels at a time.
    for (int ring = 0; ring < 4; ++ring) {
        const int last = 7 - ring;
        for (int k = ring; k < last; ++k) {
            const int m = 7 - k;
            uint8_t &a = t[8 * ring + k]; // (ring, k)
            uint8_t &b = t[8 * m + ring]; // (7 - k, ring)
            uint8_t &c = t[8 * last + m]; // (last, 7 - k)
            uint8_t &d = t[8 * k + last]; // (k, last)
            // new(r, c) = old(c, 7 - r): (ring, k) takes old (k, last), and so on round the ring.
            const uint8_t keep = a;
            // Each step moves four cells of one ring. Example: new (0, 0) takes old (0, 7), which
            // is d for ring 0, k 0.
            a = d;
            d = c;
            c = b;
            b = keep;
        }
    }
}

void RivuloRotateTiles(uint8_t *tiles, int count) {
    for (int i = 0; i < count; ++i)
        RotateTile8(tiles + 64 * size_t(i));
}
