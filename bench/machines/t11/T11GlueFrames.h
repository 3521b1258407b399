// One headless frame of a T-11 module end to end on its demo cartridge, as the module runs it: the glue's
// frame step (frame hook, a T-11 frame with the sound board's ticks, the input step), the frame driver
// (three 8-bit layers of 512 x 384 with their palettes), and a frame's audio mix. The modules' benchmarks
// differ only in their cartridge, their glue and how the pad moves.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "framework/sound/SoundMixer.h"
#include "machines/m68k/GlueConfig.h"
#include "machines/m68k/TrobGlue.h"

constexpr int kT11LayerWidth = 512;
constexpr int kT11LayerHeight = 384;
constexpr int kT11SamplesPerFrame = 735; // 44,100 Hz at 60 frames a second

// The pad of one frame: the first player's buttons and stick.
struct T11BenchPad {
    uint32_t buttons = 0;
    int16_t stickX = 128;
};

// Counts what each layer drew, so a run that draws nothing shows.
inline void countLitPixels(benchmark::State &state, const std::vector<uint8_t> (&layers)[3]) {
    int lit[3] = {};
    for (int i = 0; i < 3; ++i)
        for (uint8_t p : layers[i])
            lit[i] += p != 0;
    state.counters["playfieldPixels"] = lit[0];
    state.counters["spritePixels"] = lit[1];
    state.counters["textPixels"] = lit[2];
}

// The cartridge reads its members from the demo archive's entries, in memory.
template <typename Module, typename Entries> void readCartFrom(Module &module, const Entries &entries) {
    auto members = std::make_shared<std::map<std::string, std::vector<uint8_t>>>();
    for (const auto &e : entries)
        (*members)[e.name] = e.data;
    module.cart.readMember = [members](const char *name, std::vector<uint8_t> &bytes) {
        auto it = members->find(name);
        if (it == members->end())
            return false;
        bytes = it->second;
        return true;
    };
}

// Binds the module to its cartridge's members, starts the game and times frames; `padOf(frame)` gives the
// pad of each frame.
template <typename Module, typename Entries, typename PadOf>
void runT11GlueFrames(benchmark::State &state, Module &module, const Entries &entries, const GlueConfig &glue,
                      int glueId, PadOf padOf) {
    readCartFrom(module, entries);
    module.Bind(glue);
    TrobGlueStartGame(glueId);
    if (!module.cart.LoadFailure().empty()) {
        state.SkipWithError(module.cart.LoadFailure().c_str());
        return;
    }
    std::vector<uint8_t> layers[3];
    uint8_t palettes[3][256][4] = {};
    uint16_t *pixels[3];
    uint8_t(*colours[3])[4];
    for (int i = 0; i < 3; ++i) {
        layers[i].assign(size_t(kT11LayerWidth) * kT11LayerHeight, 0);
        pixels[i] = reinterpret_cast<uint16_t *>(layers[i].data());
        colours[i] = palettes[i];
    }
    std::vector<int16_t> left(kT11SamplesPerFrame), right(kT11SamplesPerFrame);
    uint32_t buttons[4] = {};
    int16_t x[16], y[16];
    for (int i = 0; i < 16; ++i)
        x[i] = y[i] = 128;
    int frame = 0;
    for (auto _ : state) {
        const T11BenchPad pad = padOf(frame);
        buttons[0] = pad.buttons;
        x[0] = pad.stickX;
        TrobGlueStepFrame(glueId, buttons, x, y);
        TrobGlueRunFrame(glueId, pixels, kT11LayerWidth, kT11LayerHeight, colours);
        TrobGlueMixAudio(left.data(), right.data(), kT11SamplesPerFrame, 1);
        benchmark::DoNotOptimize(layers[1].data());
        ++frame;
    }
    countLitPixels(state, layers);
}
