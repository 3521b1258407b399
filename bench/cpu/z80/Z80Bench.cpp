// Emulated instructions per second of the Z80 core (test build: flat RAM) on the shared mixed workload.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "cpu/z80/Z80Core.h"
#include "testkit/cpu/z80/Z80Program.h"

namespace {

// The workload's README gives the instruction count of one run to its end marker and the CRC it leaves.
constexpr int64_t kMixInstructions = 8973593;
constexpr uint16_t kMixCrc = 0x2217;
constexpr uint16_t kMixCrcAddress = 0x9000;

bool gStopped = false;
void StopPort(uint8_t port, uint8_t, uint16_t) {
    if (port == 0xFF)
        gStopped = true;
}

void BM_MixZ80(benchmark::State &state) {
    std::vector<uint8_t> image(0x10000);
    if (!z80LoadProgram(image.data(), image.size(), "mixz80", 0)) {
        state.SkipWithError("mixz80 not assembled");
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
        const uint16_t crc = uint16_t(image[kMixCrcAddress] | image[kMixCrcAddress + 1] << 8);
        if (crc != kMixCrc)
            state.SkipWithError("wrong CRC at 0x9000");
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kMixInstructions);
}
BENCHMARK(BM_MixZ80)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
