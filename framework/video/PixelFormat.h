// A packed pixel-format code (one hexadecimal digit of bits per channel) and its decoded form.
// Positive codes list red, green, blue, alpha from the top bit down; negative codes alpha, blue, green, red.
#pragma once

#include <cstdint>

struct PixelFormat {
    uint8_t indexed = 0;
    int32_t bits[4] = {};  // red, green, blue, alpha
    int32_t shift[4] = {};
    uint32_t mask[4] = {};
    int32_t bitsPerStoredPixel = 0;
    int32_t bitsPerColour = 0;
    int32_t bytesPerRow = 0;

    void Decode(int32_t code);
    uint32_t PackRgb(uint32_t r, uint32_t g, uint32_t b) const;
    uint32_t PackRgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) const;
};
