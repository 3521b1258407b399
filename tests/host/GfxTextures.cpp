/*
 * Builds the 32 x 32 test textures and hands them to the engine. makeTexture fills linear rows
 * from per-texel pattern functions: palette indices for T4 and T8, packed colours for 5551 and
 * 8888. For the indexed formats it also builds a colour table, with entries from t4Colour or
 * t8Colour written in the requested table format. bindTexture sets the texture mode, loads any
 * table and then gives the engine the image, swizzled first if asked.
 */
#include "GfxTextures.h"

#include "GfxTestSupport.h"

#include <cstring>

namespace gfxtest {

using namespace host;

namespace {

// Keeps the top five bits of each 8-bit channel (red lowest) and the top alpha bit; e.g.
// 0x80FF0810 gives red 2, green 1, blue 31, alpha 1, so 0xFC22.
uint16_t to5551(uint32_t c) {
    return static_cast<uint16_t>(((c >> 3) & 0x1F) | (((c >> 11) & 0x1F) << 5) | (((c >> 19) & 0x1F) << 10) |
                                 ((c >> 31) << 15));
}

// Copies the first `size` bytes of value's in-memory form, which are its low bytes on a
// little-endian host; the caller must keep at + size inside the vector.
void put(std::vector<uint8_t> &bytes, std::size_t at, uint32_t value, int size) {
    std::memcpy(bytes.data() + at, &value, static_cast<std::size_t>(size));
}

} // namespace

// Worked example: i = 47 gives red 15 * 17 = 255, green 2 * 17 = 34, blue 1739 & 255 = 203 and
// alpha 255, so 0xFFCB22FF.
uint32_t t8Colour(int i) {
    const uint32_t r = (i & 15) * 17, g = (i >> 4) * 17, b = (i * 37) & 255;
    const uint32_t a = (i & 15) == 0 ? 0 : (i >> 4) >= 14 ? 128 : 255;
    return r | g << 8 | b << 16 | a << 24;
}

// Red rises and green falls in steps of 17; index 0 is transparent and index 5 half-transparent,
// e.g. i = 5 gives 0x80A9AA55.
uint32_t t4Colour(int i) {
    const uint32_t r = i * 17, g = 255 - i * 17, b = (i * 85) & 255;
    const uint32_t a = i == 0 ? 0 : i == 5 ? 128 : 255;
    return r | g << 8 | b << 16 | a << 24;
}

// Each 2 x 2 block shares one index, 16 blocks across and 16 down, so all 256 entries appear;
// texel (5, 7) gets 3 * 16 + 2 = 50.
int t8Index(int x, int y) {
    return (y / 2) * 16 + x / 2;
}
// The index rises by one every two columns and by three every eight rows, wrapping at 16; e.g.
// (30, 24) gives (15 + 9) & 15 = 8.
int t4Index(int x, int y) {
    return (x / 2 + (y / 8) * 3) & 15;
}

// x and y stay below 32, so each fits its 5-bit field unmasked; the alpha bit is clear only in the
// 6 x 6 top-left corner.
uint32_t direct5551(int x, int y) {
    const uint32_t alpha = (x < 6 && y < 6) ? 0 : 1;
    return static_cast<uint32_t>(x) | static_cast<uint32_t>(y) << 5 |
           static_cast<uint32_t>((x ^ y) & 31) << 10 | alpha << 15;
}

uint32_t direct8888(int x, int y) {
    const uint32_t a = x + y < 8 ? 0 : x > 24 ? 128 : 255;
    return static_cast<uint32_t>(x * 8 + 4) | static_cast<uint32_t>(y * 8 + 4) << 8 |
           static_cast<uint32_t>(((x ^ y) & 31) * 8) << 16 | a << 24;
}

// The bit depth sets the pitch. A zeroed buffer is then filled texel by texel, and the colour
// table is built only for T4 and T8.
TestTexture makeTexture(GePixelFormat format, GePixelFormat clutFormat) {
    TestTexture t{format, clutFormat, {}, {}, 0, 0};
    // Any format other than T4, T8 and 5551 is treated as 32 bits per texel, as 8888.
    const int bits = format == kGeFormatT4     ? 4
                     : format == kGeFormatT8   ? 8
                     : format == kGeFormat5551 ? 16
                                               : 32;
    // Pitch is 16 bytes for T4, 32 for T8, 64 for 5551 and 128 for 8888.
    t.pitch = static_cast<std::size_t>(kTexSize * bits / 8);
    t.texels.assign(t.pitch * kTexSize, 0);
    for (int y = 0; y < kTexSize; ++y)
        for (int x = 0; x < kTexSize; ++x) {
            const std::size_t row = static_cast<std::size_t>(y) * t.pitch;
            switch (format) {
            case kGeFormatT4:
                // Even x goes in the low nibble and odd x in the high one; this relies on the
                // buffer being zeroed first.
                t.texels[row + x / 2] |= static_cast<uint8_t>(t4Index(x, y) << (x & 1 ? 4 : 0));
                break;
            case kGeFormatT8:
                t.texels[row + x] = static_cast<uint8_t>(t8Index(x, y));
                break;
            case kGeFormat5551:
                put(t.texels, row + 2 * x, direct5551(x, y), 2);
                break;
            default:
                put(t.texels, row + 4 * x, direct8888(x, y), 4);
                break;
            }
        }
    if (format == kGeFormatT4 || format == kGeFormatT8) {
        const int entries = format == kGeFormatT4 ? 16 : 256;
        // An 8888 table has 4-byte entries; any other table format gets 2-byte entries made by
        // to5551.
        const int size = clutFormat == kGeFormat8888 ? 4 : 2;
        t.clut.assign(static_cast<std::size_t>(entries * size), 0);
        for (int i = 0; i < entries; ++i) {
            const uint32_t c = format == kGeFormatT4 ? t4Colour(i) : t8Colour(i);
            put(t.clut, static_cast<std::size_t>(i * size), size == 4 ? c : to5551(c), size);
        }
        // One block per eight entries: 2 for T4, 32 for T8.
        t.clutBlocks = entries / 8;
    }
    return t;
}

std::vector<uint8_t> bindTexture(const TestTexture &t, bool swizzled) {
    // The engine is given this copy, never t.texels itself, so the linear texels stay unchanged
    // for comparisons.
    std::vector<uint8_t> bytes = swizzled ? swizzle(t.texels, t.pitch, kTexSize) : t.texels;
    geTexMode(t.format, swizzled);
    if (!t.clut.empty()) {
        geClutMode(t.clutFormat, 0, 0xFF);
        geClutLoad(t.clutBlocks, t.clut.data());
    }
    geTexImage(kTexSize, kTexSize, kTexSize, bytes.data(), bytes.size());
    return bytes;
}

} // namespace gfxtest
