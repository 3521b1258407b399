// The framework library calls the module's factory; these in-process tests make no Game.
#include "framework/flow/Game.h"

void CreateGame(const char *) {}
