// The sound mix: one 2,048-frame buffer with 12 voices (mono and stereo PCM at several rates and IMA
// ADPCM), and the worst frame of the PCM fill, when all three buffers are empty and each is mixed.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "framework/flow/PSPFramework.h"
#include "framework/sound/PcmOutput.h"
#include "framework/sound/SoundBuild.h"
#include "framework/sound/SoundMixer.h"
#include "host/Options.h"

namespace {

struct Voices {
    std::vector<std::vector<uint8_t>> data;
    std::vector<std::unique_ptr<DIRECTSOUNDBUFFER>> buffers;

    void add(uint16_t tag, int channels, int rate, size_t bytes) {
        std::vector<uint8_t> d(bytes + 2);
        for (size_t i = 0; i < bytes; ++i)
            d[i] = uint8_t(128 + 100 * std::sin(double(i) * 0.01) + (i * 7 & 15));
        data.push_back(std::move(d));
        WAVEFORMATEX f;
        f.wFormatTag = tag;
        f.nChannels = uint16_t(channels);
        f.nSamplesPerSec = uint32_t(rate);
        f.nBlockAlign = 2;
        f.wBitsPerSample = tag == WAVE_FORMAT_PCM ? 16 : 4;
        buffers.push_back(HXSound::CreateBuffer(&f, uint32_t(bytes), data.back().data()));
        buffers.back()->SetVolume(-300 * int(buffers.size() % 4));
        buffers.back()->Play(DSBPLAY_LOOPING);
    }
    // Twelve voices of the second build.
    Voices() {
        soundSetBuild(kSoundBuildPlain);
        HXSound::Initialize();
        HXSound::StopAllVoices();
        for (int rate : {11025, 22050, 32000, 44100})
            add(WAVE_FORMAT_PCM, 1, rate, 200000);
        for (int rate : {22050, 44100, 44100, 48000})
            add(WAVE_FORMAT_PCM, 2, rate, 400000);
        for (int rate : {11025, 22050, 22050, 44100})
            add(WAVE_FORMAT_IMA_ADPCM, 1, rate, 100000);
    }
    ~Voices() { HXSound::StopAllVoices(); }
};

void BM_MixOneBufferTwelveVoices(benchmark::State &state) {
    Voices voices;
    if (HXSound::ActiveVoices() != 12)
        state.SkipWithError("not 12 voices");
    alignas(64) static int16_t out[2 * 2048];
    for (auto _ : state) {
        HXSound::Mix(out, out + 1, 2048, 2);
        benchmark::DoNotOptimize(out);
    }
    state.SetItemsProcessed(state.iterations() * 2048);
}
BENCHMARK(BM_MixOneBufferTwelveVoices)->Unit(benchmark::kMicrosecond);

class MixGame : public Game {
public:
    void Init() override {}
    void Update() override {}
    void RenderToLayers() override {}
    void MixAudio(int16_t *left, int16_t *right, int count, int step) override {
        HXSound::Mix(left, right, count, step);
    }
};

void BM_WorstFrameThreeEmptyBuffers(benchmark::State &state) {
    host::hostOptionsForTest().headless = true; // the null sink; no playback thread ever runs here
    PSPFramework framework;
    gFramework = &framework;
    MixGame game;
    gGame = &game;
    framework.paused = 0;
    framework.gameEnded = 0;
    Voices voices;
    PCM_Setup();
    for (auto _ : state) {
        PCM_ReleaseAllForTest();
        PCM_FillBuffers(); // three buffers: zero, mix through the framework and the Game, flag full
    }
    state.SetItemsProcessed(state.iterations() * 3 * 2048);
    gGame = nullptr;
    gFramework = nullptr;
}
BENCHMARK(BM_WorstFrameThreeEmptyBuffers)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
