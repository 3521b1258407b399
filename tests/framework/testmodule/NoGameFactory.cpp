// Unit tests link the framework without a module: their factory makes no Game.
#include "framework/flow/Game.h"

void CreateGame(const char *) {}
