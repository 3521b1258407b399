// The QUIB module's Game: the glue's adapter with QUIB's id, name and two controllers. The board keeps no
// predecode table, so the framework is not asked to hold its volatile block.
#pragma once

#include "machines/m68k/TrobGame.h"

class QUIB_Game : public TrobGame {
public:
    QUIB_Game();
};
