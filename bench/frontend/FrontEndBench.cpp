// Front-end benchmarks: decoding one full-screen RL16 frame of mixed spans (the wheel decodes two frames
// every drawn frame while it turns), the time from start to the built flag on the demo disc, and frames
// of the main menu with the wheel turning, of a full page of high scores and of the options screen.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <random>

#include "framework/flow/PSPFramework.h"
#include "framework/video/Layer.h"
#include "frontend/screens/HighScoreScreen.h"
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

// Times one headless frame (input, screen update, background and particles, drawing and presenting) per
// iteration, `before` running ahead of each, and reports the median and 99th percentile.
void timeFrames(benchmark::State &state, FrontEndHarness &h, const std::function<void()> &before) {
    std::vector<double> frameMs;
    for (auto _ : state) {
        before();
        const auto t0 = std::chrono::steady_clock::now();
        h.Step();
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.SetIterationTime(seconds);
        frameMs.push_back(seconds * 1000.0);
    }
    if (frameMs.empty())
        return;
    std::sort(frameMs.begin(), frameMs.end());
    state.counters["median_ms"] = frameMs[frameMs.size() / 2];
    state.counters["p99_ms"] = frameMs[std::min(frameMs.size() - 1, frameMs.size() * 99 / 100)];
}

bool screenActive(FrontEndHarness &h, int id) {
    return h.ScreenId() == id && h.Game().currentScreen->transition == cScreen::kActive;
}

// A frame of the main menu while the wheel turns without a stop: every frame decodes both wheel frames.
void BM_MainMenuFrameTurning(benchmark::State &state) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [&](FrontEndHarness &h) {
            h.Step(5);
            h.Press(host::kPadDown);
            h.Step(2);
            timeFrames(state, h, [] {});
            h.Release(host::kPadDown);
        },
        FrontEndHarness::ReturningBlock(9));
}
BENCHMARK(BM_MainMenuFrameTurning)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);

// A frame of the high-score screen that fetches and draws a full page of ten entries (the heaviest
// frame it has: the page is redrawn after every scroll or page change).
void BM_HighScoreFrameFullPage(benchmark::State &state) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [&](FrontEndHarness &h) {
            for (int e = 0; e < 15; ++e)
                h.Framework().SetHighScore(9, 0, "ABC", e, 1234567u - uint32_t(e), 0);
            h.StepUntil([&] { return screenActive(h, fe::kScreenMainMenu); }, 20);
            h.Send(fe::kEventR);
            h.StepUntil([&] { return screenActive(h, fe::kScreenHighScores); }, 20);
            auto *screen = static_cast<cHighScoreScreen *>(h.Game().currentScreen);
            timeFrames(state, h, [screen] { screen->redrawCountdown = 1; });
            if (screen->rowsShown != 10)
                state.SkipWithError("the page is not full");
        },
        FrontEndHarness::ReturningBlock(9));
}
BENCHMARK(BM_HighScoreFrameFullPage)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);

// A frame of the options screen with the game's settings shown and the autosave entry rewritten.
void BM_OptionsFrame(benchmark::State &state) {
    FrontEndHarness::Run(
        FrontEndDisc::demo(),
        [&](FrontEndHarness &h) {
            h.StepUntil([&] { return screenActive(h, fe::kScreenMainMenu); }, 20);
            h.Send(fe::kEventSquare);
            h.StepUntil([&] { return screenActive(h, fe::kScreenOptions); }, 20);
            timeFrames(state, h, [] {});
        },
        FrontEndHarness::ReturningBlock(12));
}
BENCHMARK(BM_OptionsFrame)->UseManualTime()->Unit(benchmark::kMicrosecond)->Iterations(600);

} // namespace

BENCHMARK_MAIN();
