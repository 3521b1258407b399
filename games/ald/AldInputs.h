// ALD's inputs and settings: two players' steering and pedals turned into wheel steps for the sound
// board and pedal bytes for the input selector, START onto the board's switch word, the fixed start
// settings into the option word, which cars are in the game from game RAM, and the high-score defaults.
#pragma once

#include <cstdint>
#include <string>

#include "games/ald/AldWheel.h"
#include "machines/t11/GamePropsT11.h"
#include "machines/t11/T11Board.h"

class mac65_ZPH;

// The controls menu's labels.
inline constexpr const char *kAldAnalogLabels[] = {"[No Action]", "Steering Wheel", "Joystick Steering",
                                                   "Steering (gamepad)", "Gas Pedal"};
inline constexpr const char *kAldButtonLabels[] = {"[No Action]", "Start", "Insert coin", "Gas Pedal",
                                                   "Pause Game"};
inline constexpr const char *kAldThirdLabels[] = {"[No Action]"};

constexpr int kAldPlayers = 2;
constexpr uint32_t kAldStartButton = 0x10;
constexpr uint16_t kAldSwitchMask = 0xC8;
constexpr int kAldCoinSetting = 224;

// The option word's low six bits from the start settings record {analog 0, analog 1, -, difficulty,
// drones, wrenches}; a wrenches value outside the list takes index 0.
uint16_t aldOptionWord(uint16_t word, const uint8_t *record);

class AldInputSettings : public GamePropsT11 {
public:
    AldInputSettings(T11HiscoreTable &store, T11SoundBoardSettings &settings, T11Board &board,
                     mac65_ZPH &soundBoard);

    void LatchInputs() override;
    void ClearInputs() override;
    void WriteInputs() override;
    // x: the steering value (centre 128), y: the pedal (0..255); the analog flag comes from the controls.
    void SetPlayerInput(int player, uint32_t word, const int16_t *x, const int16_t *y) override;
    // options: the start settings record (difficulty, drones and wrenches at 3, 4, 5).
    void ApplySettings(int selector, int value, int zero, const uint8_t *options, int zero2) override;
    int GetActivePlayers() override;
    int IsInGame() override;
    void ResetNvram() override {}
    void LoadNvram(const uint8_t *, int) override {}
    void SaveNvram(uint8_t *, int) override {}
    int GetHighScoreEntry(int entry, int table, const uint8_t *image, int32_t *score, char *name) override;
    const uint8_t *GetDefaultNvram() override { return nullptr; }
    uint16_t GetOptionWord() override { return 0; }
    void ResetTablesAtStart() override { ResetHighScoreTable(0); }
    // Table 0 back to the 30 defaults, in order (the argument is not used).
    void ResetHighScoreTable(int table);

    bool analogSteering[kAldPlayers] = {}; // set by the module's controls each frame
    uint16_t switchWord = 0;
    AldWheelInput wheel[kAldPlayers];
    AldSteering steering[kAldPlayers];
    void (*log)(const std::string &text) = nullptr; // the settings' debug line

private:
    T11SoundBoardSettings &settings_;
    T11Board &board_;
    mac65_ZPH &soundBoard_;
    int previousActive_ = 0;
};
