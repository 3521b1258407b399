// RIVULO: the two-player paddle 68000 game on its portrait monitor, on the module glue, the framework's
// start-up and main loops.
#include <memory>

#include "framework/flow/ModuleEntry.h"
#include "games/rivulo/GameRivulo.h"

// The module runs its one game (an unknown key is named at start-up and runs it too); the game lives until
// the module ends.
void CreateGame(const char *) {
    static std::unique_ptr<GameRivulo> game;
    game = std::make_unique<GameRivulo>();
    gGame = game.get();
}

QVL_MODULE_ENTRY_KEYS("rivulo")
