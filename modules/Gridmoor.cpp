// GRIDMOOR: Gridmoor 2072 on its paged 68000 board, the framework's start-up and main loops.
#include <memory>

#include "framework/flow/ModuleEntry.h"
#include "games/gridmoor/GameGridmoor.h"

// The module runs its one game (an unknown key is named at start-up and runs it too); the game lives until
// the module ends.
void CreateGame(const char *) {
    static std::unique_ptr<GameGridmoor> game;
    game = std::make_unique<GameGridmoor>();
    gGame = game.get();
}

QVL_MODULE_ENTRY_KEYS("gridmoor")
