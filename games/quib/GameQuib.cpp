/*
 * Constructs QUIB's game on its glue config, then binds the module's machine, inputs and cart.
 */
#include "GameQuib.h"

#include "games/quib/QuibMachine.h"

QUIB_Game::QUIB_Game() : TrobGame(kQuibGlue) {
    quibBindModule();
}
