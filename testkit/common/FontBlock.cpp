// Serialises a font block in either byte order.
#include "FontBlock.h"

#include <stdexcept>

namespace testkit {
namespace {

void put16(std::vector<uint8_t> &out, uint16_t v, bool swapped) {
    if (swapped) {
        out.push_back(uint8_t(v >> 8));
        out.push_back(uint8_t(v));
    } else {
        out.push_back(uint8_t(v));
        out.push_back(uint8_t(v >> 8));
    }
}

void put32(std::vector<uint8_t> &out, uint32_t v, bool swapped) {
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(swapped ? v >> (24 - 8 * i) : v >> (8 * i)));
}

} // namespace

std::vector<uint8_t> buildFontBlock(const FontBlockSpec &spec, bool swapped) {
    if (spec.image.size() != size_t(256) * spec.imageHeight)
        throw std::runtime_error("buildFontBlock: the image must be 256 x imageHeight texels");
    std::vector<uint8_t> out = {'T', 'O', 'N', 'F'};
    // The marker is written in the block's byte order, so a reader of the other order sees it swapped.
    put32(out, kFontMarkerNative, swapped);
    put32(out, static_cast<uint32_t>(spec.palette.size()), swapped);
    for (const auto &colour : spec.palette)
        out.insert(out.end(), colour.begin(), colour.end());
    for (const FontGlyphSpec &glyph : spec.glyphs) {
        put16(out, glyph.u, swapped);
        put16(out, glyph.v, swapped);
        put16(out, glyph.width, swapped);
        put16(out, glyph.height, swapped);
    }
    put16(out, spec.lineHeight, swapped);
    put16(out, spec.imageHeight, swapped);
    out.resize((out.size() + 15) / 16 * 16, 0);
    out.insert(out.end(), spec.image.begin(), spec.image.end());
    return out;
}

} // namespace testkit
