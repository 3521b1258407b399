// The console's graphics engine, replaced by a software rasteriser over a 2 MB video-memory array.
//
// The drawing model is the one the framework and the game modules rely on: display lists executed as
// written (immediate mode), recorded call lists replayed later, textured sprites given as two vertices in
// screen coordinates, T4/T8 textures with colour tables copied at load time, 5551/8888 direct textures,
// the swizzled texture layout, blending with source alpha, an alpha test passing alpha above 0, nearest
// magnification and bilinear minification, wrap repeat, the quarter-turn rule for sprites whose y values
// are exchanged (and mirroring for exchanged u or v), clear, scissor, 5551 and 8888 frame buffers.
//
// Texel fetches never leave the buffer that holds the texture: geTexImage is given the buffer's size, and
// bytes outside it read as 0.
//
// Exact pixels (our own rules; the goldens depend on them):
// - A sprite covers the screen pixels x0 <= x < x1, y0 <= y < y1 of the rectangle its two vertices span
//   (either vertex may be the top-left one), clipped to the 480 x 272 screen and, when enabled, the
//   scissor. Texture coordinates are interpolated linearly from vertex 0's to vertex 1's value and
//   sampled at pixel centres in 16.16 fixed point. When the vertices lie on the rectangle's other
//   diagonal ((x1 - x0) * (y1 - y0) < 0, e.g. the y values exchanged), u follows the screen y axis and v
//   the x axis (a quarter turn: u runs up the screen, u = 0 at the bottom edge); exchanged u or v values
//   mirror the texture.
// - Nearest sampling when neither axis is shrunk, bilinear (when the minification filter asks for it)
//   when a screen pixel steps over more than one texel along either axis. Coordinates wrap (repeat).
// - Modulate: channel = texel * (colour + 1) >> 8. Alpha test: passes when alpha > reference. Blend:
//   round((src * a + dst * (255 - a)) / 255) per channel; the written pixel takes the source alpha.
// - 5-5-5-1 reads as (c << 3) | (c >> 2), alpha 0 or 255; writing keeps the top 5 bits, alpha >= 128.
// - Vertex z, the screen offset, the depth buffer and the depth test are kept as state only: sprites are
//   given in screen coordinates and nothing here tests depth.
#pragma once

#include <cstddef>
#include <cstdint>

namespace host {

constexpr std::size_t kVideoMemorySize = 2 * 1024 * 1024;
constexpr int kScreenWidth = 480;
constexpr int kScreenHeight = 272;

// Pixel formats, numbered as the engine numbers them (a layer stores this number).
enum GePixelFormat : int {
    kGeFormat5650 = 0,
    kGeFormat5551 = 1,
    kGeFormat4444 = 2,
    kGeFormat8888 = 3,
    kGeFormatT4 = 4,
    kGeFormatT8 = 5,
};

enum GeState : int { kGeBlend, kGeAlphaTest, kGeTexture2D, kGeScissorTest, kGeDepthTest };

// Clear flags.
enum : unsigned { kGeClearColour = 1, kGeClearStencil = 2, kGeClearDepth = 4, kGeClearFast = 0x10 };

enum GeTexFilter : int { kGeFilterNearest = 0, kGeFilterLinear = 1, kGeFilterLinearMipLinear = 7 };

// A sprite vertex as the framework writes it: 16-bit texture coordinates, 16-bit screen coordinates.
struct GeVertex {
    uint16_t u, v;
    int16_t x, y, z;
};
static_assert(sizeof(GeVertex) == 10, "sprite vertices are 10 bytes");

// Video memory: the frame buffers and whatever the bump allocator hands out live here.
uint8_t *geVideoMemory();

// Display lists. In immediate mode every command executes as it is written; the list buffer only bounds
// how much may be written before the list is finished (commands past it are dropped and logged).
// Commands given with no list open execute as well. Between geBeginCallList and geEndCallList commands
// are recorded into the given buffer instead (a compact encoding of our own: vertices are copied into the
// list, textures and colour tables are recorded by address and read when the list is called, as the
// console's engine reads them when it runs the list) and executed later by geCallList, against the
// engine state current at that time; state a list changes stays changed. geDisplayBuffer is not a list
// command: it takes effect at once even while recording.
void geStartList(void *listBuffer, std::size_t bytes);
int geFinishList(); // executes the finish signal: the finish callback runs at once (the list is complete)
void geSync();      // waits until the engine is idle; immediate mode is always idle
bool geListOpen();
void geBeginCallList(void *buffer, std::size_t bytes);
std::size_t geEndCallList(); // bytes recorded (0 when nothing was recorded or the buffer overflowed)
void geCallList(const void *buffer, std::size_t bytes);
using GeFinishCallback = void (*)(int arg);
void geSetFinishCallback(GeFinishCallback callback);

// Drawing state.
void geDrawBuffer(GePixelFormat format, uint32_t vramOffset, int rowLength);
void geDisplayBuffer(int width, int height, uint32_t vramOffset, int rowLength);
void geDepthBuffer(uint32_t vramOffset, int rowLength);
void geOffset(int x, int y);
void geScissor(int x0, int y0, int x1, int y1); // x1, y1 exclusive
void geEnable(GeState state);
void geDisable(GeState state);
void geBlendSourceAlpha();          // source alpha, one minus source alpha, added
void geAlphaTestGreater(int reference); // passes alpha above the reference
void geTexFuncModulateRgba();
void geTexFilter(GeTexFilter minify, GeTexFilter magnify);
void geTexWrapRepeat();
void geTexMode(GePixelFormat format, bool swizzled);
// Texture level 0: width and height are powers of two (others are rounded up; at most 32768);
// bufferWidth is the row length in texels. Supported formats: T4, T8, 5551, 8888 (T4: even texels in the
// low nibble); a swizzled texture is stored in blocks of 16 bytes x 8 rows, byte x of row y at
// (y / 8) * 8 * pitch + (x / 16) * 128 + (y % 8) * 16 + (x % 16).
// `bytes` is the size of the buffer holding the texture: fetches never leave it.
void geTexImage(int width, int height, int bufferWidth, const void *texels, std::size_t bytes);
void geTexFlush();
// Colour table: entries are copied when loaded (blocks of 8 entries, at most 32), so the caller may
// rewrite its table (inside a call list: when the list is called). Supported entry formats: 5551, 8888.
void geClutMode(GePixelFormat entryFormat, int shift, int mask);
void geClutLoad(int blocks, const void *table);
void geColor(uint32_t abgr);
void geClearColor(uint32_t abgr);
void geClearDepth(unsigned depth);
// Clears the screen area of the draw buffer (within the scissor when enabled): kGeClearColour writes red,
// green and blue, kGeClearStencil the alpha (the stencil lives there); depth is not kept. Fast clear gives
// the same result.
void geClear(unsigned flags);
// Draws count / 2 sprites, each from two consecutive vertices. The vertices are copied at once.
void geDrawSprites(const GeVertex *vertices, int count);

// Buffer exchange: the draw buffer becomes the displayed one and the other way round.
void geSwapBuffers();
uint32_t geDrawBufferOffset();
uint32_t geDisplayBufferOffset();
GePixelFormat geDisplayFormat();
uint32_t geSwapCount(); // swaps since start: the presenter tells presented frames from repeated ones

// Terminates the engine before a hand-over (drops the finish callback, closes any list).
void geTerminate();
// Resets all engine state and clears video memory (tests run several scenes in one process).
// After a reset: 8-8-8-8 draw buffer at 0 and display buffer at 0x88000 (row length 512), scissor the
// whole screen (test off), blend, alpha test and texturing off, filters nearest, T8 textures, 8-8-8-8
// colour table (shift 0, mask 0xFF), colour white, clear colour 0, no list open.
void geReset();

// Commands executed since the last reset (call-list replays included), so tests can count batches.
struct GeCounters {
    uint32_t lists = 0;     // display lists finished
    uint32_t draws = 0;     // geDrawSprites commands
    uint32_t sprites = 0;   // sprites in them
    uint32_t clutLoads = 0;
    uint32_t texImages = 0;
    uint32_t clears = 0;
    uint32_t calls = 0;     // call lists executed
    uint32_t swaps = 0;
};
GeCounters geCounters();
void geResetCounters();

// Reads the displayed 480 x 272 picture as 8-8-8-8 pixels (red in the lowest byte, alpha forced to 255).
void geReadDisplay(uint32_t *rgba480x272);

} // namespace host
