// Front-end benchmarks: decoding one full-screen RL16 frame of mixed spans (the wheel decodes two frames
// every drawn frame while it turns), and the time from start to the built flag on the demo disc.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <random>

#include "tests/frontend/FrontEndHarness.h"
#include "framework/video/Layer.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/Rl16.h"
#include "testkit/common/Rl16Writer.h"

namespace {

// Runs of 1 to 48 transparent and 1 to 32 opaque pixels over the whole 480 x 272 screen (the payload stays
// within the decoder's 131,072-byte buffer).
std::vector<uint8_t> mixedFrame() {
    std::mt19937 random(7);
    std::vector<uint16_t> picture(480 * 272);
    size_t i = 0;
    bool opaque = false;
    while (i < picture.size()) {
        const size_t run = 1 + random() % (opaque ? 32 : 48);
        for (size_t k = 0; k < run && i < picture.size(); ++k, ++i)
            picture[i] = opaque ? uint16_t(0x8000 | (random() & 0x7FFF)) : 0;
        opaque = !opaque;
    }
    return testkit::buildRl16Frame(480, 272, picture, 0);
}

void BM_Rl16FullScreenFrame(benchmark::State &state) {
    const std::vector<uint8_t> record = mixedFrame();
    auto layer = std::make_unique<PSPLayer>(2, LayerRect(0, 0, 480, 272), 0, 0);
    if (!rl16DecodeFrame(record.data(), record.data() + record.size(), layer.get())) {
        state.SkipWithError("the frame does not decode");
        return;
    }
    for (auto _ : state) {
        const uint8_t *next = rl16DecodeFrame(record.data(), record.data() + record.size(), layer.get());
        benchmark::DoNotOptimize(next);
        benchmark::ClobberMemory();
    }
    state.SetLabel(std::to_string(record.size()) + "-byte record");
}
BENCHMARK(BM_Rl16FullScreenFrame)->Unit(benchmark::kMicrosecond);

void BM_StartToBuilt(benchmark::State &state) {
    const FrontEndDisc disc = FrontEndDisc::demo();
    for (auto _ : state) {
        double seconds = 0;
        FrontEndHarness::Run(disc, [&](FrontEndHarness &h) {
            h.StepUntil([&] { return h.Game().built != 0; }, 10);
            seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - h.startTime).count();
        });
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_StartToBuilt)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
