// A layer rectangle with its move and zoom operations; also the framework's screen rectangles.
#pragma once

#include <cstdint>

// An integer rectangle with zoom state: unzoomedWidth and unzoomedHeight stay -1 until a zoom
// method records the size, scaleX and scaleY accumulate the zoom and Scale factors, and a non-zero
// clamp limits Move to the layout screen.
struct LayerRect {
    int32_t left = 0, top = 0, right = 0, bottom = 0;
    int32_t unzoomedWidth = -1, unzoomedHeight = -1;
    double scaleX = 1.0, scaleY = 1.0;
    int16_t clamp = 0;

    LayerRect() = default;
    LayerRect(int32_t l, int32_t t, int32_t r, int32_t b) : left(l), top(t), right(r), bottom(b) {}

    int32_t Width() const { return right - left; }
    int32_t Height() const { return bottom - top; }

    void Move(int32_t dx, int32_t dy);
    void MoveTo(int32_t x, int32_t y);
    void Scale(float sx, float sy);
    void ZoomAboutScreenCentre(double sx, double sy);
    void ZoomClamped(double factor);
    void CentreOn(const LayerRect &r);
    void AlignTo(const LayerRect &r, int horizontal, int vertical);
};
