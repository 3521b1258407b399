// The Game of a glue-driven module: every operation goes to its emulation unit. The module gives its
// configuration (glue id, name, controllers); nothing else differs between modules.
#pragma once

#include "framework/flow/Game.h"
#include "machines/m68k/GlueConfig.h"
#include "machines/m68k/QVLTrobUnit.h"

class TrobGame : public Game {
public:
    explicit TrobGame(const GlueConfig &config);

    void Init() override;
    void Update() override;
    void RunSlice(int) override {}
    int IdleFrame() override;
    void RenderToLayers() override { unit.Render(); }
    void UpdateWhileIdle() override;
    void MixAudio(int16_t *left, int16_t *right, int count, int step) override;
    uint32_t GetActivePlayers() override { return unit.GetActivePlayers(); }
    int IsGameInProgress() override;
    void OnExit() override { unit.SaveHighScores(); }
    uint32_t GetContinuePlayers() override { return 0; }
    void Reserved() override {}
    const char *GetName() override { return config.name; }

    const GlueConfig &config;
    QVLTrob_Unit unit;
};
