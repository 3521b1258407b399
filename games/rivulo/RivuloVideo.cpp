/*
 * Sets up the board's four planes and draws the two it adds. Scroll values come from big-endian
 * words in the image. The priority plane repaints only playfield cells whose value changed into a
 * byte map of the whole 1024 x 512 playfield. Each frame the sprite plane builds its draw list
 * from the board's snapshots, then draws each object into the turned 16-bit layer, clipped to its
 * band of lines and hidden where the priority map says so. rivuloBuildPlanes must run after the
 * cart has loaded all three graphics buffers.
 */
#include "RivuloVideo.h"

#include <algorithm>

#include "games/rivulo/RivuloBoard.h"
#include "games/rivulo/RivuloGraphics.h"
#include "games/rivulo/RivuloMachine.h"
#include "machines/m68k/TrobGlue.h"

namespace {

uint16_t wordAt(const uint8_t *m, uint32_t a) {
    return uint16_t(m[a] << 8 | m[a + 1]);
}

// 65 columns of 8 pixels cover 512 pixels starting part way into a cell; 49 rows of 8 cover 384
// the same way.
constexpr int kVisibleColumns = 65, kVisibleRows = 49;

} // namespace

// Bits 6-15 give X (0-1023) and bits 6-14 give Y (0-511): for example a word of 0x1040 gives 65. A
// null image reads as scroll 0.
int RivuloScrollX(const uint8_t *image) {
    return image ? (wordAt(image, kRivuloScrollX) >> 6) & 0x3FF : 0;
}
int RivuloScrollY(const uint8_t *image) {
    return image ? (wordAt(image, kRivuloScrollY) >> 6) & 0x1FF : 0;
}

int RivuloTilePlane::GetPlayfieldScrollX() const {
    return RivuloScrollX(image);
}
int RivuloTilePlane::GetPlayfieldScrollY() const {
    return RivuloScrollY(image);
}

RivuloPriorityPlane::RivuloPriorityPlane(const uint8_t *i)
    : image(i), map(new uint8_t[size_t(kRivuloMapWidth) * kRivuloMapHeight]()) {}

// The map is kept in playfield coordinates rather than screen coordinates, so scrolling alone
// repaints nothing. Only visible cells are checked, and rows and columns wrap at 64 and 128.
// Always returns 1.
int RivuloPriorityPlane::Draw() {
    if (!cellRam)
        return 1;
    const int sx = RivuloScrollX(image), sy = RivuloScrollY(image);
    for (int rr = 0; rr < kVisibleRows; ++rr) {
        const int r = ((sy >> 3) + rr) & 63;
        for (int cc = 0; cc < kVisibleColumns; ++cc) {
            const int c = ((sx >> 3) + cc) & 127;
            const uint32_t index = RivuloPlayfieldCells::Index(r, c, 128, 64);
            const uint32_t v = CellAt(index);
            // mirror holds each cell's last painted value; an unchanged cell keeps its map bytes.
            if (mirror[index] == v)
                continue;
            mirror[index] = v;
            const uint8_t *tile = TileAt(RivuloPlayfieldCells::Code(v));
            // Priority 0 gives bit 0x01, which kRivuloObjectPriorityMask (0xFE) leaves out, so
            // such cells never hide objects. Priority 3 gives 0x08, which does hide them.
            const uint8_t bit = uint8_t(1u << ((v >> 21) & 7)); // word 0 bits 5-7
            const bool flip = RivuloPlayfieldCells::Flip(v);
            // The decoded tile is turned: its (row rr, column cc) is game pixel (7 - rr, cc), or 7 - cc
            // down when the cell is flipped.
            for (int tr = 0; tr < 8; ++tr)
                for (int tc = 0; tc < 8; ++tc) {
                    // A missing tile paints zeros, which clears any priority the cell had before.
                    const uint8_t p = tile ? tile[8 * tr + tc] : 0;
                    // Example: with c = 2, tile row 0 lands on x = 23 and tile row 7 lands on x =
                    // 16.
                    const int x = 8 * c + 7 - tr, y = 8 * r + (flip ? 7 - tc : tc);
                    map[size_t(y) * kRivuloMapWidth + size_t(x)] = (p & 8) ? bit : 0;
                }
        }
    }
    return 1;
}

RivuloSpritePlane::RivuloSpritePlane(const uint8_t *i, const RivuloPriorityPlane *p) : image(i), priority(p) {
    list.reserve(kRivuloDrawList);
}

void RivuloSpritePlane::BuildList() {
    list.clear();
    if (!snapshots || !count)
        return;
    int top = 0;
    for (int s = 0; s < *count && s < kRivuloSnapshots; ++s) {
        const RivuloSnapshot &snap = snapshots[s];
        const int bottom = std::clamp(snap.line, 0, kRivuloFrameEndLine);
        // Reset for each snapshot. A list that loops back on itself ends when it reaches an entry
        // it has already seen, so each walk takes at most 256 steps.
        bool visited[256] = {};
        // The list has 256 places; a link start past the 256 entries selects its low byte.
        for (unsigned n = snap.linkStart & 0xFF; !visited[n]; n = snap.objects[8 * n + 5]) {
            visited[n] = true;
            const uint8_t *e = snap.objects.data() + 8 * n;
            const uint32_t code = uint32_t(e[2] << 8 | e[3]) & 0x3FFF;
            const int w = (e[1] & 7) + 1, h = ((e[1] >> 3) & 7) + 1;
            if (code != 0 && list.size() < size_t(kRivuloDrawList) && cache.Lookup(code, w, h))
                list.push_back({uint8_t(s), uint8_t(n), int16_t(top), int16_t(bottom)});
        }
        top = bottom;
    }
}

// The palette updates and the list is rebuilt even when nothing can be drawn. Returns 0 when there
// is no 16-bit target, image or palette.
int RivuloSpritePlane::Draw() {
    if (palette)
        palette->Update();
    drawn = 0;
    BuildList();
    const TrobRenderSurface &t = TrobRenderTarget;
    if (!t.pixels || t.bytesPerPixel != 2 || !image || !palette)
        return 0;
    const int sx = RivuloScrollX(image), sy = RivuloScrollY(image);
    for (const Entry &e : list)
        DrawObject(e, sx, sy);
    return 1;
}

// Word 0: bits 0-2 are width in tiles minus 1, bits 3-5 are height, bits 6-14 are Y, and bit 15
// means unscrolled. Word 1: bits 0-13 are the code, bit 14 flips horizontally, bit 15 flips
// vertically. Word 3: bits 6-15 are X and bits 0-3 the palette bank.
void RivuloSpritePlane::DrawObject(const Entry &en, int scrollX, int scrollY) {
    const uint8_t *e = snapshots[en.snapshot].objects.data() + 8 * en.entry;
    const uint16_t w0 = uint16_t(e[0] << 8 | e[1]), w1 = uint16_t(e[2] << 8 | e[3]),
                   w3 = uint16_t(e[6] << 8 | e[7]);
    const int tilesWide = (w0 & 7) + 1, tilesHigh = ((w0 >> 3) & 7) + 1;
    const int width = 16 * tilesWide, height = 16 * tilesHigh;
    const uint8_t *img = cache.Lookup(w1 & 0x3FFF, tilesWide, tilesHigh);
    if (!img)
        return;
    int x = w3 >> 6;
    // Y is counted from the bottom: a Y field of 100 with height 32 gives a top of 511 - 100 - 32
    // = 379.
    int y = 511 - ((w0 >> 6) & 0x1FF) - height;
    if (!(w0 & 0x8000)) {
        x -= scrollX;
        y -= scrollY;
    }
    // Positions wrap, and values past the screen become negative so an object can straddle the
    // left or top edge. For example x = 1020 becomes -4, and drawing starts at column i0 = 4.
    x &= 1023;
    y &= 511;
    if (x >= kRivuloScreenWidth)
        x -= 1024;
    if (y >= kRivuloScreenHeight)
        y -= 512;
    const int i0 = std::max(0, -x), i1 = std::min(width, kRivuloScreenWidth - x);
    // The vertical clip uses the snapshot's band, so an object appears only on the lines its
    // snapshot covers.
    const int j0 = std::max(0, en.top - y), j1 = std::min(height, en.bottom - y);
    if (i0 >= i1 || j0 >= j1)
        return;
    ++drawn;
    const bool hflip = (w1 & 0x4000) != 0, vflip = (w1 & 0x8000) != 0;
    const uint16_t *colours = palette->GetBank(w3 & 15);
    const TrobRenderSurface &t = TrobRenderTarget;
    for (int j = j0; j < j1; ++j) {
        const int gy = y + j;
        // gy indexes within a layer row, so once it reaches the row length the remaining rows
        // would spill into the next layer row.
        if (gy >= t.pitch)
            break;
        const uint8_t *row = img + size_t(vflip ? height - 1 - j : j) * size_t(width);
        for (int i = i0; i < i1; ++i) {
            const uint8_t p = row[hflip ? width - 1 - i : i];
            if (!p)
                continue;
            const int gx = x + i;
            // The map lookup adds the scroll back to reach playfield coordinates; At wraps the
            // result.
            if (priority && (priority->At(gx + scrollX, gy + scrollY) & kRivuloObjectPriorityMask))
                continue;
            // This is the quarter turn: game x becomes layer row 511 - x, and game y becomes the
            // column.
            const int layerRow = kRivuloScreenWidth - 1 - gx;
            if (layerRow < t.height)
                t.pixels[size_t(layerRow) * size_t(t.pitch) + size_t(gy)] = colours[p & 15];
        }
    }
}

// Does nothing, and leaves the cart's current planes in place, if the image or any graphics buffer
// is missing.
void rivuloBuildPlanes(RivuloCart &cart) {
    uint8_t *image = cart.Image();
    if (!image || !cart.playfieldGraphics || !cart.alphaGraphics || !cart.objectGraphics)
        return;
    auto playfield = std::make_unique<RivuloTilePlane>(image);
    playfield->AllocateOwnBuffer();
    playfield->cellRam = image + kRivuloPlayfield;
    playfield->SetGraphics(cart.playfieldGraphics.get(), kRivuloPlayfieldPixels);
    playfield->palette = std::make_unique<metaPal16<16, 16>>(image + kRivuloPalette);

    auto priority = std::make_unique<RivuloPriorityPlane>(image);
    priority->cellRam = image + kRivuloPlayfield;
    priority->SetGraphics(cart.playfieldGraphics.get(), kRivuloPlayfieldPixels);

    auto sprites = std::make_unique<RivuloSpritePlane>(image, priority.get());
    sprites->SetGraphics(cart.objectGraphics.get(), kRivuloObjectPixels);
    sprites->cache.SetSource(cart.objectGraphics.get(), kRivuloObjectPixels);
    // Playfield, objects and alphanumerics use palettes at offsets 0, 0x200 and 0x400 from
    // kRivuloPalette.
    sprites->palette = std::make_unique<metaPal16<16, 16>>(image + kRivuloPalette + 0x200);
    // The sprite plane keeps a raw pointer to the priority plane. Moving that plane into
    // cart.shadow does not move the object itself, so the pointer stays valid.
    sprites->SetSnapshots(RivuloBoard::frame.published.data(), &RivuloBoard::frame.publishedCount);

    auto alpha = std::make_unique<RivuloAlphaPlane>();
    alpha->cellRam = image + kRivuloAlpha;
    alpha->SetGraphics(cart.alphaGraphics.get(), kRivuloAlphaPixels);
    alpha->palette = std::make_unique<metaPal16<16, 4>>(image + kRivuloPalette + 0x400);

    cart.playfield = std::move(playfield);
    cart.shadow = std::move(priority);
    cart.sprites = std::move(sprites);
    cart.alpha = std::move(alpha);
}
