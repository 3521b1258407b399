// The alphanumeric overlay, redrawn whole every frame: 2-bit tiles over four-colour banks; tile 0 is blank.
#include "machines/t11/T11Planes.h"

metaAlphaPlaneH::metaAlphaPlaneH(const uint8_t *cells, T11Graphics tiles, std::unique_ptr<metaPal8> palette)
    : cells_(cells), tiles_(tiles), palette_(std::move(palette)) {
    width = kT11ScreenWidth;
    height = kT11ScreenHeight;
}

int metaAlphaPlaneH::Draw() {
    // The palette updates even when the target does not fit, so the bank colours stay current.
    palette_->Update();
    if (!TargetFits())
        return 0;
    uint8_t *origin = target + originX + originY * targetPitch;
    // The whole area is cleared because only non-zero tile pixels are written; pixel value 0 stays
    // transparent.
    t11ClearRows(origin, targetPitch, kT11ScreenWidth, kT11ScreenHeight);
    for (int row = 0; row < kT11AlphaRows; ++row)
        for (int column = 0; column < kT11AlphaColumns; ++column) {
            const uint8_t *p = cells_ + 2 * (row * kT11AlphaColumns + column);
            // Each cell is a little-endian word: the low 10 bits pick the tile and the top three
            // bits the palette bank. So 0x6005 draws tile 5 from bank 3, and tile 0 is skipped.
            const uint16_t cell = static_cast<uint16_t>(p[0] | p[1] << 8);
            const int number = cell & 0x3FF;
            if (number == 0)
                continue;
            const uint8_t *tile = tiles_.Item(number, kT11TileBytes);
            if (!tile)
                continue;
            const uint8_t base = static_cast<uint8_t>(palette_->GetBank(cell >> 13));
            uint8_t *out = origin + row * 8 * targetPitch + column * 8;
            for (int ty = 0; ty < 8; ++ty, out += targetPitch)
                for (int tx = 0; tx < 8; ++tx) {
                    const uint8_t v = tile[8 * ty + tx];
                    if (v != 0)
                        out[tx] = static_cast<uint8_t>(base | v);
                }
        }
    return 1;
}
