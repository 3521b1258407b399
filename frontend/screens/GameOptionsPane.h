// The options screen's main pane: the title, the list of eight entries and the panes that take the input
// from the list while they are open (game settings, reset scores, autosave). A pane that finishes asks
// for the focus back and the list takes it on the next frame.
#pragma once

#include "frontend/toolkit/ButtonList.h"

class cGameSettingsPane;
class cResetScoresPane;
class cAutoSavePane;

// The options list: while disabled it ignores input and its hit test fails.
class cSaveLoadList : public cButtonList {
public:
    using cButtonList::cButtonList;
    bool HitTest(int x, int y) override;
    void OnInput(int event, int argument) override;

    uint8_t enabled = 1;
};

class cGameOptionsPane : public cScreenPane {
public:
    enum FocusReturn : int { kIdle = 0, kSubPaneFocused = 1, kFocusComingBack = 2 };
    static constexpr int kDisabledColour = 14;
    static constexpr int kTextColour = 7;

    using cScreenPane::cScreenPane;

    void OnInput(int event, int argument) override;
    void Reset() override;
    void Update() override;
    void SetGame(int index) override;

    void RequestFocusBack();
    void SetBottomLabels(const char *left, const char *right);

    cScreenButton *titleLabel = nullptr;
    cSaveLoadList *mainList = nullptr;
    cGameSettingsPane *settingsPane = nullptr;
    cResetScoresPane *resetPane = nullptr;
    cAutoSavePane *autosavePane = nullptr;
    int32_t mode = 0;
    int32_t focusReturn = kIdle;
    cScreenButton *leftLabel = nullptr;
    cScreenButton *rightLabel = nullptr;
};
