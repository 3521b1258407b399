// Graphics encoders for the T-11 board's ROM formats.
#include "tools/T11GfxEncoder.h"

#include "machines/t11/T11GfxDecode.h"

namespace {
// Four pixels into their plane byte pair (lo: bits 0-1 of each pixel, hi: bits 2-3).
void PackFour(const uint8_t *pixels, uint8_t &lo, uint8_t &hi) {
    // Both bytes are cleared first because the loop only ORs bits in, and callers pass ROM bytes
    // by reference. Pixel k puts its bits 0 and 1 at bits 3-k and 7-k of lo, and its bits 2 and 3
    // at the same places in hi. For example, pixels {1,2,0,3} give lo 0x59 and hi 0.
    lo = hi = 0;
    for (int k = 0; k < 4; ++k) {
        const uint8_t v = pixels[k];
        lo |= static_cast<uint8_t>((v & 1) << (3 - k) | ((v >> 1) & 1) << (7 - k));
        hi |= static_cast<uint8_t>(((v >> 2) & 1) << (3 - k) | ((v >> 3) & 1) << (7 - k));
    }
}
} // namespace

std::vector<uint8_t> t11EncodeTwoPlane(const std::vector<uint8_t> &tiles) {
    // Integer division drops a trailing partial tile. Each tile is read as sixteen groups of four
    // pixels.
    const size_t count = tiles.size() / kT11TileBytes;
    std::vector<uint8_t> rom(count * 16);
    for (size_t t = 0; t < count; ++t)
        for (int i = 0; i < 16; ++i) {
            // Two-plane output keeps only the lo byte. The upper two bits of each pixel go into
            // this scratch byte and are thrown away.
            uint8_t hi = 0;
            PackFour(&tiles[t * kT11TileBytes + 4 * i], rom[t * 16 + i], hi);
        }
    return rom;
}

std::vector<uint8_t> t11EncodeTwoStream(const std::vector<uint8_t> &tiles) {
    const size_t count = tiles.size() / kT11TileBytes;
    std::vector<uint8_t> rom(count * 32);
    // Lo bytes fill the first half of the output and hi bytes the second half. With 3 tiles, tile
    // 1 group 5 goes to bytes 21 and 48+21=69.
    for (size_t t = 0; t < count; ++t)
        for (int i = 0; i < 16; ++i)
            PackFour(&tiles[t * kT11TileBytes + 4 * i], rom[t * 16 + i], rom[count * 16 + t * 16 + i]);
    return rom;
}

namespace {
std::vector<uint8_t> EncodeInterleaved(const std::vector<uint8_t> &tiles, bool lowFirst) {
    const size_t count = tiles.size() / kT11TileBytes;
    std::vector<uint8_t> rom(count * 32);
    for (size_t t = 0; t < count; ++t)
        for (int i = 0; i < 16; ++i) {
            // Each tile takes 32 bytes as sixteen byte pairs. When lowFirst is set, lo goes at the
            // even offset; otherwise hi comes first.
            uint8_t *pair = &rom[t * 32 + 2 * i];
            PackFour(&tiles[t * kT11TileBytes + 4 * i], pair[lowFirst ? 0 : 1], pair[lowFirst ? 1 : 0]);
        }
    return rom;
}
} // namespace

std::vector<uint8_t> t11EncodeInterleaved(const std::vector<uint8_t> &tiles) {
    return EncodeInterleaved(tiles, false);
}

std::vector<uint8_t> t11EncodeInterleavedLowFirst(const std::vector<uint8_t> &tiles) {
    return EncodeInterleaved(tiles, true);
}

std::vector<uint8_t> t11EncodeMotionObjects(const std::vector<uint8_t> &images) {
    constexpr size_t kBlockBytes = kT11MotionBlockImages * 64;
    constexpr size_t kHalf = kT11MotionBlocks * kBlockBytes;
    std::vector<uint8_t> rom(2 * kHalf);
    for (int m = 0; m < kT11MotionBlocks; ++m) {
        const size_t first = static_cast<size_t>(t11MotionBlockFirstImage(m)) * kT11ImageBytes;
        // A block whose images run past the end of the input is skipped and stays zero in both
        // halves.
        if (first + kT11MotionBlockImages * kT11ImageBytes > images.size())
            continue;
        const std::vector<uint8_t> block(
            images.begin() + static_cast<long>(first),
            images.begin() + static_cast<long>(first + kT11MotionBlockImages * kT11ImageBytes));
        // The block's images are encoded as plain tiles. The first kBlockBytes of the result
        // (stream 1) go to block m of the first half, and the rest (stream 2) go to block m of the
        // half starting at kHalf.
        const std::vector<uint8_t> streams = t11EncodeTwoStream(block);
        std::copy(streams.begin(), streams.begin() + kBlockBytes,
                  rom.begin() + static_cast<long>(m * kBlockBytes));
        std::copy(streams.begin() + kBlockBytes, streams.end(),
                  rom.begin() + static_cast<long>(kHalf + m * kBlockBytes));
    }
    return rom;
}
