/*
 * Draws Krellos's alphanumeric, playfield and object layers into swizzled 8-bit targets and
 * converts palette RAM to RGBA. SetGraphics pads the tile images so every code a cell or object
 * can form indexes inside them. The two grid renderers read 42 x 30 cell words per frame.
 * RenderObjects clears the object layer and then draws up to 56 of the 64 entries, testing each
 * pixel against the playfield layer, so that layer must be rendered before the objects.
 */
#include "KrellosVideo.h"

#include <cstring>

#include "games/krellos/KrellosBoard.h"
#include "machines/m68k/PaletteWriter.h"

namespace {

// Tile counts the cell words can reach.
constexpr size_t kAlphaTiles = 0x200;      // 9-bit codes
// The largest code, 0x1FFF, becomes 0x17FF, which is the last of the 0x1800 tiles.
constexpr size_t kPlayfieldTiles = 0x1800; // 13-bit codes, those above 0x1000 reduced by 0x800
constexpr size_t kObjectTiles = 0x4000;    // 14-bit codes, counted on modulo 0x4000
constexpr size_t kTileBytes = 64;

// Buffers are only ever enlarged, so an image bigger than needed is kept whole.
void grow(std::vector<uint8_t> &v, size_t bytes) {
    if (v.size() < bytes)
        v.resize(bytes, 0);
}

// Each row is 128 bytes (64 words), of which the first 42 words are read.
uint16_t cellWord(MemoryPageTable &m, uint32_t base, int row, int column) {
    return uint16_t(m.ReadWord(base + 128 * uint32_t(row) + 2 * uint32_t(column)));
}

} // namespace

void KrellosVideo::SetGraphics(std::vector<uint8_t> alpha, std::vector<uint8_t> playfield,
                               std::vector<uint8_t> objects) {
    alpha_ = std::move(alpha);
    playfield_ = std::move(playfield);
    objects_ = std::move(objects);
    grow(alpha_, kAlphaTiles * kTileBytes);
    grow(playfield_, kPlayfieldTiles * kTileBytes);
    grow(objects_, kObjectTiles * kTileBytes);
}

void KrellosVideo::AlphaPalette(MemoryPageTable &m, uint32_t (&rgba)[256]) {
    // Only 32 alpha colours are written. Index 32, just past them, is then set to 0, which is
    // fully transparent.
    writePalette8(rgba, m, kKrellosAlphaPalette, 32, PaletteWordFormat::Irgb4444);
    rgba[kKrellosAlphaClear] = 0;
}

void KrellosVideo::PlayfieldPalette(MemoryPageTable &m, uint32_t (&rgba)[256]) {
    writePalette8(rgba, m, kKrellosPlayfieldPalette, 256, PaletteWordFormat::Irgb4444);
}

void KrellosVideo::ObjectPalette(MemoryPageTable &m, uint32_t (&rgba)[256]) {
    // Bank b of the first palette goes to group b and bank b of the second to group 15 - b: for b
    // = 0 these are entries 0 and 240, and for b = 7 entries 112 and 128. Together the two cover
    // all 16 groups.
    for (int b = 0; b < 8; ++b) {
        writePalette8(rgba + 16 * b, m, kKrellosObjectPalette + 32 * uint32_t(b), 16,
                      PaletteWordFormat::Irgb4444);
        writePalette8(rgba + 240 - 16 * b, m, kKrellosObjectPalette2 + 32 * uint32_t(b), 16,
                      PaletteWordFormat::Irgb4444);
    }
    // With red in the low byte, clearing the top byte zeroes only the alpha.
    for (int g = 0; g < 16; ++g)
        rgba[16 * g] &= 0x00FFFFFFu; // each group's first entry is see-through
}

void KrellosVideo::RenderAlpha(MemoryPageTable &m, const KrellosTarget &t) const {
    for (int row = 0; row < kKrellosRows; ++row)
        for (int column = 0; column < kKrellosColumns; ++column) {
            const uint16_t w = cellWord(m, kKrellosAlpha, row, column);
            const uint8_t *tile = &alpha_[size_t(w & 0x1FF) * kTileBytes];
            // For the word 0x9005, the tile is 5, the base is 4 * 1 = 4 and the cell is opaque.
            const uint8_t base = uint8_t(4 * ((w >> 12) & 7));
            const bool opaque = w & 0x8000;
            for (int y = 0; y < 8; ++y) {
                // A cell's row is 8 consecutive bytes of its block.
                uint8_t *to = t.pixels + krellosSwizzle(column * 8, row * 8 + y, t.pitch);
                for (int x = 0; x < 8; ++x) {
                    const uint8_t v = tile[y * 8 + x];
                    // In a cell without bit 15, pixel 0 becomes the clear index and the layers
                    // below show through.
                    to[x] = (v == 0 && !opaque) ? kKrellosAlphaClear : uint8_t(base + v);
                }
            }
        }
}

void KrellosVideo::RenderPlayfield(MemoryPageTable &m, const KrellosTarget &t) const {
    for (int row = 0; row < kKrellosRows; ++row)
        for (int column = 0; column < kKrellosColumns; ++column) {
            const uint16_t w = cellWord(m, kKrellosPlayfield, row, column);
            uint32_t code = w & 0x1FFF;
            if (code > 0x1000)
                code -= 0x800;
            const uint8_t *tile = &playfield_[size_t(code) * kTileBytes];
            // The bank becomes the pixel's high nibble, which DrawObjects reads back with >> 4.
            const uint8_t base = uint8_t(16 * ((w >> 11) & 15));
            // Bit 15 mirrors the tile horizontally.
            const bool flip = w & 0x8000;
            for (int y = 0; y < 8; ++y) {
                uint8_t *to = t.pixels + krellosSwizzle(column * 8, row * 8 + y, t.pitch);
                for (int x = 0; x < 8; ++x)
                    to[x] = uint8_t(base + tile[y * 8 + (flip ? 7 - x : x)]);
            }
        }
}

int KrellosVideo::RenderObjects(MemoryPageTable &m, const KrellosTarget &t,
                                const KrellosTarget &playfield) const {
    ClearObjects(t);
    return DrawObjects(m, t, playfield);
}

void KrellosVideo::ClearObjects(const KrellosTarget &t) {
    // The screen's blocks: each band of 8 rows is one run of 21 blocks.
    for (int band = 0; band < kKrellosHeight / 8; ++band)
        std::memset(t.pixels + krellosSwizzle(0, band * 8, t.pitch), 0, size_t(kKrellosWidth / 16) * 128);
}

int KrellosVideo::DrawObjects(MemoryPageTable &m, const KrellosTarget &t,
                              const KrellosTarget &playfield) const {
    int drawn = 0;
    for (int e = 0; e < kKrellosObjectEntries && drawn < kKrellosMaxObjectsDrawn; ++e) {
        const uint32_t a = kKrellosObjects + 8 * uint32_t(e);
        const uint16_t w0 = uint16_t(m.ReadWord(a)), w1 = uint16_t(m.ReadWord(a + 2));
        const uint16_t w2 = uint16_t(m.ReadWord(a + 4)), w3 = uint16_t(m.ReadWord(a + 6));
        // An object is a column of 1-8 tiles stacked downward.
        const int height = (w2 & 7) + 1;
        int x = w3 >> 7;
        // x is taken from w3's top 9 bits, and values above 464 wrap to the left: 500 becomes -12.
        if (x > 464)
            x -= 512;
        // y is counted up from 511. With w2 >> 7 = 300 and height 2, y = 511 - 300 - 16 = 195.
        const int y = (511 - (w2 >> 7)) - 8 * height;
        // Objects lying wholly off screen do not count toward the limit of 56.
        if (x + 8 <= 0 || x >= kKrellosWidth || y + 8 * height <= 0 || y >= kKrellosHeight)
            continue;
        ++drawn;
        const bool flip = w0 & 0x8000;
        const int priority = w1 & 15;
        const uint8_t base = uint8_t(16 * (w3 & 15));
        for (int k = 0; k < height; ++k) {
            // Each tile down the column takes the next code, wrapping modulo 0x4000.
            const uint8_t *tile = &objects_[size_t((w0 + k) & 0x3FFF) * kTileBytes];
            for (int ty = 0; ty < 8; ++ty) {
                const int py = y + 8 * k + ty;
                if (py < 0 || py >= kKrellosHeight)
                    continue;
                for (int tx = 0; tx < 8; ++tx) {
                    const int px = flip ? x + 7 - tx : x + tx;
                    const uint8_t v = tile[ty * 8 + tx];
                    if (px < 0 || px >= kKrellosWidth || v == 0)
                        continue;
                    const size_t at = krellosSwizzle(px, py, t.pitch);
                    const int bank = playfield.pixels[krellosSwizzle(px, py, playfield.pitch)] >> 4;
                    // With priority 5, pixels over playfield banks 0-9 are written as 0 and pixels
                    // over banks 10-15 show. A 0 written here also erases pixels of earlier
                    // entries, and later entries overwrite earlier ones.
                    t.pixels[at] = bank < 15 - priority ? 0 : uint8_t(base + v);
                }
            }
        }
    }
    return drawn;
}
