// ALD's store, settings, substitute and inputs over a board, with a player that records its calls.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/ald/AldInputs.h"
#include "games/ald/AldSoundBoard.h"
#include "games/ald/AldTables.h"
#include "tests/machines/t11/T11SoundBoardReplay.h"

struct AldFixture {
    T11HiscoreTable store{kAldHiscoreDefaults, kAldHiscoreEntries};
    T11SoundBoardSettings settings;
    T11Board board{t11BoardAld};
    SpyPlayer player;
    mac65_ZPH sound{&player, store, settings};
    AldInputSettings inputs{store, settings, board, sound};

    AldFixture() {
        board.soundBoard = &sound;
        store.SetLayout(1, kAldHiscoreEntries);
        inputs.ResetHighScoreTable(0);
    }
};

// Collects the lines a log function is given.
inline std::string &capturedLog() {
    static std::string text;
    return text;
}
inline void captureLog(const std::string &text) {
    capturedLog() += text;
}
