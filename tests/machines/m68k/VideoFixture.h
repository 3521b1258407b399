// Memory of a small 16-bit video board for the plane tests: decoded graphics with a recognisable pixel
// for every (tile, position), palette RAM of big-endian colour words, cell RAM, and a layer the planes
// draw into through TrobRenderTarget.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "machines/m68k/ColorTable.h"
#include "machines/m68k/TrobGlue.h"

// Pixel value p (0-15) of tile `code` at byte `at` (0-63); never constant across a tile.
inline uint8_t TestTilePixel(uint32_t code, int at) {
    return uint8_t((code * 7 + uint32_t(at) * 3 + uint32_t(at >> 3)) & 15);
}

inline std::vector<uint8_t> MakeTestGraphics(uint32_t tiles, int tileBytes = 64) {
    std::vector<uint8_t> g(size_t(tiles) * size_t(tileBytes));
    for (uint32_t t = 0; t < tiles; ++t)
        for (int i = 0; i < tileBytes; ++i)
            g[size_t(t) * size_t(tileBytes) + size_t(i)] = TestTilePixel(t, i % 64);
    return g;
}

// Big-endian 16-bit words, as the 68000 stores them.
struct WordRam {
    std::vector<uint8_t> bytes;
    explicit WordRam(size_t words) : bytes(2 * words, 0) {}
    void Set(size_t word, uint16_t v) {
        bytes[2 * word] = uint8_t(v >> 8);
        bytes[2 * word + 1] = uint8_t(v);
    }
    uint16_t Get(size_t word) const { return uint16_t(bytes[2 * word] << 8 | bytes[2 * word + 1]); }
    const uint8_t *data() const { return bytes.data(); }
};

// A layer (by default 512 x 256, the host's rounded-up 336 x 240) bound as the render target for a
// test's life.
struct TestLayer {
    int pitch, rows;
    std::vector<uint16_t> pixels;
    explicit TestLayer(int pitch = 512, int rows = 256)
        : pitch(pitch), rows(rows), pixels(size_t(pitch) * size_t(rows), 0) {
        TrobRenderTarget = TrobRenderSurface{pixels.data(), pitch, rows, 2};
    }
    ~TestLayer() { TrobRenderTarget = TrobRenderSurface{}; }
    uint16_t At(int x, int y) const { return pixels[size_t(y) * size_t(pitch) + size_t(x)]; }
    void Fill(uint16_t v) { std::fill(pixels.begin(), pixels.end(), v); }
};

// The host pixel a colour word gives through the module's table, as the palettes store it.
inline uint16_t Host(uint16_t colourWord) {
    return uint16_t(ColorTable()[colourWord] | 0x8000);
}
