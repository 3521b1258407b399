/*
 * Renders SOLLUMBRA's shadow map and motion objects from the 68000 memory image and builds the
 * cartridge's four planes. The playfield and shadow planes share the playfield cell RAM and
 * graphics. The shadow plane redraws only changed cells into a byte map of playfield-palette
 * indexes. The sprite plane holds raw pointers to that plane and to the playfield palette and
 * reads the map for objects behind the playfield, so the map must be current before objects are
 * drawn.
 */
#include "SollumbraVideo.h"

#include <algorithm>

#include "games/sollumbra/SollumbraMachine.h"
#include "machines/m68k/PlaneTransfer.h"
#include "machines/m68k/TrobGlue.h"

namespace {

uint16_t wordAt(const uint8_t *image, uint32_t a) {
    // Big-endian: the byte at a is the high half.
    return uint16_t(image[a] << 8 | image[a + 1]);
}

} // namespace

int SollumbraScrollY(const uint8_t *image) {
    // Low nine bits, 0-511; with no image the scroll is 0.
    return image ? wordAt(image, kSollumbraVerticalScroll) & 0x1FF : 0;
}

// The trailing () zero-fills the map, so areas never written read as index 0.
SollumbraShadowPlane::SollumbraShadowPlane(const uint8_t *i)
    : image(i), map(new uint8_t[size_t(kSollumbraMapWidth) * kSollumbraMapHeight]()) {}

void SollumbraShadowPlane::PutTile(int x, int y, const uint8_t *tile, unsigned bank) {
    for (int row = 0; row < 8; ++row) {
        uint8_t *to = map.get() + size_t(y + row) * kSollumbraMapWidth + size_t(x);
        // A pixel of 5 in bank 2 is stored as 69; a null tile writes 32 x bank throughout.
        for (int col = 0; col < 8; ++col)
            to[col] = uint8_t((tile ? tile[8 * row + col] : 0) + 32 * bank);
    }
}

int SollumbraShadowPlane::Draw() {
    if (!cellRam)
        return 1;
    const int sy = SollumbraScrollY(image);
    // Only the 31 cell rows in view are refreshed: scroll 100 starts at row 12 and wraps past 63.
    // Cells whose word matches the mirror are skipped.
    for (int rr = 0; rr < 31; ++rr) {
        const int r = ((sy >> 3) + rr) & 63;
        for (int c = 0; c < 43; ++c) {
            const uint32_t index = SollumbraPlayfieldCells::Index(r, c, 64, 64);
            const uint16_t v = CellAt(index);
            if (mirror[index] == v)
                continue;
            mirror[index] = v;
            const uint8_t *tile = TileAt(SollumbraPlayfieldCells::Code(v));
            const unsigned bank = SollumbraPlayfieldCells::Bank(v);
            PutTile(8 * c, 8 * r, tile, bank);
            // Rows 0-15 again below row 511 and column 0 again at 512, so an object near either wrap
            // reads its colours from one straight run of the map.
            if (r < 16)
                PutTile(8 * c, 8 * (r + 64), tile, bank);
            if (c == 0)
                PutTile(512, 8 * r, tile, bank);
            if (r < 16 && c == 0)
                PutTile(512, 8 * (r + 64), tile, bank);
        }
    }
    return 1;
}

SollumbraSpritePlane::SollumbraSpritePlane(const uint8_t *i, const SollumbraShadowPlane *s, const basePal *p)
    : image(i), shadow(s), playfieldPalette(p) {}

int SollumbraSpritePlane::Draw() {
    if (palette)
        palette->Update();
    std::fill(std::begin(visited), std::end(visited), false);
    // Reset before the early return, so a frame with no 16-bit target reports 0.
    drawn = 0;
    const TrobRenderSurface &t = TrobRenderTarget;
    if (!t.pixels || t.bytesPerPixel != 2 || !image)
        return 0;
    uint16_t *target = t.pixels + size_t(originY) * size_t(t.pitch) + size_t(originX);
    const uint32_t base =
        kSollumbraObjects + ((image[kSollumbraObjectSetByte] & 8) ? kSollumbraObjectSet2 : 0);
    const int scrollY = SollumbraScrollY(image);
    // From object 0 along the links; each of the 64 objects at most once, so a loop ends.
    for (unsigned n = 0; !visited[n]; n = wordAt(image, base + 0x180 + 2 * n) & (kSollumbraObjectCount - 1)) {
        // Links are masked to 0-63, so links 0 to 5 and 5 to 5 draw objects 0 and 5 and stop.
        visited[n] = true;
        DrawObject(int(n), base, target, t.pitch, scrollY);
    }
    return 1;
}

void SollumbraSpritePlane::DrawObject(int n, uint32_t base, uint16_t *target, int stride, int scrollY) {
    const uint32_t at = base + 2 * uint32_t(n);
    const uint16_t yWord = wordAt(image, at), code = wordAt(image, at + 0x80),
                   xWord = wordAt(image, at + 0x100);
    const bool flip = (yWord & 0x8000) != 0;
    // From 8 to 128 rows, that is 1 to 16 tiles of the code, 64 bytes per tile and 8 bytes per
    // row.
    const int h = 8 * ((yWord & 15) + 1);
    const int bottom = 256 - ((yWord >> 5) & 0x1FF);
    int x = (xWord >> 5) & 0x1FF, skip = 0, cols = 8, rows = h;
    // At the right edge a flipped object reads its row backwards, so skipping the cut columns at
    // the row's start keeps source column 7 - i on screen column i.
    if (((x + 8) & 0x1FF) > kPlaneWindowWidth) {
        const int cut = ((x + 8) & 0x1FF) - kPlaneWindowWidth;
        cols = 8 - cut;
        if (cols < 1)
            return;
        if (flip)
            skip = cut;
    }
    if ((bottom & 0x1FF) > kPlaneWindowHeight) {
        rows = h - (bottom & 0x1FF) + kPlaneWindowHeight;
        if (rows < 1)
            return;
    }
    x &= 0x1FF;
    // A position past the window means the object starts left of 0: x 508 keeps 4 columns and,
    // unflipped, skips source columns 0-3; flipped objects need no skip here.
    if (x >= kPlaneWindowWidth) {
        cols -= 512 - x;
        if (cols < 1)
            return;
        if (!flip)
            skip = 512 - x;
        x = 0;
    }
    int y = (bottom - h) & 0x1FF;
    if (y >= kPlaneWindowHeight) {
        rows -= 512 - y;
        if (rows < 1)
            return;
        // Each hidden top row skips 8 bytes of the object's pixels.
        skip += 8 * (512 - y);
        y = 0;
    }
    if (!graphics || !palette)
        return;
    ++drawn;
    // The buffer holds 15 blank tiles past the ROM, so the tallest object of the last code stays inside.
    const uint8_t *pixels = graphics + 64 * size_t(code & 0x7FF) + size_t(skip);
    const bool behind = (xWord & 0x8000) != 0 && shadow && playfieldPalette;
    const uint16_t *colours = palette->GetBank((code >> 11) & 7);
    uint16_t *to = target + size_t(y) * size_t(stride) + size_t(x);
    for (int row = 0; row < rows; ++row, pixels += 8, to += stride) {
        const int mapRow = (y + row + scrollY) & 0x1FF;
        for (int i = 0; i < cols; ++i) {
            // Pixel 0 is transparent either way. Behind objects take the shadow map's colour at
            // the same playfield pixel, with the row shifted by the scroll; others take bank (code
            // >> 11) & 7 of the object palette.
            const uint8_t p = flip ? pixels[cols - 1 - i] : pixels[i];
            if (!p)
                continue;
            if (behind) {
                const uint8_t index = shadow->IndexAt((x + i) & 0x1FF, mapRow);
                to[i] = playfieldPalette->GetBank(index >> 5)[index & 31];
            } else {
                to[i] = colours[p & 15];
            }
        }
    }
}

void sollumbraBuildPlanes(SollumbraCart &cart) {
    uint8_t *image = cart.Image();
    // Without the image or any of the three ROM buffers nothing is built, and the cart keeps the
    // planes it already had.
    if (!image || !cart.playfieldGraphics || !cart.alphaGraphics || !cart.objectGraphics)
        return;
    auto playfield = std::make_unique<SollumbraTilePlane>(image);
    playfield->AllocateOwnBuffer();
    playfield->cellRam = image + kSollumbraPlayfield;
    playfield->SetGraphics(cart.playfieldGraphics.get(), kSollumbraPlayfieldBytes);
    playfield->palette = std::make_unique<metaPal16<4, 32>>(image + kSollumbraPlayfieldPalette);

    auto shadow = std::make_unique<SollumbraShadowPlane>(image);
    shadow->cellRam = image + kSollumbraPlayfield;
    shadow->SetGraphics(cart.playfieldGraphics.get(), kSollumbraPlayfieldBytes);

    // Moving the unique_ptrs into the cart below leaves the objects where they are, so these raw
    // pointers stay valid while the cart owns them.
    auto sprites = std::make_unique<SollumbraSpritePlane>(image, shadow.get(), playfield->palette.get());
    sprites->SetGraphics(cart.objectGraphics.get(), kSollumbraObjectBuffer);
    sprites->palette = std::make_unique<metaPal16<8, 16>>(image + kSollumbraObjectPalette);

    auto alpha = std::make_unique<SollumbraAlphaPlane>();
    alpha->cellRam = image + kSollumbraAlpha;
    alpha->SetGraphics(cart.alphaGraphics.get(), kSollumbraAlphaBytes);
    alpha->palette = std::make_unique<metaPal16<8, 4>>(image + kSollumbraAlphaPalette);

    cart.playfield = std::move(playfield);
    cart.shadow = std::move(shadow);
    cart.sprites = std::move(sprites);
    cart.alpha = std::move(alpha);
}
