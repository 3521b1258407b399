/*
 * Moves, zooms and aligns rectangles in the 640 x 480 layout space. The zoom methods record the
 * unzoomed size on first use and rebuild the edges from it and the accumulated scale, so rounding
 * does not build up over repeated zooms. A set clamp makes Move, and through it
 * ZoomAboutScreenCentre, keep the rectangle near the screen.
 */
#include "LayerRect.h"

#include <cmath>

namespace {
// The layout space is 640 x 480 with its centre at (320, 240).
constexpr int kCentreX = 320;
constexpr int kCentreY = 240;
} // namespace

void LayerRect::Move(int32_t dx, int32_t dy) {
    if (clamp) {
        // Keep the rectangle within 2048 of the centre, then keep 120 columns and 180 rows of it over the
        // layout screen; each rule overrides the earlier ones.
        if (left + dx < -1727)
            dx = -1728 - left;
        // For example, right 2300 and dx 100 give dx 68, leaving right at 2368.
        if (right + dx >= 2368)
            dx = 2368 - right;
        if (top + dy < -1807)
            dy = -1808 - top;
        if (bottom + dy >= 2288)
            dy = 2288 - bottom;
        if (left + dx >= 520)
            dx = 520 - left;
        if (right + dx < 120)
            dx = 120 - right;
        if (top + dy >= 300)
            dy = 300 - top;
        if (bottom + dy < 180)
            dy = 180 - bottom;
    }
    left += dx;
    right += dx;
    top += dy;
    bottom += dy;
}

void LayerRect::MoveTo(int32_t x, int32_t y) {
    int32_t w = Width(), h = Height();
    left = x;
    top = y;
    right = x + w;
    bottom = y + h;
}

void LayerRect::Scale(float sx, float sy) {
    left = int32_t(float(left) * sx);
    right = int32_t(float(right) * sx);
    top = int32_t(float(top) * sy);
    bottom = int32_t(float(bottom) * sy);
    scaleX *= sx;
    scaleY *= sy;
}

void LayerRect::ZoomAboutScreenCentre(double sx, double sy) {
    if (unzoomedWidth == -1) {
        unzoomedWidth = right - left;
        scaleX = 1.0;
    }
    if (unzoomedHeight == -1) {
        unzoomedHeight = bottom - top;
        scaleY = 1.0;
    }
    // A zoom taking either side outside 200 to 4095 is dropped whole and changes nothing.
    double newWidth = unzoomedWidth * scaleX * sx;
    if (newWidth >= 4096 || newWidth < 200)
        return;
    double newHeight = unzoomedHeight * scaleY * sy;
    if (newHeight >= 4096 || newHeight < 200)
        return;
    // Centre offset in unzoomed units: a 400-wide rectangle centred at 420 zoomed by 2 keeps
    // offset 100, which becomes 200, and spans 120 to 920.
    int32_t ix = int32_t(double((left + right) / 2 - kCentreX) / scaleX);
    int32_t iy = int32_t(double((top + bottom) / 2 - kCentreY) / scaleY);
    scaleX *= sx;
    scaleY *= sy;
    int32_t cx = int32_t(ix * scaleX) + kCentreX;
    int32_t halfW = int32_t(unzoomedWidth * scaleX * 0.5);
    left = cx - halfW;
    right = cx + halfW;
    int32_t cy = int32_t(iy * scaleY) + kCentreY;
    int32_t halfH = int32_t(unzoomedHeight * scaleY * 0.5);
    top = cy - halfH;
    bottom = cy + halfH;
    if (clamp)
        Move(0, 0);
}

void LayerRect::ZoomClamped(double factor) {
    if (unzoomedWidth == -1) {
        unzoomedWidth = right - left;
        scaleX = 1.0;
    }
    if (unzoomedHeight == -1) {
        unzoomedHeight = bottom - top;
        scaleY = 1.0;
    }
    double dx = double(float((left + right) * 0.5f - kCentreX));
    double dy = double(float((top + bottom) * 0.5f - kCentreY));
    // Scale is held to 0.25 to 2; when it hits a bound, the centre offset is left unscaled.
    auto limit = [](double &scale, double &offset, double f) {
        double old = scale;
        scale *= f;
        if (scale < 0.25)
            scale = 0.25;
        else if (scale > 2.0)
            scale = 2.0;
        else
            offset *= scale / old;
    };
    limit(scaleX, dx, factor);
    limit(scaleY, dy, factor);
    left = int32_t(kCentreX + dx - unzoomedWidth * scaleX * 0.5);
    right = int32_t(kCentreX + dx + unzoomedWidth * scaleX * 0.5);
    top = int32_t(kCentreY + dy - unzoomedHeight * scaleY * 0.5);
    bottom = int32_t(kCentreY + dy + unzoomedHeight * scaleY * 0.5);
}

// A 100-wide rectangle on 0 to 480 moves to 190. The offset goes through Move, so clamp also
// applies.
void LayerRect::CentreOn(const LayerRect &r) {
    MoveTo((r.Width() - Width()) / 2, (r.Height() - Height()) / 2);
    Move(r.left, r.top);
}

// Mode 1 centres and mode 2 aligns right or bottom; any other value aligns left or top.
void LayerRect::AlignTo(const LayerRect &r, int horizontal, int vertical) {
    int32_t x = horizontal == 1 ? (r.Width() - Width()) / 2 : horizontal == 2 ? r.Width() - Width() : 0;
    int32_t y = vertical == 1 ? (r.Height() - Height()) / 2 : vertical == 2 ? r.Height() - Height() : 0;
    MoveTo(x, y);
    Move(r.left, r.top);
}
