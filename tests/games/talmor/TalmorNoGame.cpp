// The in-process tests link the framework without the module's entry: their factory makes no Game.
#include "framework/flow/Game.h"

void CreateGame(const char *) {}
