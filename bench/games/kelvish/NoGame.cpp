// The machine tests link the framework without a module's entry: their factory makes no Game.
#include "framework/flow/Game.h"

void CreateGame(const char *) {}
