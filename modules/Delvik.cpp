// DELVIK: the second game on the T-11 board, through the module glue, the framework's start-up and main
// loops.
#include <memory>

#include "framework/flow/ModuleEntry.h"
#include "games/delvik/DelvikGame.h"

// The module runs its one game (an unknown key is named at start-up and runs it too); the game lives until
// the module ends.
void CreateGame(const char *) {
    static std::unique_ptr<DelVik_Game> game;
    game = std::make_unique<DelVik_Game>();
    gGame = game.get();
}

QVL_MODULE_ENTRY_KEYS("delvik")
