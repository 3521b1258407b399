// Inside the software graphics engine: the state record, the command record shared by immediate
// execution and call-list replay, and the entry points of the rasteriser.
//
// Files:
//   GraphicsEngineState.cpp      state commands, list handling, reset, counters
//   GraphicsEngineCommands.cpp   the compact call-list encoding, recording and replay
//   GraphicsEngineRaster.cpp     sprite set-up, clipping, the per-row pipeline, blending and writing
//   GraphicsEngineTexture.cpp    texel fetch per texture format (linear, swizzled, bounds-checked),
//                                bilinear filtering, colour-table decoding
//   GraphicsEngineWalk.cpp       fused loops for textures drawn at their own size
//   GraphicsEngineFrameBuffer.cpp  frame buffers: clear, swap, read-back
//   GraphicsEnginePixel.h        texel decoding and fragment output shared by the loops
#pragma once

#include "GraphicsEngine.h"

#include <cstddef>
#include <cstdint>

namespace host::ge {

// The bound texture, as the last geTexImage/geTexMode gave it.
struct Texture {
    GePixelFormat format = kGeFormatT8;
    bool swizzled = false;
    int widthExp = 0;
    int heightExp = 0;
    int bufferWidth = 1;
    const uint8_t *texels = nullptr;
    std::size_t bytes = 0;
};

// Colour-table memory holds the raw entries as loaded; they are decoded to 8-8-8-8 only when a draw
// needs them after a load or a mode change, so text that reloads per colour pays per load, not per glyph.
struct Clut {
    GePixelFormat format = kGeFormat8888;
    int shift = 0;
    int mask = 0xFF;
    alignas(16) uint8_t raw[1024] = {};
    uint32_t rgba[256] = {};
    bool dirty = true;
};

struct FrameBuffer {
    GePixelFormat format = kGeFormat8888;
    uint32_t offset = 0;
    int rowLength = 512;
};

// Warnings are logged once per kind until the next reset, so a broken frame cannot flood the log.
enum Warning : unsigned {
    kWarnDrawBuffer = 1u << 0,
    kWarnTexFormat = 1u << 1,
    kWarnTexMissing = 1u << 2,
    kWarnClutFormat = 1u << 3,
    kWarnListFull = 1u << 4,
    kWarnCallListFull = 1u << 5,
    kWarnCallListBad = 1u << 6,
    kWarnCallDepth = 1u << 7,
    kWarnDisplay = 1u << 8,
    kWarnTexSize = 1u << 9,
};

struct Engine {
    FrameBuffer draw;
    FrameBuffer display{kGeFormat8888, 0x88000, 512};
    int displayWidth = kScreenWidth;
    int displayHeight = kScreenHeight;
    uint32_t depthOffset = 0;
    int depthRowLength = 512;
    int offsetX = 0, offsetY = 0;
    int scissorX0 = 0, scissorY0 = 0, scissorX1 = kScreenWidth, scissorY1 = kScreenHeight;
    bool blend = false;
    bool alphaTest = false;
    bool texture2D = false;
    bool scissorTest = false;
    bool depthTest = false;
    int alphaReference = 0;
    GeTexFilter minFilter = kGeFilterNearest;
    GeTexFilter magFilter = kGeFilterNearest;
    Texture tex;
    Clut clut;
    uint32_t colour = 0xFFFFFFFF;
    uint32_t clearColour = 0;
    unsigned clearDepth = 0;

    // Display list (immediate mode): bytes the commands would take, bounded by the list buffer.
    bool listOpen = false;
    std::size_t listCapacity = 0;
    std::size_t listUsed = 0;
    // Call-list recording into the caller's buffer.
    bool recording = false;
    uint8_t *recordBuffer = nullptr;
    std::size_t recordCapacity = 0;
    std::size_t recordUsed = 0;
    bool recordOverflow = false;
    const void *lastRecordedClut = nullptr; // consecutive loads of one table collapse while recording
    int lastRecordedClutBlocks = -1;
    int callDepth = 0;

    GeFinishCallback finishCallback = nullptr;
    GeCounters counters;
    unsigned warned = 0;
};

Engine &engine();
uint8_t *videoMemory();
bool warnOnce(Warning kind); // true the first time a kind is seen since the last reset

// ---- commands (GraphicsEngineCommands.cpp) ----
enum class Op : uint8_t {
    DrawBuffer = 1,
    DepthBuffer,
    Offset,
    Scissor,
    Enable,
    Disable,
    BlendSourceAlpha,
    AlphaTest,
    TexFunc,
    TexFilter,
    TexWrap,
    TexMode,
    TexImage,
    ClutMode,
    ClutLoad,
    Colour,
    ClearColour,
    ClearDepth,
    Clear,
    Sprites,
    Call,
    Count
};

// One engine command. `arg` carries up to 24 bits; `word` the extra 32-bit values of the command.
// Sprites come either as the caller's vertices (immediate) or as packed vertices inside a call list.
struct Command {
    Op op{};
    uint32_t arg = 0;
    uint32_t word[2] = {0, 0};
    const void *ptr = nullptr;
    uint32_t bytes = 0;
    const GeVertex *vertices = nullptr;
    const uint8_t *packedVertices = nullptr;
};

std::size_t encodedSize(const Command &command);
// Writes the command at `out` (encodedSize bytes).
void encode(const Command &command, uint8_t *out);
// Reads one command; returns its size, 0 when the bytes do not hold a whole valid command.
std::size_t decode(const uint8_t *in, std::size_t available, Command &command);
// Runs a command now: state change, clear, draw or call.
void execute(const Command &command);
// Immediate execution or recording, whichever is current; every public command goes through here.
void submit(const Command &command);
void replay(const uint8_t *list, std::size_t bytes);

// ---- rasteriser (GraphicsEngineRaster.cpp) ----
void drawSprite(const GeVertex &a, const GeVertex &b);
void clearDrawBuffer(unsigned flags);
// Address of the draw buffer's pixel (0, 0), or null when the buffer does not fit in video memory.
uint8_t *frameBufferBase(const FrameBuffer &fb);

// ---- textures (GraphicsEngineTexture.cpp) ----
struct TexView {
    const uint8_t *base = nullptr;
    std::size_t bytes = 0;
    uint32_t pitch = 0; // bytes per texture row
    uint32_t widthMask = 0, heightMask = 0;
    const uint32_t *clut = nullptr;
    int clutShift = 0;
    uint32_t clutMask = 0xFF;
    GePixelFormat format = kGeFormatT8;
    bool linearInside = false; // linear layout and the whole sampled area inside the buffer
};
// Fills `out` with n texels (8-8-8-8, red lowest) along a row of screen pixels. u and v are 16.16
// texel coordinates at the first pixel's centre, du and dv their per-pixel steps (modulo 2^32: the
// texture sizes divide 2^16, so wrapping stays exact).
using RowFetch = void (*)(const TexView &tex, uint32_t *out, int n, uint32_t u, uint32_t v, uint32_t du,
                          uint32_t dv);
// Chooses the fetch loop for the bound texture; null when it cannot be sampled (and the draw is
// dropped). Fills `view`.
RowFetch selectRowFetch(bool bilinear, bool rowConstant, TexView &view);
// A fused 1:1 loop from one texture row (texels from firstColumn on, no wrap inside the row) straight
// into the frame buffer; null when the texture or the output has no such loop.
using RowWalk = void (*)(const TexView &tex, const uint8_t *row, uint32_t firstColumn, uint8_t *dst, int n,
                         uint32_t reference);
RowWalk selectRowWalk(const TexView &view, GePixelFormat frameBuffer, bool blend, bool alphaTest);
// Bytes from the texture base that sampling the whole texture can touch.
std::size_t textureSpan(const Texture &tex);
void decodeClut(Clut &clut);

// 5-5-5-1 (red lowest) to 8-8-8-8 and back; channels widen as (c << 3) | (c >> 2), the alpha bit reads as
// 0 or 255 and is written from the top bit of alpha. Widening is an OR of one part per byte of the pixel
// (green straddles the bytes, but its bits land apart), so two 256-entry tables do it.
struct Expand5551Table {
    uint32_t low[256];
    uint32_t high[256];
};
constexpr Expand5551Table makeExpand5551Table() {
    Expand5551Table t{};
    for (uint32_t x = 0; x < 256; ++x) {
        const uint32_t r = x & 31, gLow = x >> 5, gHigh = x & 3, b = (x >> 2) & 31;
        t.low[x] = ((r << 3) | (r >> 2)) | (((gLow << 3) | (gLow >> 2)) << 8);
        t.high[x] = (((gHigh << 6) | (gHigh << 1)) << 8) | (((b << 3) | (b >> 2)) << 16) |
                    ((x & 0x80) ? 0xFF000000u : 0u);
    }
    return t;
}
inline constexpr Expand5551Table kExpand5551 = makeExpand5551Table();
inline uint32_t expand5551(uint32_t p) {
    return kExpand5551.low[p & 0xFF] | kExpand5551.high[(p >> 8) & 0xFF];
}
inline uint16_t pack5551(uint32_t c) {
    return static_cast<uint16_t>(((c >> 3) & 0x1F) | ((c >> 6) & 0x3E0) | ((c >> 9) & 0x7C00) |
                                 ((c >> 16) & 0x8000));
}

} // namespace host::ge
