/*
 * Binds the motion-object plane to the object layout, the code count, the arena size and the
 * object palette, passing a null palette pointer when there is no image.
 */
#include "FerrondSprites.h"

#include "games/ferrond/FerrondBoard.h"

// Keeps the layout's entry address in step with the board's object RAM.
static_assert(FerrondObjectLayout::kEntries == kFerrondObjectRam, "the object entries' address");

O_SpritePlane::O_SpritePlane(const uint8_t *i, const uint8_t *g, size_t bytes)
    : BandedSpritePlane(i, g, bytes, kFerrondObjectCodes, kFerrondSpriteArenaBytes,
                        i ? i + kFerrondObjectPalette : nullptr, TilePlanePal::Rule::ColourWord) {}
