// The framework calls the module's game factory; targets that read no game get this one (its own file,
// so that a target defining CreateGame takes the place of it).
#include "framework/flow/Game.h"

void CreateGame(const char *) {}
