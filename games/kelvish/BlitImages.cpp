/*
 * Locates a blit's image through the sorted image index. Packed images are unpacked into a
 * per-frame arena, and a palette is supplied for each drawing mode. BlitDrawSpace and
 * BlitFramePalettes are bump allocators that BeginFrame rewinds, so both must be reset before each
 * frame's blits. Each arena slot starts with a header that records the source. When the same blits
 * arrive in the same order, their slots already hold the right pixels and are not unpacked again.
 */
#include "games/kelvish/BlitImages.h"

#include <algorithm>
#include <cstring>

#include "games/kelvish/TmsBoard.h"

// Binary search over starts sorted ascending, keeping index[lo].start <= source < index[hi].start.
// Example: starts {0, 100, 300} and source 150 end with lo = 1, hi = 2. The info word packs the
// bank in bits 25-31, the packed flag in bit 24 and the byte offset in bits 0-23.
bool blitFindImage(const std::vector<sImageIndexEntry> &index, uint32_t source, sImageLocation *found) {
    if (index.size() < 2 || source < index.front().start)
        return false;
    // The last entry only ends the range of the one before it.
    size_t lo = 0, hi = index.size() - 1;
    while (hi - lo > 1) {
        const size_t mid = lo + (hi - lo) / 2;
        if (index[mid].start <= source)
            lo = mid;
        else
            hi = mid;
    }
    if (source >= index[hi].start)
        return false;
    const sImageIndexEntry &e = index[lo];
    found->start = e.start;
    found->bank = int(e.info >> 25);
    found->packed = (e.info >> 24) & 1;
    found->offset = e.info & 0xFFFFFF;
    return true;
}

namespace {

// Reads least-significant bit first, both across the stream and inside each byte: value bit i is
// stream bit `bit + i`.
uint32_t ReadBits(const uint8_t *bytes, uint64_t bit, int count) {
    uint32_t v = 0;
    for (int i = 0; i < count; ++i, ++bit)
        v |= uint32_t((bytes[bit >> 3] >> (bit & 7)) & 1) << i;
    return v;
}

// Written at the front of each arena slot. Only the magic and the source byte pointer are compared
// on reuse.
struct Header {
    uint32_t magic;
    uint32_t spare;
    const uint8_t *source;
};
static_assert(sizeof(Header) <= BlitDrawSpace::kHeaderBytes);

} // namespace

const uint8_t *BlitDrawSpace::Unpack(const uint8_t *bank, size_t bankBytes, uint64_t bit, int width,
                                     int height, uint16_t control) {
    if (!bank || width <= 0 || height <= 0)
        return nullptr;
    const size_t pitch = size_t(blitPitch(width));
    const size_t need = kHeaderBytes + pitch * size_t(height);
    // Written as a subtraction so the test cannot overflow.
    if (need > kBytes - used) {
        tmsLog("ptrToRemainingDrawSpace DRAWINGSPACE: out of space\n");
        ++outOfSpace;
        return nullptr;
    }
    uint8_t *at = memory.get() + used;
    const uint8_t *source = bank + (bit >> 3);
    Header header;
    std::memcpy(&header, at, sizeof header);
    if (header.magic == kHeaderMagic && header.source == source) {
        used += need; // the same blit in the same place as last frame: its pixels are still there
        return at + kHeaderBytes;
    }
    const int b = blitBitsPerPixel(control);
    const uint64_t bankBits = uint64_t(bankBytes) * 8;
    uint8_t *out = at + kHeaderBytes;
    // Cleared first, so pixels skipped at the start and end of a row read as 0.
    std::memset(out, 0, pitch * size_t(height));
    for (int row = 0; row < height; ++row) {
        int leading = 0, count = width;
        // With control bit 7 set, each row starts with a skip byte. Its low nibble is the leading
        // count and its high nibble the trailing count, shifted by control bits 8-9 and 10-11.
        // Example: skip 0x23, shift 1 for leading and 0 for trailing, width 20: leading 6,
        // trailing 2, count 12.
        if (control & 0x80) {
            if (bit + 8 > bankBits)
                return nullptr;
            const uint32_t skip = ReadBits(bank, bit, 8);
            bit += 8;
            leading = int((skip & 0xF) << ((control >> 8) & 3));
            const int trailing = int((skip >> 4) << ((control >> 10) & 3));
            count = std::max(0, width - leading - trailing);
            leading = std::min(leading, width);
        }
        if (bit + uint64_t(count) * uint64_t(b) > bankBits)
            return nullptr; // the image runs past its bank: not drawn
        uint8_t *line = out + size_t(row) * pitch + size_t(leading);
        for (int i = 0; i < count; ++i, bit += uint64_t(b))
            line[i] = uint8_t(ReadBits(bank, bit, b));
    }
    // The header is written only after every row is unpacked, so a failed unpack never matches on
    // reuse.
    header = Header{kHeaderMagic, 0, source};
    std::memcpy(at, &header, sizeof header);
    used += need;
    ++unpacked;
    return out;
}

// Hands out the next of 1024 palettes. Returns null once the frame has used them all.
uint16_t *BlitFramePalettes::Next() {
    return count < store.size() ? store[count++].data() : nullptr;
}

const uint16_t *BlitFramePalettes::Constant(uint16_t colour, bool transparentZero) {
    uint16_t *p = Next();
    if (!p)
        return nullptr;
    std::fill(p, p + 256, colour);
    if (transparentZero)
        p[0] = 0;
    return p;
}

const uint16_t *BlitFramePalettes::ForMode(int mode, const uint16_t *palette, uint16_t colour) {
    if (!palette)
        return nullptr;
    // The mode's constant colour is the palette entry named by the low byte of colour.
    const uint16_t constant = palette[colour & 0xFF];
    switch (mode & 0x3F) {
    case 3:
    case 19: {
        uint16_t *p = Next();
        if (p) {
            std::copy(palette, palette + 256, p);
            p[0] = 0x8000; // zero pixels opaque black
        }
        return p;
    }
    case 8:
    case 10:
    case 24:
    case 26:
    case 40:
    case 42:
        return Constant(constant, true);
    case 9:
    case 11: {
        // A palette of this blit's own: its opaque zero never reaches other blits of the colour.
        uint16_t *p = Next();
        if (p) {
            std::fill(p, p + 256, constant);
            p[0] = 0x8000;
        }
        return p;
    }
    default:
        break;
    }
    // Example: mode 13 gives 13 & 0xC = 0xC, so it is a fill.
    if ((mode & 0xC) == 0xC) // modes 12-15, 28-31, 44-47 and 60-63 fill with the colour
        return Constant(constant, false);
    // Any other mode draws with the caller's palette itself, with no copy.
    return palette;
}
