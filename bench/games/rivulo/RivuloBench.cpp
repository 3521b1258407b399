// One headless RIVULO frame as the glue runs it - the board's 389 lines of the demo program, the input
// step, then playfield, priority map, motion objects and alphanumerics into the 384 x 512 layer - with
// every playfield cell and palette word rewritten before each frame and the frame's six snapshots each
// holding a chain of all 256 objects (the list keeps 256). Run with the native routines on (1) and off
// (0). Reported: the median and the 99th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/machines/m68k/GlueFrameTimes.h"
#include "games/rivulo/RivuloGraphics.h"
#include "games/rivulo/RivuloMachine.h"
#include "games/rivulo/RivuloVideo.h"
#include "machines/m68k/TrobGlue.h"
#include "testkit/cpu/m68k/M68kCode.h"

void CreateGame(const char *) {}

namespace {

std::vector<OpcodeHandler> gPredecode(kRivuloPredecodeEnd / 2);
std::vector<uint16_t> gLayer(512 * 512);

void put(uint8_t *image, uint32_t a, uint16_t v) {
    image[a] = uint8_t(v >> 8);
    image[a + 1] = uint8_t(v);
}

// Six bands of 64 lines, each with 256 objects of 2 x 2 tiles in one chain.
void sixSnapshots(long frame) {
    RivuloBoardState &f = RivuloBoard::frame;
    for (int s = 0; s < kRivuloSnapshots; ++s) {
        RivuloSnapshot &snap = f.published[size_t(s)];
        snap.line = 64 * (s + 1);
        snap.linkStart = 0;
        for (int n = 0; n < 256; ++n) {
            uint8_t *e = snap.objects.data() + 8 * n;
            const uint16_t w[4] = {uint16_t(((n * 13 + frame) & 0x1FF) << 6 | 1 << 3 | 1),
                                   uint16_t(1 + (n * 4) % 4000), uint16_t(((n + 1) & 0xFF) | (n & 7) << 13),
                                   uint16_t(((n * 37 + frame) & 0x3FF) << 6 | (n & 15))};
            for (int i = 0; i < 4; ++i) {
                e[2 * i] = uint8_t(w[i] >> 8);
                e[2 * i + 1] = uint8_t(w[i]);
            }
        }
        snap.objects[8 * 255 + 5] = 255; // the chain ends on itself
    }
    f.publishedCount = kRivuloSnapshots;
}

uint8_t *setUp() {
    const auto program = ReadM68kBinary(RIVULO_DEMO_PROGRAM);
    if (!program)
        return nullptr;
    rivuloBindModule();
    RivuloBoard::volatileHeld = [] { return true; };
    RivuloBoard::volatileBlock = [] { return gPredecode.data(); };
    RivuloBoard::print = nullptr;
    TrobGlueStartGame(kGlueRivulo);
    RivuloCart &cart = RivuloGameCart();
    uint8_t *image = cart.Image();
    if (!image || !cart.playfieldGraphics)
        return nullptr;
    std::copy(program->begin(), program->end(), image);
    for (size_t i = 0; i < kRivuloPlayfieldPixels; ++i)
        cart.playfieldGraphics[i] = uint8_t((i * 7 + (i >> 6)) & 15);
    for (size_t i = 0; i < kRivuloObjectPixels; ++i)
        cart.objectGraphics[i] = uint8_t((i * 5 + (i >> 4)) & 15);
    for (size_t i = 0; i < kRivuloAlphaPixels; ++i)
        cart.alphaGraphics[i] = uint8_t((i >> 3) & 3);
    RivuloBoard::ResetBoard();
    gTrobGlue.startupFrames = 0;
    // The snapshots go in after the CPU's frame, before the planes draw.
    RivuloBoardMachine().frameReport = &sixSnapshots;
    for (int i = 0; i < 10; ++i)
        RivuloBoardMachine().RunFrame();
    return image;
}

void rewriteEverything(uint8_t *image, int frame) {
    for (uint32_t i = 0; i < 8192; ++i) {
        put(image, kRivuloPlayfield + 4 * i, uint16_t(((i + uint32_t(frame)) & 15) | (i & 7) << 5));
        put(image, kRivuloPlayfield + 4 * i + 2, uint16_t((i * 3 + uint32_t(frame)) & 0x3FFF));
    }
    for (uint32_t a = kRivuloPalette; a < kRivuloVideoEnd; a += 2)
        put(image, a, uint16_t((a + uint32_t(frame)) & 0x7FFF));
    for (uint32_t i = 0; i < 48 * 64; ++i)
        put(image, kRivuloAlpha + 2 * i, uint16_t((i & 15) << 12 | (i & 0x3FF)));
}

void BM_RivuloFrameSixSnapshots(benchmark::State &state) {
    uint8_t *image = setUp();
    if (!image) {
        state.SkipWithError("demo program missing");
        return;
    }
    RivuloBoard::nativeRoutines = state.range(0) != 0;
    RivuloBoard::InvalidatePredecode();
    TimeGlueFrames(state, kGlueRivulo, gLayer.data(), 512, 512,
                   [image](int frame) { rewriteEverything(image, frame); });
    const auto *sprites = static_cast<RivuloSpritePlane *>(RivuloGameCart().sprites.get());
    state.counters["listed"] = double(sprites->list.size());
    state.counters["drawn"] = sprites->drawn;
}
BENCHMARK(BM_RivuloFrameSixSnapshots)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
