// The GRIDMOOR module's Game: sets up the paged board from "gridm.sr", runs its frames, moves the pads
// into the input bytes, draws the seven layers, plays the sound commands and keeps the scores.
#pragma once

#include <cstdint>

#include "framework/flow/Game.h"
#include "games/gridmoor/GridmoorRules.h"
#include "games/gridmoor/GridmoorScores.h"
#include "games/gridmoor/GridmoorSound.h"
#include "games/gridmoor/GridmoorVideo.h"

class Layer;

constexpr int kGridmoorGameIndex = 12;
constexpr int kGridmoorBootFrames = 180;
constexpr int kGridmoorScoreFrame = 190;

class GameGridmoor : public Game {
public:
    GameGridmoor();
    void Init() override;
    void Update() override;
    void RenderToLayers() override;
    void MixAudio(int16_t *left, int16_t *right, int count, int step) override;
    uint32_t GetActivePlayers() override { return players.players; }
    int IsGameInProgress() override { return players.inGame; }
    void OnExit() override;
    const char *GetName() override { return "Gridmoor 2072"; }

    // Places the two motion-object layers side by side in the objects' 672-wide space.
    static void LayOutSpriteLayers(Layer *const (&layers)[2]);
    // The frame's board part, shared by Update and the boot frames.
    void RunFrame();
    void ReadInputs();
    uint16_t StateWord();

    GridmoorVideo video;
    GridmoorPlayers players;
    GridmoorSoundDecoder decoder;
    GridmoorScores scores;
    bool screenA = false, screenB = false;
    int frames = 0;
    Layer *alphaLayer = nullptr;
    Layer *spriteLayers[2] = {};
    Layer *playfieldLayers[4] = {};
};
