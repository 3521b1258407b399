// The ALD module: its machine, substitute, sound and inputs wired together, and its own Game, which
// drives the board directly: 100 warm-up frames at start, one machine frame per update with two players'
// wheels and pedals, three 8-bit layers, and the high-score table kept in the persistent data.
#pragma once

#include <cstdint>

#include "framework/flow/Game.h"
#include "games/ald/AldCart.h"
#include "games/ald/AldControls.h"
#include "games/ald/AldInputs.h"
#include "games/ald/AldSound.h"
#include "games/ald/AldSoundBoard.h"
#include "machines/t11/T11Module.h"

class Layer;
class cPersistentDataManager;

// ALD's table in the persistent data is that of front-end game 11.
constexpr int kAldFrontEndIndex = 11;
constexpr int kAldWarmUpFrames = 100;
constexpr int kAldJoinHoldFrames = 100;
constexpr int kAldLayers = 3;
// The fixed start settings: analog sources 1 and 2, difficulty 0, drones 0, wrenches 2.
inline constexpr uint8_t kAldStartSettings[10] = {1, 2, 0, 0, 0, 2};

using AldModule = T11Module<SoundZPH, mac65_ZPH, AldInputSettings, AldCart>;
extern const GlueConfig kAldGlue;

// The module's parts, built on the first call.
AldModule &aldModule();

// The glue's start and frame step as ALD builds them (every call passes kGlueAld).
void aldGlueStartGame(int id, const uint8_t *settings);
void aldGlueRunMachine(int id, const uint32_t buttons[4], const int16_t steering[8], const int16_t pedal[8]);

class ALD_Game : public Game {
public:
    ALD_Game();

    void Init() override;
    void Update() override { EmulateFrame(); }
    int IdleFrame() override { return 0; }
    void RenderToLayers() override;
    void UpdateWhileIdle() override {}
    void MixAudio(int16_t *left, int16_t *right, int count, int step) override;
    uint32_t GetActivePlayers() override;
    int IsGameInProgress() override;
    void OnExit() override { SaveHighScores(); }
    uint32_t GetContinuePlayers() override { return 0; }
    const char *GetName() override { return "ALDOVAN"; }

    void StartEmulation();
    void ApplyStartSettings();
    void EmulateFrame();
    void ReadControls();
    void RenderLayer(uint8_t *pixels, int pitch, int layer, uint8_t (*palette)[4]);
    void LoadHighScores(cPersistentDataManager *store);
    void SaveHighScores(cPersistentDataManager *store);
    void LoadHighScores();
    void SaveHighScores();

    CGameCart *machine = nullptr;
    Layer *layers[kAldLayers] = {};
    AldPlayerControls controls[2];
    uint32_t buttons[4] = {};
    int16_t steering[8] = {};
    int16_t pedal[8] = {};

private:
    int frames_ = 0;
    bool drawn_ = false;
};
