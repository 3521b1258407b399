// Brisko's inputs and settings: the stick or pad turned into the skater's rotary "spin" step, Kick and
// Jump onto the board's active-low input word, coins into credits, the front end's four settings into
// the sound board's option word, and which player is in the game from game RAM.
#pragma once

#include <cstdint>

#include "machines/t11/GamePropsT11.h"
#include "machines/t11/T11Board.h"

class mac65_Brisko;

// The controls menu's labels.
inline constexpr const char *kBriskoAnalogLabels[] = {"[No Action]", "Spin Left/Right (Joystick)",
                                                      "Directional:X", "Directional:Y",
                                                      "Spin Left/Right (Gamepad)"};
inline constexpr const char *kBriskoButtonLabels[] = {"[No Action]", "Kick (Start 1 player)",
                                                      "Jump (Start 2 player)", "Insert Coin", "Pause Game"};
inline constexpr const char *kBriskoThirdLabels[] = {"[No Action]", "Turn"};

// Game RAM the inputs read.
constexpr uint16_t kBriskoFacing = 0x01C6;    // word: the skater's facing, 0-143
constexpr uint16_t kBriskoGameState = 0x018F; // byte: 4 while nobody plays
constexpr uint16_t kBriskoPlayer = 0x01F5;    // byte: the player in the game
constexpr int kBriskoFacings = 144;

// The spin step toward the stick's direction: -8..8, the negated turn from `facing` to the target.
// x and y are 8-bit positions centred on 128.
int16_t briskoSpinStep(int x, int y, int facing);
// The option word's bits from the front end's settings: tickets (3000, 5000, 8000 or 12000) and the
// option bytes Start Tickets, Ticket Timer, Max Continues. A byte outside its list takes the list's
// first entry, as an absent ticket value does.
uint16_t briskoOptionWord(uint16_t word, int tickets, const uint8_t *options);

class BriskoInputSettings : public GamePropsT11 {
public:
    BriskoInputSettings(T11HiscoreTable &store, T11SoundBoardSettings &settings, T11Board &board,
                        mac65_Brisko &soundBoard);

    void LatchInputs() override;
    void ClearInputs() override;
    void WriteInputs() override;
    void SetPlayerInput(int player, uint32_t word, const int16_t *x, const int16_t *y) override;
    void ApplySettings(int selector, int value, int zero, const uint8_t *options, int zero2) override;
    int GetActivePlayers() override;
    int IsInGame() override { return inGameState_ != 4; }
    uint16_t GetOptionWord() override { return 0x8240; }

    uint16_t buttonBits = 0; // 0x80 Kick, 0x40 Jump, this frame
    int16_t spinAdd = 0;
    int32_t coin = 0;
    int32_t previousCoin = 0;

private:
    void ApplyButtonsAndCoin();

    T11SoundBoardSettings &settings_;
    T11Board &board_;
    mac65_Brisko &soundBoard_;
    int32_t inGameState_ = 0;
};
