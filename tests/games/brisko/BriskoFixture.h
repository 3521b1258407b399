// Brisko's store, settings, substitute and inputs over a board, with a player that records its calls.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "framework/sound/SoundCall.h"
#include "games/brisko/BriskoInputs.h"
#include "games/brisko/BriskoSoundBoard.h"
#include "games/brisko/BriskoTables.h"

// Every call 0-255 has an entry that does nothing, so that each reaches PlaySound, where the spy records it.
class SpyPlayer : public Sound65 {
public:
    std::vector<int> calls;
    SpyPlayer() {
        for (int n = 0; n < 256; ++n)
            table_[n] = {n, nullptr, 0, 0, 0};
        table_[256] = {-1, nullptr, 0, 0, 0};
        RegisterSoundTable(table_);
    }
    void PlaySound(int n, const sSoundListEntry *, int) override { calls.push_back(n); }

private:
    sSoundListEntry table_[257];
};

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
