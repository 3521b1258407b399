// VOSH_FE: the front end (menu program) on the framework's start-up and main loops.
#include "framework/flow/ModuleEntry.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"

// The module's game factory. The key is ignored: the front end is one program for every game.
void CreateGame(const char *) {
    gGame = new GameVoshFrontEnd(); // lives until the module hands over
}

QVL_MODULE_ENTRY
