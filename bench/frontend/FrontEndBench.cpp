// Front-end benchmarks: decoding one full-screen RL16 frame of mixed spans (the wheel decodes two frames
// every drawn frame while it turns), the time from start to the built flag on the demo disc, and a frame
// of the main menu with the wheel turning.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <random>

#include "framework/video/Layer.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/Rl16.h"
#include "host/Pad.h"
#include "testkit/common/Rl16Writer.h"
#include "tests/frontend/FrontEndHarness.h"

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

// One headless frame of the main menu (input, screen update, background and particles, drawing and
// presenting) while the wheel turns without a stop: every frame decodes both wheel frames.
void BM_MainMenuFrameTurning(benchmark::State &state) {
    const FrontEndDisc disc = FrontEndDisc::demo();
    std::vector<double> frameMs;
    FrontEndHarness::Run(
        disc,
        [&](FrontEndHarness &h) {
            h.Step(5);
            h.Press(host::kPadDown);
            h.Step(2);
            for (auto _ : state) {
                const auto t0 = std::chrono::steady_clock::now();
                h.Step();
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
                state.SetIterationTime(seconds);
                frameMs.push_back(seconds * 1000.0);
            }
            h.Release(host::kPadDown);
        },
        FrontEndHarness::ReturningBlock(9));
    if (frameMs.empty())
        return;
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    state.counters["p99_ms"] = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
}
BENCHMARK(BM_MainMenuFrameTurning)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);

} // namespace

BENCHMARK_MAIN();
