// Graphics decoders of the T-11 board.
#include "machines/t11/T11GfxDecode.h"

#include <algorithm>

namespace {
// One tile from two 16-byte plane streams (the second may be absent: two-plane tiles).
void DecodeTile(const uint8_t *s1, const uint8_t *s2, uint8_t *out) {
    // Byte 2 x row + half of each stream holds four pixels: half 0 the left four and half 1 the
    // right four, stored at 8 x row + 4 x half + k.
    for (int row = 0; row < 8; ++row)
        for (int half = 0; half < 2; ++half) {
            const uint8_t lo = s1[2 * row + half];
            // With no second stream, bits 2 and 3 stay 0, so two-plane tiles only use pixel values
            // 0-3.
            const uint8_t hi = s2 ? s2[2 * row + half] : 0;
            for (int k = 0; k < 4; ++k)
                out[8 * row + 4 * half + k] = t11PlanePixel(lo, hi, k);
        }
}
} // namespace

int t11DecodeTwoPlane(std::span<const uint8_t> rom, std::span<uint8_t> tiles) {
    // Only whole tiles that fit both the input and the output are decoded; e.g. 100 ROM bytes and
    // room for 5 tiles gives min(6, 5) = 5.
    const size_t count = std::min(rom.size() / 16, tiles.size() / kT11TileBytes);
    for (size_t t = 0; t < count; ++t)
        DecodeTile(rom.data() + 16 * t, nullptr, tiles.data() + kT11TileBytes * t);
    return static_cast<int>(count);
}

int t11DecodeTwoStream(std::span<const uint8_t> stream1, std::span<const uint8_t> stream2,
                       std::span<uint8_t> tiles) {
    // The shortest of the three limits the count, so streams of unequal length decode only the
    // tiles they have in common.
    const size_t count = std::min({stream1.size() / 16, stream2.size() / 16, tiles.size() / kT11TileBytes});
    for (size_t t = 0; t < count; ++t)
        DecodeTile(stream1.data() + 16 * t, stream2.data() + 16 * t, tiles.data() + kT11TileBytes * t);
    return static_cast<int>(count);
}

namespace {
// A row is two byte pairs, pixels 0-3 then 4-7; lowFirst: the first byte of a pair carries bits 0-1.
int DecodeInterleaved(std::span<const uint8_t> rom, std::span<uint8_t> tiles, bool lowFirst) {
    const size_t count = std::min(rom.size() / 32, tiles.size() / kT11TileBytes);
    for (size_t t = 0; t < count; ++t) {
        const uint8_t *in = rom.data() + 32 * t;
        uint8_t *out = tiles.data() + kT11TileBytes * t;
        for (int row = 0; row < 8; ++row)
            for (int half = 0; half < 2; ++half) {
                const uint8_t first = in[4 * row + 2 * half];
                const uint8_t second = in[4 * row + 2 * half + 1];
                // lowFirst decides which byte of the pair supplies pixel bits 0-1 and which
                // supplies bits 2-3.
                const uint8_t lo = lowFirst ? first : second;
                const uint8_t hi = lowFirst ? second : first;
                for (int k = 0; k < 4; ++k)
                    out[8 * row + 4 * half + k] = t11PlanePixel(lo, hi, k);
            }
    }
    return static_cast<int>(count);
}
} // namespace

int t11DecodeInterleaved(std::span<const uint8_t> rom, std::span<uint8_t> tiles) {
    return DecodeInterleaved(rom, tiles, false);
}

int t11DecodeInterleavedLowFirst(std::span<const uint8_t> rom, std::span<uint8_t> tiles) {
    return DecodeInterleaved(rom, tiles, true);
}

int t11DecodeMotionObjects(std::span<const uint8_t> rom, std::span<uint8_t> images) {
    constexpr size_t kBlockBytes = kT11MotionBlockImages * 64; // 64 bytes of each stream an image
    // The streams are the two halves of the ROM: block m of stream 1 starts at m x 32,768 and its
    // partner starts at half + m x 32,768.
    const size_t half = rom.size() / 2;
    int decoded = 0;
    for (int m = 0; m < kT11MotionBlocks; ++m) {
        const size_t from = m * kBlockBytes;
        // A ROM too short for block m ends decoding, because every later block lies further into
        // each half.
        if (from + kBlockBytes > half)
            break;
        // For example, m = 3 gives k = 1 and a first image of 512, so the block is written from
        // byte 131,072.
        const size_t to = static_cast<size_t>(t11MotionBlockFirstImage(m)) * kT11ImageBytes;
        // A block whose destination does not fit is skipped rather than ending the loop, because
        // the destinations do not rise with m and a later block may still fit.
        if (to + kT11MotionBlockImages * kT11ImageBytes > images.size())
            continue;
        // Each image is four tiles in a row, so dividing the tile count by 4 gives images; a full
        // block yields 2,048 tiles, which is 512 images.
        decoded += t11DecodeTwoStream(rom.subspan(from, kBlockBytes), rom.subspan(half + from, kBlockBytes),
                                      images.subspan(to, kT11MotionBlockImages * kT11ImageBytes)) /
                   4;
    }
    return decoded;
}
