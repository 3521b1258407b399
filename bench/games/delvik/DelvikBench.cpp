// One headless DELVIK frame end to end on the demo cartridge, through the T-11 modules' shared frame loop.
#include "bench/machines/t11/T11GlueFrames.h"
#include "games/delvik/DelvikGame.h"
#include "tools/DiscT11Games.h"

void CreateGame(const char *) {}

namespace {

void BM_DelvikFrame(benchmark::State &state) {
    // The stick swings from side to side so the steer byte keeps changing and the sprite moves; throw is
    // pressed for a few frames now and then.
    runT11GlueFrames(state, delvikModule(), makeDelvikArchiveEntries(), kDelvikGlue, kGlueDelvik,
                     [](int frame) {
                         return T11BenchPad{(frame % 40) < 5 ? 1u << 18 : 0, int16_t((frame * 7) & 0xFF)};
                     });
}
BENCHMARK(BM_DelvikFrame)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
