/*
 * Builds and drives the options screen: an options pane holding the eight-entry main list plus the
 * settings, reset-scores and autosave panes. Each cursor move on the main list sets mode through
 * ModeOfEntry, and confirm acts on that mode. Save, load and delete act at once, controller and
 * credits close the screen toward another one, and settings, reset and autosave disable the main
 * list. Back leaves for the main menu only while the list is enabled, saving first when autosave
 * is on. Update refreshes the hints, the autosave entry's text and the "No Settings" notice each
 * frame, and Close puts mode and cursor back on the entry left from.
 */
#include "GameOptionsScreen.h"

#include "AutoSavePane.h"
#include "ControllerScreen.h"
#include "GameOptionsPane.h"
#include "GameSettingsPane.h"
#include "ResetScoresPane.h"
#include "ScreenLayout.h"
#include "framework/flow/Framework.h"
#include "framework/state/MemoryCardManager.h"
#include "framework/video/Layer.h"
#include "frontend/toolkit/FrontEndArchive.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/ScreenWidgets.h"
#include "frontend/toolkit/SettingsTable.h"
#include "frontend/toolkit/WidgetFactory.h"
#include "host/GraphicsEngine.h"

namespace {

struct Entry {
    const char *name;
    const char *text;
};
// Ordered as ModeOfEntry's table and laid out by Build at y = 52 + 20 × index, so "Credits", the
// eighth entry, sits at 192; the first string names the button, the second is the text it shows.
const Entry kEntryTexts[cGameOptionsScreen::kEntries] = {
    {"Game Settings", "Game Settings"}, {"Controller Setup", "Controller Setup"},
    {"SaveScoresSettings", "Save"},     {"LoadScoresSettings", "Load"},
    {"SelectDelete", "Delete Saves"},   {"EraseHighScores", "Reset Scores"},
    {"AutoSaveSettings", "Auto Save"},  {"Credits", "Credits"},
};
// Index of "AutoSaveSettings" in kEntryTexts; Build keeps that button so Update can rewrite its
// text each frame.
constexpr int kAutosaveEntry = 6;
constexpr int kEntryX = 50;
constexpr int kFirstEntryY = 52;
constexpr int kEntryPitch = 20;
constexpr int kEntryHeight = 70;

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

// True only with a manager whose cardPresent is exactly 1; it decides whether the autosave entry
// can be confirmed and which colour it gets.
bool cardFlag() {
    return gMemoryCardManager && gMemoryCardManager->cardPresent == 1;
}

// Falls back to fe::kPlatformIndex when there is no front end, so the settings copy still gets a
// platform index.
int frontEndKind() {
    return gFrontEnd ? gFrontEnd->platformIndex : fe::kPlatformIndex;
}

} // namespace

cGameOptionsScreen::cGameOptionsScreen() : cEventReceiver("GameOptionsScreen") {}

// Entries 4 ("Delete Saves") and 5 ("Reset Scores") map to kModeDelete (5) and kModeReset (4), so
// index and mode value differ there; any index outside 0..7 gives kModeSettings.
int cGameOptionsScreen::ModeOfEntry(int entry) {
    static constexpr int kModes[kEntries] = {kModeSettings, kModeController, kModeSave,     kModeLoad,
                                             kModeDelete,   kModeReset,      kModeAutosave, kModeCredits};
    return entry >= 0 && entry < kEntries ? kModes[entry] : kModeSettings;
}

void cGameOptionsScreen::Build() {
    cScreen::Build();
    nextScreen = fe::kScreenMainMenu;
    width = 480;
    height = 272;
    screenId = fe::kScreenOptions;
    depth = fe::kScreenOptions * 20;
    timeout = 0;
    mode = kModeSettings;
    hideBottom = 0;
    // The settings table was built before the first frame; only the receiver joins here.
    cEventHandler::Create()->RegisterReceiver(this, kEventSaveDataLoaded);
    // Build needs a front end: gFrontEnd is dereferenced without a check.
    GameVoshFrontEnd &fe = *gFrontEnd;

    optionsPane = fe.Keep(new cGameOptionsPane(kStateIdle, 240, 136, 240, 136, "GameOptionsMenu", this));
    optionsPane->SetTexture(fe.GetTexture("OPTIONS_MENU"));
    optionsPane->SetLayer(feCreateImageLayer("options.ia", depth + 1, 2));
    AddPane(optionsPane);

    noSettingsText =
        CreateTextAt(optionsPane, 200, 100, 400, 90, "No Settings", "No settings availible for this game");
    // The notice gets its own display rectangle and starts hidden; only Update shows it.
    if (noSettingsText && noSettingsText->layer)
        noSettingsText->layer->display = LayerRect(200, 100, 540, 176);
    if (noSettingsText)
        noSettingsText->Hide();
    crossIcon = fe.CreateButton(0, optionsPane, 224, 260);
    triangleIcon = fe.CreateButton(1, optionsPane, 314, 260);
    rightLabel = CreateTextAt(optionsPane, 330, 252, 200, 40, "SELECT_LABEL", "BACK");
    leftLabel = CreateTextAt(optionsPane, 240, 252, 200, 40, "SELECT_LABEL", "SELECT");
    CreateTextAt(optionsPane, 325, 45, 140, 35, "Options_Pane_Label", "OPTIONS");
    optionsPane->titleLabel =
        CreateTextAt(optionsPane, 100, 22, 350, 35, "TitleLabel", "<Insert Title>", 1.0f);
    // The pane gets the two hint labels so SetBottomLabels can relabel them, as confirm on Game
    // Settings does with "ACCEPT" and "CANCEL".
    optionsPane->leftLabel = leftLabel;
    optionsPane->rightLabel = rightLabel;

    // The list starts enabled (1); confirming settings, reset or autosave sets it to 0, which
    // stops its input and hit test.
    mainList = fe.Keep(new cSaveLoadList("GameOptions_BList", 200, 500, 150, 136, 0));
    optionsPane->AddPane(mainList);
    optionsPane->mainList = mainList;
    for (int n = 0; n < kEntries; ++n) {
        cScreenButton *entry = CreateTextAt(mainList, kEntryX, kFirstEntryY + kEntryPitch * n, 200,
                                            kEntryHeight, kEntryTexts[n].name, kEntryTexts[n].text);
        if (n == kAutosaveEntry)
            autosaveEntry = entry;
    }
    CreateCursorAt(1, mainList, 100, 6);
    // With the screen as listener, cursor moves on the list reach OnCursorMoved, which keeps mode
    // on the highlighted entry.
    mainList->listener = this;

    auto *settings =
        fe.Keep(new cGameSettingsPane(kStateIdle, 240, 136, 240, 136, "GameSettingsPane", optionsPane));
    optionsPane->AddPane(settings);
    settings->BuildRows();
    settings->SetFocus(0);
    optionsPane->settingsPane = settings;

    auto *reset = fe.Keep(new cResetScoresPane(kStateIdle, 240, 136, 240, 136, "ResetPane", optionsPane));
    optionsPane->AddPane(reset);
    reset->Build(optionsPane);
    optionsPane->resetPane = reset;

    auto *autosave =
        fe.Keep(new cAutoSavePane(kStateIdle, 240, 136, 240, 136, "Auto Save Pane", optionsPane));
    optionsPane->AddPane(autosave);
    autosave->Build(optionsPane);
    optionsPane->autosavePane = autosave;

    CreateFlash(fe.GetTexture("CommonFlash"), optionsPane);
}

// Only the main list drives mode; moves on any other list are ignored.
void cGameOptionsScreen::OnCursorMoved(int index, cButtonList *list) {
    if (list != mainList)
        return;
    mode = ModeOfEntry(index);
    // "Delete Saves" acts from the screen alone; the pane keeps the entry before it.
    if (index != 4 && optionsPane)
        optionsPane->mode = mode;
}

void cGameOptionsScreen::SetGame(int index) {
    cScreen::SetGame(index);
}

// Only kEventSaveDataLoaded is handled, and only with a front end: the loaded settings go into the
// front end and its current game is passed to SetGame.
void cGameOptionsScreen::OnEvent(uint32_t code, sEventMessage) {
    if (code != kEventSaveDataLoaded || !gFrontEnd)
        return;
    if (gFramework)
        gFramework->DebugPrintf("Loading Settings From Persistent data to screen!\n");
    gFrontEnd->LoadSettings();
    SetGame(gFrontEnd->currentGame);
}

void cGameOptionsScreen::ShowBottom(bool show) {
    for (cScreenButton *b : {crossIcon, triangleIcon, leftLabel, rightLabel})
        if (b) {
            if (show)
                b->Show();
            else
                b->Hide();
        }
}

void cGameOptionsScreen::OnInput(int event, int argument) {
    if (transition != kActive)
        return;
    if (isConfirm(event)) {
        // Modes that break pass the confirm on to cScreen::OnInput below; controller, credits and
        // autosave without a card return before it.
        switch (mode) {
        case kModeSettings:
            optionsPane->SetBottomLabels("ACCEPT", "CANCEL");
            play(fe::kSoundSelect);
            // With the list disabled, back no longer leaves the screen (see the isBack test
            // below).
            mainList->enabled = 0;
            break;
        case kModeController:
            play(fe::kSoundSelect);
            nextScreen = fe::kScreenController;
            if (gFrontEnd)
                if (auto *controller =
                        dynamic_cast<cControllerScreen *>(gFrontEnd->GetScreen(fe::kScreenController)))
                    controller->SetPort(argument);
            // Close reads nextScreen afterwards to put the cursor back on this entry on return.
            transition = kClosing;
            counter = 0;
            return;
        case kModeSave:
            play(fe::kSoundSelect);
            ShowBottom(false);
            // Settings are copied into the persistent data before Save so the saved block holds
            // the current values.
            CopySettingsToPersistentData(frontEndKind());
            if (gFramework)
                gFramework->Save(0);
            break;
        case kModeLoad:
            play(fe::kSoundSelect);
            ShowBottom(false);
            if (gFramework)
                gFramework->Load(0);
            break;
        case kModeReset:
            // hideBottom keeps Update from showing the hints again while the reset pane is up.
            hideBottom = 1;
            ShowBottom(false);
            mainList->enabled = 0;
            break;
        case kModeDelete:
            if (gMemoryCardManager)
                gMemoryCardManager->Delete();
            break;
        case kModeAutosave:
            // Without a card the autosave entry refuses: back sound, the list stays enabled, and
            // the event is not passed on.
            if (cardFlag()) {
                play(fe::kSoundSelect);
                mainList->enabled = 0;
            } else {
                play(fe::kSoundBack);
                return;
            }
            break;
        case kModeCredits:
            play(fe::kSoundSelect);
            nextScreen = fe::kScreenCredits;
            transition = kClosing;
            counter = 0;
            return;
        default:
            break;
        }
        cScreen::OnInput(event, argument);
        return;
    }
    // While the list is disabled, back falls through to cScreen::OnInput instead of leaving.
    if (isBack(event) && mainList->enabled) {
        play(fe::kSoundBack);
        nextScreen = fe::kScreenMainMenu;
        transition = kClosing;
        counter = 0;
        if (gFramework && gFramework->IsAutosaveEnabled())
            LeaveWithAutosave();
        return;
    }
    cScreen::OnInput(event, argument);
}

// Reached only from the back path after gFramework was checked there; the settings copy and data
// version update happen even when no card is present.
void cGameOptionsScreen::LeaveWithAutosave() {
    CopySettingsToPersistentData(frontEndKind());
    gFramework->UpdateDataVersion();
    if (!gMemoryCardManager || !gMemoryCardManager->IsCardPresent())
        return;
    gFramework->Save(1);
    if (host::geListOpen())
        host::geFinishList();
    // A save that fails ends too (the manager clears busy either way); a save that never ends must not
    // hold the screen for ever.
    for (int frame = 0; gMemoryCardManager->IsBusy(); ++frame) {
        // The loop presents at most kAutosaveWaitFrames (3600) frames, then logs and leaves with
        // the save still busy.
        if (frame == kAutosaveWaitFrames) {
            gFramework->DebugPrintf("options: the autosave did not finish; leaving without waiting for it\n");
            break;
        }
        gFramework->PresentNow();
    }
}

void cGameOptionsScreen::Update() {
    // Hints are shown again every frame except while the screen starts or hideBottom is set.
    if (!hideBottom && transition != kStart)
        ShowBottom(true);
    if (autosaveEntry && autosaveEntry->layer) {
        Layer *l = autosaveEntry->layer;
        const bool on = gFramework && gFramework->IsAutosaveEnabled();
        l->ClearText();
        l->PrintText(on ? "Autosave: ON" : "Autosave: OFF");
        // Colour kTextColour when autosave is on or a card is present, colour 0 otherwise.
        l->RecolourText(on || cardFlag() ? cGameOptionsPane::kTextColour : 0);
    }
    if (noSettingsText) {
        // Shown only on the Game Settings entry, for a game with no settings (the front end's
        // current game, else gameIndex), and not while starting or closing.
        if (mode == kModeSettings && GetSettingCount(gFrontEnd ? gFrontEnd->currentGame : gameIndex) == 0 &&
            transition != kStart && transition != kClosing)
            noSettingsText->Show();
        else
            noSettingsText->Hide();
    }
    cScreen::Update();
}

void cGameOptionsScreen::Close() {
    if (noSettingsText)
        noSettingsText->Hide();
    for (cScreenButton *b : {crossIcon, triangleIcon, leftLabel, rightLabel})
        if (b)
            b->Reset();
    // nextScreen is read before the base Close and set back to the main menu after it, so a later
    // leave defaults there.
    const uint16_t next = nextScreen;
    cScreen::Close();
    nextScreen = fe::kScreenMainMenu;
    // Returning from the controller or credits screen puts mode and cursor back on that entry
    // (indices 1 and 7 of kEntryTexts); any other leave returns to Game Settings with the cursor
    // left where it was.
    if (next == fe::kScreenController) {
        mode = optionsPane->mode = kModeController;
        mainList->SetCursorIndex(1);
    } else if (next == fe::kScreenCredits) {
        mode = optionsPane->mode = kModeCredits;
        mainList->SetCursorIndex(7);
    } else {
        mode = optionsPane->mode = kModeSettings;
    }
}
