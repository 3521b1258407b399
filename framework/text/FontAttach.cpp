// Attaching a font block: byte order, the derived space and tab widths, palette clamping.
//
// The block is linked in, but it is read like outside data: every count, offset and glyph rectangle is
// checked against the block's size before anything is written, and a bad block leaves the font empty (the
// text code then draws and measures nothing).
#include <cstring>

#include "Font.h"
#include "host/Log.h"

namespace {

constexpr uint32_t kMarkerNative = 0x12345678;
constexpr uint32_t kMarkerSwapped = 0x78563412;
constexpr uint32_t kMarkerAttached = 0x11223344;
constexpr uint32_t kGlyphTableBytes = 256 * 8;

uint32_t load32(const uint8_t *p, bool swapped) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return swapped ? __builtin_bswap32(v) : v;
}

uint16_t load16(const uint8_t *p, bool swapped) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return swapped ? __builtin_bswap16(v) : v;
}

void store16(uint8_t *p, uint16_t v) { std::memcpy(p, &v, 2); }

uint8_t clampComponent(uint8_t c) { return c > 235 ? 235 : (c < 15 ? 15 : c); }

} // namespace

bool Font::Attach(Font *font, uint8_t *block, uint32_t blockBytes) {
    if (!font || !block || blockBytes < 12) {
        host::hostLog("Font::Attach: no font block\n");
        return false;
    }
    const uint32_t marker = load32(block + 4, false);
    const bool attached = marker == kMarkerAttached;
    const bool swapped = marker == kMarkerSwapped;
    if (!attached && !swapped && marker != kMarkerNative) {
        host::hostLog("Font::Attach: unknown byte-order marker 0x%08X\n", marker);
        return false;
    }
    const bool readSwapped = swapped; // an attached block is already in this reader's order
    const uint32_t colours = load32(block + 8, readSwapped);
    if (colours > 256) {
        host::hostLog("Font::Attach: %u colours (at most 256)\n", colours);
        return false;
    }
    const uint32_t table = 12 + 4 * colours;
    const uint32_t metrics = table + kGlyphTableBytes;
    if (metrics + 4 > blockBytes) {
        host::hostLog("Font::Attach: the block (%u bytes) ends inside its glyph table\n", blockBytes);
        return false;
    }
    const uint32_t imageHeight = load16(block + metrics + 2, readSwapped);
    const uint32_t imageOffset = (metrics + 4 + 15) / 16 * 16;
    if (uint64_t(imageOffset) + 256u * imageHeight > blockBytes) {
        host::hostLog("Font::Attach: the image of 256 x %u texels runs past the block (%u bytes)\n", imageHeight,
                      blockBytes);
        return false;
    }
    for (int c = 0; c < 256; ++c) {
        const uint8_t *g = block + table + 8 * c;
        const uint32_t u = load16(g, readSwapped), v = load16(g + 2, readSwapped);
        const uint32_t w = load16(g + 4, readSwapped), h = load16(g + 6, readSwapped);
        // The space and the tab are never drawn; their widths are derived below.
        if (c != ' ' && c != '\t' && w > 0 && (u + w > 256 || v + h > imageHeight)) {
            host::hostLog("Font::Attach: glyph %d (%u,%u %ux%u) leaves the %u-row sheet\n", c, u, v, w, h, imageHeight);
            return false;
        }
    }

    if (attached) {
        // Prepared before (another font object, or a second framework in one process): only point into it.
        host::hostLog("Font::Attach: block already attached; sharing it\n");
    } else {
        if (swapped) {
            const uint32_t n = colours;
            std::memcpy(block + 8, &n, 4);
            for (uint32_t i = 0; i < kGlyphTableBytes / 2 + 2; ++i) {
                uint8_t *p = block + table + 2 * i; // the glyph words, then line height and image height
                store16(p, load16(p, true));
            }
        }
        auto *glyphWords = block + table;
        auto width = [&](int c) { return load16(glyphWords + 8 * c + 4, false); };
        auto height = [&](int c) { return load16(glyphWords + 8 * c + 6, false); };
        if (width(' ') == 0)
            store16(glyphWords + 8 * ' ' + 4, uint16_t(width('M') >> 1));
        store16(glyphWords + 8 * '\t' + 4, 8);
        store16(glyphWords + 8 * '\t' + 6, height(' '));
    }
    font->colourCount = static_cast<int32_t>(colours);
    font->palette = block + 12;
    font->glyphs = reinterpret_cast<const sFontGlyph *>(block + table);
    font->lineHeight = load16(block + metrics, false);
    font->imageHeight = static_cast<int32_t>(imageHeight);
    font->image = block + imageOffset;
    font->Prepare();
    if (!attached) {
        const uint32_t done = kMarkerAttached;
        std::memcpy(block + 4, &done, 4);
        for (uint32_t i = 0; i < colours; ++i)
            for (int k = 0; k < 3; ++k)
                block[12 + 4 * i + k] = clampComponent(block[12 + 4 * i + k]);
    }
    return true;
}
