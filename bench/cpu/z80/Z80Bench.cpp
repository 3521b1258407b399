// Emulated instructions per second of the Z80 core (test build: flat RAM) on the project's mixed workload
// (bench/cpu/z80/mixedz80.asm) and, when it is beside the checkout, the shared one.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "cpu/z80/Z80Core.h"
#include "testkit/cpu/z80/Z80Program.h"

namespace {

// A workload runs from 0 to OUT (0xFF),A; the word it leaves at 0x9000 tells whether the run was correct.
struct Workload {
    const char *name;
    int64_t instructions; // one run, counted by the program test that steps it
    uint16_t checksum;
};
constexpr uint16_t kChecksumAddress = 0x9000;
constexpr Workload kMixed{"mixedz80", 1929225, 0x921F};
constexpr Workload kShared{"mixz80", 8973593, 0x2217}; // from the shared workload's README

bool gStopped = false;
void StopPort(uint8_t port, uint8_t, uint16_t) {
    if (port == 0xFF)
        gStopped = true;
}

void RunWorkload(benchmark::State &state, const Workload &workload) {
    std::vector<uint8_t> image(0x10000);
    if (!z80LoadProgram(image.data(), image.size(), workload.name, 0)) {
        state.SkipWithError("workload not assembled (the shared one is built only when it is there)");
        return;
    }
    const std::vector<uint8_t> fresh = image;
    Z80Slice frame[] = {{60000, 0}, {0, 0}};
    for (auto _ : state) {
        state.PauseTiming();
        image = fresh;
        Z80State s;
        s.mem = image.data();
        s.portOut = StopPort;
        s.sliceList = frame;
        z80Reset<Z80TestBuild>(s);
        gStopped = false;
        state.ResumeTiming();
        while (!gStopped)
            z80RunFrame<Z80TestBuild>(s);
        state.PauseTiming();
        const uint16_t sum = uint16_t(image[kChecksumAddress] | image[kChecksumAddress + 1] << 8);
        if (sum != workload.checksum)
            state.SkipWithError("wrong checksum at 0x9000: the run was not correct");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * workload.instructions);
}

void BM_MixedZ80(benchmark::State &state) {
    RunWorkload(state, kMixed);
}
BENCHMARK(BM_MixedZ80)->Unit(benchmark::kMillisecond);

#ifdef QVL_SHARED_MIXZ80
void BM_MixZ80(benchmark::State &state) {
    RunWorkload(state, kShared);
}
BENCHMARK(BM_MixZ80)->Unit(benchmark::kMillisecond);
#endif

} // namespace

BENCHMARK_MAIN();
