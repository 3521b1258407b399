// The classics module on the demo cartridges: one output sample of the 6800-family sound processor, the
// largest blit (255 x 255 bytes, slow, shifted transparent solid), one Talmor frame end to end as the
// module runs it (board frame, input mapping, conversion, a frame's 735 samples); a Corvadine frame
// (emulation and drawing) with the whole background map changed and unchanged, and one second of its
// audio with the music synthesizer.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "cpu/cpu8/M6800State.h"
#include "cpu/cpu8/M6809State.h"
#include "games/talmor/ClassicInput.h"
#include "games/talmor/ClassicSettings.h"
#include "games/talmor/ClassicSound.h"
#include "games/talmor/ClassicState.h"
#include "games/talmor/M6809Board.h"
#include "games/talmor/M6809Screen.h"
#include "games/talmor/Z80Board.h"
#include "games/talmor/Z80Render.h"
#include "tools/DiscTalmor.h"

namespace {

struct Cartridge {
    std::vector<uint8_t> program, sound;
};

// The demo cartridge of a game on its board, past its start-up frames.
bool setUp(int game, Cartridge &c) {
    try {
        c.program = talmordisc::makeClassicProgram(game);
        c.sound = talmordisc::makeClassicSound(game, TALMOR_BENCH_SOUND_RECORDS);
    } catch (const std::exception &) {
        return false;
    }
    c.program.resize(kMainImageSize);
    c.sound.resize(kSoundImageSize);
    m6809MachineSetup(game, c.program.data(), c.sound.data());
    const ClassicSettings v = ClassicSettingsFor(-1, nullptr, false);
    WriteSettingsToCmos(game, v.lives, v.bonus, v.additional, v.s, 17);
    gSettingsPlayers = 1;
    gConnectedPads = 1;
    for (int i = 0; i < 8; ++i)
        PadStickX[i] = PadStickY[i] = 128;
    for (int f = 0; f < 40; ++f)
        RunMachineFrame(game, PadButtons, PadStickX, PadStickY);
    return true;
}

void BM_M6800Sample(benchmark::State &state) {
    Cartridge c;
    if (!setUp(kClassicTalmor, c)) {
        state.SkipWithError("the sound program was not assembled");
        return;
    }
    m6800Command = 3;
    for (auto _ : state)
        benchmark::DoNotOptimize(m6800Run(kClassicTalmor));
}
BENCHMARK(BM_M6800Sample);

void BM_WorstBlit(benchmark::State &state) {
    Cartridge c;
    if (!setUp(kClassicTalmor, c)) {
        state.SkipWithError("the sound program was not assembled");
        return;
    }
    auto reg = [](uint16_t a, uint8_t v) { m6809BlitterWrite(a, v); };
    reg(0xCA01, 0x5A);
    reg(0xCA02, 0x10); // source 0x1000, in the ROM area
    reg(0xCA03, 0x00);
    reg(0xCA04, 0x00);
    reg(0xCA05, 0x00);
    reg(0xCA06, 255 ^ 4);
    reg(0xCA07, 255 ^ 4);
    for (auto _ : state) {
        m6809State.cycles = 0;
        reg(0xCA00, 0x3F); // both strides 0x100, slow, shifted transparent solid
        benchmark::DoNotOptimize(MachineMemory[0x4000]);
    }
}
BENCHMARK(BM_WorstBlit)->Unit(benchmark::kMicrosecond);

void BM_TalmorFrame(benchmark::State &state) {
    Cartridge c;
    if (!setUp(kClassicTalmor, c)) {
        state.SkipWithError("the sound program was not assembled");
        return;
    }
    std::vector<uint8_t> layer(size_t(kM6809LayerWidth) * kM6809LayerHeight);
    std::vector<int16_t> left(735), right(735);
    for (auto _ : state) {
        RunMachineFrame(kClassicTalmor, PadButtons, PadStickX, PadStickY);
        RenderMachineFrame(kClassicTalmor, layer.data(), kM6809LayerWidth, kM6809LayerHeight);
        MixClassicAudio(kClassicTalmor, left.data(), right.data(), 735, 1);
        benchmark::DoNotOptimize(layer.data());
        benchmark::DoNotOptimize(left.data());
    }
}
BENCHMARK(BM_TalmorFrame)->Unit(benchmark::kMicrosecond);

// Corvadine on its cartridge with its settings (music on), past its start-up hold.
bool setUpCorvadine(Cartridge &c) {
    for (const auto &e : talmordisc::makeTalmorZ80Entries()) {
        if (e.name == "corvadi.dat")
            c.program = e.data;
        if (e.name == "corvadi.snd")
            c.sound = e.data;
    }
    if (c.program.empty() || c.sound.empty())
        return false;
    gMainImageLoaded = int32_t(c.program.size());
    c.program.resize(kMainImageSize);
    c.sound.resize(kSoundImageSize);
    m6809MachineSetup(kClassicCorvadine, c.program.data(), c.sound.data());
    const std::vector<uint8_t> record(180, 0);
    const ClassicSettings v = ClassicSettingsFor(kFrameworkCorvadine, record.data(), false);
    WriteSettingsToCmos(kClassicCorvadine, v.lives, v.bonus, v.additional, v.s, 17);
    std::vector<uint8_t> layer(512 * 480);
    for (int f = 0; f < 40; ++f) {
        RunMachineFrame(kClassicCorvadine, PadButtons, PadStickX, PadStickY);
        RenderMachineFrame(kClassicCorvadine, layer.data(), 512, 480);
    }
    return true;
}

// One emulated and one drawn frame (two host frames), the whole map changed before each or not.
void corvadineFrames(benchmark::State &state, bool mapChanged) {
    Cartridge c;
    try {
        if (!setUpCorvadine(c)) {
            state.SkipWithError("no Corvadine cartridge");
            return;
        }
    } catch (const std::exception &) {
        state.SkipWithError("the Z80 programs were not assembled");
        return;
    }
    std::vector<uint8_t> layer(512 * 480), panel(64 * 480);
    uint8_t flip = 0;
    for (auto _ : state) {
        RunMachineFrame(kClassicCorvadine, PadButtons, PadStickX, PadStickY);
        if (mapChanged) {
            flip ^= 0x41;
            for (int a = 0xE000; a < 0xE800; ++a)
                MachineMemory[a] = uint8_t(((a & 0x3F) ^ flip) & 0xFE);
        }
        RunMachineFrame(kClassicCorvadine, PadButtons, PadStickX, PadStickY);
        RenderMachineFrame(kClassicCorvadine, layer.data(), 512, 480);
        z80RenderCorvadinePanel(panel.data());
        benchmark::DoNotOptimize(layer.data());
    }
}
void BM_CorvadineFrameMapChanged(benchmark::State &state) {
    corvadineFrames(state, true);
}
void BM_CorvadineFrameMapUnchanged(benchmark::State &state) {
    corvadineFrames(state, false);
}
BENCHMARK(BM_CorvadineFrameMapChanged)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CorvadineFrameMapUnchanged)->Unit(benchmark::kMicrosecond);

void BM_CorvadineAudioSecond(benchmark::State &state) {
    Cartridge c;
    try {
        if (!setUpCorvadine(c)) {
            state.SkipWithError("no Corvadine cartridge");
            return;
        }
    } catch (const std::exception &) {
        state.SkipWithError("the Z80 programs were not assembled");
        return;
    }
    std::vector<int16_t> left(2048), right(2048);
    for (auto _ : state) {
        for (int done = 0; done < 44100; done += 2048)
            MixClassicAudio(kClassicCorvadine, left.data(), right.data(), std::min(2048, 44100 - done), 1);
        benchmark::DoNotOptimize(left.data());
    }
}
BENCHMARK(BM_CorvadineAudioSecond)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
