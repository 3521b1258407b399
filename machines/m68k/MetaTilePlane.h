// Scrolling tile planes of 8x8 tiles over a W x H cell map: the mirror of last-drawn cells, the dirty
// byte of each cell (the bank bit it was drawn with, so a palette change repaints only the cells that
// used the bank), the cell painter and the wrapped transfer of the plane's own buffer into the layer.
// Modules derive their playfields from metaTilePlane16 and draw with its steps.
#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

#include "framework/tools/Profiling.h"
#include "machines/m68k/BlockBlit.h"
#include "machines/m68k/CellLayouts.h"
#include "machines/m68k/MetaMirror.h"
#include "machines/m68k/MetaVideoPlane.h"
#include "machines/m68k/PlaneTransfer.h"

template <int W, int H, typename Pixel, typename Cell, typename Tile>
class metaTilePlane : public metaMirror<metaVideoPlaneDepth<Cell, Tile, Pixel>, W, H>, public Pixel {};

template <int W, int H, typename Cell, typename Tile, typename Dirty>
class metaTilePlane16 : public metaTilePlane<W, H, Pixel16, Cell, Tile> {
    using Mirror = metaMirror<metaVideoPlaneDepth<Cell, Tile, Pixel16>, W, H>;

public:
    static constexpr Dirty kAllBanks = Dirty(~Dirty(0));

    void MarkAllDirty() { std::fill(dirty.begin(), dirty.end(), kAllBanks); }
    void Invalidate() override {
        MarkAllDirty();
        this->FillCells();
    }
    // Gives the plane a buffer of the whole map (8W x 8H pixels) to draw into; Transfer shows its window.
    void AllocateOwnBuffer() {
        this->width = W * Tile::kSide;
        this->height = H * Tile::kSide;
        this->pixels.reset(new uint8_t[size_t(this->width) * size_t(this->height) * 2]());
    }
    // The module's playfield scroll in pixels.
    virtual int GetPlayfieldScrollX() const { return 0; }
    virtual int GetPlayfieldScrollY() const { return 0; }
    // Copies the visible window of the own buffer into the layer (layerStride pixels a row, layerRows rows).
    virtual void Transfer(const uint8_t *planeBuffer, uint16_t *layerPixels, int layerStride, int layerRows) {
        TransferWindow(reinterpret_cast<const uint16_t *>(planeBuffer), this->width, this->height,
                       GetPlayfieldScrollX(), GetPlayfieldScrollY(), layerPixels, layerStride, layerRows,
                       this->originX, this->originY);
    }

    std::vector<Dirty> dirty = std::vector<Dirty>(size_t(W * H), kAllBanks);

protected:
    // Step one of a draw: converts the palette and sends every cell drawn with a changed bank to repaint.
    uint32_t RefreshPalette() {
        fwMark("mtUp+m");
        const uint32_t mask = this->palette ? this->palette->Update() : 0;
        if (mask)
            for (size_t i = 0; i < dirty.size(); ++i)
                if (uint32_t(dirty[i]) & mask)
                    this->mirror[i] = Mirror::kRedraw;
        return mask;
    }
    // Paints cell `index` (drawn at map column c, row r) with word v unless the mirror already holds v
    // and the cell was drawn with the same bank (a bank kept apart from the cell word can change alone).
    // Codes past the graphics paint colour 0.
    void PaintCell(const PlaneTarget &t, uint32_t index, int r, int c, Cell v, uint32_t code, unsigned bank,
                   bool flip) {
        const Dirty drawnWith = Dirty(BankBit(bank));
        if (this->mirror[index] == v && dirty[index] == drawnWith)
            return;
        this->mirror[index] = v;
        dirty[index] = drawnWith;
        if (!this->palette)
            return;
        static const uint8_t kBlank[Tile::kBytes] = {};
        const uint8_t *tile = this->TileAt(code);
        PaintTile(t, c * Tile::kSide, r * Tile::kSide, Tile::kSide, tile ? tile : kBlank, flip, false,
                  this->palette->GetBank(int(bank)), unsigned(this->palette->ColoursPerBank() - 1));
    }
    // The last step of a draw: a plane with its own buffer shows its window in the layer.
    int FinishDraw() {
        fwMark("xfer");
        if (this->pixels && TrobRenderTarget.pixels && TrobRenderTarget.bytesPerPixel == 2)
            Transfer(this->pixels.get(), TrobRenderTarget.pixels, TrobRenderTarget.pitch,
                     TrobRenderTarget.height);
        return 1;
    }
};

// The horizontal-monitor tile plane with the generic draw: the 43 x 31 cells under the scrolled
// 336 x 240 window are visited, each repainted when its word, its bank or its bank's colours changed.
// A board with a colour RAM sets bankRam: a cell's bank then comes from the 16-bit word of the same
// index there (through Layout::Bank), not from the cell word.
template <int W, int H, typename Cell, typename Tile, typename Dirty,
          typename Layout = SollumbraPlayfieldCells>
class metaTilePlane16H : public metaTilePlane16<W, H, Cell, Tile, Dirty> {
    static_assert(Layout::kBanks <= 8 * sizeof(Dirty), "every bank needs its bit in the dirty bytes");

public:
    int Draw() override {
        this->RefreshPalette();
        const PlaneTarget t = this->SelectTarget();
        if (!t.pixels)
            return 0;
        fwMark("tile");
        const int sx = this->GetPlayfieldScrollX(), sy = this->GetPlayfieldScrollY();
        for (int rr = 0; rr < kVisibleRows; ++rr) {
            const int r = ((sy >> 3) + rr) & (H - 1);
            for (int cc = 0; cc < kVisibleColumns; ++cc) {
                const int c = ((sx >> 3) + cc) & (W - 1);
                const uint32_t index = Layout::Index(r, c, W, H);
                const Cell v = this->CellAt(index);
                const unsigned bank =
                    bankRam ? Layout::Bank(uint32_t(bankRam[2 * index] << 8 | bankRam[2 * index + 1]))
                            : Layout::Bank(v);
                this->PaintCell(t, index, r, c, v, Layout::Code(v), bank, Layout::Flip(v));
            }
        }
        return this->FinishDraw();
    }

    const uint8_t *bankRam = nullptr; // the colour RAM (big-endian words), when the board has one

    static constexpr int kVisibleRows = 31;    // 240 lines at any fine scroll
    static constexpr int kVisibleColumns = 43; // 336 pixels at any fine scroll
    static_assert((W & (W - 1)) == 0 && (H & (H - 1)) == 0, "the map wraps at powers of two");
};

// The vertical-monitor tile plane: the game's screen is turned a quarter turn into a 384 x 512 layer
// (game pixel (x, y) at layer column y, row 511 - x). Its own buffer holds the whole map turned the same
// way (8H columns, 8W rows; tiles are turned when they are decoded), so the window is one wrapped copy.
template <int W, int H, typename Cell, typename Tile, typename Dirty, typename Layout = RivuloPlayfieldCells>
class metaTilePlane16V : public metaTilePlane16<W, H, Cell, Tile, Dirty> {
    static_assert(Layout::kBanks <= 8 * sizeof(Dirty), "every bank needs its bit in the dirty bytes");
    static_assert((W & (W - 1)) == 0 && (H & (H - 1)) == 0, "the map wraps at powers of two");

public:
    static constexpr int kLayerWidth = 384;  // game y
    static constexpr int kLayerHeight = 512; // game x
    static constexpr int kVisibleColumns = 65;
    static constexpr int kVisibleRows = 49;

    void AllocateOwnBuffer() {
        this->width = H * Tile::kSide;
        this->height = W * Tile::kSide;
        this->pixels.reset(new uint8_t[size_t(this->width) * size_t(this->height) * 2]());
    }
    int Draw() override {
        const int sx = this->GetPlayfieldScrollX(), sy = this->GetPlayfieldScrollY();
        this->RefreshPalette();
        const PlaneTarget t = this->SelectTarget();
        if (!t.pixels)
            return 0;
        fwMark("tile");
        for (int rr = 0; rr < kVisibleRows; ++rr) {
            const int r = ((sy >> 3) + rr) & (H - 1);
            for (int cc = 0; cc < kVisibleColumns; ++cc) {
                const int c = ((sx >> 3) + cc) & (W - 1);
                const uint32_t index = Layout::Index(r, c, W, H);
                const Cell v = this->CellAt(index);
                // Map column c is buffer row block W - 1 - c, map row r buffer column block r.
                this->PaintCell(t, index, W - 1 - c, r, v, Layout::Code(v), Layout::Bank(v), Layout::Flip(v));
            }
        }
        return this->FinishDraw();
    }
    // Layer pixel (column, row) shows game pixel x = scrollX + 511 - row, y = scrollY + column: buffer
    // column y, buffer row 8W - 1 - x.
    void Transfer(const uint8_t *planeBuffer, uint16_t *layerPixels, int layerStride,
                  int layerRows) override {
        TransferWindow(reinterpret_cast<const uint16_t *>(planeBuffer), this->width, this->height,
                       this->GetPlayfieldScrollY(),
                       W * Tile::kSide - kLayerHeight - this->GetPlayfieldScrollX(), layerPixels, layerStride,
                       layerRows, this->originX, this->originY, kLayerWidth, kLayerHeight);
    }
};
