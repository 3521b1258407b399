// One headless SOLLUMBRA frame as the glue runs it - the board's frame of the demo program, the input
// step, then playfield, shadow map, motion objects and alphanumerics into a 512 x 256 layer - with every
// playfield cell, every palette word and all 64 objects (16 tiles tall, half of them behind the
// playfield) rewritten before each frame. Reported: the median and the 99th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/machines/m68k/GlueFrameTimes.h"
#include "games/sollumbra/SollumbraMachine.h"
#include "games/sollumbra/SollumbraVideo.h"
#include "machines/m68k/TrobGlue.h"
#include "testkit/cpu/m68k/M68kCode.h"

void CreateGame(const char *) {}

namespace {

std::vector<OpcodeHandler> gPredecode(kSollumbraPredecodeEnd / 2);
std::vector<uint16_t> gLayer(512 * 256);

void put(uint8_t *image, uint32_t a, uint16_t v) {
    image[a] = uint8_t(v >> 8);
    image[a + 1] = uint8_t(v);
}

uint8_t *setUp() {
    const auto program = ReadM68kBinary(SOLLUMBRA_DEMO_PROGRAM);
    if (!program)
        return nullptr;
    sollumbraBindModule();
    SollumbraBoard::volatileHeld = [] { return true; };
    SollumbraBoard::volatileBlock = [] { return gPredecode.data(); };
    SollumbraBoard::print = nullptr;
    TrobGlueStartGame(kGlueSollumbra);
    SollumbraCart &cart = SollumbraGameCart();
    uint8_t *image = cart.Image();
    if (!image || !cart.playfieldGraphics)
        return nullptr;
    std::copy(program->begin(), program->end(), image);
    for (int i = 0; i < kSollumbraPlayfieldBytes; ++i)
        cart.playfieldGraphics[size_t(i)] = uint8_t((i * 7 + (i >> 6)) & 31);
    for (int i = 0; i < kSollumbraObjectBytes; ++i)
        cart.objectGraphics[size_t(i)] = uint8_t((i * 5 + (i >> 3)) & 15);
    for (int i = 0; i < kSollumbraAlphaBytes; ++i)
        cart.alphaGraphics[size_t(i)] = uint8_t((i >> 3) & 3);
    SollumbraBoard::ResetBoard();
    gTrobGlue.startupFrames = 0;
    for (int i = 0; i < 10; ++i)
        SollumbraBoardMachine().RunFrame();
    return image;
}

void rewriteEverything(uint8_t *image, int frame) {
    for (uint32_t i = 0; i < 4096; ++i)
        put(image, kSollumbraPlayfield + 2 * i, uint16_t(((i + uint32_t(frame)) & 0xFFF) | (i & 3) << 12));
    for (uint32_t a = kSollumbraAlphaPalette; a < 0xB00500; a += 2)
        put(image, a, uint16_t(0xF000 | ((a + uint32_t(frame)) & 0xFFF)));
    // Both object sets: the demo program switches to the second one after frame 300.
    for (uint32_t n = 0; n < 128; ++n) {
        const uint32_t at = kSollumbraObjects + (n >= 64 ? kSollumbraObjectSet2 : 0) + 2 * (n & 63);
        put(image, at, uint16_t(((n * 7 + uint32_t(frame)) & 0x1FF) << 5 | 15));
        put(image, at + 0x80, uint16_t((n * 16) & 0x7FF));
        put(image, at + 0x100, uint16_t((n & 1) << 15 | ((n * 5 + uint32_t(frame)) % 330) << 5));
        put(image, at + 0x180, uint16_t((n + 1) & 63));
    }
    for (uint32_t i = 0; i < 30 * 64; ++i)
        put(image, kSollumbraAlpha + 2 * i, uint16_t(0x2000 | (i & 0x1FF)));
    put(image, kSollumbraVerticalScroll, uint16_t(frame & 0x1FF));
}

void BM_SollumbraFrameEverythingRewritten(benchmark::State &state) {
    uint8_t *image = setUp();
    if (!image) {
        state.SkipWithError("demo program missing");
        return;
    }
    TimeGlueFrames(state, kGlueSollumbra, gLayer.data(), 512, 256,
                   [image](int frame) { rewriteEverything(image, frame); });
    state.counters["objects"] = static_cast<SollumbraSpritePlane *>(SollumbraGameCart().sprites.get())->drawn;
}
BENCHMARK(BM_SollumbraFrameEverythingRewritten)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
