/*
 * A sub-pane of the game options pane that switches autosave on or off. Build fills it with three
 * lines of text and a two-entry list, and leaves them hidden; the options pane's Update shows them
 * through ShowAll only while the autosave entry is open. Confirm and back are handled here, and
 * other input goes to the base pane. Either way the pane then drops its focus and asks the options
 * pane to take input back.
 */
#include "AutoSavePane.h"

#include "GameOptionsPane.h"
#include "ScreenLayout.h"
#include "framework/flow/Framework.h"
#include "frontend/toolkit/FrontEndEvents.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/ScreenWidgets.h"
#include "frontend/toolkit/WidgetFactory.h"

// The options pane is kept so that OnInput can hand focus back to it. The three lines stack at y =
// 85, 105 and 125.
void cAutoSavePane::Build(cGameOptionsPane *optionsPane) {
    parentPane = optionsPane;
    GameVoshFrontEnd &fe = *gFrontEnd;
    const char *const texts[3] = {"Autosave Game Settings, ", "High Scores, and Controller ",
                                  "configuration changes. "};
    for (int i = 0; i < 3; ++i)
        lines[i] = CreateTextAt(this, 225, 85 + 20 * i, 400, 35, "AutoSaveMessage", texts[i]);
    list = fe.Keep(new cButtonList("AutosaveList", 200, 300, 450, 240, 0));
    AddPane(list);
    CreateTextAt(list, 275, 155, 200, 35, "AutoSave On", "Autosave On");
    CreateTextAt(list, 275, 175, 200, 35, "AutoSave Off", "Autosave Off");
    CreateCursorAt(4, list, 322, 6);
    // The pane starts hidden.
    ShowAll(false);
}

void cAutoSavePane::ShowAll(bool show) {
    for (cScreenButton *line : lines)
        if (line) {
            if (show)
                line->Show();
            else
                line->Hide();
        }
    if (list) {
        if (show)
            list->Show();
        else
            list->Hide();
    }
}

void cAutoSavePane::OnInput(int event, int argument) {
    const bool confirm = event == fe::kEventCross || event == fe::kEventStart;
    const bool back = event == fe::kEventTriangle || event == fe::kEventBackAlt;
    if (!confirm && !back) {
        cScreenPane::OnInput(event, argument);
        return;
    }
    if (confirm) {
        if (gFrontEnd)
            gFrontEnd->PlayUiSound(fe::kSoundSelect);
        if (gFramework && list)
            gFramework->SetAutosave(list->cursorIndex == 0 ? 1 : 0);
    } else if (gFrontEnd) {
        gFrontEnd->PlayUiSound(fe::kSoundBack);
    }
    // Clearing focus closes the pane: the options pane's next Update sees it unfocused and hides
    // it. RequestFocusBack turns kSubPaneFocused into kFocusComingBack, so that same Update
    // re-enables the main list.
    focus = 0;
    if (parentPane)
        parentPane->RequestFocusBack();
    Reset();
}
