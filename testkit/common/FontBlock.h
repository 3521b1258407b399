// The font data block the framework attaches: magic "TONF", a byte-order marker, the palette, 256 glyph
// rectangles, line height, image height and a 256-texel-wide sheet of palette indexes at the first 16-byte
// boundary after the header. The project's own font is drawn here from small pixel patterns.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace testkit {

struct FontGlyphSpec {
    uint16_t u = 0, v = 0, width = 0, height = 0;
};

struct FontBlockSpec {
    std::vector<std::array<uint8_t, 4>> palette; // red, green, blue, alpha
    std::array<FontGlyphSpec, 256> glyphs{};
    uint16_t lineHeight = 16;
    uint16_t imageHeight = 0;
    std::vector<uint8_t> image; // 256 x imageHeight indexes
};

constexpr uint32_t kFontMarkerNative = 0x12345678;
constexpr uint32_t kFontMarkerSwapped = 0x78563412;

// The block bytes; with `swapped` every multi-byte field is stored in the other byte order (the marker
// then reads 0x78563412).
std::vector<uint8_t> buildFontBlock(const FontBlockSpec &spec, bool swapped = false);

// The project's font: 226 colours (an alpha ramp of one light grey), glyphs 16 rows high for the printable
// ASCII codes and the button glyphs 0x80 cross, 0x81 circle, 0x82 triangle, 0x83 square, 0x84 L, 0x85 R,
// 0x86 left arrow and 0x87 right arrow; line height 16, a sheet of 256 x 171. The space has width 0
// in the block (the reader gives it half the width of 'M').
FontBlockSpec makeProjectFont();

} // namespace testkit
