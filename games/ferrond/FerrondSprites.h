// The first driver's motion objects: 256 entries of four words at 0x3E0000 in eight linked chains whose
// heads sit at 0x3E3F40 + 16k. Chains 0-3 and 4-7 each cover the bands of rows 0-63, 64-127, 128-191 and
// 192-239; an object is cut to the band of its chain. Blocks are assembled by the sprite cache and drawn
// through palette entries 256-511 (0x3C0400), colour 0 transparent.
#pragma once

#include <cstdint>

#include "machines/m68k/BandedSpritePlane.h"

constexpr uint32_t kFerrondObjectHeads = 0x3E3F40;
constexpr int kFerrondObjectEntries = 256;
constexpr int kFerrondObjectChains = 8;
constexpr uint32_t kFerrondObjectCodes = 0x8000;
constexpr size_t kFerrondSpriteArenaBytes = 0x200000;

// W1 bits 0-14 the code; W3 bits 7-15 the Y value m, signed: the top row is -m - h.
struct FerrondObjectLayout {
    static constexpr uint32_t kHeads = kFerrondObjectHeads;
    static constexpr uint32_t kEntries = 0x3E0000;
    static constexpr uint16_t kCodeMask = 0x7FFF;
    static constexpr int kRecords = 256;
    static int Top(uint16_t w3, int h) { return -(int16_t(w3) >> 7) - h; }
};

class O_SpritePlane : public BandedSpritePlane<FerrondObjectLayout> {
public:
    // image: the address-space image; graphics: the decoded motion objects (tile n at 64n).
    O_SpritePlane(const uint8_t *image, const uint8_t *graphics, size_t graphicsBytes);
};
