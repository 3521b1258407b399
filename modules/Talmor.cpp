// TALMOR: the classics module, five games on their 6809 and Z80 boards, on the framework's start-up and
// main loops.
#include "framework/flow/Framework.h"
#include "framework/flow/ModuleEntry.h"
#include "games/talmor/ClassicState.h"
#include "games/talmor/Q1Game.h"

// Without a key the framework's chooser shows the game list and calls again with the chosen key.
void CreateGame(const char *key) {
    if (!key) {
        gFramework->SetGameList(kClassicGameKeys);
        return;
    }
    Q1_Game *game = q1CreateGame(key);
    if (game && gClassicGameId >= 0)
        gGame = game;
}

QVL_MODULE_ENTRY_KEY_TABLE(kClassicGameKeys)
