// QUELLMAW: the maze game on its Z80 board, on the framework's start-up and main loops.
#include <memory>

#include "framework/flow/ModuleEntry.h"
#include "games/quellmaw/GameQuellmaw.h"

// The module runs its one game (an unknown key is named at start-up and runs it too); the game lives until
// the module ends.
void CreateGame(const char *) {
    static std::unique_ptr<GameQuellmaw> game;
    game = std::make_unique<GameQuellmaw>();
    gGame = game.get();
}

QVL_MODULE_ENTRY_KEYS("quellmaw")
