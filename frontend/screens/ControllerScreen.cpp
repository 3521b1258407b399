/*
 * Builds and runs the controller set-up. It has a port pane with the three-map list, a fixed pane
 * showing the stick and pad, and a configuration pane of action rows with one highlight image per
 * shown button. SetPort picks the port and reads its stored map choice from the game's settings
 * record. Moving the cursor on the map list sets selectedMap and refills the rows from the
 * button-map tables. OnInput works in two states held in editing: browsing the maps or editing a
 * custom map's rows. Focus moves between the port pane and the configuration pane, and events are
 * passed on to whichever pane is focused.
 */
#include "ControllerScreen.h"

#include <cctype>
#include <cstdio>
#include <string>

#include "MainMenuGameInfo.h"
#include "ScreenLayout.h"
#include "framework/flow/Framework.h"
#include "framework/video/Layer.h"
#include "frontend/toolkit/ButtonMaps.h"
#include "frontend/toolkit/FrontEndArchive.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/ScreenWidgets.h"
#include "frontend/toolkit/SettingsTable.h"
#include "frontend/toolkit/WidgetFactory.h"

namespace {

// The in-game label positions of the stick and the direction pad, and of the spare one after them.
constexpr int kStickLabel = 8;
constexpr int kPadLabel = 9;
constexpr int kSpareLabel = 10;

struct Highlight {
    const char *image;
    int x, y;
};
// Entry i belongs to shown row i, and its position matches the icon order in Build's buttonIcons.
const Highlight kHighlights[cControllerScreen::kShownRows] = {
    {"buttonhighlight", 225, 160}, {"buttonhighlight", 238, 148},   {"buttonhighlight", 238, 171},
    {"buttonhighlight", 249, 160}, {"ltriggerhighlight", 233, 128}, {"rtriggerhighlight", 74, 128},
};

void play(int sound) {
    if (gFrontEnd)
        gFrontEnd->PlayUiSound(sound);
}

void setShown(cScreenObject *object, bool show) {
    if (!object)
        return;
    if (show)
        object->Show();
    else
        object->Hide();
}

// Uses the front end's platform index when there is a front end, and fe::kPlatformIndex otherwise.
int kind() {
    return gFrontEnd ? gFrontEnd->platformIndex : fe::kPlatformIndex;
}

} // namespace

void cButtonConfigurationPane::HideHighlights() {
    for (cScreenButton *h : highlights)
        setShown(h, false);
}

// All highlights are hidden every frame and only the row under the cursor is re-shown, so at most
// one is visible. Rows 6 and 7 never get a highlight, and setShown ignores those null entries.
void cButtonConfigurationPane::Update() {
    HideHighlights();
    if (focus && rowList) {
        const int row = rowList->cursorIndex;
        if (row >= 0 && row < kRows)
            setShown(highlights[row], true);
    }
    cScreenPane::Update();
}

// Rows 0 to 5 map to buttons 17 to 22, so row 2 gives 19. Rows 6 and 7 both map to 23.
int cControllerScreen::RowButton(int row) {
    return row < kShownRows ? 17 + row : 23;
}

void cControllerScreen::Build() {
    cScreen::Build();
    nextScreen = fe::kScreenOptions;
    width = 480;
    height = 272;
    screenId = fe::kScreenController;
    depth = fe::kScreenController * 20;
    timeout = 0;
    editing = 0;
    selectedMap = 0;
    GameVoshFrontEnd &fe = *gFrontEnd;

    auto *background = fe.Keep(new cScreenPane(kStateIdle, 240, 136, 240, 136, "ControllerSetup", this));
    background->SetLayer(feCreateImageLayer("controllersetup.ia", depth, 2));
    AddPane(background);
    titleLabel = CreateTextAt(background, 100, 21, 300, 35, "Game Label", "<Game Name>", 1.0f);
    CreateTextAt(background, 240, 253, 200, 35, "PlrLabelAccept", "ACCEPT");
    backLabel = CreateTextAt(background, 330, 253, 200, 35, "PlrLabelBack", "BACK");
    configureLabel = CreateTextAt(background, 65, 253, 200, 35, "PlrLabelConfigure", "CONFIGURE");
    squareIcon = fe.CreateButton(2, background, 50, 260);
    fe.CreateButton(0, background, 224, 260);
    fe.CreateButton(1, background, 314, 260);
    // The square icon and "CONFIGURE" stay hidden until a custom map is chosen.
    ShowConfigure(false);

    portPane = fe.Keep(new cScreenPane(kStateIdle, 240, 136, 240, 136, "Default - Custom2", this));
    AddPane(portPane);
    portLabel = CreateTextAt(portPane, 65, 52, 200, 35, "PlayerNumberLabel", "PORT 1");
    mapList = fe.Keep(new cButtonList("PortConfigurationList", 150, 300, 150, 200, 0));
    portPane->AddPane(mapList);
    const char *const maps[3][2] = {
        {"Default1Button", "Default"}, {"Custom1Button", "Custom1"}, {"Custom2Button", "Custom2"}};
    for (int m = 0; m < 3; ++m)
        CreateTextAt(mapList, 50, 70 + 15 * m, 150, 35, maps[m][0], maps[m][1]);
    CreateCursorAt(3, mapList, 98, 10);
    // Cursor moves on the map list reach OnCursorMoved through this listener.
    mapList->listener = this;

    directionPane = fe.Keep(new cScreenPane(kStateIdle, 240, 136, 240, 136, "DpadPane", this));
    AddPane(directionPane);
    fe.CreateButton(13, directionPane, 185, 70);
    fe.CreateButton(12, directionPane, 185, 100);
    CreateTextAt(directionPane, 205, 62, 200, 35, "L_JSTK", "Move");
    CreateTextAt(directionPane, 205, 92, 200, 35, "L_DPAD", "Move");

    configPane =
        fe.Keep(new cButtonConfigurationPane(kStateIdle, 240, 136, 240, 136, "ButtonConfigPane", this));
    AddPane(configPane);
    const int buttonIcons[kShownRows] = {2, 1, 0, 3, 4, 5};
    for (int i = 0; i < kShownRows; ++i)
        fe.CreateButton(buttonIcons[i], configPane, 315, 62 + 30 * i);
    auto *rows = fe.Keep(new cButtonList("ButtonConfigList", 100, 400, 500, 240, 0));
    configPane->AddPane(rows);
    configPane->rowList = rows;
    for (int i = 0; i < kRows; ++i) {
        char rowName[16];
        std::snprintf(rowName, sizeof rowName, "Button%d", i + 1);
        // Rows 6 and 7 are placed below the 272-pixel page (at y = 275 and 305) and hidden. They
        // still exist, so RefreshRows and the store loop cover all eight rows.
        const int rx = i < kShownRows ? 340 : 350;
        const int ry = i < kShownRows ? 57 + 30 * i : 275 + 30 * (i - kShownRows);
        cScreenButton *row = CreateTextAt(rows, rx, ry, 150, 35, rowName, rowName, 0.85f, 1);
        if (row && i >= kShownRows)
            row->Hide();
    }
    CreateCursorAt(2, rows, 365, 6);

    portPane->SetFocus(1);
    // The list's item count covers only the six shown rows, although eight buttons exist.
    rows->SetItemCount(kShownRows);
    // The default maps exist since the front end's start; loaded maps must not be rebuilt over here.
    for (int i = 0; i < kShownRows; ++i) {
        int32_t size = 0;
        uint8_t *data = feLoadArchiveEntryLogged(kHighlights[i].image, &size);
        Layer *layer = data ? feCreateDataLayer(data, size, configPane->depth - 10, 2) : nullptr;
        // When an image is missing or its layer fails, that row is left without a highlight
        // (null).
        if (!layer)
            continue;
        auto *h = fe.Keep(new cScreenButton(kStateIdle, kHighlights[i].x, kHighlights[i].y, 125, 125,
                                            kHighlights[i].image, configPane));
        h->SetLayer(layer);
        configPane->AddObject(h);
        h->SetPosition(kHighlights[i].x, kHighlights[i].y);
        h->Hide();
        configPane->highlights[i] = h;
    }
    // The screen opens with the port pane focused and the configuration pane unfocused.
    configPane->SetFocus(0);
}

void cControllerScreen::ShowConfigure(bool show) {
    setShown(squareIcon, show);
    setShown(configureLabel, show);
}

void cControllerScreen::SetPort(int requested) {
    // The port comes with an input event and indexes the record and the pads: only a real port counts.
    port = requested >= 0 && requested < kPorts ? requested : 0;
    if (portLabel) {
        char text[16];
        std::snprintf(text, sizeof text, "PLAYER %d", port + 1);
        portLabel->ShowText(text);
    }
    const int game = gFrontEnd ? gFrontEnd->currentGame : 0;
    const uint8_t *record = gFramework ? gFramework->GetGameSettings(game) : nullptr;
    // The port's choice sits at byte 16 + port of the game record, so port 2 reads byte 18. With
    // no record, the choice is 0.
    int choice = record ? record[16 + port] : 0;
    // A stored choice is outside data: anything but a map number is the default map.
    if (choice < 0 || choice > 2)
        choice = 0;
    if (mapList)
        mapList->SetCursorIndex(choice);
    selectedMap = choice;
    // The square and "CONFIGURE" follow the choice once this screen opens (see Update).
    if (gFramework)
        gFramework->SetPlayerActive(port, true);
}

void cControllerScreen::OnCursorMoved(int index, cButtonList *list) {
    if (list != mapList)
        return;
    // An index outside 0 to 2 leaves the choice unchanged, but the rows are still refilled.
    if (index >= 0 && index <= 2) {
        selectedMap = index;
        ShowConfigure(index != 0);
    }
    RefreshRows();
}

void cControllerScreen::RefreshRows() {
    cButtonList *rows = configPane ? configPane->rowList : nullptr;
    if (!rows)
        return;
    // A game index out of range falls back to game 0.
    const int game = gameIndex >= 0 && gameIndex < fe::kGameCount ? gameIndex : 0;
    for (int i = 0; i < kRows; ++i) {
        cScreenButton *row = rows->buttons[i];
        if (!row)
            continue;
        const int action = GetButtonMapAction(kind(), game, selectedMap, RowButton(i));
        row->gameIndex = game;
        // The action is kept in value, which is truncated to a byte. OnInput's edit mode tests it
        // for zero and writes it back.
        row->value = uint8_t(action);
        row->ShowText(GetActionLabel(game, action));
    }
}

void cControllerScreen::SetGame(int index) {
    if (titleLabel && index >= 0 && index < fe::kGameCount) {
        std::string title = gMainMenuGameInfo[index].title;
        for (char &c : title)
            c = char(std::toupper(static_cast<unsigned char>(c)));
        titleLabel->ShowText(title.c_str());
    }
    // All three maps get "Move" for the stick and the pad, and an empty spare label.
    if (gFramework)
        for (int map = 0; map < 3; ++map) {
            gFramework->SetButtonLabel(map, kStickLabel, "Move");
            gFramework->SetButtonLabel(map, kPadLabel, "Move");
            gFramework->SetButtonLabel(map, kSpareLabel, "");
        }
    cScreen::SetGame(index);
}

void cControllerScreen::Update() {
    // The state is read before the base update, so the refresh runs on the frame the screen began
    // in kStart.
    const bool opening = transition == kStart;
    cScreen::Update();
    if (opening) {
        ShowConfigure(selectedMap != 0);
        RefreshRows();
    }
}

void cControllerScreen::OnActivated() {
    if (configPane)
        configPane->HideHighlights();
}

void cControllerScreen::Close() {
    // Every port's player is cleared, not just the current port's.
    if (gFramework)
        for (int p = 0; p < kPorts; ++p)
            gFramework->SetPlayerActive(p, false);
    ShowConfigure(false);
    cScreen::Close();
}

void cControllerScreen::OnInput(int event, int argument) {
    // Only events from this screen's port count, and only while the screen is active.
    if (argument != port || transition != kActive)
        return;
    const bool confirm = event == fe::kEventCross || event == fe::kEventStart;
    const bool back = event == fe::kEventTriangle || event == fe::kEventBackAlt;
    const int game = gameIndex >= 0 && gameIndex < fe::kGameCount ? gameIndex : 0;
    cButtonList *rows = configPane->rowList;
    if (!editing) {
        if (confirm) {
            // The choice is stored and copied to persistent data before the screen closes straight
            // to the options screen.
            SetPortMapChoice(kind(), port, selectedMap, game);
            CopySettingsToPersistentData(kind());
            nextScreen = fe::kScreenOptions;
            transition = kClosing;
            counter = 0;
            return;
        }
        if (back) {
            nextScreen = fe::kScreenOptions;
            transition = kClosing;
            counter = 0;
            // Reloading the settings drops any map edits stored during this visit. Only confirm
            // keeps them.
            if (gFrontEnd)
                gFrontEnd->LoadSettings();
            return;
        }
        // Square enters editing only from the port pane and only on Custom1 or Custom2.
        if (event == fe::kEventSquare && portPane->focus && (selectedMap == 1 || selectedMap == 2)) {
            ShowConfigure(false);
            play(fe::kSoundSelect);
            portPane->SetFocus(0);
            editing = 1;
            configPane->SetFocus(1);
            if (backLabel)
                backLabel->ShowText("CANCEL");
        }
    } else if (confirm || back) {
        if (confirm) {
            play(fe::kSoundSelect);
            bool allEmpty = true;
            for (int i = 0; i < kRows; ++i)
                if (rows->buttons[i] && rows->buttons[i]->value != 0)
                    allEmpty = false;
            if (allEmpty) {
                RefreshRows(); // a map with no action at all is dropped
            } else {
                for (int i = 0; i < kRows; ++i)
                    if (rows->buttons[i])
                        StoreButtonMapAction(selectedMap, kind(), game, int8_t(rows->buttons[i]->value), i);
            }
        } else {
            play(fe::kSoundBack);
            RefreshRows();
        }
        // Confirm and back both end editing and give focus back to the port pane. The configure
        // prompt returns because editing only happens on a custom map.
        portPane->SetFocus(1);
        editing = 0;
        configPane->SetFocus(0);
        if (backLabel)
            backLabel->ShowText("BACK");
        ShowConfigure(true);
    }
    // Focus may have just changed above, so the event that switched state is also passed to the
    // newly focused pane.
    if (portPane->focus)
        portPane->OnInput(event, argument);
    if (configPane->focus)
        configPane->OnInput(event, argument);
}
