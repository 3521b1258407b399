// Asks whether to clear the current game's high scores ("NO" / "YES"); after "YES" it says so and only
// cross ("CONTINUE") closes it.
#pragma once

#include "frontend/toolkit/ButtonList.h"

class cGameOptionsPane;

class cResetScoresPane : public cScreenPane {
public:
    using cScreenPane::cScreenPane;

    void OnInput(int event, int argument) override;
    void OnActivated() override;
    void Update() override;

    void Build(cGameOptionsPane *optionsPane);
    void Finish();
    void ShowAll(bool show);

    cScreenButton *message = nullptr;
    cButtonList *list = nullptr;
    cScreenButton *crossIcon = nullptr;
    cScreenButton *triangleIcon = nullptr;
    cScreenButton *acceptLabel = nullptr;
    cScreenButton *cancelLabel = nullptr;
    int32_t done = 0;
    cGameOptionsPane *parentPane = nullptr;
};
