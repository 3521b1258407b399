// The SOLLUMBRA module's Game: the glue's adapter with Sollumbra's id, name and two controllers.
#pragma once

#include "machines/m68k/TrobGame.h"

class GameSollumbra : public TrobGame {
public:
    GameSollumbra();
    void Init() override;
};
