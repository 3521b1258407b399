// The emulation unit every glue-driven module embeds in its Game: starts the game once (machine,
// settings, layers), steps it each displayed frame, renders it, and moves its high scores.
#pragma once

#include <cstdint>

#include "framework/video/LayerRect.h"

class Layer;
class cPersistentDataManager;

// What the glue hands to GameProps::ApplySettings, taken from the front end's settings record.
struct TrobSettings {
    int selector = 0;
    int value = 0;
    uint8_t options[10] = {};
};

// frontEndGame: the current front-end game index; record: its settings record (null when none).
TrobSettings TrobSettingsFromRecord(int frontEndGame, const uint8_t *record, bool noSettings);
// The geometry, name and turn of glue game id's layers.
LayerRect TrobLayerRect(int id);
const char *TrobLayerName(int id);
bool TrobLayerRotated(int id);

class QVLTrob_Unit {
public:
    QVLTrob_Unit();
    void Start(int id);
    void SetSettings();
    // raw: the four controllers' raw pad words (bit 30 marks a player wireless play dropped).
    void Update(uint32_t buttons[4], int16_t x[16], int16_t y[16], const uint32_t raw[4]);
    void Render();
    uint32_t GetActivePlayers();
    int IsInGame();
    void SaveHighScores();
    void LoadHighScores();
    // The unit update at which LoadHighScores runs.
    int ScoreLoadUpdate() const;
    // The framework-free halves of the score transfer.
    void LoadHighScoresFrom(cPersistentDataManager &store);
    void SaveHighScoresTo(cPersistentDataManager &store);

    int gameId = -1;
    int layerCount = -1;
    int width = 0;
    int height = 0;
    int depth = 16;
    Layer *layers[3] = {};
    bool started = false;
    // The score load step has run (unit frame 90) outside wireless play: only then may the exit write the
    // game's tables back, so a run that never loaded them cannot replace the stored ones.
    bool scoresLoaded = false;
    // Where the scores go (null: the framework's persistent data).
    cPersistentDataManager *scoreStore = nullptr;
};
