// GameQuellmaw: the QUELLMAW module's Game. Every operation goes to its MazeMachine.
#pragma once

#include "MazeMachine.h"
#include "framework/flow/Game.h"

// Only Update, RenderToLayers, MixAudio and OnExit do any work. RunSlice, UpdateWhileIdle and
// Reserved are empty, and IdleFrame and GetContinuePlayers return 0.
class GameQuellmaw : public Game {
public:
    GameQuellmaw();

    void Init() override;
    void Update() override;
    void RunSlice(int) override {}
    int IdleFrame() override { return 0; }
    void RenderToLayers() override;
    void UpdateWhileIdle() override {}
    void MixAudio(int16_t *left, int16_t *right, int count, int step) override;
    uint32_t GetActivePlayers() override;
    int IsGameInProgress() override;
    void OnExit() override;
    uint32_t GetContinuePlayers() override { return 0; }
    void Reserved() override {}
    const char *GetName() override { return "Quellmaw"; }

    // Held by value; Init must run before padCount takes its players count.
    MazeMachine machine;
};
