// QUIB: the two-player 68000 game with the colour-RAM playfield on the module glue, the framework's
// start-up and main loops.
#include <memory>

#include "framework/flow/ModuleEntry.h"
#include "games/quib/GameQuib.h"

// The module runs its one game (an unknown key is named at start-up and runs it too); the game lives until
// the module ends.
void CreateGame(const char *) {
    static std::unique_ptr<QUIB_Game> game;
    game = std::make_unique<QUIB_Game>();
    gGame = game.get();
}

QVL_MODULE_ENTRY_KEYS("quib")
