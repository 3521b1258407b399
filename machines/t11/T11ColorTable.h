// The board's 16-bit palette word (red, green, blue, intensity: four bits each, red highest) as red,
// green and blue bytes: channel = c x 16 x (11 + i) / 26, so full white tops out at 240.
#pragma once

#include <array>
#include <cstdint>

// Red, green, blue in the first three bytes; the fourth byte is 0.
using T11Rgb = std::array<uint8_t, 4>;

constexpr T11Rgb t11ConvertPaletteWord(uint16_t word) {
    const unsigned intensity = word & 15u;
    auto channel = [intensity](unsigned c) {
        return static_cast<uint8_t>(c * 16u * (11u + intensity) / 26u);
    };
    return {channel(word >> 12), channel((word >> 8) & 15u), channel((word >> 4) & 15u), 0};
}

// The whole conversion, built once and kept for the life of the module.
const std::array<T11Rgb, 65536> &t11BuildColorTable();
