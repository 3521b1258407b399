// The maze game's machine: loads the program, applies the player's settings, moves the pads into the
// board's ports, runs a board frame per framework frame, shows the picture in a palette layer, mixes the
// recorded sounds and moves the high scores between board RAM and the persistent data.
#pragma once

#include <cstdint>
#include <string>

class Layer;
class cPersistentDataManager;

// Framework game index of Quellmaw (settings record, high-score tables).
constexpr int kQuellmawGameIndex = 6;

class MazeMachine {
public:
    void Start();
    void Frame();
    void ReadInputs();
    void Render();
    void MixAudio(int16_t *left, int16_t *right, int count, int step);
    void ApplySettings();
    void LoadHighScores();
    void SaveHighScores();
    uint32_t GetActivePlayers();

    // The framework-free halves of the above, also used by the tests.
    // record: the game's settings record (may be null); wireless: the persistent data's wireless word.
    void ApplySettingsFrom(const uint8_t *record, bool wireless);
    // One pad's buttons (pad 0 drives port 0x12, pad 1 port 0x11).
    void ApplyPadButtons(int pad, uint32_t buttons);
    // START went down on a pad this frame: credits and the start bit of port 0x10.
    void PressStart();
    // The high-score transfer against a given persistent-data owner (the framework in the module).
    void LoadHighScoresFrom(cPersistentDataManager &store);
    void SaveHighScoresTo(cPersistentDataManager &store);

    uint8_t frameFlag = 1;
    int32_t history[7] = {};
    int32_t lives = 0;
    int32_t players = 1;
    uint8_t extended = 0;
    uint8_t expensive = 0;
    Layer *layer = nullptr;
};

// Loads "game1.inf" of "MAW.sr" into the board image: 8 bytes skipped, 16 KB to 0x0000, 8 skipped, 12 KB
// to 0x8000. False with the reason when the archive or the member is missing or short.
bool mazeLoadProgram(std::string *failure);
// The board's sound calls, played by the module's sound player (and listed in the debug log).
void mazePlaySoundCall(int call);
