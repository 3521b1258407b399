// One emulated KRELLOS frame on the demo cartridge: the board's 264 lines, and the same frame with the
// alphanumerics, the playfield and the motion objects drawn into swizzled 8-bit buffers. Then the paged
// build's speed (every opcode word through the page table, a budget test per instruction) on the mixed
// workload, to set beside m68k_bench's flat builds.
#include <benchmark/benchmark.h>

#include <vector>

#include "games/krellos/KrellosBoard.h"
#include "games/krellos/KrellosVideo.h"
#include "testkit/cpu/m68k/M68kCode.h"
#include "testkit/cpu/m68k/MixedWorkload.h"

namespace {

bool setUp() {
    const auto program = ReadM68kBinary(KRELLOS_DEMO_PROGRAM);
    if (!program)
        return false;
    krellosPowerOn(program->data(), program->size());
    for (int i = 0; i < 10; ++i)
        krellosRunFrame();
    return true;
}

void BM_KrellosBoardFrame(benchmark::State &state) {
    if (!setUp()) {
        state.SkipWithError("demo program missing");
        return;
    }
    for (auto _ : state)
        krellosRunFrame();
}
BENCHMARK(BM_KrellosBoardFrame);

void BM_KrellosFrameWithVideo(benchmark::State &state) {
    if (!setUp()) {
        state.SkipWithError("demo program missing");
        return;
    }
    KrellosVideo video;
    std::vector<uint8_t> tiles(64 * 64, 1);
    video.SetGraphics(tiles, tiles, std::vector<uint8_t>(64 * 4, 2));
    std::vector<uint8_t> pixels[3];
    for (auto &p : pixels)
        p.assign(512 * 256, 0);
    const KrellosTarget alpha{pixels[0].data(), 512}, playfield{pixels[1].data(), 512},
        sprites{pixels[2].data(), 512};
    uint32_t palette[256];
    for (auto _ : state) {
        krellosRunFrame();
        KrellosVideo::AlphaPalette(gKrellos.memory, palette);
        video.RenderAlpha(gKrellos.memory, alpha);
        KrellosVideo::PlayfieldPalette(gKrellos.memory, palette);
        video.RenderPlayfield(gKrellos.memory, playfield);
        KrellosVideo::ObjectPalette(gKrellos.memory, palette);
        video.RenderObjects(gKrellos.memory, sprites, playfield);
        benchmark::DoNotOptimize(pixels[2].data());
    }
}
BENCHMARK(BM_KrellosFrameWithVideo);

void BM_KrellosPagedMixedWorkload(benchmark::State &state) {
    const auto program = ReadM68kBinary(MIXED68K_PROGRAM);
    if (!program) {
        state.SkipWithError("mixed workload missing");
        return;
    }
    bool correct = true;
    for (auto _ : state) {
        state.PauseTiming();
        krellosPowerOn(program->data(), program->size());
        // The fold puts 0xF00000 at 0 and the stack at 0x70000: the program, its data and both as RAM.
        MemoryPageTable &m = gKrellos.memory;
        uint8_t *low = m.MapRange(0, 0x3FFFF, MemoryPageTable::kRam);
        std::copy(program->begin(), program->end(), low);
        m.MapRange(0x60000, 0x7FFFF, MemoryPageTable::kRam);
        KrellosBoard::Reset();
        state.ResumeTiming();
        correct = runMixedWorkload(krellosRunCycles, [&](uint32_t a) { return m.ReadLong(a); }) && correct;
    }
    if (!correct)
        state.SkipWithError("wrong checksum: the run was not correct");
    state.SetItemsProcessed(int64_t(state.iterations() * MixedWorkload::kInstructions));
}
BENCHMARK(BM_KrellosPagedMixedWorkload)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
