// Gridmoor's framework-free rules: a pad word into the board's input byte, the players and in-game words
// from the game's state word, and the two screens on which a player may not join.
#pragma once

#include <cstdint>

// Active-low input byte for a pad word; *started is set when start or cross counts as a join.
// `joinBlocked`: this player's screen is showing and continues are not allowed.
uint8_t gridmoorInputByte(uint32_t pad, bool joinBlocked, bool *started);

struct GridmoorPlayers {
    bool remembered[2] = {};
    uint32_t players = 0;
    int inGame = 0;
};
// Updates the players word and the in-game word from the state word and the two screen flags.
void gridmoorUpdatePlayers(GridmoorPlayers &p, uint16_t state, bool screenA, bool screenB);

// Alphanumeric cell cache of 42 x 30 words (row-major): the two screens that block joining.
bool gridmoorScreenA(const int32_t *cells);
bool gridmoorScreenB(const int32_t *cells);
