// The FERROND module's Game: the glue's adapter with Ferrond's id, name and three controllers.
#pragma once

#include "machines/m68k/TrobGame.h"

class GameFerrond : public TrobGame {
public:
    GameFerrond();
};
