// Fused loops for the commonest draw: a texture shown at its own size, unturned, unmodulated, linear
// layout, inside its buffer (every image layer drawn 1:1). Texels go straight from the texture row to
// the frame buffer without the staged row of fragments; the pixels are those of the staged path, since
// both use the same decode and fragment functions.
#include "GraphicsEngineInternal.h"
#include "GraphicsEnginePixel.h"

namespace host::ge {

namespace {

template <GePixelFormat Tex, GePixelFormat Fb, bool Blend, bool AlphaTest>
void walk(const TexView &t, const uint8_t *row, uint32_t firstColumn, uint8_t *dst, int n,
          uint32_t reference) {
    constexpr std::size_t bpp = Fb == kGeFormat8888 ? 4 : 2;
    if constexpr (Tex == kGeFormatT8) {
        // Walks are chosen only for the identity index mapping (shift 0, mask 0xFF).
        const uint8_t *src = row + firstColumn;
        const uint32_t *clut = t.clut;
        for (int i = 0; i < n; ++i, dst += bpp)
            putFragment<Fb, Blend, AlphaTest>(dst, clut[src[i]], reference);
    } else {
        for (int i = 0; i < n; ++i, dst += bpp) {
            const uint32_t col = firstColumn + static_cast<uint32_t>(i);
            const std::size_t offset = Tex == kGeFormatT4 ? col >> 1 : std::size_t{col} * kTexelBytes<Tex>;
            putFragment<Fb, Blend, AlphaTest>(dst, decodeTexel<Tex>(t, row + offset, col), reference);
        }
    }
}

template <GePixelFormat Tex, GePixelFormat Fb> RowWalk pickOutput(bool blend, bool alphaTest) {
    if (blend)
        return alphaTest ? walk<Tex, Fb, true, true> : walk<Tex, Fb, true, false>;
    return alphaTest ? walk<Tex, Fb, false, true> : walk<Tex, Fb, false, false>;
}

template <GePixelFormat Tex> RowWalk pickFrameBuffer(GePixelFormat frameBuffer, bool blend, bool alphaTest) {
    return frameBuffer == kGeFormat5551 ? pickOutput<Tex, kGeFormat5551>(blend, alphaTest)
                                        : pickOutput<Tex, kGeFormat8888>(blend, alphaTest);
}

} // namespace

RowWalk selectRowWalk(const TexView &view, GePixelFormat frameBuffer, bool blend, bool alphaTest) {
    if (!view.linearInside)
        return nullptr;
    switch (view.format) {
    case kGeFormatT4:
    case kGeFormatT8:
        if (view.clutShift != 0 || view.clutMask != 0xFF)
            return nullptr;
        return view.format == kGeFormatT8 ? pickFrameBuffer<kGeFormatT8>(frameBuffer, blend, alphaTest)
                                          : pickFrameBuffer<kGeFormatT4>(frameBuffer, blend, alphaTest);
    case kGeFormat5551:
        return pickFrameBuffer<kGeFormat5551>(frameBuffer, blend, alphaTest);
    case kGeFormat8888:
        return pickFrameBuffer<kGeFormat8888>(frameBuffer, blend, alphaTest);
    default:
        return nullptr;
    }
}

} // namespace host::ge
