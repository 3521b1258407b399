// One maze-board frame end to end as the module runs it: the render with every star and all four shimmer
// records covering every line of a full screen, the processor's 29,829 T-states of the demo program, and
// the copy into a 320 x 208 layer.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "games/quellmaw/MazeBoard.h"
#include "games/quellmaw/MazeVideo.h"
#include "testkit/cpu/z80/Z80Program.h"

namespace {

bool setUp() {
    const auto program = z80FindProgram("maw");
    if (program.size() < 0xB000)
        return false;
    mazeInitBoard();
    mazeInitLineBuffers();
    mazeSeedShimmer(7);
    std::memcpy(gMazeImage, program.data(), 0x4000);
    std::memcpy(gMazeImage + 0x8000, program.data() + 0x8000, 0x3000);
    mazeReset();
    for (int i = 0; i < 10; ++i)
        mazeRunZ80Frame();
    // Every pixel value on every line, so that no group takes the fast path.
    for (int i = 0; i < 208 * 80; ++i)
        gMazeImage[0x4000 + i] = uint8_t(0x1B + i * 0x45);
    return true;
}

void BM_MazeFrame(benchmark::State &state) {
    if (!setUp()) {
        state.SkipWithError("demo program not linked");
        return;
    }
    std::vector<uint8_t> layer(512 * 208);
    for (auto _ : state) {
        gMazeBoard.lineCount = 204;
        for (MazeEffectRecord &r : gMazeBoard.effects)
            r = MazeEffectRecord{1, 0, 204};
        mazeRenderFrame();
        mazeRunZ80Frame();
        mazeCopyToLayer(layer.data(), 512);
        benchmark::DoNotOptimize(layer.data());
    }
}
BENCHMARK(BM_MazeFrame)->Unit(benchmark::kMicrosecond);

void BM_MazeRenderOnly(benchmark::State &state) {
    if (!setUp()) {
        state.SkipWithError("demo program not linked");
        return;
    }
    for (auto _ : state) {
        gMazeBoard.lineCount = 204;
        for (MazeEffectRecord &r : gMazeBoard.effects)
            r = MazeEffectRecord{1, 0, 204};
        mazeRenderFrame();
        benchmark::DoNotOptimize(mazeLine(100));
    }
}
BENCHMARK(BM_MazeRenderOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
