// Moving the visible window of a scrolling plane's own buffer into the layer: the window may wrap at the
// buffer's right and bottom edges, so it is copied as up to four rectangles.
#pragma once

#include <cstdint>

constexpr int kPlaneWindowWidth = 336;
constexpr int kPlaneWindowHeight = 240;

// A source rectangle [left, right) x [top, bottom) of the buffer and where it lands in the window.
struct TransferRect {
    int left, top, right, bottom;
    int dx, dy;
};

// Splits the window at (x0, y0) of a buffer of bufferWidth x bufferHeight pixels (x0 and y0 inside the
// buffer, the window no larger than it); fills out in the order: main part, both-wrapped corner,
// bottom-wrapped part, right-wrapped part (the parts that exist). Returns how many.
int SplitWrappedWindow(int x0, int y0, int windowWidth, int windowHeight, int bufferWidth, int bufferHeight,
                       TransferRect out[4]);

// Copies the window (336 x 240 unless given) at scroll (scrollX, scrollY) (wrapped into the buffer; both
// sides powers of two) to the layer at (originX, originY), cut to the layer's layerStride x layerRows pixels.
void TransferWindow(const uint16_t *buffer, int bufferWidth, int bufferHeight, int scrollX, int scrollY,
                    uint16_t *layer, int layerStride, int layerRows, int originX, int originY,
                    int windowWidth = kPlaneWindowWidth, int windowHeight = kPlaneWindowHeight);
