// The bitmap font every module carries: 256 glyphs on an image of palette-indexed texels, 256 texels wide.
#pragma once

#include <cstdint>

struct sFontGlyph {
    uint16_t u, v, width, height;
};

class Font {
public:
    Font() = default;
    virtual ~Font() = default;
    virtual void Prepare() {}
    // Prepares the block in place and points the fields into it (see FontAttach.cpp).
    static bool Attach(Font *font, uint8_t *block, uint32_t blockBytes);

    const sFontGlyph *glyphs = nullptr;
    int32_t imageHeight = 0;
    const uint8_t *image = nullptr;
    int32_t colourCount = 0;
    const uint8_t *palette = nullptr; // colourCount entries of red, green, blue, alpha
    int32_t lineHeight = 0;
};

class PSPFont : public Font {
public:
    void Prepare() override {}
};

// One positioned character of a text layer.
struct sTextItem {
    int16_t x;
    int16_t y;
    uint8_t character;
    uint8_t unused;
    int16_t colour;
};
