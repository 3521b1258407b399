// Switches autosave on or off ("Autosave On" / "Autosave Off").
#pragma once

#include "frontend/toolkit/ButtonList.h"

class cGameOptionsPane;

class cAutoSavePane : public cScreenPane {
public:
    using cScreenPane::cScreenPane;

    void OnInput(int event, int argument) override;
    void Build(cGameOptionsPane *optionsPane);
    void ShowAll(bool show);

    cButtonList *list = nullptr;
    cScreenButton *lines[3] = {};
    cGameOptionsPane *parentPane = nullptr;
};
