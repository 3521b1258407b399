// The first driver's bitmap playfield: 336 x 240 pixels of one byte each, 512 bytes a row from 0x200004,
// through palette entries 0-255 of the playfield palette (4-byte entries at 0x3C0000). Drawn whole every
// frame straight into the layer.
#pragma once

#include <cstdint>

#include "machines/base/MetaPlane.h"

constexpr int kFerrondScreenWidth = 336;
constexpr int kFerrondScreenHeight = 240;
constexpr int kFerrondBitmapStride = 512;

class FerrondPlane : public metaPlane {
public:
    explicit FerrondPlane(const uint8_t *image);
    int Draw() override;
    // Converts the 256 playfield colours (every frame, without a change test).
    void UpdateColours();

    uint16_t colourRow[256] = {};

private:
    const uint8_t *image;
};
