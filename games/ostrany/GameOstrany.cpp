/*
 * Builds the Ostrany game on the shared glue and binds its module.
 */
#include "GameOstrany.h"

#include "games/ostrany/OstranyMachine.h"

GameOstrany::GameOstrany() : TrobGame(kOstranyGlue) {
    ostranyBindModule();
}
