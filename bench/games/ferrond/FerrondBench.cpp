// One emulated FERROND frame on the demo cartridge: the board's 240 scan-line slices of the demo program
// (predecoded, interrupts, voice chip) with the native loop replacements and with the program's own
// loops, the same frame as the glue steps it (frame hook, CPU, input step with three trackball players,
// NVRAM service), and the bitmap playfield's render into a 512 x 256 layer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "games/ferrond/FerrondBoard.h"
#include "games/ferrond/FerrondInputs.h"
#include "games/ferrond/FerrondMachine.h"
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

} // namespace

BENCHMARK_MAIN();
