/*
 * Runs the high-score reset dialog inside the game options pane, asking one question and then
 * showing its result. Build creates it hidden. OnActivated shows it with its first texts. OnInput
 * reads the list's cursor when cross or START is pressed. Choosing YES clears the scores and turns
 * the dialog into a notice with a single CONTINUE action. Finish hides everything, gives focus
 * back to the options pane and shows the options screen's bottom widgets again.
 */
#include "ResetScoresPane.h"

#include "GameOptionsPane.h"
#include "GameOptionsScreen.h"
#include "ScreenLayout.h"
#include "framework/flow/Framework.h"
#include "frontend/toolkit/FrontEndEvents.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/ScreenWidgets.h"
#include "frontend/toolkit/WidgetFactory.h"

namespace {

// Plays nothing when no front end exists.
void play(int sound) {
    if (gFrontEnd)
        gFrontEnd->PlayUiSound(sound);
}

// Skips widgets that were never created, so ShowAll works before Build has made all of them.
void setShown(cScreenObject *object, bool show) {
    if (!object)
        return;
    if (show)
        object->Show();
    else
        object->Hide();
}

} // namespace

void cResetScoresPane::Build(cGameOptionsPane *optionsPane) {
    parentPane = optionsPane;
    GameVoshFrontEnd &fe = *gFrontEnd;
    message = CreateTextAt(this, 180, 100, 445, 90, "Reset Message", "Reset the High Scores for this game?",
                           0.85f, 0);
    // The rows are added in order NO, YES, so cursor index 0 is NO and index 1 is YES, which is
    // what OnInput tests.
    list = fe.Keep(new cButtonList("Reset HighScores", 200, 600, 300, 300, 0));
    AddPane(list);
    CreateTextAt(list, 275, 125, 100, 35, "YES_NO", "NO");
    CreateTextAt(list, 275, 145, 100, 35, "NO_YES", "YES");
    CreateCursorAt(4, list, 322, 6);
    crossIcon = fe.CreateButton(0, this, 224, 260);
    triangleIcon = fe.CreateButton(1, this, 314, 260);
    acceptLabel = CreateTextAt(this, 240, 252, 200, 40, "SELECT_LABEL", "ACCEPT");
    cancelLabel = CreateTextAt(this, 330, 252, 200, 40, "SELECT_LABEL", "CANCEL");
    // The dialog starts hidden and only becomes visible through OnActivated.
    ShowAll(false);
}

void cResetScoresPane::ShowAll(bool show) {
    setShown(message, show);
    setShown(crossIcon, show);
    setShown(acceptLabel, show);
    // Once the reset is done, only the message and the cross/ACCEPT pair stay visible, so the
    // CONTINUE text is the only action offered.
    setShown(triangleIcon, show && !done);
    setShown(cancelLabel, show && !done);
    if (list) {
        if (show && !done)
            list->Show();
        else
            list->Hide();
    }
}

void cResetScoresPane::OnActivated() {
    // A previous run may have left done set and the texts changed, so both are restored each time
    // the dialog opens.
    done = 0;
    // Resets the list so the dialog opens on the NO row rather than where the cursor was last
    // time.
    if (list)
        list->Reset();
    ShowAll(true);
    if (message)
        message->ShowText("Reset the High Scores for this game?");
    if (acceptLabel)
        acceptLabel->ShowText("ACCEPT");
}

void cResetScoresPane::Update() {
    cScreenPane::Update();
}

void cResetScoresPane::Finish() {
    if (parentPane)
        parentPane->RequestFocusBack();
    play(fe::kSoundBack);
    Reset();
    // Focus and done are cleared after the base Reset so the dialog opens fresh next time.
    focus = 0;
    done = 0;
    ShowAll(false);
    // The options screen keeps its bottom widgets hidden while this dialog is up, so they are
    // shown again here.
    if (gFrontEnd)
        if (auto *screen = dynamic_cast<cGameOptionsScreen *>(gFrontEnd->GetScreen(fe::kScreenOptions)))
            screen->hideBottom = 0;
}

void cResetScoresPane::OnInput(int event, int argument) {
    const bool confirm = event == fe::kEventCross || event == fe::kEventStart;
    const bool back = event == fe::kEventTriangle || event == fe::kEventBackAlt;
    if (confirm) {
        if (done) {
            Finish();
            return;
        }
        play(fe::kSoundSelect);
        if (list && list->cursorIndex == 1) {
            if (gFramework)
                gFramework->ClearGameHighScores(gameIndex);
            // Setting done before ShowAll makes it hide the list, triangle and CANCEL, leaving
            // only CONTINUE.
            done = 1;
            if (message)
                message->ShowText("Reset High Scores successful.");
            if (acceptLabel)
                acceptLabel->ShowText("CONTINUE");
            ShowAll(true);
            return;
        }
        Finish();
        return;
    }
    if (back) {
        // After a reset the back buttons do nothing, so only cross or START can close the notice.
        if (!done)
            Finish();
        return;
    }
    // Any other event goes to the base pane, which moves the list cursor.
    cScreenPane::OnInput(event, argument);
}
