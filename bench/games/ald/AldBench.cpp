// ALD's sound and frame costs:
// - a 2,048-frame mix of the three engine voices (looping, left, right and centre, their frequencies
//   changing as the gear model steps them) and nine sample voices, in ALD's build of the mixer;
// - one headless ALD frame end to end on the demo cartridge: the controls, the machine frame of seven
//   slices with the sound board's ticks, the input step, the three 8-bit layers of 512 x 384 with their
//   palettes, and a frame's audio mix.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/machines/t11/T11GlueFrames.h"
#include "framework/sound/SoundBuild.h"
#include "framework/sound/SoundMixer.h"
#include "games/ald/AldGame.h"
#include "tools/DiscT11Games.h"

void CreateGame(const char *) {}

namespace {

constexpr int kWidth = kT11LayerWidth;
constexpr int kHeight = kT11LayerHeight;
constexpr int kSamplesPerFrame = kT11SamplesPerFrame;

struct EngineMix : AldVoiceOutput {
    std::vector<std::vector<uint8_t>> data;
    std::vector<std::unique_ptr<DIRECTSOUNDBUFFER>> buffers;
    AldEngineVoice voices[3];

    DIRECTSOUNDBUFFER *Add(size_t bytes, int rate) {
        std::vector<uint8_t> d(bytes);
        for (size_t i = 0; i + 1 < bytes; i += 2) {
            const auto s = int16_t(9000 * std::sin(double(i) * 0.02));
            d[i] = uint8_t(s);
            d[i + 1] = uint8_t(uint16_t(s) >> 8);
        }
        data.push_back(std::move(d));
        WAVEFORMATEX f;
        f.wFormatTag = WAVE_FORMAT_PCM;
        f.nChannels = 1;
        f.nSamplesPerSec = uint32_t(rate);
        f.nBlockAlign = 2;
        f.wBitsPerSample = 16;
        buffers.push_back(HXSound::CreateBuffer(&f, uint32_t(bytes), data.back().data()));
        buffers.back()->Play(DSBPLAY_LOOPING);
        return buffers.back().get();
    }
    EngineMix() {
        soundSetBuild(kSoundBuildAld);
        HXSound::Initialize();
        HXSound::StopAllVoices();
        for (int v = 0; v < 3; ++v) {
            Add(22050, 11025);
            voices[v].call = v;
            voices[v].Reset();
        }
        buffers[0]->SetChannelMask(1); // engine 0 left, 1 right, 2 both
        buffers[1]->SetChannelMask(2);
        for (int i = 0; i < 9; ++i)
            Add(44100 + 2000 * size_t(i), 11025 + 2000 * i);
    }
    ~EngineMix() { HXSound::StopAllVoices(); }
    void SetEngineFrequency(int call, int hz) override { buffers[size_t(call)]->SetFrequency(hz); }
};

void BM_EngineVoicesAndNineSamplesMix(benchmark::State &state) {
    EngineMix mix;
    if (HXSound::ActiveVoices() != 12)
        state.SkipWithError("not 12 voices");
    alignas(64) static int16_t out[2 * 2048];
    int step = 0;
    for (auto _ : state) {
        // A frame's seven voice steps with the engines accelerating and braking in turn.
        for (int tick = 0; tick < 7; ++tick, ++step)
            for (AldEngineVoice &v : mix.voices) {
                if (step % 40 == 0)
                    v.pending = (step / 400) % 2 ? AldEngineVoice::kDecelerate : AldEngineVoice::kAccelerate;
                v.Tick(mix, step & 7);
            }
        HXSound::Mix(out, out + 1, 2048, 2);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * 2048);
}
BENCHMARK(BM_EngineVoicesAndNineSamplesMix)->Unit(benchmark::kMicrosecond);

void BM_AldFrame(benchmark::State &state) {
    AldModule &module = aldModule();
    readCartFrom(module, makeAldArchiveEntries());
    ALD_Game game;
    game.Init(); // the start and the 100 warm-up frames
    if (!module.cart.LoadFailure().empty()) {
        state.SkipWithError(module.cart.LoadFailure().c_str());
        return;
    }
    std::vector<uint8_t> layers[3];
    uint8_t palettes[3][256][4] = {};
    for (auto &l : layers)
        l.assign(size_t(kWidth) * kHeight, 0);
    std::vector<int16_t> left(kSamplesPerFrame), right(kSamplesPerFrame);
    // Every run draws into new layers: the alphanumeric plane redraws only changed cells, so it forgets
    // what it drew into the last run's.
    if (module.cart.alpha)
        module.cart.alpha->Invalidate();
    for (auto _ : state) {
        game.Update();
        for (int i = 0; i < 3; ++i)
            game.RenderLayer(layers[i].data(), kWidth, i, palettes[i]);
        game.MixAudio(left.data(), right.data(), kSamplesPerFrame, 1);
        benchmark::DoNotOptimize(layers[1].data());
    }
    countLitPixels(state, layers);
}
BENCHMARK(BM_AldFrame)->Unit(benchmark::kMicrosecond);

} // namespace
BENCHMARK_MAIN();
