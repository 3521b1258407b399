// The page shown while a game module takes over (screen 8): on its first drawn frame it writes the
// game's in-game button labels and launches the game. It closes back to the main menu only when the
// launch failed.
#pragma once

#include "frontend/toolkit/Screen.h"

class cLoadingScreen : public cScreen {
public:
    void Build() override;
    void Update() override;
    void OnInput(int, int) override {}
};
