// One headless Brisko frame end to end on the demo cartridge (a T-11 frame of seven slices, pacing in
// fifths with an extra frame every fifth), through the T-11 modules' shared frame loop.
#include "bench/machines/t11/T11GlueFrames.h"
#include "games/brisko/BriskoGame.h"
#include "tools/DiscT11Games.h"

void CreateGame(const char *) {}

namespace {

void BM_BriskoFrame(benchmark::State &state) {
    // The stick swings round so the skater keeps turning and the sprite moves.
    runT11GlueFrames(state, briskoModule(), makeBriskoArchiveEntries(), kBriskoGlue, kGlueBrisko,
                     [](int frame) {
                         return T11BenchPad{(frame % 40) < 5 ? 1u << 18 : 0, int16_t((frame * 7) & 0xFF)};
                     });
}
BENCHMARK(BM_BriskoFrame)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
