// The alphanumerics overlay: W x H visible 8x8 characters out of cell rows of Stride words, drawn over
// everything else every frame. A cell picks its character, palette bank and whether its colour 0 is
// painted (opaque) or left see-through; the Layout names those bits.
#pragma once

#include <cstdint>

#include "machines/m68k/BlockBlit.h"
#include "machines/m68k/CellLayouts.h"
#include "machines/m68k/MetaVideoPlane.h"

template <int W, int H, int Stride, typename Pixel, typename Cell, typename Tile>
class metaAlphaPlane : public metaVideoPlaneDepth<Cell, Tile, Pixel>, public Pixel {
    static_assert(W <= Stride, "the visible columns lie inside a cell row");

public:
    static constexpr int kColumns = W;
    static constexpr int kRows = H;
    static constexpr int kStride = Stride;

protected:
    // Converts the palette (every cell is drawn every frame, so which banks changed does not matter) and
    // gives the target moved to the plane origin; null pixels when there is nothing to draw into.
    PlaneTarget BeginDraw() {
        if (this->palette)
            this->palette->Update();
        PlaneTarget t = this->SelectTarget();
        if (!t.pixels || this->originX < 0 || this->originY < 0 || this->originX >= t.width ||
            this->originY >= t.height)
            return PlaneTarget{};
        t.pixels += this->originX + size_t(this->originY) * size_t(t.pitch);
        t.width -= this->originX;
        t.height -= this->originY;
        return t;
    }
    // Draws every cell that is opaque or has a character other than 0 at the target pixel `place`
    // gives for it: an opaque cell paints colour 0 too, the others leave it to what lies below.
    template <typename Layout, typename Place> int DrawCells(Place place) {
        PlaneTarget t = BeginDraw();
        if (!t.pixels)
            return 0;
        if (!this->cellRam || !this->palette)
            return 1;
        static const uint8_t kBlank[Tile::kBytes] = {};
        const unsigned colourMask = unsigned(this->palette->ColoursPerBank() - 1);
        for (int r = 0; r < H; ++r) {
            for (int c = 0; c < W; ++c) {
                const Cell v = this->CellAt(uint32_t(r * Stride + c));
                const uint32_t code = Layout::Code(v);
                const bool opaque = Layout::Opaque(v);
                if (!opaque && code == 0)
                    continue;
                const uint8_t *character = this->TileAt(code);
                int x = 0, y = 0;
                place(r, c, x, y);
                PaintTile(t, x, y, Tile::kSide, character ? character : kBlank, false, !opaque,
                          this->palette->GetBank(int(Layout::Bank(v))), colourMask);
            }
        }
        return 1;
    }
};

// The horizontal-monitor form: character (c, r) at target pixel (8c, 8r).
template <int W, int H, int Stride, typename Pixel, typename Cell, typename Tile, typename Layout>
class metaAlphaPlaneH : public metaAlphaPlane<W, H, Stride, Pixel, Cell, Tile> {
public:
    int Draw() override {
        return this->template DrawCells<Layout>([](int r, int c, int &x, int &y) {
            x = c * Tile::kSide;
            y = r * Tile::kSide;
        });
    }
};

// The vertical-monitor form: character (c, r) at layer column 8r, rows 8(W - 1 - c) .. + 7 (characters
// are turned when they are decoded).
template <int W, int H, int Stride, typename Pixel, typename Cell, typename Tile, typename Layout>
class metaAlphaPlaneV : public metaAlphaPlane<W, H, Stride, Pixel, Cell, Tile> {
public:
    int Draw() override {
        return this->template DrawCells<Layout>([](int r, int c, int &x, int &y) {
            x = r * Tile::kSide;
            y = (W - 1 - c) * Tile::kSide;
        });
    }
};
