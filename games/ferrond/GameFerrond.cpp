/*
 * Builds the Ferrond game on its glue and binds the module's hooks at once.
 */
#include "GameFerrond.h"

#include "games/ferrond/FerrondMachine.h"

GameFerrond::GameFerrond() : TrobGame(kFerrondGlue) {
    ferrondBindModule();
}
