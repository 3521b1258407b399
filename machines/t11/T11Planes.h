// The T-11 board's picture: a 1,024 x 512 scrolling playfield of 8 x 8 tiles (128 x 64 cells in video
// banks 2 and 3), its priority masks, motion objects drawn from the six slice captures, and a fixed
// 64 x 48-cell alphanumeric overlay in video bank 0. Each plane draws one 8-bit layer of 512 x 384.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "machines/base/MetaPlane.h"
#include "machines/t11/T11Board.h"
#include "machines/t11/T11GfxDecode.h"
#include "machines/t11/T11Palette.h"

constexpr int kT11ScreenWidth = 512;
constexpr int kT11ScreenHeight = 384;
constexpr int kT11PlayfieldColumns = 128;
constexpr int kT11PlayfieldRows = 64;
constexpr int kT11PlayfieldWidth = 1024;
constexpr int kT11PlayfieldHeight = 512;
constexpr int kT11VisibleColumns = 65; // cells touched by a 512-pixel window at any fine scroll
constexpr int kT11VisibleRows = 49;
constexpr int kT11AlphaColumns = 64;
constexpr int kT11AlphaRows = 48;
// The priority masks repeat the first 2 cell columns and 16 cell rows past the edges, so a sprite up
// to 16 x 128 pixels is tested without wrapping.
constexpr int kT11PriorityPitch = kT11PlayfieldWidth + 16;
constexpr int kT11PriorityRows = kT11PlayfieldHeight + 128;

// A mirror entry no 16-bit cell equals, so that every cell, 0xFFFF included, is drawn once.
constexpr uint32_t kT11CellNotDrawn = 0x10000;
using T11CellMirror = std::array<uint32_t, 128 * 64>;

// Playfield cell: tile 0-9, bank select 10, palette bank 11-13, priority 14-15.
constexpr uint16_t kT11CellTile = 0x03FF;
constexpr uint16_t kT11CellBankSelect = 0x0400;

// What the planes read of the board, all by offset into its memories.
struct T11PlaneSource {
    const T11Board *board;
    const uint8_t *Cells() const { return board->videoRam.data() + kT11PlayfieldOffset; }
    int ScrollX() const { return board->latch.scrollX >> 6; }
    int ScrollY() const { return (board->latch.scrollY >> 6) & 0x1FF; }
    int FirstColumn() const { return board->latch.scrollX >> 9; }
    int FirstRow() const { return (board->latch.scrollY >> 9) & 63; }
    int TileOf(uint16_t cell) const {
        return (cell & kT11CellTile) |
               ((cell & kT11CellBankSelect) ? board->latch.bankOffset1 : board->latch.bankOffset0);
    }
    uint16_t Cell(int row, int column) const {
        const uint8_t *p = Cells() + 2 * (row * kT11PlayfieldColumns + column);
        return static_cast<uint16_t>(p[0] | p[1] << 8);
    }
};

// Decoded graphics: a whole number of items of `itemBytes`; a number beyond the set is blank.
struct T11Graphics {
    const uint8_t *data = nullptr;
    int count = 0;
    const uint8_t *Item(int n, int itemBytes) const {
        return n >= 0 && n < count ? data + static_cast<size_t>(n) * itemBytes : nullptr;
    }
};

// A plane that draws one 8-bit layer: the layer's pixels, row pitch in bytes and height in rows. Without
// a target a plane draws into its own buffer only (or nothing).
class T11LayerPlane : public metaPlane {
public:
    T11LayerPlane() { bytesPerPixel = 1; }
    void SetTarget(uint8_t *layerPixels, int pitch, int rows) {
        target = layerPixels;
        targetPitch = pitch;
        targetHeight = rows;
    }

protected:
    // The target holds a whole screen at the plane's origin.
    bool TargetFits() const {
        return target && targetPitch >= originX + kT11ScreenWidth &&
               targetHeight >= originY + kT11ScreenHeight;
    }
    uint8_t *target = nullptr;
    int targetPitch = 0;
    int targetHeight = 0;
};

class metaTilePlane8H : public T11LayerPlane {
public:
    metaTilePlane8H(T11PlaneSource source, T11Graphics tiles, std::unique_ptr<metaPal8> palette);
    int Draw() override;
    void Invalidate() override { mirror_.fill(kT11CellNotDrawn); }
    // Copies the 512 x 384 window at the scroll position (wrapping) into the target.
    void Transfer(const uint8_t *source, uint8_t *destination, int pitch);

private:
    T11PlaneSource source_;
    T11Graphics tiles_;
    std::unique_ptr<metaPal8> palette_;
    T11CellMirror mirror_;
};

class PriorityPlaneWrap : public metaPlane {
public:
    PriorityPlaneWrap(T11PlaneSource source, T11Graphics tiles);
    int Draw() override;
    void Invalidate() override { mirror_.fill(kT11CellNotDrawn); }
    const uint8_t *Masks() const { return masks_.data(); }

private:
    void WriteCellMask(int row, int column, const uint8_t *tile, uint8_t mask);
    T11PlaneSource source_;
    T11Graphics tiles_;
    T11CellMirror mirror_;
    std::vector<uint8_t> masks_;
};

class D_SpritePlane8H : public T11LayerPlane {
public:
    D_SpritePlane8H(T11PlaneSource source, T11Graphics images, std::unique_ptr<metaPal8> palette,
                    const PriorityPlaneWrap *priority);
    int Draw() override;

private:
    void DrawEntry(const uint8_t *entry, uint8_t *origin);
    T11PlaneSource source_;
    T11Graphics images_;
    std::unique_ptr<metaPal8> palette_;
    const PriorityPlaneWrap *priority_;
    uint32_t x_ = 0; // carried from entry to entry, band to band
};

class metaAlphaPlaneH : public T11LayerPlane {
public:
    metaAlphaPlaneH(const uint8_t *cells, T11Graphics tiles, std::unique_ptr<metaPal8> palette);
    int Draw() override;

private:
    const uint8_t *cells_;
    T11Graphics tiles_;
    std::unique_ptr<metaPal8> palette_;
};

// Clears rows x width bytes of a target with the given pitch.
void t11ClearRows(uint8_t *target, int pitch, int width, int rows);
