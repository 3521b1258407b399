// The video-plane base of every emulated machine. A machine owns up to four planes and draws them in a
// fixed order (CGame::Render); each subclass knows how to turn its machine's memory into a picture.
#pragma once

#include <cstdint>
#include <memory>

class metaPlane {
public:
    metaPlane() = default;
    virtual ~metaPlane() = default;
    metaPlane(const metaPlane &) = delete;
    metaPlane &operator=(const metaPlane &) = delete;

    // Draws the plane for the current frame; 0 ends the machine's render before the later planes.
    virtual int Draw() = 0;
    virtual void UpdateScroll() {}
    virtual void Invalidate() {}

    std::unique_ptr<uint8_t[]> pixels; // null for planes drawn from the machine's own memory
    int32_t width = 0;
    int32_t height = 0;
    int32_t bytesPerPixel = 2;
    int32_t originX = 0; // output origin; Render zeroes it before drawing every plane but the shadow
    int32_t originY = 0;
    // Two words the subclasses of other modules give a meaning of their own.
    int32_t subclassWords[2] = {};
};
