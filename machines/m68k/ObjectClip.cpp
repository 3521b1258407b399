/*
 * Trims a motion object to the 336-pixel window and its band of rows. The right edge and the
 * bottom are cut first. An object starting past the window is then taken as wrapped, so it starts
 * at column 0 or row 0. Rows above the band go last. Any cut that leaves nothing returns false.
 */
#include "ObjectClip.h"

#include "machines/m68k/PlaneTransfer.h"

bool ClipBandedObject(int x, int y, int w, int h, bool flip, int bandFirst, int bandEnd,
                      ObjectPlacement &out) {
    constexpr int kWrapX = 512, kWrapY = 256;
    int skip = 0, cols = w, rows = h;
    const int rightEdge = (x + w) & (kWrapX - 1);
    if (rightEdge > kPlaneWindowWidth) {
        const int cut = rightEdge - kPlaneWindowWidth;
        cols = w - cut;
        if (cols < 1)
            return false;
        if (flip)
            skip = cut;
    }
    if (y + h > bandEnd) {
        rows = h - (y + h - bandEnd);
        if (rows < 1)
            return false;
    }
    if (x > kPlaneWindowWidth - 1) {
        // With x 500 and w 32, this leaves cols 20 from column 0 and skips the 12 pixels before
        // the wrap.
        cols -= kWrapX - x;
        if (!flip)
            skip = kWrapX - x;
        if (cols < 1)
            return false;
        x = 0;
    }
    if (y > kPlaneWindowHeight - 1) {
        rows -= kWrapY - y;
        if (rows < 1)
            return false;
        // Rows skipped at the top move the start on by whole image rows of w bytes each.
        skip += w * (kWrapY - y);
        y = 0;
    }
    if (y < bandFirst) {
        rows -= bandFirst - y;
        if (rows < 1)
            return false;
        skip += w * (bandFirst - y);
        y = bandFirst;
    }
    out = {x, y, cols, rows, skip};
    return true;
}
