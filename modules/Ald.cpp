// ALD: the driving game on the T-11 board, with its own Game class, through the framework's start-up and
// main loops.
#include <memory>

#include "framework/flow/ModuleEntry.h"
#include "games/ald/AldGame.h"

// The module runs its one game (an unknown key is named at start-up and runs it too); the game lives until
// the module ends.
void CreateGame(const char *) {
    static std::unique_ptr<ALD_Game> game;
    game = std::make_unique<ALD_Game>();
    gGame = game.get();
}

QVL_MODULE_ENTRY_KEYS("ald")
