// One headless DELVIK frame end to end on the demo cartridge, as the module runs it: the glue's frame step
// (frame hook, a T-11 frame with the sound board's ticks, the input step), the frame driver (three 8-bit
// layers of 512 x 384 with their palettes), and a frame's audio mix.
#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/sound/SoundMixer.h"
#include "games/delvik/DelvikGame.h"
#include "tools/DiscT11Games.h"

void CreateGame(const char *) {}

namespace {

constexpr int kWidth = 512;
constexpr int kHeight = 384;
constexpr int kSamplesPerFrame = 735; // 44,100 Hz at 60 frames a second

void BM_DelvikFrame(benchmark::State &state) {
    DelvikModule &module = delvikModule();
    auto members = std::make_shared<std::map<std::string, std::vector<uint8_t>>>();
    for (const auto &e : makeDelvikArchiveEntries())
        (*members)[e.name] = e.data;
    module.cart.readMember = [members](const char *name, std::vector<uint8_t> &bytes) {
        auto it = members->find(name);
        if (it == members->end())
            return false;
        bytes = it->second;
        return true;
    };
    module.Bind(kDelvikGlue);
    TrobGlueStartGame(kGlueDelvik);
    if (!module.cart.LoadFailure().empty()) {
        state.SkipWithError(module.cart.LoadFailure().c_str());
        return;
    }
    std::vector<uint8_t> layers[3];
    uint8_t palettes[3][256][4] = {};
    uint16_t *pixels[3];
    uint8_t(*colours[3])[4];
    for (int i = 0; i < 3; ++i) {
        layers[i].assign(size_t(kWidth) * kHeight, 0);
        pixels[i] = reinterpret_cast<uint16_t *>(layers[i].data());
        colours[i] = palettes[i];
    }
    std::vector<int16_t> left(kSamplesPerFrame), right(kSamplesPerFrame);
    uint32_t buttons[4] = {};
    int16_t x[16], y[16];
    for (int i = 0; i < 16; ++i)
        x[i] = y[i] = 128;
    int frame = 0;
    for (auto _ : state) {
        // The stick swings from side to side so the steer byte keeps changing and the sprite moves; throw
        // is pressed for a few frames now and then.
        x[0] = int16_t((frame * 7) & 0xFF);
        buttons[0] = (frame % 40) < 5 ? 1u << 18 : 0;
        TrobGlueStepFrame(kGlueDelvik, buttons, x, y);
        TrobGlueRunFrame(kGlueDelvik, pixels, kWidth, kHeight, colours);
        TrobGlueMixAudio(left.data(), right.data(), kSamplesPerFrame, 1);
        benchmark::DoNotOptimize(layers[1].data());
        ++frame;
    }
    // What was drawn, so a run that draws nothing shows.
    int lit[3] = {};
    for (int i = 0; i < 3; ++i)
        for (uint8_t p : layers[i])
            lit[i] += p != 0;
    state.counters["playfieldPixels"] = lit[0];
    state.counters["spritePixels"] = lit[1];
    state.counters["textPixels"] = lit[2];
}
BENCHMARK(BM_DelvikFrame)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
