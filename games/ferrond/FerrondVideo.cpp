/*
 * Turns the playfield palette into a 256-colour row through the shared colour table, then copies
 * the one-byte-per-pixel bitmap through that row into the render target, clipped to the target's
 * size.
 */
#include "FerrondVideo.h"

#include <algorithm>

#include "games/ferrond/FerrondBoard.h"
#include "machines/m68k/ColorTable.h"
#include "machines/m68k/TrobGlue.h"

FerrondPlane::FerrondPlane(const uint8_t *i) : image(i) {
    width = kFerrondScreenWidth;
    height = kFerrondScreenHeight;
    bytesPerPixel = 2;
}

void FerrondPlane::UpdateColours() {
    const uint16_t *table = ColorTable();
    if (!table || !image)
        return;
    const uint8_t *palette = image + kFerrondPlayfieldPalette;
    // Entry i's colour word has its high byte at 4i and its low byte at 4i+2, so entry 1 reads
    // bytes 4 and 6; bit 15 is set on every result.
    for (int i = 0; i < 256; ++i)
        colourRow[i] = uint16_t(table[uint16_t(palette[4 * i] << 8 | palette[4 * i + 2])] | 0x8000);
}

int FerrondPlane::Draw() {
    UpdateColours();
    const TrobRenderSurface &target = TrobRenderTarget;
    if (!target.pixels || !image)
        return 0;
    // Only what the layer holds is drawn.
    const int columns = std::min(kFerrondScreenWidth, target.pitch - originX);
    const int rows = std::min(kFerrondScreenHeight, target.height - originY);
    uint16_t *to = target.pixels + originX + originY * target.pitch;
    const uint8_t *from = image + kFerrondBitmap;
    // Source rows advance by 512 bytes and target rows by the pitch; nothing is drawn, and 0 is
    // returned, without pixels or an image.
    for (int y = 0; y < rows; ++y, to += target.pitch, from += kFerrondBitmapStride)
        for (int x = 0; x < columns; ++x)
            to[x] = colourRow[from[x]];
    return 1;
}
