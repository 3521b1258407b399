/*
 * Runs the per-game settings pane: BuildRows makes a label column and a value column of ten rows
 * each, and the value column is a cGameSettingsList whose row 0 shows the preset. Left or right on
 * row 0 loads Normal or Hardcore values into the rows after it; any other edit goes to the base
 * list and row 0 is recomputed. The pane sends input other than confirm and back to the value
 * list, commits on confirm, reloads on back, and shows the warning label for game 7.
 */
#include "GameSettingsPane.h"

#include <cstdio>

#include "ScreenLayout.h"
#include "framework/flow/Framework.h"
#include "frontend/toolkit/FrontEndEvents.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/ScreenWidgets.h"
#include "frontend/toolkit/SettingsTable.h"
#include "frontend/toolkit/WidgetFactory.h"

namespace {

constexpr int kLabelX = 180;
constexpr int kValueX = 325;
constexpr int kRowHeight = 35;
constexpr int kFirstRowY = 67;
constexpr int kRowPitch = 18;
constexpr int kWarningY = 150;     // below the fourth row, the last of the only game that shows the warning
constexpr int kWarningWidth = 340; // wraps at 289 screen pixels: the two lines end before x 470

void play(int sound) {
    if (gFrontEnd)
        gFrontEnd->PlayUiSound(sound);
}

bool isConfirm(int event) {
    return event == fe::kEventCross || event == fe::kEventStart;
}
bool isBack(int event) {
    return event == fe::kEventTriangle || event == fe::kEventBackAlt;
}

} // namespace

// The item count is set before the base SetGame, and row 0 is recomputed last from the rows'
// values.
void cGameSettingsList::SetGame(int index) {
    SetItemCount(GetSettingCount(index));
    cButtonList::SetGame(index);
    UpdatePresetRow();
}

// The stored byte reads as signed, so 255 gives -1; a row outside the active ones reads 0.
int cGameSettingsList::RowValue(int row) const {
    return row >= 0 && row < buttonCount ? int(int8_t(buttons[row]->value)) : 0;
}

void cGameSettingsList::SetRowValue(int row, int value) {
    if (row < 0 || row >= buttonCount)
        return;
    // Only the low byte is kept, and the row's text is looked up from the game, row and value.
    buttons[row]->value = uint8_t(value);
    buttons[row]->ShowText(GetSettingText(gameIndex, row, value));
}

void cGameSettingsList::OnInput(int event, int argument) {
    // Input counts only while not busy, active, at focus 1, shown and with at least one row.
    if (busy || state != kStateActive || focus != 1 || hidden || buttonCount == 0)
        return;
    if (cursorIndex != 0) {
        cButtonList::OnInput(event, argument);
        // An edit on another row can make the rows stop matching a preset, so row 0 is recomputed
        // after each one.
        UpdatePresetRow();
        return;
    }
    int step = 0;
    switch (event) {
    case fe::kEventHeldLeft:
    case fe::kEventHeldStickLeft:
        // A held direction steps only once frameCounter reaches kPresetRepeatFrames (12); each
        // step sets it back to 0, so a hold steps again only after another 12.
        step = frameCounter >= kPresetRepeatFrames ? -1 : 0;
        break;
    case fe::kEventLeft:
    case fe::kEventStickLeft:
        step = -1;
        break;
    case fe::kEventHeldRight:
    case fe::kEventHeldStickRight:
        step = frameCounter >= kPresetRepeatFrames ? 1 : 0;
        break;
    case fe::kEventRight:
    case fe::kEventStickRight:
        step = 1;
        break;
    default:
        cButtonList::OnInput(event, argument);
        return;
    }
    if (step == 0)
        return;
    play(fe::kSoundSwitch);
    frameCounter = 0;
    ApplyPreset(RowValue(0) + step);
    UpdatePresetRow();
}

void cGameSettingsList::ApplyPreset(int request) {
    int8_t r = int8_t(request);
    // The request is cut to a signed byte, then 0 or below gives Hardcore and above 2 gives
    // Normal, so steps wrap: Normal (1) left gives 0, read as Hardcore; Hardcore (2) right gives
    // 3, read as Normal; Custom (0) right gives Normal.
    const int chosen = r <= 0 ? int(kHardcore) : (r > 2 ? int(kNormal) : int(r));
    // Row 0 is not written here; the UpdatePresetRow call that follows writes it.
    for (int row = 1; row < buttonCount; ++row)
        SetRowValue(row, chosen == kNormal ? GetSettingNormal(gameIndex, row)
                                           : GetSettingHardcore(gameIndex, row));
    preset = chosen;
}

void cGameSettingsList::UpdatePresetRow() {
    auto matches = [&](bool normal) {
        for (int row = 1; row < buttonCount; ++row) {
            if (IsSettingOutsidePresets(gameIndex, row))
                continue;
            const int wanted = normal ? GetSettingNormal(gameIndex, row) : GetSettingHardcore(gameIndex, row);
            if (RowValue(row) != wanted)
                return false;
        }
        return true;
    };
    // Normal is tested first, so rows matching both presets show Normal; rows marked outside the
    // presets are skipped, and with no row past row 0 both tests pass.
    preset = matches(true) ? kNormal : (matches(false) ? kHardcore : kCustom);
    if (buttonCount > 0)
        SetRowValue(0, preset);
}

void cGameSettingsList::Reset() {
    // The cursor returns to row 0 and its arrow moves to that row's y plus the arrow's offset
    // before the base Reset.
    cursorIndex = 0;
    if (cursorArrow)
        if (cScreenButton *first = CurrentItem())
            cursorArrow->SetPosition(cursorArrow->x, first->y + cursorArrow->offset);
    cButtonList::Reset();
}

void cGameSettingsPane::BuildRows() {
    GameVoshFrontEnd &fe = *gFrontEnd;
    labelList = fe.Keep(new cButtonList("SettingLabels", 240, 200, kLabelX, 150, 0));
    // The label column sits at focus 0; only the value column receives input, through the pane's
    // OnInput.
    labelList->focus = 0;
    AddPane(labelList);
    valueList = fe.Keep(new cGameSettingsList("SettingValues", 210, 200, kValueX, 150, 0));
    AddPane(valueList);
    // Row n sits at y = 67 + 18n, so the tenth row is at 229.
    for (int n = 0; n < kRows; ++n) {
        char name[32], blank[16];
        std::snprintf(blank, sizeof blank, "Blank%d", n);
        std::snprintf(name, sizeof name, "Setting Label%d", n);
        CreateSettingsAt(labelList, kLabelX, kFirstRowY + kRowPitch * n, 240, kRowHeight, name, blank, 0);
        std::snprintf(name, sizeof name, "Setting Button%d", n);
        CreateSettingsAt(valueList, kValueX, kFirstRowY + kRowPitch * n, 210, kRowHeight, name, blank, 1);
    }
    // Under the rows, in the labels' column, and narrow enough to wrap before the screen's right edge (see
    // Update for when it shows).
    warningLabel = CreateTextAt(this, kLabelX, kWarningY, kWarningWidth, 60, "Added Health Warning",
                                "Warning: Setting Continues to None DISABLES Add Health Button", 0.85f, 0);
    CreateCursorAt(0, valueList, 306, 5);
}

void cGameSettingsPane::SetGame(int index) {
    gameIndex = index;
    if (labelList) {
        labelList->SetItemCount(GetSettingCount(index));
        labelList->SetGame(index);
    }
    if (valueList)
        valueList->SetGame(index);
}

void cGameSettingsPane::ShowRows(bool show) {
    for (cButtonList *list : {labelList, static_cast<cButtonList *>(valueList)}) {
        if (!list)
            continue;
        const int count = GetSettingCount(gameIndex);
        // Bounded by both kRows and cScreenPane::kMaxChildren.
        for (int n = 0; n < kRows && n < cScreenPane::kMaxChildren; ++n) {
            cScreenButton *row = list->buttons[n];
            if (!row)
                continue;
            if (show && n < count)
                row->Show();
            else
                row->Hide();
        }
    }
}

void cGameSettingsPane::CommitValues() {
    if (!valueList)
        return;
    // Every active row, row 0's preset included, goes into the settings table before the table is
    // copied to persistent data.
    for (int row = 0; row < valueList->buttonCount; ++row)
        SetSettingValue(gameIndex, valueList->RowValue(row), row);
    CopySettingsToPersistentData(gFrontEnd ? gFrontEnd->platformIndex : fe::kPlatformIndex);
}

void cGameSettingsPane::OnInput(int event, int argument) {
    if (isConfirm(event)) {
        play(fe::kSoundSelect);
        SetFocus(0);
        CommitValues();
        Reset();
        return;
    }
    if (isBack(event)) {
        play(fe::kSoundBack);
        SetFocus(0);
        // Back discards edits: the front end reloads its settings and SetGame refills both columns
        // from them.
        if (gFrontEnd) {
            gFrontEnd->LoadSettings();
            SetGame(gFrontEnd->currentGame);
        }
        Reset();
        return;
    }
    if (valueList)
        valueList->OnInput(event, argument);
}

void cGameSettingsPane::Update() {
    cScreenPane::Update();
    // Game 7 (four rows) with its starting character on the top player.
    if (warningLabel)
        warningLabel->Hide();
    // Hidden every frame and shown again only for game 7 when value row 3 holds 0; RowValue gives
    // 0 for a missing row, so buttonCount > 3 is what requires the row to exist.
    if (gameIndex == 7 && valueList && valueList->RowValue(3) == 0 && valueList->buttonCount > 3 &&
        warningLabel)
        warningLabel->Show();
}

void cGameSettingsPane::Reset() {
    cScreenPane::Reset();
    if (warningLabel)
        warningLabel->Hide();
}
