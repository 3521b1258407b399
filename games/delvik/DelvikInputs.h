// DELVIK's inputs and settings: the stick or pad as steer and speed bytes in the board's input
// multiplexer, throw and start buttons on the active-low input word, coins into credits, the front end's
// lives, bonus life and difficulty into the option word, and the active player from game RAM.
#pragma once

#include <cstdint>

#include "machines/t11/GamePropsT11.h"
#include "machines/t11/T11Board.h"

class mac65_delvi;

constexpr uint16_t kDelvikGameState = 0x0AE7; // byte: 4 or 12 while nobody plays
constexpr uint16_t kDelvikPlayer = 0x0CC0;    // byte: the player in the game

// The option word from lives (0 unlimited, 3, 4, 5), bonus life (0, 10000, 15000, 20000) and difficulty
// 0-3; a value or byte outside its list takes the list's first entry.
uint16_t delvikOptionWord(uint16_t word, int lives, int bonus, int difficulty);

class DelvikInputSettings : public GamePropsT11 {
public:
    DelvikInputSettings(T11HiscoreTable &store, T11SoundBoardSettings &settings, T11Board &board,
                        mac65_delvi &soundBoard);

    void ResetHook() override;
    void LatchInputs() override;
    void ClearInputs() override;
    void WriteInputs() override;
    void SetPlayerInput(int player, uint32_t word, const int16_t *x, const int16_t *y) override;
    // selector: the lives value; value: the bonus-life value; options[3]: the difficulty.
    void ApplySettings(int selector, int value, int zero, const uint8_t *options, int zero2) override;
    int GetActivePlayers() override;
    int IsInGame() override { return GetActivePlayers() != 0; }

    int32_t steer = 0;
    int32_t speed = 0;
    uint16_t buttonBits = 0; // 0x80 throw (1P start), 0x40 2P start
    int32_t coin = 0;
    int32_t previousCoin = 0;

private:
    T11SoundBoardSettings &settings_;
    T11Board &board_;
    mac65_delvi &soundBoard_;
};
