// Sprite rasterisation: set-up (orientation, texel stepping, clipping), then per screen row three stages
// over a row of 8-8-8-8 fragments: fetch (or the flat colour), modulate (only when the colour is not
// white), and write (alpha test, blend, frame-buffer format). Each stage is a loop chosen once per sprite.
#include "host/GraphicsEngineInternal.h"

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

inline uint32_t load32(const uint8_t *p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void store32(uint8_t *p, uint32_t v) { std::memcpy(p, &v, 4); }
inline uint16_t load16(const uint8_t *p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void store16(uint8_t *p, uint16_t v) { std::memcpy(p, &v, 2); }

// round((s * a + d * (255 - a)) / 255) per colour channel; the result carries the source alpha.
inline uint32_t blendPixel(uint32_t s, uint32_t d, uint32_t a) {
    const uint32_t ia = 255 - a;
    uint32_t rb = (s & 0x00FF00FF) * a + (d & 0x00FF00FF) * ia + 0x00800080;
    rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    uint32_t g = ((s >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * ia + 0x80;
    g = ((g + (g >> 8)) >> 8) & 0xFF;
    return rb | (g << 8) | (a << 24);
}

using RowWrite = void (*)(uint8_t *dst, const uint32_t *src, int n, uint32_t reference);

// Opaque fragments (the bulk of any layer) are stored without reading the destination; alpha 0 keeps
// the destination's colour, as the formula gives.
template <bool Blend, bool AlphaTest> void write8888(uint8_t *dst, const uint32_t *src, int n, uint32_t reference) {
    for (int i = 0; i < n; ++i, dst += 4) {
        const uint32_t s = src[i], a = s >> 24;
        if (AlphaTest && a <= reference)
            continue;
        if (!Blend || a == 255)
            store32(dst, s);
        else if (a == 0)
            store32(dst, load32(dst) & 0x00FFFFFF);
        else
            store32(dst, blendPixel(s, load32(dst), a));
    }
}

template <bool Blend, bool AlphaTest> void write5551(uint8_t *dst, const uint32_t *src, int n, uint32_t reference) {
    for (int i = 0; i < n; ++i, dst += 2) {
        const uint32_t s = src[i], a = s >> 24;
        if (AlphaTest && a <= reference)
            continue;
        if (!Blend || a == 255)
            store16(dst, pack5551(s));
        else if (a == 0)
            store16(dst, load16(dst) & 0x7FFF);
        else
            store16(dst, pack5551(blendPixel(s, expand5551(load16(dst)), a)));
    }
}

RowWrite selectRowWrite(GePixelFormat format, bool blend, bool alphaTest) {
    if (format == kGeFormat5551) {
        if (blend)
            return alphaTest ? write5551<true, true> : write5551<true, false>;
        return alphaTest ? write5551<false, true> : write5551<false, false>;
    }
    if (blend)
        return alphaTest ? write8888<true, true> : write8888<true, false>;
    return alphaTest ? write8888<false, true> : write8888<false, false>;
}

// channel * (colour channel + 1) >> 8: white leaves the texel unchanged, black gives 0.
void modulateRow(uint32_t *row, int n, uint32_t colour) {
    const uint32_t kr = (colour & 0xFF) + 1, kg = ((colour >> 8) & 0xFF) + 1, kb = ((colour >> 16) & 0xFF) + 1,
                   ka = (colour >> 24) + 1;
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
        write(base + static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x0) * bpp, row, n, reference);
    }
}

} // namespace host::ge
