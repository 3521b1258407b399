// RIVULO's picture on its portrait monitor, turned a quarter turn into a 384 x 512 layer (game pixel
// (x, y) at layer column y, row 511 - x): a 128 x 64 scrolling playfield, the priority map of its cells
// that hides motion objects, motion objects drawn band by band from the board's snapshots, and 64 x 48
// alphanumerics. Drawn in that order.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "machines/m68k/CellLayouts.h"
#include "machines/m68k/MetaAlphaPlane.h"
#include "machines/m68k/MetaPal16.h"
#include "machines/m68k/MetaSpritePlane.h"
#include "machines/m68k/MetaTilePlane.h"
#include "machines/m68k/SpriteCache.h"

class RivuloCart;
struct RivuloSnapshot;

constexpr int kRivuloScreenWidth = 512;  // game x: the layer's rows
constexpr int kRivuloScreenHeight = 384; // game y: the layer's columns
constexpr int kRivuloMapWidth = 1024;
constexpr int kRivuloMapHeight = 512;
constexpr int kRivuloDrawList = 256;
constexpr uint8_t kRivuloObjectPriorityMask = 0xFE;

struct wintile16 {
    static constexpr int kSide = 16;
    static constexpr int kBytes = 256;
};

class RivuloTilePlane : public metaTilePlane16V<128, 64, uint32_t, wintile8, uint16_t> {
public:
    explicit RivuloTilePlane(const uint8_t *image) : image(image) {}
    int GetPlayfieldScrollX() const override;
    int GetPlayfieldScrollY() const override;

private:
    const uint8_t *image;
};

// One byte a playfield pixel: 1 << the cell's priority where the tile pixel is 8-15, else 0.
class RivuloPriorityPlane : public metaMirror<metaVideoPlane<uint32_t, wintile8>, 128, 64> {
public:
    explicit RivuloPriorityPlane(const uint8_t *image);
    int Draw() override;
    uint8_t At(int x, int y) const {
        return map[size_t(y & (kRivuloMapHeight - 1)) * kRivuloMapWidth + size_t(x & (kRivuloMapWidth - 1))];
    }

private:
    const uint8_t *image;
    std::unique_ptr<uint8_t[]> map;
};

class RivuloSpritePlane : public metaSpritePlane<MOTION, wintile16, Pixel16> {
public:
    struct Entry {
        uint8_t snapshot;
        uint8_t entry;
        int16_t top, bottom;
    };
    RivuloSpritePlane(const uint8_t *image, const RivuloPriorityPlane *priority);
    // Where the frame's snapshots come from (the board's, unless a test gives its own).
    void SetSnapshots(const RivuloSnapshot *snapshots, const int *count) {
        this->snapshots = snapshots;
        this->count = count;
    }
    int Draw() override;
    void BuildList();

    SpriteCacheV cache{kRivuloObjectTiles, 0x400000};
    std::vector<Entry> list;
    int drawn = 0; // objects drawn in the last frame (tests)

private:
    void DrawObject(const Entry &e, int scrollX, int scrollY);
    const uint8_t *image;
    const RivuloPriorityPlane *priority;
    const RivuloSnapshot *snapshots = nullptr;
    const int *count = nullptr;

    static constexpr int kRivuloObjectTiles = 0x4000;
};

using RivuloAlphaPlane = metaAlphaPlaneV<64, 48, 64, Pixel16, uint16_t, wintile8, RivuloAlphaCells>;

int RivuloScrollX(const uint8_t *image);
int RivuloScrollY(const uint8_t *image);
void rivuloBuildPlanes(RivuloCart &cart);
