// DELVIK's store, settings, substitute and inputs over a board, with a player that records its calls.
#pragma once

#include "games/delvik/DelvikInputs.h"
#include "games/delvik/DelvikSoundBoard.h"
#include "games/delvik/DelvikTables.h"
#include "tests/machines/t11/T11SoundBoardReplay.h"

struct DelvikFixture {
    T11HiscoreTable store{kDelvikHiscoreDefaults, kDelvikHiscoreEntries};
    T11SoundBoardSettings settings;
    T11Board board{t11BoardDelvik};
    SpyPlayer player;
    mac65_delvi sound{&player, store, settings};
    DelvikInputSettings inputs{store, settings, board, sound};

    DelvikFixture() {
        board.soundBoard = &sound;
        store.ResetTables(-1);
    }
};
