#include "QuibSprites.h"

QuibSpritePlane::QuibSpritePlane(const uint8_t *image, const uint8_t *graphics, size_t graphicsBytes,
                                 QuibTilePlane *front)
    : BandedSpritePlane(image, graphics, graphicsBytes, kQuibObjectCodes, kQuibSpriteArenaBytes,
                        image ? image + kQuibObjectPalette : nullptr, TilePlanePal::Rule::AllButBit7),
      front(front) {}

int QuibSpritePlane::Draw() {
    if (!BandedSpritePlane::Draw())
        return 0;
    // The front pass follows the objects whether or not any were drawn.
    if (front)
        front->DrawFront();
    return 1;
}
