// ALD's alphanumeric overlay: only cells that changed since the last frame are redrawn, and a cell 0 of
// 0xC0C1-0xC0C7 (or 0xC0B0 once after such a fill) fills the whole layer with one tile.
#pragma once

#include <array>
#include <memory>

#include "machines/t11/T11Planes.h"

constexpr uint16_t kAldFillFirst = 0xC0C1;
constexpr uint16_t kAldFillLast = 0xC0C7;
constexpr uint16_t kAldFillClear = 0xC0B0;
constexpr int kAldBlankTile = 176;

class AldAlphaPlane : public T11LayerPlane {
public:
    AldAlphaPlane(const uint8_t *cells, T11Graphics tiles, std::unique_ptr<metaPal8> palette);
    int Draw() override;
    void Invalidate() override { mirror_.fill(kT11CellNotDrawn); }

    uint8_t fillFlag = 0;

private:
    uint16_t Cell(int index) const {
        return static_cast<uint16_t>(cells_[2 * index] | cells_[2 * index + 1] << 8);
    }
    // The 8 x 8 pixels of a cell, 0 where the value is 0; blanks: tiles 0 and 176 give all 0.
    void Pattern(uint16_t cell, uint8_t *out, bool blanks) const;
    void Fill(uint16_t cell, uint8_t *origin);

    const uint8_t *cells_;
    T11Graphics tiles_;
    std::unique_ptr<metaPal8> palette_;
    std::array<uint32_t, kT11AlphaColumns * kT11AlphaRows> mirror_;
};
