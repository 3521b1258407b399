/*
 * Copies a scrolling plane's visible window from its own buffer into a layer. The window is
 * clipped to the buffer and the layer, then split where it wraps past the buffer's right or bottom
 * edge. Each resulting rectangle is copied row by row through CopyRows.
 */
#include "PlaneTransfer.h"

#include <algorithm>

#include "framework/flow/PSPFramework.h"

int SplitWrappedWindow(int x0, int y0, int w, int h, int bw, int bh, TransferRect out[4]) {
    const int x1 = x0 + w, y1 = y0 + h;
    const bool wrapX = x1 > bw, wrapY = y1 > bh;
    int n = 0;
    // The main part is clipped at the buffer edges and lands at the window's top-left. For
    // example, with bw 512, x0 400 and w 336, it covers x 400..512 (112 pixels). The right-wrapped
    // part then covers 0..224 and lands at dx 112.
    out[n++] = {x0, y0, std::min(x1, bw), std::min(y1, bh), 0, 0};
    if (wrapX && wrapY)
        out[n++] = {0, 0, x1 - bw, y1 - bh, bw - x0, bh - y0};
    if (wrapY)
        out[n++] = {x0, 0, std::min(x1, bw), y1 - bh, 0, bh - y0};
    if (wrapX)
        out[n++] = {0, y0, x1 - bw, std::min(y1, bh), bw - x0, 0};
    return n;
}

void TransferWindow(const uint16_t *buffer, int bufferWidth, int bufferHeight, int scrollX, int scrollY,
                    uint16_t *layer, int layerStride, int layerRows, int originX, int originY,
                    int windowWidth, int windowHeight) {
    if (!buffer || !layer || originX < 0 || originY < 0)
        return;
    // The window never runs past the layer.
    const int w = std::min({windowWidth, bufferWidth, layerStride - originX});
    const int h = std::min({windowHeight, bufferHeight, layerRows - originY});
    if (w < 1 || h < 1)
        return;
    TransferRect rects[4];
    // The mask wraps the scroll into the buffer only because both sides are powers of two. A
    // negative scroll also wraps: -16 & 511 is 496.
    const int n = SplitWrappedWindow(scrollX & (bufferWidth - 1), scrollY & (bufferHeight - 1), w, h,
                                     bufferWidth, bufferHeight, rects);
    for (int i = n - 1; i >= 0; --i) {
        const TransferRect &r = rects[i];
        uint16_t *to = layer + (r.dx + originX) + size_t(r.dy + originY) * size_t(layerStride);
        const uint16_t *from = buffer + r.left + size_t(r.top) * size_t(bufferWidth);
        // CopyRows takes byte strides and byte widths, so each pixel count is doubled for the
        // 16-bit pixels.
        CopyRows(reinterpret_cast<uint8_t *>(to), uint16_t(2 * layerStride),
                 reinterpret_cast<const uint8_t *>(from), uint16_t(2 * bufferWidth),
                 uint32_t(2 * (r.right - r.left)), uint32_t(r.bottom - r.top));
    }
}
