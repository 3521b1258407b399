// Brisko's store, settings, substitute and inputs over a board, with a player that records its calls.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "games/brisko/BriskoInputs.h"
#include "games/brisko/BriskoSoundBoard.h"
#include "games/brisko/BriskoTables.h"
#include "tests/machines/t11/T11SoundBoardReplay.h"

struct BriskoFixture {
    T11HiscoreTable store{kBriskoHiscoreDefaults, kBriskoHiscoreEntries};
    T11SoundBoardSettings settings;
    T11Board board{t11BoardBrisko};
    SpyPlayer player;
    mac65_Brisko sound{&player, store, settings};
    BriskoInputSettings inputs{store, settings, board, sound};

    BriskoFixture() {
        board.soundBoard = &sound;
        store.ResetTables(-1);
    }
};
