/*
 * Runs the game options pane: a main list of entries plus three sub-panes (settings, score reset,
 * autosave), one of which is chosen by mode. While the main list is enabled it takes all input.
 * Otherwise input goes to the sub-pane for the current mode, which is focused by the first event
 * that reaches it. focusReturn is a handshake with the sub-panes: Update sets kSubPaneFocused
 * while one is open, RequestFocusBack turns that into kFocusComingBack, and the next Update
 * re-enables the main list and returns to kIdle.
 */
#include "GameOptionsPane.h"

#include <cctype>
#include <string>

#include "AutoSavePane.h"
#include "GameOptionsScreen.h"
#include "GameSettingsPane.h"
#include "MainMenuGameInfo.h"
#include "ResetScoresPane.h"
#include "framework/video/Layer.h"
#include "frontend/toolkit/FrontEndEvents.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/SettingsTable.h"

// A disabled list neither hit-tests nor takes input, so a sub-pane can hold control undisturbed.
bool cSaveLoadList::HitTest(int px, int py) {
    return enabled && cButtonList::HitTest(px, py);
}

void cSaveLoadList::OnInput(int event, int argument) {
    if (enabled)
        cButtonList::OnInput(event, argument);
}

void cGameOptionsPane::SetBottomLabels(const char *left, const char *right) {
    if (leftLabel)
        leftLabel->ShowText(left);
    if (rightLabel)
        rightLabel->ShowText(right);
}

void cGameOptionsPane::RequestFocusBack() {
    // A request counts only while a sub-pane is marked as open. In any other state it is ignored.
    if (focusReturn == kSubPaneFocused)
        focusReturn = kFocusComingBack;
}

void cGameOptionsPane::SetGame(int index) {
    cScreenPane::SetGame(index);
    if (titleLabel && index >= 0 && index < fe::kGameCount) {
        std::string title = gMainMenuGameInfo[index].title;
        for (char &c : title)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        titleLabel->ShowText(title.c_str());
    }
}

void cGameOptionsPane::OnInput(int event, int argument) {
    if (!mainList)
        return;
    if (mainList->enabled) {
        mainList->OnInput(event, argument);
        SetBottomLabels("SELECT", " BACK");
        return;
    }
    switch (mode) {
    case cGameOptionsScreen::kModeSettings:
        if (settingsPane->focus) {
            settingsPane->OnInput(event, argument);
            SetBottomLabels("ACCEPT", "CANCEL");
        } else if (GetSettingCount(gameIndex) != 0) {
            settingsPane->SetFocus(1);
            SetBottomLabels("ACCEPT", "CANCEL");
        }
        if (!settingsPane->focus) {
            mainList->enabled = 1;
            SetBottomLabels("SELECT", " BACK");
        }
        break;
    case cGameOptionsScreen::kModeReset:
        // The first event only opens and activates the reset pane; that event is not passed on.
        if (!resetPane->focus) {
            resetPane->SetFocus(1);
            resetPane->OnActivated();
            return;
        }
        resetPane->OnInput(event, argument);
        break;
    case cGameOptionsScreen::kModeAutosave:
        if (!autosavePane->focus) {
            autosavePane->SetFocus(1);
            return;
        }
        autosavePane->OnInput(event, argument);
        break;
    default:
        break;
    }
}

void cGameOptionsPane::Update() {
    if (state == kStateIdle) {
        state = kStateActive;
        if (layer)
            layer->visible = 1;
    }
    // This skips cScreenPane::Update; the children are updated explicitly at the end.
    cScreenObject::Update();
    if (focusReturn == kFocusComingBack) {
        mainList->enabled = 1;
        SetBottomLabels("SELECT", " BACK");
        focusReturn = kIdle;
    }
    mainList->Update();
    // While a sub-pane holds control, every entry except the one under the cursor is greyed. With
    // three entries and the cursor at 1, entries 0 and 2 are recoloured.
    if (!mainList->enabled)
        for (int i = 0; i < mainList->buttonCount; ++i)
            if (i != mainList->cursorIndex && mainList->buttons[i]->layer)
                mainList->buttons[i]->layer->RecolourText(kDisabledColour);
    // Once the list is enabled again, every entry except the autosave one is recoloured to the
    // normal text colour.
    if (mainList->enabled)
        for (int i = 0; i < mainList->buttonCount; ++i)
            if (i != cGameOptionsScreen::kModeAutosave && mainList->buttons[i]->layer)
                mainList->buttons[i]->layer->RecolourText(kTextColour);
    // Only the pane of the entry under the cursor is drawn; the settings show while their entry is chosen.
    settingsPane->ShowRows(mode == cGameOptionsScreen::kModeSettings);
    if (mode == cGameOptionsScreen::kModeSettings)
        settingsPane->Update();
    const bool resetOpen = mode == cGameOptionsScreen::kModeReset && resetPane->focus;
    const bool autosaveOpen = mode == cGameOptionsScreen::kModeAutosave && autosavePane->focus;
    resetPane->ShowAll(resetOpen);
    autosavePane->ShowAll(autosaveOpen);
    if (resetOpen || autosaveOpen) {
        // This is set only from kIdle, so a pending kFocusComingBack is not overwritten.
        if (focusReturn == kIdle)
            focusReturn = kSubPaneFocused;
        if (resetOpen)
            resetPane->Update();
        else
            autosavePane->Update();
    }
    for (int i = 0; i < objectCount; ++i)
        objects[i]->Update();
    for (int i = 0; i < buttonCount; ++i)
        buttons[i]->Update();
}

// Resetting returns the pane to settings mode, clears the handshake and gives input back to the
// main list.
void cGameOptionsPane::Reset() {
    mode = cGameOptionsScreen::kModeSettings;
    focusReturn = kIdle;
    cScreenPane::Reset();
    if (mainList)
        mainList->enabled = 1;
}
