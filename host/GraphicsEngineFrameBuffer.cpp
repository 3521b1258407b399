// Frame buffers in video memory: where their pixels lie, clearing, and reading the displayed picture.
#include "GraphicsEngineInternal.h"

#include "Log.h"

#include <algorithm>
#include <cstring>

namespace host {
namespace ge {

namespace {

std::size_t pixelBytes(GePixelFormat f) {
    return f == kGeFormat8888 ? 4 : 2;
}

} // namespace

// A buffer is usable when its format is 5551 or 8888, its offset is pixel-aligned and the screen's
// 272 rows of its row length lie inside video memory.
uint8_t *frameBufferBase(const FrameBuffer &fb) {
    if (fb.format != kGeFormat5551 && fb.format != kGeFormat8888)
        return nullptr;
    const std::size_t bpp = pixelBytes(fb.format);
    if (fb.rowLength < kScreenWidth || fb.offset % bpp != 0)
        return nullptr;
    const std::size_t end =
        fb.offset + (static_cast<std::size_t>(kScreenHeight - 1) * static_cast<std::size_t>(fb.rowLength) +
                     kScreenWidth) *
                        bpp;
    if (end > kVideoMemorySize)
        return nullptr;
    return videoMemory() + fb.offset;
}

// Writes only the scissored part of the screen's 480 x 272 area. The depth flag alone changes
// nothing, because no depth values are kept.
void clearDrawBuffer(unsigned flags) {
    Engine &e = engine();
    uint8_t *base = frameBufferBase(e.draw);
    const bool colour = flags & kGeClearColour, stencil = flags & kGeClearStencil;
    // A buffer that frameBufferBase rejects, or flags with neither colour nor stencil, leave video
    // memory untouched.
    if (!base || (!colour && !stencil))
        return;
    int x0 = 0, y0 = 0, x1 = kScreenWidth, y1 = kScreenHeight;
    if (e.scissorTest) {
        x0 = std::max(x0, e.scissorX0);
        y0 = std::max(y0, e.scissorY0);
        x1 = std::min(x1, e.scissorX1);
        y1 = std::min(y1, e.scissorY1);
    }
    // An empty or inverted scissor rectangle clears nothing.
    if (x0 >= x1 || y0 >= y1)
        return;
    const std::size_t bpp = pixelBytes(e.draw.format);
    const std::size_t pitch = static_cast<std::size_t>(e.draw.rowLength) * bpp;
    // Colour writes red, green and blue; stencil writes the alpha bits, where the stencil lives.
    uint32_t keep, value;
    // `keep` masks the bits the flags leave alone. Example: 8-8-8-8 with colour only gives keep
    // 0xFF000000, so each pixel keeps its alpha and takes the clear colour's red, green and blue.
    if (e.draw.format == kGeFormat8888) {
        keep = (colour ? 0u : 0x00FFFFFFu) | (stencil ? 0u : 0xFF000000u);
        value = e.clearColour & ~keep;
    } else {
        // For 5551 the clear colour first goes through pack5551, so only the top 5 bits of each
        // channel and the top bit of alpha survive.
        keep = (colour ? 0u : 0x7FFFu) | (stencil ? 0u : 0x8000u);
        value = pack5551(e.clearColour) & ~keep;
    }
    // Rows step by the full row length, but only columns x0 to x1 are touched, so pixels beyond
    // the screen width stay as they were.
    for (int y = y0; y < y1; ++y) {
        uint8_t *p = base + static_cast<std::size_t>(y) * pitch + static_cast<std::size_t>(x0) * bpp;
        for (int x = x0; x < x1; ++x, p += bpp) {
            if (bpp == 4) {
                uint32_t d;
                std::memcpy(&d, p, 4);
                d = (d & keep) | value;
                std::memcpy(p, &d, 4);
            } else {
                uint16_t d;
                std::memcpy(&d, p, 2);
                d = static_cast<uint16_t>((d & keep) | value);
                std::memcpy(p, &d, 2);
            }
        }
    }
}

} // namespace ge

void geReadDisplay(uint32_t *rgba) {
    using namespace ge;
    Engine &e = engine();
    const uint8_t *base = frameBufferBase(e.display);
    // An unusable display buffer reads as opaque black, and the warning is logged once until the
    // next reset.
    if (!base) {
        if (warnOnce(kWarnDisplay))
            hostLog("geReadDisplay: display buffer at 0x%x (format %d, row length %d) is not usable; "
                    "black is shown\n",
                    e.display.offset, static_cast<int>(e.display.format), e.display.rowLength);
        std::fill(rgba, rgba + kScreenWidth * kScreenHeight, 0xFF000000u);
        return;
    }
    const std::size_t bpp = pixelBytes(e.display.format);
    const std::size_t pitch = static_cast<std::size_t>(e.display.rowLength) * bpp;
    for (int y = 0; y < kScreenHeight; ++y) {
        const uint8_t *p = base + static_cast<std::size_t>(y) * pitch;
        uint32_t *out = rgba + y * kScreenWidth;
        if (bpp == 4) {
            // 8-8-8-8 rows are copied as stored, then alpha is forced to 255 whatever the buffer
            // held.
            std::memcpy(out, p, kScreenWidth * 4);
            for (int x = 0; x < kScreenWidth; ++x)
                out[x] |= 0xFF000000u;
        } else {
            for (int x = 0; x < kScreenWidth; ++x) {
                uint16_t d;
                std::memcpy(&d, p + 2 * x, 2);
                // Each 16-bit pixel widens per channel through the expand5551 tables, giving the
                // same colours the rasteriser reads back when blending.
                out[x] = expand5551(d) | 0xFF000000u;
            }
        }
    }
}

} // namespace host
