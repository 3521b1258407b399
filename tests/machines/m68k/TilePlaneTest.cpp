// The scrolling tile plane: its wrapped transfer, the generic draw against a model that works out every
// pixel from cell RAM, graphics and palette RAM, and the repaint rules of the mirror and dirty bytes.
#include <gtest/gtest.h>

#include <set>

#include "machines/m68k/MetaPal16.h"
#include "machines/m68k/MetaTilePlane.h"
#include "tests/machines/m68k/VideoFixture.h"

namespace {

TEST(PlaneTransfer, WindowSplitsAtTheBufferEdges) {
    struct Case {
        int x0, y0, bufferHeight;
        std::vector<std::vector<int>> rects; // left, top, right, bottom, dx, dy
    } cases[] = {
        {0, 0, 256, {{0, 0, 336, 240, 0, 0}}},
        {176, 0, 256, {{176, 0, 512, 240, 0, 0}}}, // x1 = 512 exactly: no wrap
        {177, 0, 256, {{177, 0, 512, 240, 0, 0}, {0, 0, 1, 240, 335, 0}}},
        {0, 16, 256, {{0, 16, 336, 256, 0, 0}}}, // H = 32: y1 = 256 exactly
        {0, 17, 256, {{0, 17, 336, 256, 0, 0}, {0, 0, 336, 1, 0, 239}}},
        {0, 272, 512, {{0, 272, 336, 512, 0, 0}}}, // H = 64
        {0, 273, 512, {{0, 273, 336, 512, 0, 0}, {0, 0, 336, 1, 0, 239}}},
        {500,
         250,
         256,
         {{500, 250, 512, 256, 0, 0},
          {0, 0, 324, 234, 12, 6},
          {500, 0, 512, 234, 0, 6},
          {0, 250, 324, 256, 12, 0}}},
    };
    for (const Case &c : cases) {
        TransferRect out[4];
        const int n = SplitWrappedWindow(c.x0, c.y0, 336, 240, 512, c.bufferHeight, out);
        std::vector<std::vector<int>> got;
        for (int i = 0; i < n; ++i)
            got.push_back({out[i].left, out[i].top, out[i].right, out[i].bottom, out[i].dx, out[i].dy});
        EXPECT_EQ(got, c.rects) << c.x0 << "," << c.y0;
        int area = 0;
        for (int i = 0; i < n; ++i)
            area += (out[i].right - out[i].left) * (out[i].bottom - out[i].top);
        EXPECT_EQ(area, 336 * 240);
    }
}

// SOLLUMBRA's form of the plane (64 x 32 cells here, so both wraps show) with a scroll the test sets.
template <int H>
class ScrolledPlane : public metaTilePlane16H<64, H, unsigned short, wintile8, unsigned char> {
public:
    int GetPlayfieldScrollX() const override { return sx; }
    int GetPlayfieldScrollY() const override { return sy; }
    int sx = 0, sy = 0;
};

struct TilePlaneBoard {
    static constexpr int H = 32;
    std::vector<uint8_t> graphics = MakeTestGraphics(4096);
    WordRam cells{64 * H};
    WordRam palette{4 * 16};
    TestLayer layer;
    ScrolledPlane<H> plane;

    explicit TilePlaneBoard(bool ownBuffer) {
        BuildColorTable(ColorFormat::SysI);
        for (int i = 0; i < 64; ++i)
            palette.Set(size_t(i), uint16_t(0xF000 | (i * 0x0131)));
        for (int i = 0; i < 64 * H; ++i) // codes over the whole range, every bank, half of them flipped
            cells.Set(size_t(i), uint16_t(((i * 37) & 0xFFF) | (i % 4) << 12 | (i % 3 == 0 ? 0x8000 : 0)));
        plane.SetGraphics(graphics.data(), graphics.size());
        plane.cellRam = cells.data();
        plane.palette = std::make_unique<metaPal16<4, 16>>(palette.data());
        if (ownBuffer)
            plane.AllocateOwnBuffer();
    }
    // What the layer must show at window pixel (x, y).
    uint16_t Expected(int x, int y) const {
        const int mx = (plane.sx + x) & 511, my = (plane.sy + y) & (8 * H - 1);
        const uint16_t v = cells.Get(size_t((my / 8) * 64 + mx / 8));
        const int col = (v & 0x8000) ? 7 - mx % 8 : mx % 8;
        const uint8_t p = TestTilePixel(v & 0xFFF, (my % 8) * 8 + col);
        return Host(palette.Get(size_t(((v >> 12) & 3) * 16 + p)));
    }
    // Window pixels that differ from the model; the first one found.
    int Mismatches(std::string &first) const {
        int bad = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 336; ++x)
                if (layer.At(x, y) != Expected(x, y) && bad++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y);
        return bad;
    }
    // Cells repainted by the next draw: the own buffer is cleared first, and every repainted cell
    // overwrites its 8 x 8 pixels with pixels that carry bit 15.
    std::set<int> RepaintedCells() {
        auto *own = reinterpret_cast<uint16_t *>(plane.pixels.get());
        std::fill(own, own + 512 * 8 * H, uint16_t(0));
        EXPECT_EQ(plane.Draw(), 1);
        std::set<int> painted;
        for (int y = 0; y < 8 * H; ++y)
            for (int x = 0; x < 512; ++x)
                if (own[y * 512 + x])
                    painted.insert((y / 8) * 64 + x / 8);
        return painted;
    }
};

TEST(TilePlane, DrawMatchesTheModelAtEveryScroll) {
    struct Case {
        int sx, sy;
    } cases[] = {{0, 0}, {176, 16}, {177, 17}, {3, 5}, {505, 250}, {511, 255}, {1023, 300}};
    TilePlaneBoard board(true);
    for (const Case &c : cases) {
        board.plane.sx = c.sx;
        board.plane.sy = c.sy;
        board.layer.Fill(0);
        ASSERT_EQ(board.plane.Draw(), 1);
        std::string first;
        EXPECT_EQ(board.Mismatches(first), 0) << "scroll " << c.sx << "," << c.sy << " first at " << first;
    }
    // Straight into the layer (no own buffer), at scroll 0 the map is the window.
    TilePlaneBoard direct(false);
    ASSERT_EQ(direct.plane.Draw(), 1);
    std::string first;
    EXPECT_EQ(direct.Mismatches(first), 0) << first;
}

TEST(TilePlane, RepaintsOnlyWhatChanged) {
    TilePlaneBoard board(true);
    std::set<int> visible;
    for (int r = 0; r < 31; ++r)
        for (int c = 0; c < 43; ++c)
            visible.insert(r * 64 + c);
    EXPECT_EQ(board.RepaintedCells(), visible); // the first draw paints every visible cell
    EXPECT_TRUE(board.RepaintedCells().empty());

    board.cells.Set(5 * 64 + 7, 0x0123);
    EXPECT_EQ(board.RepaintedCells(), std::set<int>{5 * 64 + 7});
    board.cells.Set(40, 0x0123); // column 40 of row 0, drawn; column 50 is not visible
    board.cells.Set(50, 0x0123);
    EXPECT_EQ(board.RepaintedCells(), std::set<int>{40});

    // A colour of bank 2 changes: exactly the visible cells last drawn with bank 2 repaint.
    board.palette.Set(2 * 16 + 9, 0xF00F);
    std::set<int> bank2;
    for (int i : visible)
        if (((board.cells.Get(size_t(i)) >> 12) & 3) == 2)
            bank2.insert(i);
    EXPECT_EQ(board.RepaintedCells(), bank2);
    // Bit 7 of a colour word alone (the top of green) is a change too.
    board.palette.Set(1 * 16, uint16_t(board.palette.Get(16) ^ 0x0080));
    EXPECT_FALSE(board.RepaintedCells().empty());

    board.plane.Invalidate();
    EXPECT_EQ(board.RepaintedCells(), visible);
    std::string first;
    board.plane.Draw();
    EXPECT_EQ(board.Mismatches(first), 0) << first;
}

TEST(TilePlane, WithoutATargetNothingIsDrawn) {
    TilePlaneBoard board(false);
    TrobRenderTarget = TrobRenderSurface{};
    EXPECT_EQ(board.plane.Draw(), 0);
}

TEST(TilePlane, CodesPastTheGraphicsPaintColourZero) {
    TilePlaneBoard board(true);
    board.graphics.resize(64 * 100); // tiles 0-99 only
    board.plane.SetGraphics(board.graphics.data(), board.graphics.size());
    board.cells.Set(0, 0x0FFF);
    board.plane.Draw();
    EXPECT_EQ(board.layer.At(3, 3), Host(board.palette.Get(0)));
}

// RIVULO's turned playfield: 128 x 64 cells of two words, a 512 x 1,024 buffer, a 384 x 512 layer.
class TurnedPlane : public metaTilePlane16V<128, 64, unsigned int, wintile8, unsigned short> {
public:
    int GetPlayfieldScrollX() const override { return sx; }
    int GetPlayfieldScrollY() const override { return sy; }
    int sx = 0, sy = 0;
};

TEST(TilePlane, TurnedPlaneMatchesTheModel) {
    BuildColorTable(ColorFormat::Ferrond);
    const std::vector<uint8_t> graphics = MakeTestGraphics(16384);
    WordRam cells(2 * 128 * 64), palette(16 * 16);
    for (int i = 0; i < 256; ++i)
        palette.Set(size_t(i), uint16_t(i * 0x0123));
    for (int i = 0; i < 128 * 64; ++i) {
        cells.Set(2 * size_t(i), uint16_t(i % 16 | 0x00E0)); // bank, priority bits
        cells.Set(2 * size_t(i) + 1, uint16_t((i * 41) & 0x3FFF) | (i % 3 == 0 ? 0x8000 : 0));
    }
    TestLayer layer(384, 512);
    TurnedPlane plane;
    plane.SetGraphics(graphics.data(), graphics.size());
    plane.cellRam = cells.data();
    plane.palette = std::make_unique<metaPal16<16, 16>>(palette.data());
    plane.AllocateOwnBuffer();
    struct Scroll {
        int sx, sy;
    } scrolls[] = {{0, 0}, {1, 2}, {700, 300}, {1023, 511}};
    for (const Scroll &s : scrolls) {
        plane.sx = s.sx;
        plane.sy = s.sy;
        layer.Fill(0);
        ASSERT_EQ(plane.Draw(), 1);
        int wrong = 0;
        for (int r = 0; r < 512; ++r)
            for (int c = 0; c < 384; ++c) {
                // Layer (c, r) shows game pixel x = scrollX + 511 - r, y = scrollY + c; the buffer holds
                // it at column y, row 1,023 - x, inside a tile stored turned.
                const int x = (s.sx + 511 - r) & 1023, y = (s.sy + c) & 511;
                const int cell = (y / 8) * 128 + x / 8;
                const uint32_t v =
                    uint32_t(cells.Get(2 * size_t(cell))) << 16 | cells.Get(2 * size_t(cell) + 1);
                const int by = 1023 - x, bx = (v & 0x8000) ? 7 - y % 8 : y % 8;
                const uint8_t p = TestTilePixel(v & 0x3FFF, (by % 8) * 8 + bx);
                wrong += layer.At(c, r) != Host(palette.Get(size_t(((v >> 16) & 15) * 16 + p)));
            }
        EXPECT_EQ(wrong, 0) << "scroll " << s.sx << "," << s.sy;
    }
}

} // namespace
