// Times headless frames of a glue-driven module as the glue runs them - the board's frame and the input
// step, then the planes into one 16-bit layer - with the caller's rewrite of video memory before each
// frame (not timed). Reports the median and the 99th percentile in microseconds.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <vector>

#include "machines/m68k/TrobGlue.h"

template <class Rewrite>
void TimeGlueFrames(benchmark::State &state, int id, uint16_t *layer, int pitch, int height,
                    Rewrite rewrite) {
    uint16_t *layers[1] = {layer};
    const uint32_t buttons[4] = {};
    int16_t x[16], y[16];
    std::fill(x, x + 16, int16_t(128));
    std::fill(y, y + 16, int16_t(128));
    std::vector<double> times;
    int frame = 0;
    for (auto _ : state) {
        rewrite(++frame);
        const auto start = std::chrono::steady_clock::now();
        TrobGlueStepFrame(id, buttons, x, y);
        TrobGlueRunFrame(id, layers, pitch, height, nullptr);
        times.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
    }
    if (times.empty())
        return;
    std::sort(times.begin(), times.end());
    state.counters["median_us"] = times[times.size() / 2];
    state.counters["p99_us"] = times[std::min(times.size() - 1, times.size() * 99 / 100)];
}
