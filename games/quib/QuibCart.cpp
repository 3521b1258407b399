/*
 * Owns QUIB's decoded graphics and the two planes built over them. LoadCart first tears down the
 * old planes. It then allocates the decoded buffer and a temporary ROM buffer, decodes the file if
 * it reads in whole, and builds the planes. A failed allocation leaves no graphics and so no
 * planes. The sprite plane holds a pointer to the playfield and both read from graphics, so
 * UnloadCart frees them in that order. ClearRam zeroes fixed ranges of the image, then reloads the
 * EEPROM through the board.
 */
#include "QuibCart.h"

#include <algorithm>
#include <new>

#include "games/quib/QuibGraphics.h"
#include "games/quib/QuibPlayfield.h"
#include "games/quib/QuibSprites.h"
#include "host/Log.h"
#include "machines/m68k/FlatBoardMap.h"
#include "machines/m68k/TilePlanePal.h"
#include "machines/m68k/WholeFile.h"

namespace {

constexpr AddressRange kClearedRanges[] = {
    {0x7400, 0x7800}, {0x36C00, 0x37400}, {0x3A000, 0xE0000}, {0xE1000, 0x260000}, {0x260400, 0x400000}};

} // namespace

QuibCart::QuibCart(Board68 &board, Sound65 *sound) : CGame68(board, sound, kQuibImageBytes) {}

QuibCart::~QuibCart() {
    UnloadCart();
}

void QuibCart::LoadCart() {
    UnloadCart();
    // Zero-filled, so a missing ROM still leaves a blank picture rather than leftover bytes.
    graphics.reset(new (std::nothrow) uint8_t[kQuibTilePixels]());
    std::unique_ptr<uint8_t[]> rom(new (std::nothrow) uint8_t[kQuibGraphicsRomBytes]);
    if (!graphics || !rom) {
        host::hostLog("QUIB: no memory for the graphics\n");
        graphics.reset();
        return;
    }
    // On a short or missing file the planes are still built, over the blank tiles.
    if (ReadWholeFile(kQuibGraphicsFile, rom.get(), int(kQuibGraphicsRomBytes)))
        QuibDecodeGraphics(rom.get(), graphics.get());
    else
        host::hostLog("QUIB: %s is missing or short; the picture is blank\n", kQuibGraphicsFile);
    // The ROM copy is freed before the planes are built; only the decoded pixels are kept.
    rom.reset();
    quibBuildPlanes(*this);
}

void QuibCart::UnloadCart() {
    // The sprite plane draws the playfield's front pass: both go together, before the graphics.
    sprites.reset();
    playfield.reset();
    graphics.reset();
}

void QuibCart::ClearRam() {
    if (!Image())
        return;
    ZeroRanges(Image(), kClearedRanges);
    board.LoadEeprom();
}

QuibTilePlane *QuibCart::Playfield() const {
    return static_cast<QuibTilePlane *>(playfield.get());
}

QuibSpritePlane *QuibCart::Sprites() const {
    return static_cast<QuibSpritePlane *>(sprites.get());
}

void quibBuildPlanes(QuibCart &cart) {
    uint8_t *image = cart.Image();
    // Without an image or decoded graphics the cart keeps no planes, and Playfield and Sprites
    // return null.
    if (!image || !cart.graphics)
        return;
    const uint8_t *tiles = cart.graphics.get();

    auto playfield = std::make_unique<QuibTilePlane>(image);
    playfield->AllocateOwnBuffer();
    playfield->SetGraphics(tiles, kQuibTilePixels);
    playfield->palette =
        std::make_unique<TilePlanePal>(image + kQuibPlayfieldPalette, TilePlanePal::Rule::AllButBit7);

    // The sprite plane gets the object tiles from tile 0x2000 on (0x80000 bytes in) and the
    // 0x40000 bytes after them. It also gets the playfield for its front pass.
    auto sprites =
        std::make_unique<QuibSpritePlane>(image, tiles + kQuibObjectGraphicsOffset,
                                          kQuibTilePixels - kQuibObjectGraphicsOffset, playfield.get());
    // The planes are moved in only after both are built. Moving a unique_ptr keeps the object, so
    // the raw playfield pointer held by the sprite plane stays valid.
    cart.playfield = std::move(playfield);
    cart.sprites = std::move(sprites);
}
