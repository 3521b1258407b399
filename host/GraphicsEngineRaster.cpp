// Sprite rasterisation: set-up (orientation, texel stepping, clipping), then per screen row three stages
// over a row of 8-8-8-8 fragments: fetch (or the flat colour), modulate (only when the colour is not
// white), and write (alpha test, blend, frame-buffer format). Each stage is a loop chosen once per sprite.
#include "GraphicsEngineInternal.h"
#include "GraphicsEnginePixel.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace host::ge {

namespace {

int64_t floorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0)))
        --q;
    return q;
}

// One screen axis of a sprite and the texture coordinate that runs along it: pixels lo..hi-1, the
// coordinate (16.16) at the centre of pixel lo, and its step per pixel. Every pixel's coordinate is
// t0 + k * step counted from the sprite's own edge, so clipping never changes which texel a pixel gets.
struct Axis {
    int lo = 0, hi = 0;
    uint32_t t0 = 0;
    uint32_t step = 0;
    int64_t exactStep = 0;
};

Axis mapAxis(int pA, int pB, int tA, int tB) {
    Axis ax;
    const int64_t dp = pB - pA;
    const int64_t dt = static_cast<int64_t>(tB - tA) * 65536;
    ax.lo = std::min(pA, pB);
    ax.hi = std::max(pA, pB);
    const int64_t t0 = static_cast<int64_t>(tA) * 65536 + floorDiv(dt * (2 * (ax.lo - pA) + 1), 2 * dp);
    ax.exactStep = floorDiv(dt, dp);
    ax.t0 = static_cast<uint32_t>(t0);
    ax.step = static_cast<uint32_t>(ax.exactStep);
    return ax;
}

using RowWrite = void (*)(uint8_t *dst, const uint32_t *src, int n, uint32_t reference);

template <GePixelFormat Fb, bool Blend, bool AlphaTest>
void writeRow(uint8_t *dst, const uint32_t *src, int n, uint32_t reference) {
    constexpr std::size_t bpp = Fb == kGeFormat8888 ? 4 : 2;
    for (int i = 0; i < n; ++i, dst += bpp)
        putFragment<Fb, Blend, AlphaTest>(dst, src[i], reference);
}

RowWrite selectRowWrite(GePixelFormat format, bool blend, bool alphaTest) {
    if (format == kGeFormat5551) {
        if (blend)
            return alphaTest ? writeRow<kGeFormat5551, true, true> : writeRow<kGeFormat5551, true, false>;
        return alphaTest ? writeRow<kGeFormat5551, false, true> : writeRow<kGeFormat5551, false, false>;
    }
    if (blend)
        return alphaTest ? writeRow<kGeFormat8888, true, true> : writeRow<kGeFormat8888, true, false>;
    return alphaTest ? writeRow<kGeFormat8888, false, true> : writeRow<kGeFormat8888, false, false>;
}

// channel * (colour channel + 1) >> 8: white leaves the texel unchanged, black gives 0.
void modulateRow(uint32_t *row, int n, uint32_t colour) {
    const uint32_t kr = (colour & 0xFF) + 1, kg = ((colour >> 8) & 0xFF) + 1,
                   kb = ((colour >> 16) & 0xFF) + 1, ka = (colour >> 24) + 1;
    for (int i = 0; i < n; ++i) {
        const uint32_t s = row[i];
        row[i] = (((s & 0xFF) * kr) >> 8) | ((((s >> 8) & 0xFF) * kg) >> 8 << 8) |
                 ((((s >> 16) & 0xFF) * kb) >> 8 << 16) | (((s >> 24) * ka) >> 8 << 24);
    }
}

} // namespace

void drawSprite(const GeVertex &a, const GeVertex &b) {
    Engine &e = engine();
    uint8_t *base = frameBufferBase(e.draw);
    if (!base)
        return;
    const int dx = b.x - a.x, dy = b.y - a.y;
    if (dx == 0 || dy == 0)
        return;
    // On the other diagonal the texture turns a quarter: u follows y, v follows x.
    const bool turned = (dx < 0) != (dy < 0);
    const Axis ax = mapAxis(a.x, b.x, turned ? a.v : a.u, turned ? b.v : b.u);
    const Axis ay = mapAxis(a.y, b.y, turned ? a.u : a.v, turned ? b.u : b.v);

    int x0 = std::max(ax.lo, 0), x1 = std::min(ax.hi, kScreenWidth);
    int y0 = std::max(ay.lo, 0), y1 = std::min(ay.hi, kScreenHeight);
    if (e.scissorTest) {
        x0 = std::max(x0, e.scissorX0);
        x1 = std::min(x1, e.scissorX1);
        y0 = std::max(y0, e.scissorY0);
        y1 = std::min(y1, e.scissorY1);
    }
    if (x0 >= x1 || y0 >= y1)
        return;
    const int n = x1 - x0;

    const uint32_t alongX = ax.t0 + static_cast<uint32_t>(x0 - ax.lo) * ax.step;
    uint32_t alongY = ay.t0 + static_cast<uint32_t>(y0 - ay.lo) * ay.step;

    RowFetch fetch = nullptr;
    TexView view;
    bool modulate = false;
    if (e.texture2D) {
        const bool shrunk = std::abs(ax.exactStep) > 65536 || std::abs(ay.exactStep) > 65536;
        // Bit 0 of a filter mode selects linear sampling of level 0 (mip-mapping is not used).
        const bool bilinearFilter = ((shrunk ? e.minFilter : e.magFilter) & 1) != 0;
        fetch = selectRowFetch(bilinearFilter, !turned, view);
        if (!fetch)
            return;
        modulate = e.colour != 0xFFFFFFFFu;
    }
    const RowWrite write = selectRowWrite(e.draw.format, e.blend, e.alphaTest);
    const std::size_t bpp = e.draw.format == kGeFormat8888 ? 4 : 2;
    const std::size_t pitch = static_cast<std::size_t>(e.draw.rowLength) * bpp;
    const uint32_t reference = static_cast<uint32_t>(e.alphaReference);

    // Shown at its own size from the pixel centre, without wrapping inside the row: the fused walk.
    RowWalk walk = nullptr;
    const uint32_t firstColumn = (alongX >> 16) & view.widthMask;
    if (fetch && !turned && !modulate && ax.step == 0x10000 && (alongX & 0xFFFF) == 0x8000 &&
        firstColumn + static_cast<uint32_t>(n) <= view.widthMask + 1)
        walk = selectRowWalk(view, e.draw.format, e.blend, e.alphaTest);
    if (walk) {
        for (int y = y0; y < y1; ++y, alongY += ay.step) {
            const uint8_t *texRow =
                view.base + static_cast<std::size_t>((alongY >> 16) & view.heightMask) * view.pitch;
            walk(view, texRow, firstColumn,
                 base + static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x0) * bpp, n,
                 reference);
        }
        return;
    }

    alignas(64) uint32_t row[kScreenWidth];
    if (!fetch)
        std::fill(row, row + n, e.colour);
    for (int y = y0; y < y1; ++y, alongY += ay.step) {
        if (fetch) {
            if (turned)
                fetch(view, row, n, alongY, alongX, 0, ax.step);
            else
                fetch(view, row, n, alongX, alongY, ax.step, 0);
            if (modulate)
                modulateRow(row, n, e.colour);
        }
        write(base + static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x0) * bpp, row, n,
              reference);
    }
}

} // namespace host::ge
