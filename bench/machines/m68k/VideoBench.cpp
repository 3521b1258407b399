// Render time of the 16-bit video templates: a 64 x 64 tile plane with its own buffer, painted whole
// (every cell dirty) and then scrolled by a pixel a frame with one cell changed (the incremental frame:
// one repaint and the wrapped transfer), and a screen of alphanumerics, half opaque.
#include <benchmark/benchmark.h>

#include <vector>

#include "machines/m68k/MetaAlphaPlane.h"
#include "machines/m68k/MetaPal16.h"
#include "machines/m68k/MetaTilePlane.h"

namespace {

// Backing memory for the planes: 4-bit graphics values, 64 x 64 cell words stored high byte first,
// palette bytes and a 512 x 256 16-bit layer.
struct Board {
    std::vector<uint8_t> graphics = std::vector<uint8_t>(4096 * 64);
    std::vector<uint8_t> cells = std::vector<uint8_t>(64 * 64 * 2);
    std::vector<uint8_t> palette = std::vector<uint8_t>(16 * 16 * 2);
    std::vector<uint16_t> layer = std::vector<uint16_t>(512 * 256);
    Board() {
        BuildColorTable(ColorFormat::SysI);
        for (size_t i = 0; i < graphics.size(); ++i)
            graphics[i] = uint8_t((i * 7 + i / 64) & 15);
        for (size_t i = 0; i < cells.size(); i += 2) {
            // Cell word: bits 0-8 from (i*13) & 0x1FF, bits 10-12 from i mod 5, bit 15 set unless
            // i mod 4 is 0; i = 2 gives 0x881A.
            const uint16_t v = uint16_t((i * 13) & 0x1FF) | uint16_t((i % 5) << 10) | (i % 4 ? 0x8000 : 0);
            cells[i] = uint8_t(v >> 8);
            cells[i + 1] = uint8_t(v);
        }
        for (size_t i = 0; i < palette.size(); ++i)
            palette[i] = uint8_t(i * 29);
        // Points the shared render target at this board's layer, so each new Board replaces the
        // previous one's.
        TrobRenderTarget = TrobRenderSurface{layer.data(), 512, 256, 2};
    }
};

class ScrolledPlane : public metaTilePlane16H<64, 64, unsigned short, wintile8, unsigned char> {
public:
    int GetPlayfieldScrollX() const override { return sx; }
    int GetPlayfieldScrollY() const override { return sy; }
    int sx = 0, sy = 0;
};

void setUpPlane(Board &b, ScrolledPlane &plane) {
    plane.SetGraphics(b.graphics.data(), b.graphics.size());
    plane.cellRam = b.cells.data();
    plane.palette = std::make_unique<metaPal16<4, 16>>(b.palette.data());
    plane.AllocateOwnBuffer();
}

void BM_TilePlaneFirstDraw(benchmark::State &state) {
    Board b;
    ScrolledPlane plane;
    setUpPlane(b, plane);
    for (auto _ : state) {
        // Invalidate marks every cell dirty, so each iteration repaints the whole plane.
        plane.Invalidate();
        benchmark::DoNotOptimize(plane.Draw());
    }
}
BENCHMARK(BM_TilePlaneFirstDraw)->Unit(benchmark::kMicrosecond);

void BM_TilePlaneScrolledFrame(benchmark::State &state) {
    Board b;
    ScrolledPlane plane;
    setUpPlane(b, plane);
    // An untimed first draw, so the loop measures only incremental frames.
    plane.Draw();
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        plane.sx = frame & 511;
        // Both scrolls wrap at 512; frame 200 gives sx = 200 and sy = 600 & 511 = 88.
        plane.sy = (frame * 3) & 511;
        // XOR 1 on the high byte flips bit 8 of the cell word.
        b.cells[2 * size_t(frame & 63)] ^= 1; // one cell of row 0 changes
        benchmark::DoNotOptimize(plane.Draw());
    }
}
BENCHMARK(BM_TilePlaneScrolledFrame)->Unit(benchmark::kMicrosecond);

void BM_AlphaPlane(benchmark::State &state) {
    Board b;
    metaAlphaPlaneH<42, 30, 64, Pixel16, unsigned short, wintile8, OstranyAlphaCells> plane;
    // Only the first 512 x 64 bytes of the graphics go to the alphanumeric plane.
    plane.SetGraphics(b.graphics.data(), 512 * 64);
    plane.cellRam = b.cells.data();
    const uint8_t *banks[32];
    // 32 bank pointers 8 bytes apart, with banks k and k + 16 sharing the same bytes.
    for (int k = 0; k < 32; ++k)
        banks[k] = b.palette.data() + 8 * (k % 16);
    plane.palette = std::make_unique<metaPal16Gap<32, 4>>(banks);
    for (auto _ : state)
        benchmark::DoNotOptimize(plane.Draw());
}
BENCHMARK(BM_AlphaPlane)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
