// Texel fetch. One loop per (format, layout, bounds check, filter, row shape), chosen once per sprite, so
// the inner loops carry no per-pixel format switch. Coordinates are 16.16 fixed point, wrapped by masking
// (texture sizes are powers of two that divide 2^16, so 32-bit wrap-around keeps the result exact).
//
// Bounds: a texture whose whole sampled area lies inside the buffer it was given uses the plain loops;
// any other uses the checked ones, where bytes outside the buffer read as 0 (index 0 for T4/T8).
#include "GraphicsEngineInternal.h"
#include "GraphicsEnginePixel.h"

#include "Log.h"

#include <cstring>

namespace host::ge {

namespace {

// Byte offset of the texel's first byte (T4: the byte holding its nibble).
template <GePixelFormat F, bool Swizzled>
inline std::size_t texelOffset(const TexView &t, uint32_t col, uint32_t row) {
    const std::size_t bx = F == kGeFormatT4 ? col >> 1 : std::size_t{col} * kTexelBytes<F>;
    if constexpr (!Swizzled)
        return std::size_t{row} * t.pitch + bx;
    else
        return std::size_t{row >> 3} * t.pitch * 8 + (bx >> 4) * 128 + (row & 7) * 16 + (bx & 15);
}

// Texel at a byte offset, as 8-8-8-8.
template <GePixelFormat F, bool Checked>
inline uint32_t texelAt(const TexView &t, std::size_t offset, uint32_t col) {
    if (Checked && offset + kTexelBytes < F >> t.bytes) {
        if constexpr (F == kGeFormatT4 || F == kGeFormatT8)
            return t.clut[0];
        else
            return 0;
    }
    return decodeTexel<F>(t, t.base + offset, col);
}

template <GePixelFormat F, bool Swizzled, bool Checked>
inline uint32_t texel(const TexView &t, uint32_t col, uint32_t row) {
    return texelAt<F, Checked>(t, texelOffset<F, Swizzled>(t, col, row), col);
}

// Nearest sampling along a row of screen pixels whose texture row does not change (the usual,
// unrotated sprite): the row's base is computed once.
template <GePixelFormat F, bool Swizzled, bool Checked>
void nearestRowConstant(const TexView &t, uint32_t *out, int n, uint32_t u, uint32_t v, uint32_t du,
                        uint32_t) {
    const uint32_t row = (v >> 16) & t.heightMask;
    const uint32_t wm = t.widthMask;
    if constexpr (!Checked && !Swizzled && F == kGeFormatT8) {
        const uint8_t *src = t.base + std::size_t{row} * t.pitch;
        const uint32_t *clut = t.clut;
        const int shift = t.clutShift;
        const uint32_t mask = t.clutMask;
        const uint32_t first = (u >> 16) & wm;
        if (du == 0x10000 && (u & 0xFFFF) == 0x8000 && first + static_cast<uint32_t>(n) <= wm + 1 &&
            shift == 0 && mask == 0xFF) {
            // 1:1 without wrapping inside the row: a plain walk through the texels (a layer at its size).
            src += first;
            for (int i = 0; i < n; ++i)
                out[i] = clut[src[i]];
        } else if (shift == 0 && mask == 0xFF) {
            for (int i = 0; i < n; ++i, u += du)
                out[i] = clut[src[(u >> 16) & wm]];
        } else {
            for (int i = 0; i < n; ++i, u += du)
                out[i] = clut[(src[(u >> 16) & wm] >> shift) & mask];
        }
    } else if constexpr (!Swizzled) {
        const std::size_t rowBase = std::size_t{row} * t.pitch;
        for (int i = 0; i < n; ++i, u += du) {
            const uint32_t col = (u >> 16) & wm;
            const std::size_t bx = F == kGeFormatT4 ? col >> 1 : std::size_t{col} * kTexelBytes<F>;
            out[i] = texelAt<F, Checked>(t, rowBase + bx, col);
        }
    } else {
        const std::size_t rowBase = std::size_t{row >> 3} * t.pitch * 8 + (row & 7) * 16;
        for (int i = 0; i < n; ++i, u += du) {
            const uint32_t col = (u >> 16) & wm;
            const std::size_t bx = F == kGeFormatT4 ? col >> 1 : std::size_t{col} * kTexelBytes<F>;
            out[i] = texelAt<F, Checked>(t, rowBase + (bx >> 4) * 128 + (bx & 15), col);
        }
    }
}

// Nearest sampling with both coordinates stepping (rotated sprites walk down texture columns).
template <GePixelFormat F, bool Swizzled, bool Checked>
void nearestGeneral(const TexView &t, uint32_t *out, int n, uint32_t u, uint32_t v, uint32_t du,
                    uint32_t dv) {
    for (int i = 0; i < n; ++i, u += du, v += dv)
        out[i] = texel<F, Swizzled, Checked>(t, (u >> 16) & t.widthMask, (v >> 16) & t.heightMask);
}

// Linear interpolation of two 8-8-8-8 colours with an 8-bit weight f for b (0..255), rounding each
// channel; red/blue and green/alpha go two to a 32-bit word (each lane stays below 65,536).
inline uint32_t lerp(uint32_t a, uint32_t b, uint32_t f) {
    const uint32_t g = 256 - f;
    const uint32_t rb = (((a & 0x00FF00FF) * g + (b & 0x00FF00FF) * f + 0x00800080) >> 8) & 0x00FF00FF;
    const uint32_t ga = (((a >> 8) & 0x00FF00FF) * g + ((b >> 8) & 0x00FF00FF) * f + 0x00800080) & 0xFF00FF00;
    return rb | ga;
}

// Bilinear: the four texels around the sample point (pixel centre minus half a texel, wrapping), blended
// across u first, then across v, each step rounded to 8 bits.
template <GePixelFormat F, bool Swizzled, bool Checked>
void bilinear(const TexView &t, uint32_t *out, int n, uint32_t u, uint32_t v, uint32_t du, uint32_t dv) {
    for (int i = 0; i < n; ++i, u += du, v += dv) {
        const uint32_t su = u - 0x8000, sv = v - 0x8000;
        const uint32_t c0 = (su >> 16) & t.widthMask, c1 = (c0 + 1) & t.widthMask;
        const uint32_t r0 = (sv >> 16) & t.heightMask, r1 = (r0 + 1) & t.heightMask;
        const uint32_t fu = (su >> 8) & 0xFF, fv = (sv >> 8) & 0xFF;
        const uint32_t top =
            lerp(texel<F, Swizzled, Checked>(t, c0, r0), texel<F, Swizzled, Checked>(t, c1, r0), fu);
        const uint32_t bottom =
            lerp(texel<F, Swizzled, Checked>(t, c0, r1), texel<F, Swizzled, Checked>(t, c1, r1), fu);
        out[i] = lerp(top, bottom, fv);
    }
}

// Offset of a texel inside its row, and of a row's first byte, for either layout.
template <GePixelFormat F, bool Swizzled> inline std::size_t columnOffset(uint32_t col) {
    const std::size_t bx = F == kGeFormatT4 ? col >> 1 : std::size_t{col} * kTexelBytes<F>;
    return Swizzled ? (bx >> 4) * 128 + (bx & 15) : bx;
}
template <bool Swizzled> inline std::size_t rowOffset(const TexView &t, uint32_t row) {
    return Swizzled ? std::size_t{row >> 3} * t.pitch * 8 + (row & 7) * 16 : std::size_t{row} * t.pitch;
}

// Bilinear along an unturned row: both texture rows and the v weight are fixed for the whole row.
// Gives exactly what bilinear() gives.
template <GePixelFormat F, bool Swizzled, bool Checked>
void bilinearRowConstant(const TexView &t, uint32_t *out, int n, uint32_t u, uint32_t v, uint32_t du,
                         uint32_t) {
    const uint32_t sv = v - 0x8000;
    const uint32_t r0 = (sv >> 16) & t.heightMask, r1 = (r0 + 1) & t.heightMask, fv = (sv >> 8) & 0xFF;
    const std::size_t row0 = rowOffset<Swizzled>(t, r0), row1 = rowOffset<Swizzled>(t, r1);
    for (int i = 0; i < n; ++i, u += du) {
        const uint32_t su = u - 0x8000;
        const uint32_t c0 = (su >> 16) & t.widthMask, c1 = (c0 + 1) & t.widthMask, fu = (su >> 8) & 0xFF;
        const std::size_t o0 = columnOffset<F, Swizzled>(c0), o1 = columnOffset<F, Swizzled>(c1);
        const uint32_t top =
            lerp(texelAt<F, Checked>(t, row0 + o0, c0), texelAt<F, Checked>(t, row0 + o1, c1), fu);
        const uint32_t bottom =
            lerp(texelAt<F, Checked>(t, row1 + o0, c0), texelAt<F, Checked>(t, row1 + o1, c1), fu);
        out[i] = lerp(top, bottom, fv);
    }
}

template <GePixelFormat F, bool Swizzled, bool Checked> RowFetch pick(bool bilinearFilter, bool rowConstant) {
    if (bilinearFilter)
        return rowConstant ? bilinearRowConstant<F, Swizzled, Checked> : bilinear<F, Swizzled, Checked>;
    if (rowConstant)
        return nearestRowConstant<F, Swizzled, Checked>;
    return nearestGeneral<F, Swizzled, Checked>;
}

template <GePixelFormat F>
RowFetch pickLayout(bool swizzled, bool checked, bool bilinearFilter, bool rowConstant) {
    if (swizzled)
        return checked ? pick<F, true, true>(bilinearFilter, rowConstant)
                       : pick<F, true, false>(bilinearFilter, rowConstant);
    return checked ? pick<F, false, true>(bilinearFilter, rowConstant)
                   : pick<F, false, false>(bilinearFilter, rowConstant);
}

std::size_t rowBytes(GePixelFormat f, std::size_t texels) {
    switch (f) {
    case kGeFormatT4:
        return (texels + 1) / 2;
    case kGeFormatT8:
        return texels;
    case kGeFormat8888:
        return texels * 4;
    default:
        return texels * 2;
    }
}

} // namespace

std::size_t textureSpan(const Texture &tex) {
    const std::size_t width = std::size_t{1} << tex.widthExp, height = std::size_t{1} << tex.heightExp;
    const std::size_t pitch = rowBytes(tex.format, static_cast<std::size_t>(tex.bufferWidth));
    const std::size_t lastByte = rowBytes(tex.format, width) - 1; // last byte of a row that sampling reads
    if (!tex.swizzled)
        return (height - 1) * pitch + lastByte + 1;
    // Offsets grow with the block column and row; inside a block the row term can outgrow the next block
    // row's only when the pitch is tiny, so both candidate rows are tried.
    auto rowTerm = [&](std::size_t y) { return (y >> 3) * pitch * 8 + (y & 7) * 16; };
    std::size_t y = height - 1, rowMax = rowTerm(y);
    if (y >= 8 && (y & 7) != 7) {
        const std::size_t other = rowTerm((y & ~std::size_t{7}) - 1);
        if (other > rowMax)
            rowMax = other;
    }
    return rowMax + (lastByte >> 4) * 128 + (lastByte & 15) + 1;
}

void decodeClut(Clut &clut) {
    if (clut.format == kGeFormat8888) {
        std::memcpy(clut.rgba, clut.raw, sizeof clut.rgba);
    } else {
        for (int i = 0; i < 256; ++i) {
            uint16_t raw;
            std::memcpy(&raw, clut.raw + 2 * i, 2);
            clut.rgba[i] = expand5551(raw);
        }
    }
    clut.dirty = false;
}

RowFetch selectRowFetch(bool bilinearFilter, bool rowConstant, TexView &view) {
    Engine &e = engine();
    const Texture &tex = e.tex;
    if (!tex.texels) {
        if (warnOnce(kWarnTexMissing))
            hostLog("ge: sprite drawn with texturing on but no texture image; nothing is drawn\n");
        return nullptr;
    }
    view.base = tex.texels;
    view.bytes = tex.bytes;
    view.pitch = static_cast<uint32_t>(rowBytes(tex.format, static_cast<std::size_t>(tex.bufferWidth)));
    view.widthMask = (1u << tex.widthExp) - 1;
    view.heightMask = (1u << tex.heightExp) - 1;
    const bool checked = textureSpan(tex) > tex.bytes;
    view.format = tex.format;
    view.linearInside = !checked && !tex.swizzled;
    if (tex.format == kGeFormatT4 || tex.format == kGeFormatT8) {
        if (e.clut.format != kGeFormat8888 && e.clut.format != kGeFormat5551) {
            if (warnOnce(kWarnClutFormat))
                hostLog("ge: colour-table format %d is not supported; nothing is drawn\n",
                        static_cast<int>(e.clut.format));
            return nullptr;
        }
        if (e.clut.dirty)
            decodeClut(e.clut);
        view.clut = e.clut.rgba;
        view.clutShift = e.clut.shift;
        view.clutMask = static_cast<uint32_t>(e.clut.mask);
    }
    switch (tex.format) {
    case kGeFormatT4:
        return pickLayout<kGeFormatT4>(tex.swizzled, checked, bilinearFilter, rowConstant);
    case kGeFormatT8:
        return pickLayout<kGeFormatT8>(tex.swizzled, checked, bilinearFilter, rowConstant);
    case kGeFormat5551:
        return pickLayout<kGeFormat5551>(tex.swizzled, checked, bilinearFilter, rowConstant);
    case kGeFormat8888:
        return pickLayout<kGeFormat8888>(tex.swizzled, checked, bilinearFilter, rowConstant);
    default:
        if (warnOnce(kWarnTexFormat))
            hostLog("ge: texture format %d is not supported; nothing is drawn\n",
                    static_cast<int>(tex.format));
        return nullptr;
    }
}

} // namespace host::ge
