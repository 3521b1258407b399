// The options screen (id 14) of the game on the wheel: its settings, the controller set-up, save, load
// and delete on the Memory Stick, resetting its scores, the autosave switch and the credits. Some entries
// act at once, others hand the input to a pane until it gives it back. Triangle returns to the main menu,
// saving first when autosave is on.
#pragma once

#include "framework/events/EventHandler.h"
#include "frontend/toolkit/Screen.h"

class cGameOptionsPane;
class cSaveLoadList;

class cGameOptionsScreen : public cScreen, public cEventReceiver {
public:
    // What confirm does, by the main list's entry.
    enum Mode : int {
        kModeSettings = 0,
        kModeController = 1,
        kModeSave = 2,
        kModeLoad = 3,
        kModeReset = 4,
        kModeDelete = 5,
        kModeAutosave = 6,
        kModeCredits = 7
    };
    static constexpr int kEntries = 8;
    // Frames the autosave on leaving may take before the screen stops waiting for it.
    static constexpr int kAutosaveWaitFrames = 3600;

    cGameOptionsScreen();

    void OnInput(int event, int argument) override;
    void Close() override;
    void Update() override;
    void SetGame(int index) override;
    void OnCursorMoved(int index, cButtonList *list) override;
    void Build() override;
    void OnEvent(uint32_t code, sEventMessage message) override;

    static int ModeOfEntry(int entry);
    void ShowBottom(bool show);

    cScreenButton *noSettingsText = nullptr;
    cScreenButton *crossIcon = nullptr;
    cScreenButton *triangleIcon = nullptr;
    cScreenButton *leftLabel = nullptr;
    cScreenButton *rightLabel = nullptr;
    cScreenButton *autosaveEntry = nullptr;
    cSaveLoadList *mainList = nullptr;
    cGameOptionsPane *optionsPane = nullptr;
    int32_t mode = kModeSettings;
    uint8_t hideBottom = 0;

private:
    void LeaveWithAutosave();
};
