/*
 * Reads the scroll registers, keeps the shadow index map, places and draws the motion objects, and
 * wires the four planes to the cartridge. The shadow plane redraws only the cells in view whose
 * word differs from its mirror. The sprite plane walks the object chains from 64 heads and clips
 * each object against the 336 x 240 window with 512-pixel wrap. A shadow pixel takes the shadow
 * colour of the playfield index under it, read from the shadow map at the object's playfield
 * position.
 */
#include "OstranyVideo.h"

#include <algorithm>
#include <cstring>

#include "games/ostrany/OstranyMachine.h"
#include "machines/m68k/BlockBlit.h"
#include "machines/m68k/PlaneTransfer.h"
#include "machines/m68k/TrobGlue.h"

namespace {

// Big-endian word, high byte first.
uint16_t wordAt(const uint8_t *image, uint32_t a) {
    return uint16_t(image[a] << 8 | image[a + 1]);
}

} // namespace

// X is bits 0-8 and Y is bits 7-15, so both lie in 0-511; with no image both are 0.
int OstranyScrollX(const uint8_t *image) {
    return image ? wordAt(image, kOstranyHorizontalScroll) & 0x1FF : 0;
}
int OstranyScrollY(const uint8_t *image) {
    return image ? wordAt(image, kOstranyVerticalScroll) >> 7 : 0;
}

OstranyShadowPlane::OstranyShadowPlane(const uint8_t *i)
    : image(i), map(new uint8_t[size_t(kOstranyShadowSide) * kOstranyShadowSide]()) {}

// Each stored index is pixel + 16 x bank: bank 3, pixel 5 gives 53. A null tile fills the cell
// with the bank's colour 0.
void OstranyShadowPlane::PutTile(int x, int y, const uint8_t *tile, unsigned bank) {
    for (int row = 0; row < 8; ++row) {
        uint8_t *to = map.get() + size_t(y + row) * kOstranyShadowSide + size_t(x);
        for (int col = 0; col < 8; ++col)
            to[col] = uint8_t(tile ? tile[8 * row + col] + 16 * bank : 16 * bank);
    }
}

int OstranyShadowPlane::Draw() {
    // The map holds indexes, so which colours changed does not matter here.
    if (palette)
        palette->Update();
    if (!cellRam)
        return 1;
    const int sx = OstranyScrollX(image), sy = OstranyScrollY(image);
    // 43 x 31 cells is 344 x 248 pixels, enough for the 336 x 240 window plus a partly shown cell
    // at each edge when the scroll is not cell-aligned.
    for (int cc = 0; cc < 43; ++cc) {
        const int c = ((sx >> 3) + cc) & 63;
        for (int rr = 0; rr < 31; ++rr) {
            const int r = ((sy >> 3) + rr) & 63;
            const uint32_t index = OstranyPlayfieldCells::Index(r, c, 64, 64);
            const uint16_t v = CellAt(index);
            // Unchanged cells are skipped, and cells out of view are not refreshed until they
            // scroll in.
            if (mirror[index] == v)
                continue;
            mirror[index] = v;
            const uint8_t *tile = TileAt(OstranyPlayfieldCells::Code(v));
            const unsigned bank = OstranyPlayfieldCells::Bank(v);
            PutTile(8 * c, 8 * r, tile, bank);
            // The first eight cells of each axis again past the wrap.
            if (c < 8)
                PutTile(8 * (c + 64), 8 * r, tile, bank);
            if (r < 8)
                PutTile(8 * c, 8 * (r + 64), tile, bank);
            if (c < 8 && r < 8)
                PutTile(8 * (c + 64), 8 * (r + 64), tile, bank);
        }
    }
    return 1;
}

// Width comes from yWord bits 3-5 and height from bits 0-2, each 8-64. Y is bits 7-15 inverted,
// then moved up by the height, to give the top row. Example of wrap: x = 500 and w = 32 gives (x +
// w) & 511 = 20, so no clip on the right; x lies past the window, so skip = 12, cols = 20, X grows
// by 12 and x becomes 0.
bool OstranyPlaceObject(uint16_t xWord, uint16_t yWord, int scrollX, int scrollY, OstranyObjectPlace &out) {
    const int w = 8 * (((yWord >> 3) & 7) + 1), h = 8 * ((yWord & 7) + 1);
    int X = xWord >> 7;
    int Y = ((yWord >> 7) ^ 0x1FF) - h + 1;
    int x = X - scrollX, y = Y - scrollY, skip = 0, cols = w, rows = h;
    // The right end lies past the window, so the columns beyond it are cut.
    if (((x + w) & 0x1FF) > kPlaneWindowWidth) {
        cols -= ((x + w) & 0x1FF) - kPlaneWindowWidth;
        if (cols < 1)
            return false;
    }
    x &= 0x1FF;
    if (((y + h) & 0x1FF) > kPlaneWindowHeight) {
        rows += kPlaneWindowHeight - ((y + h) & 0x1FF);
        if (rows < 1)
            return false;
    }
    if (x >= kPlaneWindowWidth) {
        skip = 512 - x;
        cols -= skip;
        if (cols < 1)
            return false;
        X += skip;
        x = 0;
    }
    // A top edge wrapped above the window drops d rows; skip grows by w x d because the image is
    // stored w bytes a row.
    if ((y & 0x1FF) < kPlaneWindowHeight) {
        y &= 0x1FF;
    } else {
        const int d = 512 - (y & 0x1FF);
        rows -= d;
        if (rows < 1)
            return false;
        Y += d;
        skip += w * d;
        y = 0;
    }
    out = {x, y, cols, rows, skip, X, Y};
    return true;
}

OstranySpritePlane::OstranySpritePlane(const uint8_t *i, const OstranyShadowPlane *s) : image(i), shadow(s) {}

int OstranySpritePlane::Draw() {
    if (palette)
        palette->Update();
    // Cleared every frame, so each object can be drawn once in each frame.
    std::fill(std::begin(visited), std::end(visited), false);
    drawn = 0;
    const TrobRenderSurface &t = TrobRenderTarget;
    // Only a 16-bit target is drawn; otherwise the plane returns 0 having drawn nothing.
    if (!t.pixels || t.bytesPerPixel != 2 || !image)
        return 0;
    // The shadow colours of all eight banks, indexed as bank x 16 + pixel.
    const basePal *shades = shadow ? shadow->palette.get() : nullptr;
    for (int i = 0; i < 128; ++i)
        shade[i] = shades ? shades->GetBank(i >> 4)[i & 15] : 0;
    uint16_t *target = t.pixels + size_t(originY) * size_t(t.pitch) + size_t(originX);
    const int scrollX = OstranyScrollX(image), scrollY = OstranyScrollY(image) & 0x1FF;
    unsigned previous = 0;
    for (int i = 0; i < kOstranyHeads; ++i) {
        const unsigned head = wordAt(image, kOstranyChainHeads + 2 * uint32_t(i)) & 0x3FF;
        // Only a head equal to the one before is skipped; other repeated heads stop at once on
        // visited.
        if (head == previous)
            continue;
        previous = head;
        // Each object is drawn at most once a frame, so a chain that loops or joins another ends.
        for (unsigned n = head; !visited[n];
             n = wordAt(image, kOstranyObjectCodes + 0x1800 + 2 * n) & 0x3FF) {
            visited[n] = true;
            DrawObject(int(n), target, t.pitch, scrollX, scrollY);
        }
    }
    return 1;
}

void OstranySpritePlane::DrawObject(int n, uint16_t *target, int stride, int scrollX, int scrollY) {
    const uint32_t at = kOstranyObjectCodes + 2 * uint32_t(n);
    const uint16_t code = wordAt(image, at), xWord = wordAt(image, at + 0x800),
                   yWord = wordAt(image, at + 0x1000);
    OstranyObjectPlace p;
    if (!OstranyPlaceObject(xWord, yWord, scrollX, scrollY, p) || !palette)
        return;
    const int w = 8 * (((yWord >> 3) & 7) + 1), h = 8 * ((yWord & 7) + 1);
    // The cache key is the low 15 bits of the code and the size in cells; a null block draws
    // nothing.
    const uint8_t *block = cache.Lookup(code & 0x7FFF, w / 8, h / 8);
    if (!block)
        return;
    ++drawn;
    const uint8_t *pixels = block + p.skip;
    const uint16_t *colours = palette->GetBank(xWord & 15);
    // The map repeats its first 64 rows and columns past 511, so a row read from a wrapped
    // position stays inside the map.
    const uint8_t *shadowRow = shadow ? shadow->Row(p.Y & 0x1FF) + (p.X & 0x1FF) : nullptr;
    uint16_t *to = target + size_t(p.y) * size_t(stride) + size_t(p.x);
    for (int row = 0; row < p.rows; ++row, pixels += w, to += stride) {
        for (int i = 0; i < p.cols; ++i) {
            const uint8_t v = pixels[i];
            // Pixel 0 is transparent; pixel 1 takes the shadow colour of the playfield index under
            // it, or colour 1 of the bank when there is no shadow plane.
            if (v >= 2)
                to[i] = colours[v & 15];
            else if (v == 1)
                to[i] = shadowRow ? shade[shadowRow[i] & 127] : colours[1];
        }
        if (shadowRow)
            shadowRow += kOstranyShadowSide;
    }
}

void ostranyBuildPlanes(OstranyCart &cart) {
    uint8_t *image = cart.Image();
    // Without the image or either graphics buffer, the cartridge's planes are left as they were.
    if (!image || !cart.tileGraphics || !cart.alphaGraphics)
        return;
    const uint8_t *tiles = cart.tileGraphics.get();

    auto playfield = std::make_unique<OstranyTilePlane>(image);
    playfield->AllocateOwnBuffer();
    playfield->cellRam = image + kOstranyPlayfield;
    playfield->SetGraphics(tiles, kOstranyTileBytes);
    playfield->palette = std::make_unique<metaPal16<8, 16>>(image + kOstranyPlayfieldPalette);

    auto shadow = std::make_unique<OstranyShadowPlane>(image);
    shadow->cellRam = image + kOstranyPlayfield;
    shadow->SetGraphics(tiles, kOstranyTileBytes);
    shadow->palette = std::make_unique<metaPal16<8, 16>>(image + kOstranyShadowPalette);

    auto sprites = std::make_unique<OstranySpritePlane>(image, shadow.get());
    sprites->SetGraphics(tiles, kOstranyTileBytes);
    sprites->cache.SetSource(tiles, kOstranyTileBytes);
    sprites->palette = std::make_unique<metaPal16<16, 16>>(image + kOstranyObjectPalette);

    // Banks 0-15 of the text palette lie 8 bytes apart from 0x910000, banks 16-31 from 0x910100.
    const uint8_t *banks[32];
    // Example: k = 3 gives 0x910018 and k = 17 gives 0x910108.
    for (uint32_t k = 0; k < 32; ++k)
        banks[k] =
            image + (k < 16 ? kOstranyAlphaPalette + 8 * k : kOstranyAlphaPalette + 0x100 + 8 * (k - 16));
    auto alpha = std::make_unique<OstranyAlphaPlane>();
    alpha->cellRam = image + kOstranyAlpha;
    alpha->SetGraphics(cart.alphaGraphics.get(), kOstranyAlphaBytes);
    alpha->palette = std::make_unique<metaPal16Gap<32, 4>>(banks);

    // The cartridge's planes are replaced only after all four have been built.
    cart.playfield = std::move(playfield);
    cart.shadow = std::move(shadow);
    cart.sprites = std::move(sprites);
    cart.alpha = std::move(alpha);
}
