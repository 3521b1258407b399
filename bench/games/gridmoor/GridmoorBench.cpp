// One emulated GRIDMOOR frame on the demo cartridge: the paged board's frame (two active runs, the VBLANK
// window, the tail), and the same frame with the alphanumerics, the four playfield layers and the two
// sprite layers drawn into 8-bit buffers; then the paged build's speed on the mixed workload.
#include <benchmark/benchmark.h>

#include <vector>

#include "games/gridmoor/GridmoorBoard.h"
#include "games/gridmoor/GridmoorVideo.h"
#include "testkit/cpu/m68k/M68kCode.h"
#include "testkit/cpu/m68k/MixedWorkload.h"

namespace {

bool setUp() {
    const auto program = ReadM68kBinary(GRIDMOOR_DEMO_PROGRAM);
    if (!program)
        return false;
    gridmoorPowerOn(program->data(), program->size());
    for (int i = 0; i < 10; ++i)
        gridmoorRunFrame();
    return true;
}

void BM_GridmoorBoardFrame(benchmark::State &state) {
    if (!setUp()) {
        state.SkipWithError("demo program missing");
        return;
    }
    for (auto _ : state)
        gridmoorRunFrame();
}
BENCHMARK(BM_GridmoorBoardFrame);

void BM_GridmoorFrameWithVideo(benchmark::State &state) {
    if (!setUp()) {
        state.SkipWithError("demo program missing");
        return;
    }
    GridmoorVideo video;
    std::vector<uint8_t> tiles(64 * 64, 1);
    video.SetGraphics(tiles, tiles, std::vector<uint8_t>(128 * 4, 2));
    std::vector<uint8_t> pixels[7];
    for (auto &p : pixels)
        p.assign(352 * 240, 0);
    GridmoorTarget alpha{pixels[0].data(), 336, 336, 240};
    GridmoorTarget pf[4];
    for (int l = 0; l < 4; ++l)
        pf[l] = {pixels[1 + l].data(), 336, 336, 240};
    GridmoorTarget sprites[2] = {{pixels[5].data(), 352, 352, 240}, {pixels[6].data(), 336, 336, 240}};
    for (auto _ : state) {
        gridmoorRunFrame();
        video.RenderAlpha(gGridmoor.memory, alpha);
        video.UpdatePlayfield(gGridmoor.memory);
        video.RenderPlayfield(gGridmoor.memory, pf);
        video.RenderSprites(gGridmoor.memory, sprites);
        benchmark::DoNotOptimize(pixels[1].data());
    }
}
BENCHMARK(BM_GridmoorFrameWithVideo);

// The paged build (predecoded window, budget tested after groups of four) on the mixed workload, to set
// beside m68k_bench's flat builds.
void BM_GridmoorPagedMixedWorkload(benchmark::State &state) {
    const auto program = ReadM68kBinary(MIXED68K_PROGRAM);
    if (!program) {
        state.SkipWithError("mixed workload missing");
        return;
    }
    bool correct = true;
    for (auto _ : state) {
        state.PauseTiming();
        gridmoorPowerOn(program->data(), program->size());
        // The program with its data, the done marker and the whole stack as RAM.
        MemoryPageTable &m = gGridmoor.memory;
        gGridmoor.rom = m.MapRange(0, 0x3FFFF, MemoryPageTable::kRam);
        gGridmoor.romSize = 0x40000;
        std::copy(program->begin(), program->end(), gGridmoor.rom);
        m.MapRange(MixedWorkload::kDoneAddress, MixedWorkload::kDoneAddress + 0xFFF, MemoryPageTable::kRam);
        m.MapRange(0xFE0000, 0xFEFFFF, MemoryPageTable::kRam);
        GridmoorBoard::Reset();
        state.ResumeTiming();
        correct = runMixedWorkload(gridmoorRunCycles, [&](uint32_t a) { return m.ReadLong(a); }) && correct;
    }
    if (!correct)
        state.SkipWithError("wrong checksum: the run was not correct");
    state.SetItemsProcessed(int64_t(state.iterations() * MixedWorkload::kInstructions));
}
BENCHMARK(BM_GridmoorPagedMixedWorkload)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
