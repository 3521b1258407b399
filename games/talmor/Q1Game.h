// Q1_Game: the classics module's Game. Every operation goes to its ClassicMachine.
#pragma once

#include "ClassicMachine.h"
#include "framework/flow/Game.h"

class Q1_Game : public Game {
public:
    Q1_Game();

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
    const char *GetName() override;

    ClassicMachine machine;
};

// The module's factory without the framework: a null key gives null (the module then hands the chooser
// its list); any other key selects a game (see ClassicGameIdFromKey) on the one Q1_Game, made once.
Q1_Game *q1CreateGame(const char *key);
