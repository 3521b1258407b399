// KELVISH: the three fighting games on their TMS34010 board, on the framework's start-up and main loops.
#include "framework/flow/ModuleEntry.h"
#include "games/kelvish/KelvishGame.h"

// Without a key the framework's chooser shows the game list and calls again with the chosen key.
void CreateGame(const char *key) {
    kelvishCreateGame(key);
}

QVL_MODULE_ENTRY_KEY_TABLE(kKelvishGameKeys)
