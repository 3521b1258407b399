// The RIVULO module's Game: the glue's adapter with Rivulo's id, name and two controllers.
#pragma once

#include "machines/m68k/TrobGame.h"

class GameRivulo : public TrobGame {
public:
    GameRivulo();
    void Init() override;
};
