/*
 * Renders the board's tile playfield and sprites into 8-bit colour-index buffers and builds the
 * palettes. ulthaneResetVideo clears the buffers and tile cache and sets the title, the tile
 * graphics base and a 512-entry colour lookup. Each frame, ulthaneRenderFrame turns palette memory
 * into colours, redraws only the playfield cells whose bytes changed, and rebuilds the sprite
 * layer from scratch. For Ulthane, tiles with attribute bit 7 are also drawn into the sprite
 * layer, and sprites with flag bit 2 are drawn again over them. The copy functions pass the
 * buffers to the caller, doubling playfield lines vertically.
 */
#include "UlthaneVideo.h"

#include <cstring>

#include "UlthaneBoard.h"

UlthaneVideoState gUlthaneVideo;

namespace {

struct Cell {
    uint32_t code;
    bool flipX, flipY;
    int group;
    bool foreground;
};

// Each cell is 4 bytes. Byte 1 holds code bits 0 to 7, attribute bits 0 and 1 give code bits 8 and
// 9, bit 6 gives bit 10, bits 2 and 3 give the flips, and the group is 3 minus bits 4 and 5.
// Attribute bit 7 is code bit 11 for Dravenhall but the foreground flag for Ulthane. Example: code
// byte 0x12 with attribute 0x43 gives code 0x712 and group 3.
Cell decodeCell(int n) {
    const uint8_t *v = gUlthaneImage + kUlthaneVideoRam + 4 * n;
    const uint8_t attr = v[3];
    Cell c;
    c.code = v[1] | (attr & 3u) << 8 | ((attr >> 6) & 1u) << 10;
    if (gUlthaneVideo.title == kDravenhallTitle)
        c.code |= uint32_t(attr >> 7) << 11;
    c.flipX = attr & 4;
    c.flipY = attr & 8;
    c.group = 3 - ((attr >> 4) & 3);
    c.foreground = gUlthaneVideo.title == kUlthaneTitle && (attr & 0x80);
    return c;
}

// The tile pixel at row i, column j of the cell as shown (flips applied). Tiles past the graphics
// buffer read as empty.
uint8_t tilePixel(const Cell &c, int i, int j) {
    // Tiles are 64 bytes from tileBase, one byte per pixel and 8 per row, of which only the low
    // nibble is used; the 64-bit sum keeps large codes from wrapping.
    const uint64_t offset = gUlthaneVideo.tileBase + 64ull * c.code + 8u * uint32_t(c.flipY ? 7 - i : i) +
                            uint32_t(c.flipX ? 7 - j : j);
    return offset < kUlthaneGraphicsBytes ? gUlthaneGraphics[offset] & 15 : 0;
}

void drawSprite(uint32_t entry) {
    const uint8_t *m = gUlthaneImage;
    const uint8_t y = m[entry], flags = m[entry + 2], codeByte = m[entry + 4], x = m[entry + 6];
    // Y 0xF1 puts the sprite at kUlthaneSpriteTop and each lower Y moves it two lines down; Y 0
    // marks an unused entry.
    const int top = (0xF1 - int(y)) * 2 + kUlthaneSpriteTop;
    if (y == 0 || top >= kUlthaneSpriteLines)
        return;
    // Code bits 8 and 9 come from flag bits 3 and 6. A sprite is 32 x 32 bytes, 1024 per code;
    // pixel 0 is transparent and both axes wrap at 512.
    const uint32_t code = uint32_t((flags >> 3) & 1) << 8 | uint32_t((flags >> 6) & 1) << 9 | codeByte;
    const uint8_t *image = gUlthaneGraphics + 1024 * code; // code < 1,024: inside the buffer
    const int left = 2 * x;
    // Example: flag bits 0-1 equal to 1 give group 2, so pixel 5 becomes index 64 + 32 + 5 = 101.
    const int base = 64 + 16 * (3 - (flags & 3));
    const bool flipX = flags & 0x10, flipY = flags & 0x20;
    for (int i = 0; i < 32; ++i) {
        const uint8_t *row = image + 32 * (flipY ? 31 - i : i);
        uint8_t *line = gUlthaneVideo.sprites[(top + i) & 511];
        for (int j = 0; j < 32; ++j) {
            const uint8_t p = row[flipX ? 31 - j : j] & 15;
            if (p)
                line[(left + j) & 511] = uint8_t(base + p);
        }
    }
}

// Entries have their data in the odd bytes; the first read is at 0x080009 (the entry at 0x080000 is not).
template <class Pick> void spritePass(Pick pick) {
    // Walks 255 entries 8 bytes apart, skipping those with Y 0 or rejected by pick on their flags
    // byte; later entries draw over earlier ones.
    for (uint32_t k = 0; k < 255; ++k) {
        const uint32_t entry = kUlthaneSpriteRam + 9 + 8 * k;
        if (gUlthaneImage[entry] != 0 && pick(gUlthaneImage[entry + 2]))
            drawSprite(entry);
    }
}

} // namespace

void ulthaneResetVideo(int title) {
    UlthaneVideoState &v = gUlthaneVideo;
    std::memset(v.cache, 0, sizeof v.cache);
    std::memset(v.playfield, 0, sizeof v.playfield);
    std::memset(v.sprites, 0, sizeof v.sprites);
    v.title = title;
    // The tile graphics for Dravenhall start at 0x100000 and those for every other title at
    // 0x80000.
    v.tileBase = title == kDravenhallTitle ? 0x100000 : 0x80000;
    for (int n = 0; n < 512; ++n) {
        auto level = [](int c) { return uint8_t(c * 255 / 7); };
        // Entry n packs three 3-bit levels: the first component from bits 6-8, the second from
        // bits 0-2 and the third from bits 3-5. Each level is scaled from 0-7 to 0-255, so 7 gives
        // 255 and 3 gives 109.
        v.colours[n] = {level((n >> 6) & 7), level(n & 7), level((n >> 3) & 7), 0xFF};
    }
}

void ulthaneDrawTile(int n) {
    const Cell c = decodeCell(n);
    const int row = n / 32, col = n % 32;
    if (row >= 30)
        return; // rows 30 and 31 are off screen and have no buffer lines
    for (int i = 0; i < 8; ++i) {
        uint8_t *line = gUlthaneVideo.playfield[8 * row + i] + 16 * col;
        for (int j = 0; j < 8; ++j) {
            const uint8_t value = uint8_t(64 + 16 * c.group + tilePixel(c, i, j));
            line[2 * j] = value;
            line[2 * j + 1] = value;
        }
    }
}

void ulthaneDrawForegroundTile(int n) {
    const Cell c = decodeCell(n);
    // Only Ulthane cells with attribute bit 7 get here. They are drawn into the sprite layer with
    // indices from 128, so palette B's upper half colours them. Each nonzero pixel becomes a 2 x 2
    // block, and rows 30 and 31 are drawn as well because sprite lines wrap at 512.
    if (!c.foreground)
        return;
    const int row = n / 32, col = n % 32;
    for (int i = 0; i < 8; ++i) {
        const int y = kUlthaneSpriteTop + 16 * row + 2 * i;
        for (int j = 0; j < 8; ++j) {
            const uint8_t p = tilePixel(c, i, j);
            if (!p)
                continue;
            const uint8_t value = uint8_t(128 + 16 * c.group + p);
            for (int dy = 0; dy < 2; ++dy) {
                uint8_t *line = gUlthaneVideo.sprites[(y + dy) & 511];
                line[16 * col + 2 * j] = value;
                line[16 * col + 2 * j + 1] = value;
            }
        }
    }
}

void ulthaneRenderFrame(UlthaneRgba *paletteA, UlthaneRgba *paletteB) {
    UlthaneVideoState &v = gUlthaneVideo;
    const uint8_t *m = gUlthaneImage;
    for (int c = 0; c < 64; ++c) {
        // A 9-bit index into colours: bit 0 of the first byte and all of the second.
        const uint32_t index = (m[kUlthanePaletteRam + 2 * c] & 1u) << 8 | m[kUlthanePaletteRam + 2 * c + 1];
        UlthaneRgba rgba = v.colours[index];
        if (paletteA)
            paletteA[64 + c] = rgba;
        // Palette B holds the same 64 colours twice: at 64-127 with colour 8 of each group of 16
        // transparent, and at 128-191 with colour 0 of each group transparent. Either palette may
        // be null.
        if (paletteB) {
            rgba.a = c % 16 == 8 ? 0 : 0xFF;
            paletteB[64 + c] = rgba;
            rgba.a = c % 16 == 0 ? 0 : 0xFF;
            paletteB[128 + c] = rgba;
        }
    }
    for (int n = 0; n < 1024; ++n) {
        const uint8_t code = m[kUlthaneVideoRam + 4 * n + 1], attr = m[kUlthaneVideoRam + 4 * n + 3];
        // The cache keeps each cell's last code and attribute bytes so unchanged cells are not
        // redrawn; a palette change needs no redraw because the buffers hold indices.
        if (v.cache[n][0] != code || v.cache[n][1] != attr) {
            v.cache[n][0] = code;
            v.cache[n][1] = attr;
            ulthaneDrawTile(n);
        }
    }
    // The sprite layer is cleared and fully redrawn each frame: all sprites first, then for
    // Ulthane the foreground tiles and the flag-bit-2 sprites on top.
    std::memset(v.sprites, 0, sizeof v.sprites);
    spritePass([](uint8_t) { return true; });
    if (v.title == kUlthaneTitle) {
        for (int n = 0; n < 1024; ++n)
            ulthaneDrawForegroundTile(n);
        spritePass([](uint8_t flags) { return (flags & 4) != 0; });
    }
}

void ulthaneCopyPlayfield(uint8_t *pixels, int pitch) {
    if (!pixels)
        return;
    // Each playfield line goes to two consecutive output lines, pitch bytes apart, kUlthaneWidth
    // bytes each; a null target does nothing.
    for (int line = 0; line < kUlthanePlayfieldLines; ++line) {
        std::memcpy(pixels + size_t(2 * line) * size_t(pitch), gUlthaneVideo.playfield[line], kUlthaneWidth);
        std::memcpy(pixels + size_t(2 * line + 1) * size_t(pitch), gUlthaneVideo.playfield[line],
                    kUlthaneWidth);
    }
}

void ulthaneCopySprites(uint8_t *pixels, int pitch) {
    if (!pixels)
        return;
    // Copies kUlthaneHeight sprite lines one to one, starting at line kUlthaneSpriteTop; a null
    // target does nothing.
    for (int row = 0; row < kUlthaneHeight; ++row)
        std::memcpy(pixels + size_t(row) * size_t(pitch), gUlthaneVideo.sprites[kUlthaneSpriteTop + row],
                    kUlthaneWidth);
}
