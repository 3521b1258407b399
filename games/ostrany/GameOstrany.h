// The OSTRANY module's Game: the glue's adapter with Ostrany's id, name and four controllers.
#pragma once

#include "machines/m68k/TrobGame.h"

class GameOstrany : public TrobGame {
public:
    GameOstrany();
};
