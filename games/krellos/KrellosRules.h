// Krellos's framework-free rules: a pad word into the board's active-low input byte, and the players
// and game-in-progress answers from the game's state bytes and mode word.
#pragma once

#include <cstdint>

class MemoryPageTable;

constexpr uint32_t kKrellosModeWord = 0xFF8F08;
constexpr uint32_t kKrellosPlayer1State = 0xFF8FAD;
constexpr uint32_t kKrellosPlayer2State = 0xFF902D;

// A bit is 0 while any of its buttons is held; opposite directions do not cancel.
uint8_t krellosInputByte(uint32_t pad);

struct KrellosGameState {
    uint8_t player1 = 0, player2 = 0;
    uint16_t mode = 0;
    bool operator==(const KrellosGameState &) const = default;
};
KrellosGameState krellosReadState(MemoryPageTable &m);
// Bit 0 player 1, bit 1 player 2: a player whose state byte is neither 0 nor 8; none while the mode
// word is negative.
uint32_t krellosActivePlayers(const KrellosGameState &s);
int krellosGameInProgress(const KrellosGameState &s);
