/*
 * Turns a format code into bit counts, shifts and masks for each channel, then packs 8-bit colours
 * into that layout.
 */
#include "PixelFormat.h"

void PixelFormat::Decode(int32_t code) {
    uint32_t magnitude = code < 0 ? uint32_t(-int64_t(code)) : uint32_t(code);
    // The lowest digit is the channel in the lowest bits: alpha for a positive code, red for a negative one.
    static const int positiveOrder[4] = {3, 2, 1, 0};
    static const int negativeOrder[4] = {0, 1, 2, 3};
    const int *order = code < 0 ? negativeOrder : positiveOrder;
    int32_t s = 0;
    // Code 0x4444 gives alpha shift 0, blue 4, green 8 and red 12, 16 bits in all; totals above 8
    // round up to whole bytes.
    for (int i = 0; i < 4; ++i) {
        int channel = order[i];
        int32_t b = int32_t(magnitude & 0xF);
        bits[channel] = b;
        shift[channel] = s;
        mask[channel] = ((1u << b) - 1u) << s;
        s += b;
        magnitude >>= 4;
    }
    bitsPerColour = s > 8 ? (s + 7) / 8 * 8 : s;
    bitsPerStoredPixel = bitsPerColour;
}

uint32_t PixelFormat::PackRgb(uint32_t r, uint32_t g, uint32_t b) const {
    uint32_t c[3] = {r, g, b};
    uint32_t out = 0;
    for (int i = 0; i < 3; ++i)
        out |= (c[i] * ((1u << bits[i]) - 1u) / 255u) << shift[i];
    return out;
}

uint32_t PixelFormat::PackRgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) const {
    return PackRgb(r, g, b) | ((a * ((1u << bits[3]) - 1u) / 255u) << shift[3]);
}
