// A small Game for the framework's tests: indexed, 16-bit, rotated and strip-drawn layers whose pixels
// follow the frame number, plus hooks the tests steer through the environment.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <string>

#include "framework/flow/Framework.h"

class TestSceneGame : public Game {
public:
    TestSceneGame();
    void Init() override;
    void Update() override;
    void RenderToLayers() override;
    int IdleFrame() override;
    const char *GetName() override { return "TESTSCENE"; }
    // QVL_TEST_TONE_HZ: a square tone at a quarter of full scale through the sound output, so a headless
    // run shows that the Game's mix reaches it; silence without it.
    void MixAudio(int16_t *left, int16_t *right, int count, int step) override {
        static const long hz = [] {
            const char *v = std::getenv("QVL_TEST_TONE_HZ");
            return v ? std::strtol(v, nullptr, 10) : 0L;
        }();
        if (hz <= 0 || hz > 22050)
            return;
        for (int k = 0; k < count; ++k) {
            const int16_t v = (tonePhase * hz * 2 / 44100) % 2 ? -8192 : 8192;
            tonePhase = (tonePhase + 1) % 44100;
            if (left)
                left[k * step] = v;
            if (right)
                right[k * step] = v;
        }
    }
    long tonePhase = 0; // in 1/44,100 s of the tone's period
    uint32_t GetActivePlayers() override { return activePlayers; }

    uint32_t updates = 0;
    uint32_t renders = 0;

private:
    void FillIndexed(Layer *layer, int phase);
    void Fill16(Layer *layer, int phase);

    Layer *indexed = nullptr;
    Layer *direct = nullptr;
    Layer *rotated = nullptr;
    Layer *strips = nullptr;
    uint64_t chargePerUpdate = 0;
    uint64_t renderCharge = 0;
    bool staticScene = false;
    uint32_t exitAt = 0;
    uint32_t launchAt = 0;
    std::string launchModule;
    std::string launchKey;
    std::string statsPath;
    uint32_t activePlayers = 0; // QVL_TEST_ACTIVE_PLAYERS: players the game reports as playing
};
