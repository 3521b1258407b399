// Coins and credits as the T-11 games' sound boards keep them: coins add credits up to 25, a purchase
// takes the credits a game start costs (nothing in free play), and the credit reply reports them.
#pragma once

#include <cstdint>

#include "machines/t11/T11HiscoreTable.h"

constexpr int kT11MaxCredits = 25;
constexpr int kT11FreePlay = 224; // coin setting (setting 11) at or above: free play

struct T11Credits {
    uint8_t toUse = 0; // what the next purchase takes; 0x80 and above take one
    int32_t count = 0;

    // A coin edge from the inputs.
    void Add() {
        if (count < kT11MaxCredits)
            ++count;
    }
    // 0xC0 when the game may start, 0 when the credits do not reach.
    uint8_t Purchase(const T11SoundBoardSettings &settings);
    // 8 in free play, else four per credit (a count above 25 is cut to 25 and answers 100).
    uint8_t Reply(const T11SoundBoardSettings &settings);
};
