// GRIDMOOR: Gridmoor 2072 on its paged 68000 board, the framework's start-up and main loops.
#include <memory>

#include "framework/flow/ModuleEntry.h"
#include "games/gridmoor/GameGridmoor.h"

// The module runs one game, whatever key it is started with; the game lives until the module ends.
void CreateGame(const char *) {
    static std::unique_ptr<GameGridmoor> game;
    game = std::make_unique<GameGridmoor>();
    gGame = game.get();
}

QVL_MODULE_ENTRY
