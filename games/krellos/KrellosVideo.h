// Krellos's video, framework-free: the alphanumerics, the playfield and the motion objects drawn
// straight into 8-bit layers kept in the graphics engine's swizzled layout (16 x 8-pixel blocks of 128
// bytes), and the three palettes in RGBA. Both grids are 42 x 30 cells of 8 x 8 pixels, unscrolled.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "machines/m68k/MemoryPageTable.h"

constexpr int kKrellosWidth = 336;
constexpr int kKrellosHeight = 240;
constexpr int kKrellosColumns = 42;
constexpr int kKrellosRows = 30;
constexpr int kKrellosObjectEntries = 64;
constexpr int kKrellosMaxObjectsDrawn = 56;
// The alphanumerics' see-through index: transparent cells show the layers below.
constexpr uint8_t kKrellosAlphaClear = 32;

// Byte offset of pixel (x, y) in a swizzled 8-bit layer whose rows are `pitch` bytes.
constexpr size_t krellosSwizzle(int x, int y, int pitch) {
    return size_t(y / 8) * 8 * size_t(pitch) + size_t(x / 16) * 128 + size_t(y % 8) * 16 + size_t(x % 16);
}

struct KrellosTarget {
    uint8_t *pixels = nullptr;
    int pitch = 0; // bytes per row: the layer's width raised to a power of two
};

class KrellosVideo {
public:
    // Graphics images as read from the archive (one byte per pixel, 64-byte tiles); each buffer is made
    // large enough for every tile code the renderer can form, zero past the entry.
    void SetGraphics(std::vector<uint8_t> alpha, std::vector<uint8_t> playfield,
                     std::vector<uint8_t> objects);

    // Palettes as RGBA (red in the low byte); entries the board does not set are left as they are.
    static void AlphaPalette(MemoryPageTable &m, uint32_t (&rgba)[256]);
    static void PlayfieldPalette(MemoryPageTable &m, uint32_t (&rgba)[256]);
    static void ObjectPalette(MemoryPageTable &m, uint32_t (&rgba)[256]);

    void RenderAlpha(MemoryPageTable &m, const KrellosTarget &t) const;
    void RenderPlayfield(MemoryPageTable &m, const KrellosTarget &t) const;
    // Objects hide pixel by pixel behind playfield pixels of a higher bank (read from `playfield`).
    // Returns the number of objects drawn. The same as clearing the screen's area of the object layer
    // and drawing the objects over it, the two steps apart.
    int RenderObjects(MemoryPageTable &m, const KrellosTarget &t, const KrellosTarget &playfield) const;
    static void ClearObjects(const KrellosTarget &t);
    int DrawObjects(MemoryPageTable &m, const KrellosTarget &t, const KrellosTarget &playfield) const;

private:
    std::vector<uint8_t> alpha_, playfield_, objects_;
};
