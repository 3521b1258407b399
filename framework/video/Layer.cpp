/*
 * Builds layers in two stages. Layer derives the rectangles, base pixel format, palette and text
 * defaults from the type table; PSPLayer then switches to the engine's format, sizes a
 * power-of-two texture and allocates its buffers from video memory or the heap. Clones share those
 * buffers with ownsBuffers false, so only the original frees them. The screen-mapping methods
 * chain the source, display, virtual and screen rectangles to place pixels and to hit-test points.
 */
#include "Layer.h"
#include "framework/text/Font.h" // sTextItem, owned by the layer

#include <cstdlib>
#include <cstring>

#include "framework/flow/Framework.h"
#include "host/Log.h"

namespace {

// Per type: the base code Layer decodes, whether pixels are palette indices, and the engine code
// and format PSPLayer switches to. A zero code decodes nothing.
struct LayerTypeInfo {
    int32_t baseCode;   // format of the platform-independent layer
    bool indexed;
    int32_t engineCode; // format the graphics engine reads
    int32_t engineFormat;
};

// Types 0-7; type 6 has no pixels at all.
const LayerTypeInfo kLayerTypes[8] = {
    {0x5550, false, -0x1555, host::kGeFormat5551}, {0x5550, true, -0x8888, host::kGeFormatT8},
    {0x5551, false, -0x1555, host::kGeFormat5551}, {0x5551, true, -0x8888, host::kGeFormatT8},
    {0x8880, false, -0x888, host::kGeFormat8888},  {0x8880, true, -0x8888, host::kGeFormatT8},
    {0, false, 0, -1},                             {0, true, -0x8888, host::kGeFormatT8},
};

constexpr unsigned kTextType = 7;
constexpr unsigned kFlagSwizzled = 8;
constexpr unsigned kFlagVideoMemory = 16;

// 300 gives 512 with exponent 9; n of 1 or less gives 1 and 0.
int32_t powerOfTwoAtLeast(int32_t n, int32_t *exponent) {
    int32_t value = 1, e = 0;
    while (value < n) {
        value <<= 1;
        ++e;
    }
    if (exponent)
        *exponent = e;
    return value;
}

// Video-memory layers that did not fit fall back to the heap; only those buffers are freed with the layer.
bool insideVideoMemory(const void *p) {
    const uint8_t *base = host::geVideoMemory();
    const uint8_t *q = static_cast<const uint8_t *>(p);
    return q >= base && q < base + host::kVideoMemorySize;
}

void freeBuffer(void *p) {
    if (p && !insideVideoMemory(p))
        std::free(p);
}

// aligned_alloc needs a size that is a multiple of the alignment, so 1000 bytes at 128 become
// 1024, and only the 1000 requested bytes are zeroed.
void *allocateBuffer(bool videoMemory, uint32_t alignment, uint32_t bytes) {
    if (videoMemory && gFramework)
        return gFramework->AllocVramAligned(alignment, bytes);
    void *p = std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
    if (p)
        std::memset(p, 0, bytes);
    return p;
}

} // namespace

// A type above 7 is read as type 6, which has no pixels.
Layer::Layer(unsigned layerType, LayerRect sourceRect, int layerDepth, unsigned flags) : type(layerType) {
    source = sourceRect;
    display = LayerRect(0, 0, source.Width(), source.Height());
    virtualRect = display;
    clip = display;
    depth = layerDepth;
    videoMemory = (flags & kFlagVideoMemory) ? 1 : 0;
    const LayerTypeInfo &info = kLayerTypes[type < 8 ? type : 6];
    // Type 7's base code is 0, so text layers decode the fallback code instead.
    if (type == kTextType || info.baseCode != 0) {
        format.Decode(info.baseCode ? info.baseCode : -0x8888);
        format.indexed = info.indexed ? 1 : 0;
        if (info.indexed)
            format.bitsPerStoredPixel = 8;
    }
    // Indexed layers start with 256 zeroed entries, all with alpha 0.
    if (info.indexed) {
        palette = new PaletteEntry[256];
        std::memset(palette, 0, sizeof(PaletteEntry) * 256);
    }
    if (type == kTextType) {
        tabWidth = 250;
        textScale = 1.0f;
        isText = 1;
        display = source;
        SetDefaultTextPalette();
        textColour = 7;
        virtualRect = LayerRect(0, 0, 480, 272);
    }
}

// Only the owner deletes the shared palette; every layer deletes its text ring, because PSPLayer
// clones start with none.
Layer::~Layer() {
    if (ownsBuffers)
        delete[] palette;
    palette = nullptr;
    delete[] textItems; // each layer owns its text ring (clones start without one)
    textItems = nullptr;
}

const LayerRect &Layer::ScreenRect() const { return fullScreenRelative ? gFullScreenRect : gDisplayRect; }

void Layer::GetScreenScale(float &sx, float &sy) const {
    const LayerRect &s = ScreenRect();
    sx = float(s.Width()) / float(virtualRect.Width());
    sy = float(s.Height()) / float(virtualRect.Height());
}

// A 240-wide source shown 480 wide, on a 480-wide screen over a 640-wide virtual space, gives 2 x
// 0.75 = 1.5 screen pixels per source pixel.
void Layer::GetPixelScale(float &sx, float &sy) const {
    GetScreenScale(sx, sy);
    sx *= float(display.Width()) / float(source.Width());
    sy *= float(display.Height()) / float(source.Height());
}

void Layer::GetScreenOrigin(float &x, float &y) const {
    float sx, sy;
    GetScreenScale(sx, sy);
    const LayerRect &s = ScreenRect();
    x = float(-source.left) + float(display.left) * sx + float(s.left);
    y = float(-source.top) + float(display.top) * sy + float(s.top);
}

// With clipping on, the point is mapped from screen into virtual space through the display
// rectangle and tested against clip (x 240 becomes 320 for 480 over 640); otherwise display is
// tested directly. Both tests include the right and bottom edges.
bool Layer::HitTest(int x, int y) const {
    if (clipEnabled == 1) {
        const LayerRect &d = gDisplayRect;
        if (d.Width() == 0 || d.Height() == 0)
            return false;
        int vx = (x - d.left) * virtualRect.Width() / d.Width();
        int vy = (y - d.top) * virtualRect.Height() / d.Height();
        return clip.left <= vx && vx <= clip.right && clip.top <= vy && vy <= clip.bottom;
    }
    return display.left <= x && x <= display.right && display.top <= y && y <= display.bottom;
}

void Layer::ZeroTransparentColours() {
    if (!palette)
        return;
    for (int i = 0; i < 256; ++i)
        if (palette[i].a == 0)
            palette[i].r = palette[i].g = palette[i].b = 0;
}

PSPLayer::PSPLayer(unsigned layerType, LayerRect sourceRect, int layerDepth, unsigned flags)
    : Layer(layerType, sourceRect, layerDepth, flags) {
    const LayerTypeInfo &info = kLayerTypes[type < 8 ? type : 6];
    // Sizes are checked before any allocation, so a refused layer keeps null pixels and no colour
    // table.
    if (type != kTextType && (source.Width() > kLayerMaxSide || source.Height() > kLayerMaxSide)) {
        refuseSize(uint64_t(0));
        return;
    }
    // Rows stay at the source height; the power-of-two height only sizes the buffer.
    textureWidth = powerOfTwoAtLeast(source.Width(), &textureWidthExponent);
    textureRows = source.Height();
    int32_t textureHeight = powerOfTwoAtLeast(source.Height(), &textureHeightExponent);
    // Type 6 decodes nothing, so its bits per pixel stay 0 and it gets no pixel buffer.
    if (info.engineCode != 0) {
        format.Decode(info.engineCode);
        format.indexed = info.indexed ? 1 : 0;
        if (info.indexed)
            format.bitsPerStoredPixel = 8;
    }
    engineFormat = info.engineFormat;
    if (type == 4)
        format.bitsPerStoredPixel = 32; // the engine reads 8-8-8-8 texels for this type
    swizzled = (flags & kFlagSwizzled) ? 1 : 0;
    if (info.indexed)
        colourTable = static_cast<uint32_t *>(allocateBuffer(videoMemory, 16, 1024));
    if (type == kTextType) {
        textureWidth = 256;
        textureRows = 256;
        textureWidthExponent = textureHeightExponent = 8;
        return;
    }
    // A 300 x 200 indexed layer gives 512 bytes per row and 256 rows, 131072 bytes in all.
    format.bytesPerRow = textureWidth * format.bitsPerStoredPixel / 8;
    // Rows up to the power of two the engine samples, so that no texel fetch leaves the buffer.
    const uint64_t bytes = uint64_t(uint32_t(format.bytesPerRow)) * uint64_t(uint32_t(textureHeight));
    if (bytes > kLayerMaxBufferBytes) {
        refuseSize(bytes);
        return;
    }
    pixelBytes = uint32_t(bytes);
    if (pixelBytes)
        pixels = static_cast<uint8_t *>(allocateBuffer(videoMemory, 128, pixelBytes));
}

void PSPLayer::refuseSize(uint64_t bytes) {
    host::hostLog(
        "Layer: %d x %d pixels of type %u (%llu bytes) refused: a layer holds at most %d x %d pixels "
        "and %llu bytes\n",
        source.Width(), source.Height(), type, static_cast<unsigned long long>(bytes), kLayerMaxSide,
        kLayerMaxSide, static_cast<unsigned long long>(kLayerMaxBufferBytes));
    sizeRefused = true;
    pixelBytes = 0;
    textureWidth = 1;
    textureRows = 0;
    textureWidthExponent = textureHeightExponent = 0;
}

// Clearing ownsBuffers keeps both destructors from freeing the shared buffers; a null next keeps
// the clone out of any list until it is inserted.
PSPLayer::PSPLayer(const PSPLayer &other) : Layer(other) {
    ownsBuffers = false;
    next = nullptr;
    name = "no-name";
    textItems = nullptr; // the text ring is not shared: a clone starts without text
    textCapacity = textFirst = textNext = textWordStart = 0;
    textureWidth = other.textureWidth;
    textureRows = other.textureRows;
    textureWidthExponent = other.textureWidthExponent;
    textureHeightExponent = other.textureHeightExponent;
    colourTable = other.colourTable;
    engineFormat = other.engineFormat;
    swizzled = other.swizzled;
    pixelBytes = other.pixelBytes;
}

// Video-memory pixels are only reported, not returned. The colour table goes through freeBuffer,
// which skips video memory.
PSPLayer::~PSPLayer() {
    if (pixels && ownsBuffers) {
        if (insideVideoMemory(pixels)) {
            if (gFramework)
                gFramework->DebugPrintf("Layer Deleted (likely from VRAM). Unsafe. Memory Leak\n");
        } else {
            std::free(pixels);
        }
    }
    if (ownsBuffers)
        freeBuffer(colourTable);
    pixels = nullptr;
    colourTable = nullptr;
}
