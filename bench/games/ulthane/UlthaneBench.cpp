// One headless ULTHANE frame per title on the demo programs: pads into the ports, the render of the
// video state into the work buffers and palettes, the board's CPU frame (slices, timers, interrupts) and
// the copies into two 512 x 480 layers. The pacing wait is not part of it.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "games/ulthane/UlthaneBoard.h"
#include "games/ulthane/UlthanePlayers.h"
#include "games/ulthane/UlthaneVideo.h"
#include "testkit/cpu/m68k/M68kCode.h"

namespace {

bool start(int title, const char *path) {
    const auto program = ReadM68kBinary(path);
    if (!program || program->size() > kUlthaneProgramBytes)
        return false;
    std::memset(gUlthaneImage, 0, sizeof gUlthaneImage);
    std::memcpy(gUlthaneImage, program->data(), program->size());
    gUlthaneSound = nullptr;
    gUlthanePlayers = UlthanePlayersState{};
    ulthaneResetBoard(title, nullptr);
    ulthanePredecodeAndReset();
    return true;
}

void frame(int title, UlthaneRgba *a, UlthaneRgba *b, uint8_t *layerA, uint8_t *layerB) {
    UlthanePad pads[3];
    pads[0].held = ulthanebutton::kRight;
    ulthaneReadInputs(title, pads);
    ulthaneRenderFrame(a, b);
    if (title == kDravenhallTitle)
        dravenhallDetectState();
    else
        ulthaneTrackPlayers();
    ulthaneRunCpuFrame();
    ulthaneCopyPlayfield(layerA, kUlthaneWidth);
    ulthaneCopySprites(layerB, kUlthaneWidth);
}

void BM_UlthaneFrame(benchmark::State &state, int title, const char *path) {
    if (!start(title, path)) {
        state.SkipWithError("demo program missing");
        return;
    }
    std::vector<UlthaneRgba> a(256), b(256);
    std::vector<uint8_t> layerA(kUlthaneWidth * kUlthaneHeight), layerB(kUlthaneWidth * kUlthaneHeight);
    for (int i = 0; i < 10; ++i)
        frame(title, a.data(), b.data(), layerA.data(), layerB.data());
    for (auto _ : state) {
        frame(title, a.data(), b.data(), layerA.data(), layerB.data());
        benchmark::DoNotOptimize(layerB.data());
    }
}

} // namespace

BENCHMARK_CAPTURE(BM_UlthaneFrame, Ulthane, kUlthaneTitle, ULTHANE_PROGRAM)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_UlthaneFrame, Dravenhall, kDravenhallTitle, DRAVENHALL_PROGRAM)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
