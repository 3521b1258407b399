// The engine's public commands: each becomes one Command that runs now or goes into a call list, so the
// two paths share one executor. Also list bookkeeping, reset and the test counters.
#include "GraphicsEngineInternal.h"

#include "Log.h"

#include <algorithm>
#include <cstring>

namespace host {
namespace ge {

namespace {

// Video memory is one 64-byte-aligned static array; videoMemory() and geVideoMemory() hand out its
// address, and geReset() zeroes all of it.
alignas(64) uint8_t gVideoMemory[kVideoMemorySize];

// Returns the smallest e with 2^e >= size, capped at 15, so sizes round up to a power of two: 1
// gives 0, 100 gives 7 (128), 32768 gives 15. The cap keeps the result inside the 4-bit fields
// that TexImage packs.
int exponentOf(int size) {
    int e = 0;
    while (e < 15 && (1 << e) < size)
        ++e;
    return e;
}

// Only 16-bit 5551 and 32-bit 8888 are accepted as draw targets; every other format is refused at
// DrawBuffer.
bool supportedFrameBuffer(GePixelFormat f) {
    return f == kGeFormat5551 || f == kGeFormat8888;
}

} // namespace

// Function-local static, built on first call; every command, the rasteriser and the texture fetch
// share this one Engine.
Engine &engine() {
    static Engine e;
    return e;
}

// Warnings are bit flags in e.warned: the first call for a kind returns true and sets its bit,
// later calls return false until the bit is cleared (geStartList clears the list-full bit, geReset
// clears all).
bool warnOnce(Warning kind) {
    Engine &e = engine();
    if (e.warned & kind)
        return false;
    e.warned |= kind;
    return true;
}

uint8_t *videoMemory() {
    return gVideoMemory;
}

// State changes, shared by immediate execution and replay.
void execute(const Command &c) {
    // Runs both for commands submitted outside recording and, through replay(), for commands read
    // back from a call list, so each op must rely only on the fields that encode() keeps.
    Engine &e = engine();
    switch (c.op) {
    case Op::DrawBuffer: {
        // geDrawBuffer packs the format into the low 8 bits of arg and the clamped row length
        // above it.
        auto format = static_cast<GePixelFormat>(c.arg & 0xFF);
        FrameBuffer fb{format, c.word[0], static_cast<int>(c.arg >> 8)};
        // A refused buffer leaves the previous draw buffer and display format as they were.
        if (!supportedFrameBuffer(format) || !frameBufferBase(fb)) {
            if (warnOnce(kWarnDrawBuffer))
                hostLog("geDrawBuffer: format %d at 0x%x, row length %d is not a usable frame buffer\n",
                        static_cast<int>(format), fb.offset, fb.rowLength);
            return;
        }
        e.draw = fb;
        e.display.format = format; // both buffers share one format: they are exchanged by the swap
        return;
    }
    case Op::DepthBuffer:
        e.depthOffset = c.word[0];
        e.depthRowLength = static_cast<int>(c.arg);
        return;
    case Op::Offset:
        e.offsetX = static_cast<int32_t>(c.word[0]);
        e.offsetY = static_cast<int32_t>(c.word[1]);
        return;
    case Op::Scissor:
        // Each word holds two 16-bit halves, x low and y high; the int16_t cast restores the
        // negative values that geScissor clamped into range.
        e.scissorX0 = static_cast<int16_t>(c.word[0] & 0xFFFF);
        e.scissorY0 = static_cast<int16_t>(c.word[0] >> 16);
        e.scissorX1 = static_cast<int16_t>(c.word[1] & 0xFFFF);
        e.scissorY1 = static_cast<int16_t>(c.word[1] >> 16);
        return;
    case Op::Enable:
    case Op::Disable: {
        const bool on = c.op == Op::Enable;
        // State values not listed here are ignored without a warning.
        switch (static_cast<GeState>(c.arg)) {
        case kGeBlend:
            e.blend = on;
            break;
        case kGeAlphaTest:
            e.alphaTest = on;
            break;
        case kGeTexture2D:
            e.texture2D = on;
            break;
        case kGeScissorTest:
            e.scissorTest = on;
            break;
        case kGeDepthTest:
            e.depthTest = on;
            break;
        }
        return;
    }
    case Op::BlendSourceAlpha:
    case Op::TexFunc:
    case Op::TexWrap:
        return; // the only modes the engine has; the commands exist so lists keep their shape
    case Op::AlphaTest:
        e.alphaReference = static_cast<int>(c.arg & 0xFF);
        return;
    case Op::TexFilter:
        // Minify filter in the low byte, magnify in the next; drawSprite reads bit 0 of whichever
        // applies.
        e.minFilter = static_cast<GeTexFilter>(c.arg & 0xFF);
        e.magFilter = static_cast<GeTexFilter>((c.arg >> 8) & 0xFF);
        return;
    case Op::TexMode:
        e.tex.format = static_cast<GePixelFormat>(c.arg & 0xFF);
        e.tex.swizzled = (c.arg >> 8) & 1;
        return;
    case Op::TexImage:
        // The texel pointer is stored as given, so the caller's buffer must stay valid until the
        // last sprite that samples it is drawn.
        e.tex.widthExp = static_cast<int>(c.arg & 0xF);
        e.tex.heightExp = static_cast<int>((c.arg >> 4) & 0xF);
        e.tex.bufferWidth = static_cast<int>(c.arg >> 8);
        e.tex.texels = static_cast<const uint8_t *>(c.ptr);
        e.tex.bytes = c.bytes;
        ++e.counters.texImages;
        return;
    case Op::ClutMode:
        e.clut.format = static_cast<GePixelFormat>(c.arg & 0xFF);
        // Setting dirty makes the next texture fetch decode the raw table again under the new
        // format.
        e.clut.shift = static_cast<int>((c.arg >> 8) & 31);
        e.clut.mask = static_cast<int>((c.arg >> 13) & 0xFF);
        e.clut.dirty = true;
        return;
    case Op::ClutLoad: {
        // Each block is 8 entries, so the size depends on the entry format in force when this
        // runs: 32 blocks are 1024 bytes for 8888 and 512 for 5551. ClutMode must therefore come
        // before ClutLoad.
        const bool wide = e.clut.format == kGeFormat8888;
        const std::size_t bytes = static_cast<std::size_t>(c.arg) * 8 * (wide ? 4 : 2);
        if (c.ptr && bytes)
            std::memcpy(e.clut.raw, c.ptr, bytes);
        e.clut.dirty = true;
        ++e.counters.clutLoads;
        return;
    }
    case Op::Colour:
        e.colour = c.word[0];
        return;
    case Op::ClearColour:
        e.clearColour = c.word[0];
        return;
    case Op::ClearDepth:
        e.clearDepth = c.word[0];
        return;
    case Op::Clear:
        clearDrawBuffer(c.arg);
        ++e.counters.clears;
        return;
    case Op::Sprites: {
        ++e.counters.draws;
        // An odd count drops its last vertex: 5 becomes 4, i.e. 2 sprites.
        const int count = static_cast<int>(c.arg) & ~1;
        e.counters.sprites += static_cast<uint32_t>(count / 2);
        if (c.vertices) {
            for (int i = 0; i < count; i += 2)
                drawSprite(c.vertices[i], c.vertices[i + 1]);
            return;
        }
        // Replayed lists carry packed vertices: 16 bytes per sprite, each vertex four 16-bit
        // fields, the first two kept unsigned, the last two sign-extended, the fifth GeVertex
        // field set to 0.
        const uint8_t *p = c.packedVertices;
        for (int i = 0; i < count; i += 2, p += 16) {
            GeVertex v[2];
            for (int k = 0; k < 2; ++k) {
                uint16_t f[4];
                std::memcpy(f, p + 8 * k, 8);
                v[k] = GeVertex{f[0], f[1], static_cast<int16_t>(f[2]), static_cast<int16_t>(f[3]), 0};
            }
            drawSprite(v[0], v[1]);
        }
        return;
    }
    case Op::Call:
        // Nesting stops at 4; the depth is raised before replay and lowered after it, so a Call
        // inside the replayed list sees the deeper level.
        if (e.callDepth >= 4) {
            if (warnOnce(kWarnCallDepth))
                hostLog("geCallList: calls nested deeper than 4 lists; the inner call is skipped\n");
            return;
        }
        ++e.callDepth;
        ++e.counters.calls;
        replay(static_cast<const uint8_t *>(c.ptr), c.bytes);
        --e.callDepth;
        return;
    // Count is not a real command; it only ends the enumeration.
    case Op::Count:
        return;
    }
}

// Three paths: while recording, the command is encoded into the call-list buffer and not run; with
// a display list open, its encoded size is counted against the list capacity and it then runs;
// otherwise it just runs.
void submit(const Command &c) {
    Engine &e = engine();
    const std::size_t size = encodedSize(c);
    if (e.recording) {
        // The repeat test compares pointer and block count with the last recorded ClutLoad. For
        // example, two geClutLoad(16, t) calls in a row record only once.
        if (c.op == Op::ClutLoad && c.ptr == e.lastRecordedClut &&
            static_cast<int>(c.arg) == e.lastRecordedClutBlocks)
            return; // the list reads the table when it runs, so a repeated load reads the same entries
        // Overflow is sticky: once one command does not fit, smaller later ones are dropped too,
        // so a list never silently skips a command in its middle; geEndCallList then returns 0.
        if (e.recordOverflow || e.recordUsed + size > e.recordCapacity) {
            e.recordOverflow = true;
            return;
        }
        encode(c, e.recordBuffer + e.recordUsed);
        e.recordUsed += size;
        if (c.op == Op::ClutLoad) {
            e.lastRecordedClut = c.ptr;
            e.lastRecordedClutBlocks = static_cast<int>(c.arg);
        } else if (c.op == Op::ClutMode || c.op == Op::Call) {
            e.lastRecordedClut = nullptr;
        }
        return;
    }
    // The display list only counts bytes; once it is full, commands are neither counted nor
    // executed.
    if (e.listOpen) {
        if (e.listUsed + size > e.listCapacity) {
            if (warnOnce(kWarnListFull))
                hostLog("ge: display list of %zu bytes is full; further commands are dropped\n",
                        e.listCapacity);
            return;
        }
        e.listUsed += size;
    }
    execute(c);
}

} // namespace ge

using namespace ge;

namespace {

// Builds a command with an op and a small argument and submits it.
void simple(Op op, uint32_t arg = 0) {
    Command c;
    c.op = op;
    c.arg = arg;
    submit(c);
}

// Same as simple(), with one 32-bit word as well.
void withWord(Op op, uint32_t word, uint32_t arg = 0) {
    Command c;
    c.op = op;
    c.arg = arg;
    c.word[0] = word;
    submit(c);
}

} // namespace

uint8_t *geVideoMemory() {
    return ge::videoMemory();
}

// The buffer pointer is not used; only its size bounds listUsed. Clearing the list-full bit lets
// each new list warn once.
void geStartList(void *, std::size_t bytes) {
    Engine &e = engine();
    e.listOpen = true;
    e.listCapacity = bytes;
    e.listUsed = 0;
    e.warned &= ~kWarnListFull;
}

// Returns the bytes counted for the list, or 0 when no list was open; the finish callback gets 0.
int geFinishList() {
    Engine &e = engine();
    if (!e.listOpen)
        return 0;
    e.listOpen = false;
    ++e.counters.lists;
    if (e.finishCallback)
        e.finishCallback(0);
    return static_cast<int>(e.listUsed);
}

// Nothing to wait for: every command has already run in submit().
void geSync() {}

bool geListOpen() {
    return engine().listOpen;
}

void geBeginCallList(void *buffer, std::size_t bytes) {
    Engine &e = engine();
    e.recording = true;
    e.recordBuffer = static_cast<uint8_t *>(buffer);
    // A null buffer gets capacity 0, so the first recorded command overflows and the list is
    // dropped.
    e.recordCapacity = buffer ? bytes : 0;
    e.recordUsed = 0;
    e.recordOverflow = false;
    e.lastRecordedClut = nullptr;
    e.lastRecordedClutBlocks = -1;
}

std::size_t geEndCallList() {
    Engine &e = engine();
    if (!e.recording)
        return 0;
    e.recording = false;
    if (e.recordOverflow) {
        if (warnOnce(kWarnCallListFull))
            hostLog("geEndCallList: the call list did not fit its buffer of %zu bytes; it is dropped\n",
                    e.recordCapacity);
        return 0;
    }
    return e.recordUsed;
}

void geCallList(const void *buffer, std::size_t bytes) {
    if (!buffer || bytes == 0)
        return;
    Command c;
    c.op = Op::Call;
    c.ptr = buffer;
    // Lengths above 4 GB are cut to UINT32_MAX to fit Command::bytes.
    c.bytes = static_cast<uint32_t>(std::min<std::size_t>(bytes, UINT32_MAX));
    submit(c);
}

void geSetFinishCallback(GeFinishCallback callback) {
    engine().finishCallback = callback;
}

void geDrawBuffer(GePixelFormat format, uint32_t vramOffset, int rowLength) {
    // Row length is clamped to 0..65535 so it fits above the format byte in arg.
    const int row = std::clamp(rowLength, 0, 0xFFFF);
    withWord(Op::DrawBuffer, vramOffset,
             (static_cast<uint32_t>(format) & 0xFF) | (static_cast<uint32_t>(row) << 8));
}

// Set directly rather than through submit(), so it is neither recorded into call lists nor counted
// in display lists.
void geDisplayBuffer(int width, int height, uint32_t vramOffset, int rowLength) {
    Engine &e = engine();
    e.displayWidth = width;
    e.displayHeight = height;
    e.display.offset = vramOffset;
    e.display.rowLength = rowLength;
}

void geDepthBuffer(uint32_t vramOffset, int rowLength) {
    withWord(Op::DepthBuffer, vramOffset, static_cast<uint32_t>(std::clamp(rowLength, 0, 0xFFFF)));
}

void geOffset(int x, int y) {
    Command c;
    c.op = Op::Offset;
    c.word[0] = static_cast<uint32_t>(x);
    c.word[1] = static_cast<uint32_t>(y);
    submit(c);
}

void geScissor(int x0, int y0, int x1, int y1) {
    auto pack = [](int a, int b) {
        // Each coordinate is clamped to the int16_t range before packing, so values such as 40000
        // become 32767 rather than wrapping.
        return static_cast<uint32_t>(static_cast<uint16_t>(std::clamp(a, -32768, 32767))) |
               (static_cast<uint32_t>(static_cast<uint16_t>(std::clamp(b, -32768, 32767))) << 16);
    };
    Command c;
    c.op = Op::Scissor;
    c.word[0] = pack(x0, y0);
    c.word[1] = pack(x1, y1);
    submit(c);
}

void geEnable(GeState state) {
    simple(Op::Enable, static_cast<uint32_t>(state));
}
void geDisable(GeState state) {
    simple(Op::Disable, static_cast<uint32_t>(state));
}
void geBlendSourceAlpha() {
    simple(Op::BlendSourceAlpha);
}
void geAlphaTestGreater(int reference) {
    simple(Op::AlphaTest, static_cast<uint32_t>(std::clamp(reference, 0, 255)));
}
void geTexFuncModulateRgba() {
    simple(Op::TexFunc);
}

void geTexFilter(GeTexFilter minify, GeTexFilter magnify) {
    simple(Op::TexFilter,
           (static_cast<uint32_t>(minify) & 0xFF) | ((static_cast<uint32_t>(magnify) & 0xFF) << 8));
}

void geTexWrapRepeat() {
    simple(Op::TexWrap);
}

void geTexMode(GePixelFormat format, bool swizzled) {
    simple(Op::TexMode, (static_cast<uint32_t>(format) & 0xFF) | (swizzled ? 0x100u : 0u));
}

void geTexImage(int width, int height, int bufferWidth, const void *texels, std::size_t bytes) {
    if (width < 1 || height < 1 || width > 32768 || height > 32768 || bufferWidth < 1 ||
        bufferWidth > 0xFFFF) {
        if (warnOnce(kWarnTexSize))
            hostLog("geTexImage: size %d x %d, buffer width %d is out of range; texturing draws nothing\n",
                    width, height, bufferWidth);
        // With no texels, the texture fetch warns once and textured sprites draw nothing; sizes of
        // 1 give exponents of 0.
        texels = nullptr;
        bytes = 0;
        width = height = bufferWidth = 1;
    }
    Command c;
    c.op = Op::TexImage;
    // Example: 100 x 64 with buffer width 128 packs 7 | 6 << 4 | 128 << 8.
    c.arg = static_cast<uint32_t>(exponentOf(width)) | (static_cast<uint32_t>(exponentOf(height)) << 4) |
            (static_cast<uint32_t>(bufferWidth) << 8);
    c.ptr = texels;
    // A buffer beyond 4 GB is still bounded correctly by its first 4 GB.
    c.bytes = static_cast<uint32_t>(std::min<std::size_t>(bytes, UINT32_MAX));
    submit(c);
}

void geTexFlush() {}

void geClutMode(GePixelFormat entryFormat, int shift, int mask) {
    simple(Op::ClutMode, (static_cast<uint32_t>(entryFormat) & 0xFF) |
                             (static_cast<uint32_t>(shift & 31) << 8) |
                             (static_cast<uint32_t>(mask & 0xFF) << 13));
}

void geClutLoad(int blocks, const void *table) {
    Command c;
    c.op = Op::ClutLoad;
    // A null table sends 0 blocks, and execute copies nothing for 0 bytes; otherwise blocks are
    // clamped to 0..32 (at most 256 entries).
    c.arg = static_cast<uint32_t>(table ? std::clamp(blocks, 0, 32) : 0);
    c.ptr = table;
    submit(c);
}

void geColor(uint32_t abgr) {
    withWord(Op::Colour, abgr);
}
void geClearColor(uint32_t abgr) {
    withWord(Op::ClearColour, abgr);
}
void geClearDepth(unsigned depth) {
    withWord(Op::ClearDepth, depth);
}
void geClear(unsigned flags) {
    simple(Op::Clear, flags & 0xFF);
}

void geDrawSprites(const GeVertex *vertices, int count) {
    if (!vertices || count < 2)
        return;
    Command c;
    c.op = Op::Sprites;
    // The count is capped at 0xFFFFFE and made even before it is packed into arg.
    c.arg = static_cast<uint32_t>(std::min(count, 0xFFFFFE)) & ~1u;
    c.vertices = vertices;
    submit(c);
}

// Only offset and row length are exchanged; both buffers keep one format. This acts at once, even
// while recording a call list.
void geSwapBuffers() {
    Engine &e = engine();
    std::swap(e.draw.offset, e.display.offset);
    std::swap(e.draw.rowLength, e.display.rowLength);
    ++e.counters.swaps;
}

uint32_t geSwapCount() {
    return engine().counters.swaps;
}
uint32_t geDrawBufferOffset() {
    return engine().draw.offset;
}
uint32_t geDisplayBufferOffset() {
    return engine().display.offset;
}
GePixelFormat geDisplayFormat() {
    return engine().display.format;
}

// Stops lists and recording and drops the callback, but keeps all drawing state and counters.
void geTerminate() {
    Engine &e = engine();
    e.finishCallback = nullptr;
    e.listOpen = false;
    e.recording = false;
}

// Replaces the whole engine, counters and warning bits included, and clears video memory.
void geReset() {
    Engine &e = engine();
    e = Engine{};
    std::memset(gVideoMemory, 0, sizeof gVideoMemory);
}

GeCounters geCounters() {
    return engine().counters;
}
void geResetCounters() {
    engine().counters = GeCounters{};
}

} // namespace host
