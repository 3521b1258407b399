// The renderer's image work that needs no graphics engine: finding an image in the index, unpacking packed
// rows into the frame's draw space (reused while the same blits come in the same order), and the palette
// each drawing mode uses.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "games/kelvish/SgLoader.h"

struct sImageLocation {
    uint32_t start = 0; // image-ROM bit address of the index entry
    int bank = -1;
    bool packed = false;
    uint32_t offset = 0; // byte offset in the bank
};

// The entry whose range [start, next start) holds source; false before the first entry or past the last.
bool blitFindImage(const std::vector<sImageIndexEntry> &index, uint32_t source, sImageLocation *found);

// Bits per pixel of a control word (bits 12-14, 0 meaning 8) and the texture pitch of a width.
inline int blitBitsPerPixel(uint16_t control) {
    const int b = (control >> 12) & 7;
    return b == 0 ? 8 : b;
}
inline int blitPitch(int width) {
    return (width + 15) & ~15;
}

class BlitDrawSpace {
public:
    static constexpr size_t kBytes = 153568;
    static constexpr uint32_t kHeaderMagic = 0xB114DEED;
    static constexpr size_t kHeaderBytes = 16;

    BlitDrawSpace() : memory(std::make_unique<uint8_t[]>(kBytes)) {} // zero: no header reads as written
    void BeginFrame() { used = 0; }
    // Unpacks `height` rows of `width` pixels from the bit stream at `bit` of the bank's `bankBytes` into one
    // byte a pixel (pitch blitPitch(width)). Null when the stream leaves the bank or the space is full.
    const uint8_t *Unpack(const uint8_t *bank, size_t bankBytes, uint64_t bit, int width, int height,
                          uint16_t control);
    size_t Used() const { return used; }
    int unpacked = 0; // images unpacked (not reused) since construction
    int outOfSpace = 0;

private:
    std::unique_ptr<uint8_t[]> memory;
    size_t used = 0;
};

// The palettes a frame's blits draw with: copies and constant-colour palettes made on demand, valid for
// the frame (so a change for one blit never reaches another).
class BlitFramePalettes {
public:
    static constexpr size_t kMaxPalettes = 1024;
    void BeginFrame() { count = 0; }
    // The palette of a drawing mode (control AND 0x3F) for a blit of the second and third game; null when
    // the frame has used up its palettes.
    const uint16_t *ForMode(int mode, const uint16_t *palette, uint16_t colour);
    // A palette of one colour: every entry (set A), or entry 0 transparent (set B).
    const uint16_t *Constant(uint16_t colour, bool transparentZero);

private:
    uint16_t *Next();
    std::vector<std::array<uint16_t, 256>> store = std::vector<std::array<uint16_t, 256>>(kMaxPalettes);
    size_t count = 0;
};
