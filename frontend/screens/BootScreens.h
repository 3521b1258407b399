// The pages of a fresh start, in their chain: the legal notice (0), the maker's logo (1), the developer's
// logo (2) and the title splash (5), which starts the automatic load of the save data.
#pragma once

#include "frontend/toolkit/Screen.h"

class cLegalScreen : public cScreen {
public:
    void Build() override;
    void Update() override;
    void OnInput(int, int) override {}

    uint32_t clockStart = 0; // display frame count at the first update (0 = not started)
};

class cOrsolanLogoScreen : public cScreen {
public:
    void Build() override;
    void OnInput(int, int) override {}
};

class cFenmoorLogoScreen : public cScreen {
public:
    void Build() override;
    void OnInput(int, int) override {}

    cScreenButton *logo = nullptr;
};

class cSplashScreen : public cScreen {
public:
    void Build() override;
    void OnActivated() override;
    void OnInput(int event, int argument) override;

    cScreenButton *title = nullptr;
    cScreenButton *start = nullptr;
    cScreenPane *pane = nullptr;
};
