// One headless OSTRANY frame as the glue runs it - the board's frame of the demo program, the four-player
// input step, then playfield, shadow map, motion objects and alphanumerics into a 512 x 256 layer - with
// the worst picture a frame can bring: every playfield cell, every palette word and a chain of all 1,024
// objects (2 x 2 tiles each) rewritten before each frame. Reported: the median and the 99th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/machines/m68k/GlueFrameTimes.h"
#include "games/ostrany/OstranyMachine.h"
#include "games/ostrany/OstranyVideo.h"
#include "machines/m68k/TrobGlue.h"
#include "testkit/cpu/m68k/M68kCode.h"

void CreateGame(const char *) {}

namespace {

std::vector<OpcodeHandler> gPredecode(kOstranyPredecodeEnd / 2);
std::vector<uint16_t> gLayer(512 * 256);

void put(uint8_t *image, uint32_t a, uint16_t v) {
    image[a] = uint8_t(v >> 8);
    image[a + 1] = uint8_t(v);
}

// The cartridge started without a disc, the demo program and patterned graphics copied in.
uint8_t *setUp() {
    const auto program = ReadM68kBinary(OSTRANY_DEMO_PROGRAM);
    if (!program)
        return nullptr;
    ostranyBindModule();
    OstranyBoard::volatileHeld = [] { return true; };
    OstranyBoard::volatileBlock = [] { return gPredecode.data(); };
    OstranyBoard::print = nullptr;
    TrobGlueStartGame(kGlueOstrany);
    OstranyCart &cart = OstranyGameCart();
    uint8_t *image = cart.Image();
    if (!image || !cart.tileGraphics)
        return nullptr;
    std::copy(program->begin(), program->end(), image);
    for (int i = 0; i < kOstranyTileBytes; ++i)
        cart.tileGraphics[size_t(i)] = uint8_t((i * 7 + (i >> 6)) & 15);
    for (int i = 0; i < kOstranyAlphaBytes; ++i)
        cart.alphaGraphics[size_t(i)] = uint8_t((i >> 3) & 3);
    cart.sprites->Invalidate();
    OstranyBoard::ResetBoard();
    gTrobGlue.startupFrames = 0;
    for (int i = 0; i < 10; ++i)
        OstranyBoardMachine().RunFrame();
    return image;
}

void rewriteEverything(uint8_t *image, int frame) {
    for (uint32_t i = 0; i < 4096; ++i)
        put(image, kOstranyPlayfield + 2 * i, uint16_t(((i + uint32_t(frame)) & 0x3FF) | (i & 7) << 12));
    for (uint32_t a = kOstranyAlphaPalette; a < 0x910600; a += 2)
        put(image, a, uint16_t(0xF000 | ((a + uint32_t(frame)) & 0xFFF)));
    for (uint32_t n = 0; n < 1024; ++n) {
        const uint32_t at = kOstranyObjectCodes + 2 * n;
        put(image, at, uint16_t(0x400 + 4 * (n & 63)));
        put(image, at + 0x800, uint16_t(((n * 5 + uint32_t(frame)) & 0x1FF) << 7 | (n & 15)));
        put(image, at + 0x1000, uint16_t(((n * 3 + uint32_t(frame)) & 0x1FF) << 7 | 0x09));
        put(image, at + 0x1800, uint16_t((n + 1) & 1023));
    }
    for (uint32_t i = 0; i < 64; ++i)
        put(image, kOstranyChainHeads + 2 * i, uint16_t(i * 16));
    for (uint32_t i = 0; i < 30 * 64; ++i)
        put(image, kOstranyAlpha + 2 * i, uint16_t(0x8000 | (i & 0x1FF)));
    put(image, kOstranyHorizontalScroll, uint16_t(frame & 0x1FF));
    put(image, kOstranyVerticalScroll, uint16_t((frame & 0x1FF) << 7));
}

void BM_OstranyFrameEverythingRewritten(benchmark::State &state) {
    uint8_t *image = setUp();
    if (!image) {
        state.SkipWithError("demo program missing");
        return;
    }
    TimeGlueFrames(state, kGlueOstrany, gLayer.data(), 512, 256,
                   [image](int frame) { rewriteEverything(image, frame); });
    // What the last frame drew, so a frame that drew nothing cannot pass for a fast one.
    state.counters["objects"] = static_cast<OstranySpritePlane *>(OstranyGameCart().sprites.get())->drawn;
    state.counters["cpu_frames"] = double(OstranyBoard::state.frames);
}
BENCHMARK(BM_OstranyFrameEverythingRewritten)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
