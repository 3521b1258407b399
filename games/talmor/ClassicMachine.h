// The classics module's machine: loads the game's ROM images, sets up its board, moves the player's
// settings into the CMOS and the high scores both ways, creates the layers, runs and renders the frames
// and keeps the save lock. Every framework operation has a framework-free half the tests call.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "framework/video/Layer.h"

class cPersistentDataManager;

// Makes a layer as Framework::CreateLayer does.
using ClassicLayerFactory =
    std::function<Layer *(unsigned type, LayerRect source, int depth, unsigned flags)>;

class ClassicMachine {
public:
    ClassicMachine();

    // Game::Init: the whole start sequence. False (and the reason) when the game cannot run.
    bool Start(int gameId, std::string *failure);
    void Update();
    void Render();
    int IsGameInProgress();
    void SaveHighScores();
    void LoadHighScores();
    void ApplyGameSettings();

    // Framework-free halves.
    // The settings of a framework game index and its record (null: none) into the CMOS and the players.
    void ApplyGameSettingsFrom(int frameworkIndex, const uint8_t *record, bool wireless);
    void LoadHighScoresFrom(cPersistentDataManager &store);
    void SaveHighScoresTo(cPersistentDataManager &store);
    void CreateLayers(const ClassicLayerFactory &make);
    void CreateSpareLayers(const ClassicLayerFactory &make);
    // The emulated palette into a layer palette, with the games' brightening of entries 0-15.
    void BuildPalette(PaletteEntry *palette) const;
    // The frame's picture into the layers (the conversion, the colour tables, Morvane's border).
    void RenderLayers();

    Layer *mainLayer = nullptr;
    Layer *sideLayer = nullptr;
    int32_t gameId = 0;
    int32_t players = 1;
    Layer *spareLayers[2] = {};
    int32_t saveLockCount = 0;
    uint8_t saveLock = 0;
};

// Reads the game's images from "q1.sr" into gMainImage and gSoundImage. False with the reason when the
// archive or the main image is missing; a missing sound image leaves a blank one (*soundMissing set).
bool LoadRomImages(int gameId, std::string *failure, bool *soundMissing);
