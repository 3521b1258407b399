// The KRELLOS module's Game: sets up the paged board from "krellos.sr" with its EEPROM preset, runs its
// frames, moves the pads into the input bytes, draws the four swizzled layers, plays the sound commands
// and moves the high scores between the game's RAM and the framework.
#pragma once

#include <cstdint>

#include "framework/flow/Game.h"
#include "games/krellos/KrellosRules.h"
#include "games/krellos/KrellosScores.h"
#include "games/krellos/KrellosSound.h"
#include "games/krellos/KrellosVideo.h"

class Layer;

constexpr int kKrellosBootFrames = 120;

class GameKRellos : public Game {
public:
    GameKRellos();
    void Init() override;
    void Update() override;
    void RenderToLayers() override;
    void MixAudio(int16_t *left, int16_t *right, int count, int step) override;
    uint32_t GetActivePlayers() override;
    int IsGameInProgress() override;
    void OnExit() override;
    const char *GetName() override { return "Krellos"; }

    void ReadInputs();

    KrellosVideo video;
    KrellosSoundDecoder decoder;
    KrellosScores scores;
    Layer *playfield1 = nullptr;
    Layer *playfield2 = nullptr;
    Layer *sprite = nullptr;
    Layer *alpha = nullptr;
    bool ready = false; // set up with a program; nothing runs or is saved otherwise
    int loggedPlayers[2] = {-1, -1};
    int loggedMode = -1;
    bool reportedLayout = false;
};
