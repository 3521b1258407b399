// The rules tests link the framework without the module's entry: their factory makes no Game.
#include "framework/Game.h"

void CreateGame(const char *) {}
