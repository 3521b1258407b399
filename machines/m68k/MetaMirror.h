// The last-drawn cell words of a W x H cell map: a cell is repainted only when its word differs from
// the mirror, and a mirror value of all ones (never a cell word in practice) forces the repaint.
#pragma once

#include <algorithm>
#include <vector>

template <typename Base, int W, int H> class metaMirror : public Base {
public:
    using Cell = typename Base::CellWord;
    static constexpr Cell kRedraw = Cell(~Cell(0));
    static constexpr int kWidth = W;
    static constexpr int kHeight = H;
    static constexpr int kCount = W * H;

    void FillCells() { std::fill(mirror.begin(), mirror.end(), kRedraw); }
    void Invalidate() override { FillCells(); }

    std::vector<Cell> mirror = std::vector<Cell>(size_t(kCount), kRedraw);
};
