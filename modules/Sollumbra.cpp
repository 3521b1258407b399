// SOLLUMBRA: the two-player trackball 68000 game on the module glue, the framework's start-up and main loops.
#include <memory>

#include "framework/flow/ModuleEntry.h"
#include "games/sollumbra/GameSollumbra.h"

// The module runs its one game (an unknown key is named at start-up and runs it too); the game lives until
// the module ends.
void CreateGame(const char *) {
    static std::unique_ptr<GameSollumbra> game;
    game = std::make_unique<GameSollumbra>();
    gGame = game.get();
}

QVL_MODULE_ENTRY_KEYS("sollumbra")
