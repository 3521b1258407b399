// OSTRANY's picture, drawn in the order playfield, shadow map, motion objects, alphanumerics: a 64 x 64
// column-major playfield in a 512 x 512 buffer of its own, an index map of the same cells that the
// objects' shadow pixels read, object chains from 64 heads, and 42 x 30 text cells over everything.
#pragma once

#include <cstdint>
#include <memory>

#include "machines/m68k/CellLayouts.h"
#include "machines/m68k/MetaAlphaPlane.h"
#include "machines/m68k/MetaPal16.h"
#include "machines/m68k/MetaSpritePlane.h"
#include "machines/m68k/MetaTilePlane.h"
#include "machines/m68k/SpriteCache.h"

class OstranyCart;

// Video RAM (68000 addresses).
constexpr uint32_t kOstranyPlayfield = 0x900000;
constexpr uint32_t kOstranyObjectCodes = 0x902000; // + 2n: code, X at + 0x800, Y at + 0x1000, link + 0x1800
constexpr uint32_t kOstranyAlpha = 0x905000;
constexpr uint32_t kOstranyVerticalScroll = 0x905F6E;
constexpr uint32_t kOstranyChainHeads = 0x905F80;
constexpr uint32_t kOstranyAlphaPalette = 0x910000; // banks 16-31 at 0x910100
constexpr uint32_t kOstranyObjectPalette = 0x910200;
constexpr uint32_t kOstranyShadowPalette = 0x910400;
constexpr uint32_t kOstranyPlayfieldPalette = 0x910500;
constexpr uint32_t kOstranyHorizontalScroll = 0x930000;
constexpr int kOstranyObjects = 1024;
constexpr int kOstranyHeads = 64;
constexpr int kOstranyShadowSide = 576; // 512 and a margin of 64 in each direction

// The playfield's cell word: tile bits 0-10, bank bits 12-14, horizontal flip bit 15; column-major.
struct OstranyPlayfieldCells : ColumnMajorCells {
    static constexpr unsigned kBanks = 8;
    static constexpr uint32_t Code(uint32_t v) { return v & 0x7FF; }
    static constexpr unsigned Bank(uint32_t v) { return (v >> 12) & 7; }
    static constexpr bool Flip(uint32_t v) { return (v & 0x8000) != 0; }
};

// The scroll registers: X bits 0-8 of 0x930000, Y bits 7-15 of 0x905F6E.
int OstranyScrollX(const uint8_t *image);
int OstranyScrollY(const uint8_t *image);

class OstranyTilePlane : public metaTilePlane16H<64, 64, uint16_t, wintile8, uint8_t, OstranyPlayfieldCells> {
public:
    explicit OstranyTilePlane(const uint8_t *image) : image(image) {}
    int GetPlayfieldScrollX() const override { return OstranyScrollX(image); }
    int GetPlayfieldScrollY() const override { return OstranyScrollY(image); }

private:
    const uint8_t *image;
};

// The playfield's cells again, as palette indexes (pixel + 16 x bank, never flipped) in a 576 x 576 map
// whose first 64 rows and columns repeat at 512-575, so an object near the wrap reads one straight row.
class OstranyShadowPlane : public metaTilePlane16<64, 64, uint16_t, wintile8, uint8_t> {
public:
    explicit OstranyShadowPlane(const uint8_t *image);
    int Draw() override;
    uint8_t IndexAt(int x, int y) const { return map[size_t(y) * kOstranyShadowSide + size_t(x)]; }
    const uint8_t *Row(int y) const { return map.get() + size_t(y) * kOstranyShadowSide; }

private:
    void PutTile(int x, int y, const uint8_t *tile, unsigned bank);
    const uint8_t *image;
    std::unique_ptr<uint8_t[]> map;
};

// Where an object shows: cols x rows pixels at (x, y) of the 336 x 240 window, from skip bytes into its
// image, and the playfield position (X, Y) of the first pixel shown (for its shadow row).
struct OstranyObjectPlace {
    int x, y, cols, rows, skip, X, Y;
};
// False when nothing of the object shows. xWord, yWord: the object's words; scroll in pixels.
bool OstranyPlaceObject(uint16_t xWord, uint16_t yWord, int scrollX, int scrollY, OstranyObjectPlace &out);

class OstranySpritePlane : public metaSpritePlane<MOTION, wintile8, Pixel16> {
public:
    // shadow: the index map and, as its palette, the shadow colours a shadow pixel shows.
    OstranySpritePlane(const uint8_t *image, const OstranyShadowPlane *shadow);
    int Draw() override;
    void Invalidate() override { cache.Reset(); }

    SpriteCache cache{0x3000, 0xC0000};
    int drawn = 0; // objects drawn in the last frame (tests)

private:
    void DrawObject(int n, uint16_t *target, int stride, int scrollX, int scrollY);
    const uint8_t *image;
    const OstranyShadowPlane *shadow;
    uint16_t shade[128] = {};
    bool visited[kOstranyObjects] = {};
};

using OstranyAlphaPlane = metaAlphaPlaneH<42, 30, 64, Pixel16, uint16_t, wintile8, OstranyAlphaCells>;

// Builds the cartridge's four planes over its graphics and address space (after both are loaded).
void ostranyBuildPlanes(OstranyCart &cart);
