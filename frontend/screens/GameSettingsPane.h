// The options screen's settings of the current game: a label column and a value column of up to ten
// rows. Row 0 names the preset the other rows match ("Normal", "Hardcore", or "Custom" for neither);
// stepping it loads a whole preset. Confirm stores the values in the table and the persistent-data block,
// back reloads what the block holds.
#pragma once

#include "frontend/toolkit/ButtonList.h"

class cGameSettingsButton;

class cGameSettingsList : public cButtonList {
public:
    enum : int { kCustom = 0, kNormal = 1, kHardcore = 2 };
    static constexpr int kPresetRepeatFrames = 12;

    using cButtonList::cButtonList;

    void OnInput(int event, int argument) override;
    void Reset() override;
    void SetGame(int index) override;

    void ApplyPreset(int request);
    void UpdatePresetRow();
    // Shows `value` in row `row` (a row of the active ones).
    void SetRowValue(int row, int value);
    int RowValue(int row) const;

    int32_t preset = kNormal;
};

class cGameSettingsPane : public cScreenPane {
public:
    static constexpr int kRows = 10;

    using cScreenPane::cScreenPane;

    void OnInput(int event, int argument) override;
    void Reset() override;
    void Update() override;
    void SetGame(int index) override;

    // Builds the two columns, the warning label and the value cursor inside this pane.
    void BuildRows();
    void CommitValues();
    // Shows or hides every row of both columns (rows past the game's count stay hidden).
    void ShowRows(bool show);

    cButtonList *labelList = nullptr;
    cGameSettingsList *valueList = nullptr;
    cScreenButton *warningLabel = nullptr;
};
