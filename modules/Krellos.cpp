// KRELLOS: Krellos on its paged 68000 board, the framework's start-up and main loops.
#include <memory>

#include "framework/flow/ModuleEntry.h"
#include "games/krellos/GameKrellos.h"

// The module runs one game, whatever key it is started with; the game lives until the module ends.
void CreateGame(const char *) {
    static std::unique_ptr<GameKRellos> game;
    game = std::make_unique<GameKRellos>();
    gGame = game.get();
}

QVL_MODULE_ENTRY_KEYS("krellos")
