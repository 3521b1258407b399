// Per-pixel pieces shared by the staged row loops and the fused 1:1 walks, so both give the same pixels:
// texel decoding per format and fragment output per frame-buffer format (alpha test, blend).
#pragma once

#include "GraphicsEngineInternal.h"

#include <cstring>

namespace host::ge {

template <GePixelFormat F>
constexpr uint32_t kTexelBytes = F == kGeFormat8888   ? 4
                                 : F == kGeFormat5551 ? 2
                                                      : 1;

inline uint32_t load32(const uint8_t *p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}
inline void store32(uint8_t *p, uint32_t v) {
    std::memcpy(p, &v, 4);
}
inline uint16_t load16(const uint8_t *p) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
}
inline void store16(uint8_t *p, uint16_t v) {
    std::memcpy(p, &v, 2);
}

// The texel whose first byte is at p (T4: the byte holding its nibble; even columns in the low nibble),
// as 8-8-8-8.
template <GePixelFormat F> inline uint32_t decodeTexel(const TexView &t, const uint8_t *p, uint32_t col) {
    if constexpr (F == kGeFormatT8) {
        return t.clut[(*p >> t.clutShift) & t.clutMask];
    } else if constexpr (F == kGeFormatT4) {
        const uint32_t nibble = (col & 1) ? *p >> 4 : *p & 15;
        return t.clut[(nibble >> t.clutShift) & t.clutMask];
    } else if constexpr (F == kGeFormat5551) {
        return expand5551(load16(p));
    } else {
        return load32(p);
    }
}

// round((s * a + d * (255 - a)) / 255) per colour channel; the result carries the source alpha.
inline uint32_t blendPixel(uint32_t s, uint32_t d, uint32_t a) {
    const uint32_t ia = 255 - a;
    uint32_t rb = (s & 0x00FF00FF) * a + (d & 0x00FF00FF) * ia + 0x00800080;
    rb = ((rb + ((rb >> 8) & 0x00FF00FF)) >> 8) & 0x00FF00FF;
    uint32_t g = ((s >> 8) & 0xFF) * a + ((d >> 8) & 0xFF) * ia + 0x80;
    g = ((g + (g >> 8)) >> 8) & 0xFF;
    return rb | (g << 8) | (a << 24);
}

// One fragment into the frame buffer. Opaque fragments (the bulk of any layer) are stored without
// reading the destination; alpha 0 keeps the destination's colour, as the formula gives.
template <GePixelFormat Fb, bool Blend, bool AlphaTest>
inline void putFragment(uint8_t *dst, uint32_t s, uint32_t reference) {
    const uint32_t a = s >> 24;
    if (AlphaTest && a <= reference)
        return;
    if constexpr (Fb == kGeFormat8888) {
        if (!Blend || a == 255)
            store32(dst, s);
        else if (a == 0)
            store32(dst, load32(dst) & 0x00FFFFFF);
        else
            store32(dst, blendPixel(s, load32(dst), a));
    } else {
        if (!Blend || a == 255)
            store16(dst, pack5551(s));
        else if (a == 0)
            store16(dst, load16(dst) & 0x7FFF);
        else
            store16(dst, pack5551(blendPixel(s, expand5551(load16(dst)), a)));
    }
}

} // namespace host::ge
