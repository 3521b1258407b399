/*
 * ALD's cartridge builds an AldAlphaPlane and hands it ownership of the palette.
 */
#include "games/ald/AldCart.h"

#include "games/ald/AldAlphaPlane.h"

std::unique_ptr<T11LayerPlane> AldCart::MakeAlphaPlane(const uint8_t *cells, T11Graphics tiles,
                                                       std::unique_ptr<metaPal8> palette) {
    return std::make_unique<AldAlphaPlane>(cells, tiles, std::move(palette));
}
