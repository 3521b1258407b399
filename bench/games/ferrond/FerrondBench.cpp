// One emulated FERROND frame on the demo cartridge: the board's 240 scan-line slices of the demo program
// (predecoded, interrupts, voice chip) with the native loop replacements and with the program's own
// loops, the same frame as the glue steps it (frame hook, CPU, input step with three trackball players,
// NVRAM service), the render of the cartridge's planes into a 512 x 256 layer, the bitmap alone, 256
// motion objects with a cold and a warm sprite cache, and a whole frame (board and render) with the
// native routines on and off.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "games/ferrond/FerrondBoard.h"
#include "games/ferrond/FerrondInputs.h"
#include "games/ferrond/FerrondMachine.h"
#include "games/ferrond/FerrondSprites.h"
#include "games/ferrond/FerrondVideo.h"
#include "machines/m68k/TrobGlue.h"
#include "testkit/cpu/m68k/M68kCode.h"

void CreateGame(const char *) {}

namespace {

std::vector<OpcodeHandler> gPredecode(kFerrondProgramBytes / 2);

// The cartridge started without a disc, the demo program copied in, and a few frames run.
bool setUp(bool nativeRoutines = true) {
    FerrondBoard::nativeRoutines = nativeRoutines;
    cpu68.predecoded = 0;
    const auto program = ReadM68kBinary(FERROND_DEMO_PROGRAM);
    if (!program)
        return false;
    ferrondBindModule();
    FerrondBoard::volatileHeld = [] { return true; };
    FerrondBoard::volatileBlock = [] { return gPredecode.data(); };
    FerrondBoard::print = nullptr;
    gFerrondSound = nullptr;
    TrobGlueStartGame(kGlueFerrond);
    uint8_t *image = FerrondGameCart().Image();
    if (!image)
        return false;
    std::copy(program->begin(), program->end(), image);
    cpu68.memory = image;
    FerrondBoard::ResetBoard();
    for (int i = 0; i < 10; ++i)
        FerrondBoard::RunFrame();
    return true;
}

void BM_FerrondBoardFrame(benchmark::State &state) {
    if (!setUp()) {
        state.SkipWithError("demo program missing");
        return;
    }
    for (auto _ : state)
        FerrondBoard::RunFrame();
}
BENCHMARK(BM_FerrondBoardFrame)->Unit(benchmark::kMicrosecond);

void BM_FerrondBoardFrameOwnLoops(benchmark::State &state) {
    if (!setUp(false)) {
        state.SkipWithError("demo program missing");
        return;
    }
    for (auto _ : state)
        FerrondBoard::RunFrame();
    FerrondBoard::nativeRoutines = true;
}
BENCHMARK(BM_FerrondBoardFrameOwnLoops)->Unit(benchmark::kMicrosecond);

void BM_FerrondBitmapRender(benchmark::State &state) {
    if (!setUp()) {
        state.SkipWithError("demo program missing");
        return;
    }
    std::vector<uint16_t> layer(512 * 256);
    TrobRenderTarget = TrobRenderSurface{layer.data(), 512, 256, 2};
    for (auto _ : state) {
        FerrondGameCart().Render(-1);
        benchmark::DoNotOptimize(layer.data());
    }
}
BENCHMARK(BM_FerrondBitmapRender)->Unit(benchmark::kMicrosecond);

void BM_FerrondGlueFrame(benchmark::State &state) {
    if (!setUp()) {
        state.SkipWithError("demo program missing");
        return;
    }
    uint32_t buttons[4] = {1u << 18, 1u << 7, 0, 0};
    int16_t x[16], y[16];
    for (int i = 0; i < 16; ++i)
        x[i] = y[i] = int16_t(100 + i);
    for (auto _ : state)
        TrobGlueStepFrame(kGlueFerrond, buttons, x, y);
}
BENCHMARK(BM_FerrondGlueFrame)->Unit(benchmark::kMicrosecond);

void BM_FerrondBitmapAlone(benchmark::State &state) {
    if (!setUp()) {
        state.SkipWithError("demo program missing");
        return;
    }
    std::vector<uint16_t> layer(512 * 256);
    TrobRenderTarget = TrobRenderSurface{layer.data(), 512, 256, 2};
    for (auto _ : state)
        benchmark::DoNotOptimize(FerrondGameCart().playfield->Draw());
}
BENCHMARK(BM_FerrondBitmapAlone)->Unit(benchmark::kMicrosecond);

// 256 objects of 1 x 1 to 4 x 4 tiles spread over the screen in the eight chains (32 each, every band
// twice), codes all different; cold drops the sprite cache before every frame.
void fillObjects(uint8_t *image) {
    auto word = [&](int entry, int w, uint16_t v) {
        image[kFerrondObjectRam + 8 * uint32_t(entry) + 2 * uint32_t(w)] = uint8_t(v >> 8);
        image[kFerrondObjectRam + 8 * uint32_t(entry) + 2 * uint32_t(w) + 1] = uint8_t(v);
    };
    for (int e = 0; e < 256; ++e) {
        const int chain = e / 32, last = (e % 32) == 31;
        const int w = 1 + e % 4, h = 1 + (e / 4) % 4;
        const int x = (e * 37) % 320, y = 64 * (chain % 4) + (e * 11) % 64 - 4;
        word(e, 0, uint16_t(last ? e : e + 1));
        word(e, 1, uint16_t(1 + 16 * e));
        word(e, 2, uint16_t(x << 7 | (e & 15)));
        word(e, 3, uint16_t(((-(y + 8 * h)) & 0x1FF) << 7 | (w - 1) << 4 | (e & 1) << 3 | (h - 1)));
    }
    for (int k = 0; k < 8; ++k)
        image[kFerrondObjectHeads + 16 * uint32_t(k) + 1] = uint8_t(32 * k);
}

void objectsBench(benchmark::State &state, bool cold) {
    if (!setUp()) {
        state.SkipWithError("demo program missing");
        return;
    }
    fillObjects(FerrondGameCart().Image());
    std::vector<uint16_t> layer(512 * 256);
    TrobRenderTarget = TrobRenderSurface{layer.data(), 512, 256, 2};
    auto &plane = static_cast<O_SpritePlane &>(*FerrondGameCart().sprites);
    plane.Draw();
    for (auto _ : state) {
        if (cold)
            plane.cache.Reset();
        benchmark::DoNotOptimize(plane.Draw());
    }
    state.counters["objects"] = plane.list.Size();
}
void BM_Ferrond256ObjectsColdCache(benchmark::State &state) {
    objectsBench(state, true);
}
void BM_Ferrond256ObjectsWarmCache(benchmark::State &state) {
    objectsBench(state, false);
}
BENCHMARK(BM_Ferrond256ObjectsColdCache)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Ferrond256ObjectsWarmCache)->Unit(benchmark::kMicrosecond);

// The whole headless frame: the board's frame, then every plane rendered.
void wholeFrame(benchmark::State &state, bool native) {
    if (!setUp(native)) {
        state.SkipWithError("demo program missing");
        return;
    }
    std::vector<uint16_t> layer(512 * 256);
    TrobRenderTarget = TrobRenderSurface{layer.data(), 512, 256, 2};
    for (auto _ : state) {
        FerrondBoard::RunFrame();
        FerrondGameCart().Render(-1);
    }
    FerrondBoard::nativeRoutines = true;
}
void BM_FerrondWholeFrameNative(benchmark::State &state) {
    wholeFrame(state, true);
}
void BM_FerrondWholeFrameOwnLoops(benchmark::State &state) {
    wholeFrame(state, false);
}
BENCHMARK(BM_FerrondWholeFrameNative)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FerrondWholeFrameOwnLoops)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
