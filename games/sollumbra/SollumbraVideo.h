// SOLLUMBRA's picture, drawn in the order playfield, shadow map, motion objects, alphanumerics: a 64 x 64
// row-major playfield that scrolls vertically only, an index map of its cells that objects behind the
// playfield read their colours from, 64 objects walked from object 0, and 42 x 30 text cells.
#pragma once

#include <cstdint>
#include <memory>

#include "machines/m68k/CellLayouts.h"
#include "machines/m68k/MetaAlphaPlane.h"
#include "machines/m68k/MetaPal16.h"
#include "machines/m68k/MetaSpritePlane.h"
#include "machines/m68k/MetaTilePlane.h"

class SollumbraCart;

// Video RAM (68000 addresses).
constexpr uint32_t kSollumbraPlayfield = 0xA00000;
constexpr uint32_t kSollumbraObjects = 0xA02000; // Y words; codes + 0x80, X + 0x100, links + 0x180
constexpr uint32_t kSollumbraObjectSet2 = 0x200; // the second set, chosen by bit 3 of 0x860001
constexpr uint32_t kSollumbraAlpha = 0xA03000;
constexpr uint32_t kSollumbraAlphaPalette = 0xB00000;
constexpr uint32_t kSollumbraObjectPalette = 0xB00200;
constexpr uint32_t kSollumbraPlayfieldPalette = 0xB00400;
constexpr uint32_t kSollumbraObjectSetByte = 0x860001;
constexpr int kSollumbraObjectCount = 64;
constexpr int kSollumbraMapWidth = 520;  // 512 and column 0 again
constexpr int kSollumbraMapHeight = 640; // 512 and rows 0-15 of cells again

int SollumbraScrollY(const uint8_t *image);

class SollumbraTilePlane
    : public metaTilePlane16H<64, 64, uint16_t, wintile8, uint8_t, SollumbraPlayfieldCells> {
public:
    explicit SollumbraTilePlane(const uint8_t *image) : image(image) {}
    // Horizontal scroll writes are kept by the board but never move the playfield.
    int GetPlayfieldScrollX() const override { return 0; }
    int GetPlayfieldScrollY() const override { return SollumbraScrollY(image); }

private:
    const uint8_t *image;
};

// The playfield's cells as playfield-palette indexes (pixel + 32 x bank, never flipped).
class SollumbraShadowPlane : public metaMirror<metaVideoPlane<uint16_t, wintile8>, 64, 64> {
public:
    explicit SollumbraShadowPlane(const uint8_t *image);
    int Draw() override;
    uint8_t IndexAt(int x, int y) const { return map[size_t(y) * kSollumbraMapWidth + size_t(x)]; }

private:
    void PutTile(int x, int y, const uint8_t *tile, unsigned bank);
    const uint8_t *image;
    std::unique_ptr<uint8_t[]> map;
};

class SollumbraSpritePlane : public metaSpritePlane<MOTION, wintile8, Pixel16> {
public:
    // playfieldPalette: the colours an object behind the playfield takes from the cells under it.
    SollumbraSpritePlane(const uint8_t *image, const SollumbraShadowPlane *shadow,
                         const basePal *playfieldPalette);
    int Draw() override;
    int drawn = 0; // objects drawn in the last frame (tests)

private:
    void DrawObject(int n, uint32_t base, uint16_t *target, int stride, int scrollY);
    const uint8_t *image;
    const SollumbraShadowPlane *shadow;
    const basePal *playfieldPalette;
    bool visited[kSollumbraObjectCount] = {};
};

using SollumbraAlphaPlane = metaAlphaPlaneH<42, 30, 64, Pixel16, uint16_t, wintile8, SollumbraAlphaCells>;

void sollumbraBuildPlanes(SollumbraCart &cart);
