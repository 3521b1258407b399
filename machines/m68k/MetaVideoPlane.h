// The plane chain of the 16-bit 68000 planes below metaPlane: decoded graphics and cell RAM
// (metaVideoPlane), then the palette the plane converts through (metaVideoPlaneDepth).
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "machines/base/MetaPlane.h"
#include "machines/m68k/BasePal.h"
#include "machines/m68k/TrobGlue.h"

// Markers naming what a plane is made of: 8x8 tiles of one byte a pixel, 16-bit host pixels, and the
// motion-object records of a sprite plane.
struct wintile8 {
    static constexpr int kSide = 8;
    static constexpr int kBytes = 64;
};
struct Pixel16 {};
struct MOTION {};

// Where a plane draws: its own buffer or the current layer, in pixels.
struct PlaneTarget {
    uint16_t *pixels = nullptr;
    int pitch = 0; // pixels a row
    int width = 0;
    int height = 0;
    bool own = false;
};

template <typename Cell, typename Tile> class metaVideoPlane : public metaPlane {
public:
    using CellWord = Cell;
    using TileShape = Tile;

    // Decoded graphics: one byte a pixel, tile n at Tile::kBytes x n; bytes bounds every tile read.
    void SetGraphics(const uint8_t *source, size_t bytes) {
        graphics = source;
        graphicsBytes = bytes;
    }
    // The tile of a code, or null when the graphics do not hold all of it.
    const uint8_t *TileAt(uint32_t code) const {
        const size_t at = size_t(code) * Tile::kBytes;
        return graphics && at + Tile::kBytes <= graphicsBytes ? graphics + at : nullptr;
    }

    // Cell word `index` of the cell RAM as the 68000 reads it (big-endian, as wide as Cell).
    Cell CellAt(uint32_t index) const {
        const uint8_t *at = cellRam + size_t(index) * sizeof(Cell);
        uint32_t v = 0;
        for (size_t i = 0; i < sizeof(Cell); ++i)
            v = v << 8 | at[i];
        return Cell(v);
    }

    const uint8_t *graphics = nullptr;
    size_t graphicsBytes = 0;
    const uint8_t *cellRam = nullptr; // the board's cell words in the address-space image (big-endian)

protected:
    // The plane's own buffer when it has one, else the current layer; pixels stay null when neither.
    PlaneTarget SelectTarget() const {
        PlaneTarget t;
        if (pixels) {
            t.pixels = reinterpret_cast<uint16_t *>(pixels.get());
            t.pitch = t.width = width;
            t.height = height;
            t.own = true;
        } else if (TrobRenderTarget.pixels && TrobRenderTarget.bytesPerPixel == 2) {
            t.pixels = TrobRenderTarget.pixels;
            t.pitch = t.width = TrobRenderTarget.pitch;
            t.height = TrobRenderTarget.height;
        }
        return t;
    }
};

template <typename Cell, typename Tile, typename Pixel>
class metaVideoPlaneDepth : public metaVideoPlane<Cell, Tile> {
public:
    std::unique_ptr<basePal> palette;
};
