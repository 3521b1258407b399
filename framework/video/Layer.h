// A drawable surface of a module's screen: an 8-bit indexed or 16/24-bit direct pixel buffer placed on the
// screen through a chain of rectangles, or (text layers) a ring of positioned characters drawn from the
// framework font. PSPLayer adds what the graphics engine needs.
#pragma once

#include <cstdint>

#include "host/GraphicsEngine.h"
#include "LayerRect.h"
#include "PixelFormat.h"

struct sTextItem; // one positioned character of a text layer (see LayerText)

struct PaletteEntry {
    uint8_t r, g, b, a;
};

class Layer {
public:
    Layer(unsigned type, LayerRect source, int depth, unsigned flags);
    Layer(const Layer &other) = default; // clones share pixels, palette and colour table
    Layer &operator=(const Layer &) = delete;
    virtual ~Layer();
    virtual uint8_t *GetPixelsForWrite() { return pixels; }

    // Screen mapping.
    void GetScreenScale(float &sx, float &sy) const;
    void GetPixelScale(float &sx, float &sy) const;
    void GetScreenOrigin(float &x, float &y) const;
    bool HitTest(int x, int y) const;
    void ZeroTransparentColours();
    const LayerRect &ScreenRect() const;

    // Text (text layers; see LayerText.cpp).
    void AllocTextItems(int count);
    void ClearText();
    void SetTextCursor(int x, int y);
    void SetTextCursorX(int x);
    void SetTextCursorY(int y);
    void GetTextCursor(int &x, int &y) const;
    void SetTextColour(uint16_t colour);
    void SetTextScale(float scale);
    void SetDefaultTextPalette();
    void RecolourText(uint16_t colour);
    void PrintText(const char *text);
    void Printf(const char *format, ...) __attribute__((format(printf, 2, 3)));
    int TextWidth(const char *text) const;
    int TextHeight(const char *text) const;
    int TextWidthOnScreen(const char *text) const;
    int TextHeightOnScreen(const char *text) const;

    uint8_t *pixels = nullptr;
    LayerRect source;
    int32_t depth = 0;
    LayerRect display;
    LayerRect virtualRect;
    uint8_t visible = 1;
    PixelFormat format;
    PaletteEntry *palette = nullptr;
    uint8_t rotated = 0;
    uint8_t fullScreenRelative = 0;
    uint8_t videoMemory = 0;
    LayerRect clip;
    uint8_t clipEnabled = 0;
    sTextItem *textItems = nullptr;
    int32_t textCapacity = 0, textFirst = 0, textNext = 0, textWordStart = 0;
    float textScale = 1.0f;
    int32_t tabWidth = 250;
    uint8_t stripDrawing = 0;
    int32_t textCursorX = 0, textCursorY = 0;
    uint16_t textColour = 0;
    uint8_t isText = 0;
    Layer *next = nullptr;
    const char *name = "";
    int32_t gameScreenMark = 0;

    unsigned type = 0;
    bool ownsBuffers = true; // false for clones: the layer they copy owns pixels, palette and colour table
};

// Layer sizes come from outside data (pictures, animations), so they are bounded: a pixel buffer larger
// than a 4,096 x 4,096 picture (the largest an image may be, eight times video memory) or a side longer
// than the engine's largest texture is refused, and the layer has no pixels.
constexpr uint64_t kLayerMaxBufferBytes = 16u * 1024u * 1024u;
constexpr int32_t kLayerMaxSide = 32768;

class PSPLayer : public Layer {
public:
    PSPLayer(unsigned type, LayerRect source, int depth, unsigned flags);
    PSPLayer(const PSPLayer &other); // clone
    ~PSPLayer() override;

    int32_t textureWidth = 1;
    int32_t textureRows = 0;
    int32_t textureWidthExponent = 0;
    int32_t textureHeightExponent = 0;
    uint32_t *colourTable = nullptr;
    host::GeVertex characterVertices[512] = {};
    host::GeVertex spriteVertices[2] = {};
    int32_t engineFormat = -1;
    int32_t swizzled = 0;

    // Bytes the pixel buffer holds (texture width x power-of-two rows x bytes per pixel); 0 when the size
    // was refused.
    uint32_t pixelBytes = 0;
    bool sizeRefused = false;

private:
    void refuseSize(uint64_t bytes);
};
