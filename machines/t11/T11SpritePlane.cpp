// Motion objects: six bands, one per slice capture, each a linked list of entries from entry 0; later
// entries and later bands draw over earlier ones; the playfield's priority masks hide sprite pixels.
#include <algorithm>
#include <cstring>

#include "machines/t11/T11Planes.h"

namespace {
// Indexed by sprite priority (word 3 bits 14-15). A sprite pixel is hidden where the playfield
// mask has any of these bits. Priority 0 is hidden by playfield priorities 0-3, priority 3 only by
// 3.
constexpr uint8_t kSpriteMasks[4] = {0x0F, 0x0E, 0x0C, 0x08};

// A whole 16-pixel row in one pass over local copies, which the compiler turns into vector operations.
inline void BlendRow16(uint8_t *out, const uint8_t *pixels, const uint8_t *prio, uint8_t mask, uint8_t base) {
    // A pixel value of 0 is transparent. Any other value becomes base+value unless the priority
    // mask hides it.
    uint8_t o[16], p[16], v[16];
    std::memcpy(o, out, 16);
    std::memcpy(p, prio, 16);
    std::memcpy(v, pixels, 16);
    for (int j = 0; j < 16; ++j)
        o[j] = (v[j] == 0 || (p[j] & mask) != 0) ? o[j] : static_cast<uint8_t>(base + v[j]);
    std::memcpy(out, o, 16);
}

// Word n of an 8-byte entry, little-endian.
uint16_t EntryWord(const uint8_t *entry, int n) {
    return static_cast<uint16_t>(entry[2 * n] | entry[2 * n + 1] << 8);
}
} // namespace

D_SpritePlane8H::D_SpritePlane8H(T11PlaneSource source, T11Graphics images, std::unique_ptr<metaPal8> palette,
                                 const PriorityPlaneWrap *priority)
    : source_(source), images_(images), palette_(std::move(palette)), priority_(priority) {
    width = kT11ScreenWidth;
    height = kT11ScreenHeight;
}

// The palette is updated even when the target cannot hold a screen. The screen is cleared before
// the six bands draw in order.
int D_SpritePlane8H::Draw() {
    palette_->Update();
    if (!TargetFits())
        return 0;
    uint8_t *origin = target + originX + originY * targetPitch;
    t11ClearRows(origin, targetPitch, kT11ScreenWidth, kT11ScreenHeight);
    // x_ resets once per frame only, so a chained entry can follow the last entry of the previous
    // band.
    x_ = 0;
    std::array<uint8_t, 256> visited{};
    for (int band = 0; band < kT11SpriteCaptures; ++band) {
        const uint8_t *capture = source_.board->spriteCapture[band].data();
        // Each band marks visited entries with its own number, so a link cycle stops the walk.
        // Entry 0 is marked first.
        const uint8_t mark = static_cast<uint8_t>(band + 1);
        visited.fill(0);
        int entry = 0;
        visited[0] = mark;
        for (;;) {
            const uint8_t *e = capture + 8 * entry;
            // An entry whose word 1 is zero is not drawn, but its link is still followed.
            if (EntryWord(e, 1) != 0)
                DrawEntry(e, origin);
            // The link is word 3 bits 3-10; 0 ends the list.
            const int next = (EntryWord(e, 3) >> 3) & 0xFF;
            if (next == 0 || visited[next] == mark)
                break;
            visited[next] = mark;
            entry = next;
        }
    }
    return 1;
}

void D_SpritePlane8H::DrawEntry(const uint8_t *entry, uint8_t *origin) {
    const uint16_t w0 = EntryWord(entry, 0), w1 = EntryWord(entry, 1), w2 = EntryWord(entry, 2),
                   w3 = EntryWord(entry, 3);
    // Bit 15 of word 1 places the entry 16 pixels right of the previous one; otherwise x comes
    // from word 2 >> 6.
    x_ = (w1 & 0x8000) ? x_ + 16 : static_cast<uint32_t>(w2 >> 6);

    // Horizontal clip. For x0 = 500, e = 516 and length = 12, so columns 0-11 are drawn at
    // 500-511. For x0 = 1020, e = 12 and length = 16; then s = 4, length = 12 and x0 = 0, so
    // columns 4-15 are drawn at 0-11.
    int x0 = static_cast<int>(x_ & 0x3FF);
    const int e = (x0 + 16) & 0x3FF;
    int length = e <= 512 ? 16 : 528 - e;
    int s = 0;
    if (x0 >= 512) {
        s = 1024 - x0;
        length -= s;
        x0 = 0;
    }
    if (length < 1)
        return;

    // Vertical clip. Height is 16 to 128 from w1 bits 11-13. Example: w0>>6 = 496 gives bottom 16;
    // with h = 32, top = 496, which is at least 384, so skip = 16, rows = 16, top = 0. Source rows
    // 16-31 are drawn at screen rows 0-15.
    const int bottom = -(w0 >> 6) & 0x1FF;
    const int h = 16 * (((w1 >> 11) & 7) + 1);
    int top = (bottom - h) & 0x1FF;
    int rows = h;
    int skip = 0;
    if (bottom > kT11ScreenHeight)
        rows = h - (bottom - kT11ScreenHeight);
    if (top >= kT11ScreenHeight) {
        skip = 512 - top;
        rows -= skip;
        top = 0;
    }
    if (rows < 1)
        return;

    // Each further 16-row band of the sprite uses the next image number.
    const int image = (w0 & 7) << 11 | (w1 & 0x7FF);
    const bool flip = (w1 & 0x4000) != 0;
    const uint8_t base = static_cast<uint8_t>(palette_->GetBank((w3 >> 12) & 3));
    const uint8_t mask = kSpriteMasks[w3 >> 14];
    // The mask offset wraps to the 1,024 x 512 playfield. The 16-column and 128-row margins let
    // the run continue without wrapping again.
    const uint8_t *prio = priority_->Masks() + ((top + source_.ScrollY()) & 0x1FF) * kT11PriorityPitch +
                          ((x0 + source_.ScrollX()) & 0x3FF);
    uint8_t *out = origin + top * targetPitch + x0;
    for (int r = 0; r < rows; ++r, prio += kT11PriorityPitch, out += targetPitch) {
        const int sourceRow = skip + r;
        const uint8_t *src = images_.Item(image + sourceRow / 16, kT11ImageBytes);
        // A row whose image is beyond the set is skipped.
        if (!src)
            continue;
        src += 16 * (sourceRow % 16);
        // Unflipped full rows blend straight from the image. Other rows are first laid out as the
        // screen shows them, and clipped rows start at column s.
        if (length == 16 && !flip) {
            BlendRow16(out, src, prio, mask, base);
            continue;
        }
        uint8_t row[16];
        for (int k = 0; k < 16; ++k) // the row as the screen shows it
            row[k] = src[flip ? 15 - k : k];
        if (length == 16) {
            BlendRow16(out, row, prio, mask, base);
            continue;
        }
        for (int j = 0; j < length; ++j) {
            const uint8_t v = row[s + j];
            if (v != 0 && (prio[j] & mask) == 0)
                out[j] = static_cast<uint8_t>(base + v);
        }
    }
}
