// Drawing a block of one-byte pixels through a bank of host colours into a 16-bit target: the inner
// loop of the tile, alphanumerics and motion-object planes.
#pragma once

#include <algorithm>
#include <cstdint>

#include "machines/m68k/MetaVideoPlane.h"

// Draws cols x rows pixels of an image (imageStride bytes a row) at the target's top-left `to`.
// Flipped, target column i takes image column cols - 1 - i. Transparent skips pixel value 0. Pixel
// values are masked with colourMask so that they stay inside the bank.
inline void BlitBlock(uint16_t *to, int pitch, const uint8_t *image, int imageStride, int cols, int rows,
                      bool flip, bool transparent, const uint16_t *colours, unsigned colourMask) {
    for (int y = 0; y < rows; ++y, to += pitch, image += imageStride) {
        if (!flip) {
            for (int i = 0; i < cols; ++i)
                if (!transparent || image[i])
                    to[i] = colours[image[i] & colourMask];
        } else {
            for (int i = 0; i < cols; ++i) {
                const uint8_t p = image[cols - 1 - i];
                if (!transparent || p)
                    to[i] = colours[p & colourMask];
            }
        }
    }
}

// Draws a square tile (side x side bytes) at (x, y) of a target, cut at the target's right and bottom
// edges (x and y are never negative here).
inline void PaintTile(const PlaneTarget &t, int x, int y, int side, const uint8_t *tile, bool flip,
                      bool transparent, const uint16_t *colours, unsigned colourMask) {
    const int cols = std::min(side, t.width - x);
    const int rows = std::min(side, t.height - y);
    if (cols < 1 || rows < 1 || x < 0 || y < 0)
        return;
    // Flipped, the columns that stay are the tile's last ones.
    const uint8_t *from = flip ? tile + (side - cols) : tile;
    BlitBlock(t.pixels + size_t(y) * size_t(t.pitch) + size_t(x), t.pitch, from, side, cols, rows, flip,
              transparent, colours, colourMask);
}
