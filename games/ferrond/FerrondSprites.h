// The first driver's motion objects: 256 entries of four words at 0x3E0000 in eight linked chains whose
// heads sit at 0x3E3F40 + 16k. Chains 0-3 and 4-7 each cover the bands of rows 0-63, 64-127, 128-191 and
// 192-239; an object is cut to the band of its chain. Blocks are assembled by the sprite cache and drawn
// through palette entries 256-511 (0x3C0400), colour 0 transparent.
#pragma once

#include <cstdint>

#include "machines/m68k/MetaSpritePlane.h"
#include "machines/m68k/ObjectList.h"
#include "machines/m68k/SpriteCache.h"

constexpr uint32_t kFerrondObjectHeads = 0x3E3F40;
constexpr int kFerrondObjectEntries = 256;
constexpr int kFerrondObjectChains = 8;
constexpr uint32_t kFerrondObjectCodes = 0x8000;
constexpr size_t kFerrondSpriteArenaBytes = 0x200000;

class O_SpritePlane : public metaSpritePlane<MOTION, wintile8, Pixel16> {
public:
    // image: the address-space image; graphics: the decoded motion objects (tile n at 64n).
    O_SpritePlane(const uint8_t *image, const uint8_t *graphics, size_t graphicsBytes);
    int Draw() override;
    // The frame's draw list from the chains (rebuilt every drawn frame).
    void BuildObjectList();
    int DrawObjects();
    void DrawObject(const ObjectRecord &record);

    ObjectList list;
    SpriteCache cache{kFerrondObjectCodes, kFerrondSpriteArenaBytes};

private:
    uint16_t Word(int entry, int word) const;

    const uint8_t *image;
    PlaneTarget target; // the layer at the plane origin, set at each draw
};
