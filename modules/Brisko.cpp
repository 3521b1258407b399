// Brisko: the skateboarding game on the T-11 board, through the module glue, the framework's start-up and
// main loops.
#include <memory>

#include "framework/flow/ModuleEntry.h"
#include "games/brisko/BriskoGame.h"

// The module runs its one game (an unknown key is named at start-up and runs it too); the game lives until
// the module ends.
void CreateGame(const char *) {
    static std::unique_ptr<Brisko_Game> game;
    game = std::make_unique<Brisko_Game>();
    gGame = game.get();
}

QVL_MODULE_ENTRY_KEYS("Brisko")
