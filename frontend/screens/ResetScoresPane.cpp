#include "ResetScoresPane.h"

#include "GameOptionsPane.h"
#include "GameOptionsScreen.h"
#include "framework/flow/Framework.h"
#include "frontend/toolkit/FrontEndEvents.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/ScreenWidgets.h"
#include "frontend/toolkit/WidgetFactory.h"

namespace {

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

} // namespace

void cResetScoresPane::Build(cGameOptionsPane *optionsPane) {
    parentPane = optionsPane;
    GameVoshFrontEnd &fe = *gFrontEnd;
    // Centred on the screen: the message's own place would start it left of the screen's edge.
    message = fe.CreateTextButton(this, 240, 100, 445, 90, "Reset Message",
                                  "Reset the High Scores for this game?", 0.85f, 0);
    list = fe.Keep(new cButtonList("Reset HighScores", 200, 600, 300, 300, 0));
    AddPane(list);
    fe.CreateTextButton(list, 275, 125, 100, 35, "YES_NO", "NO", 0.85f, 0);
    fe.CreateTextButton(list, 275, 145, 100, 35, "NO_YES", "YES", 0.85f, 0);
    if (cScreenCursor *cursor = fe.widgetFactory->CreateListCursor(4, list, 322))
        cursor->offset = 6;
    crossIcon = fe.CreateButton(0, this, 224, 260);
    triangleIcon = fe.CreateButton(1, this, 314, 260);
    acceptLabel = fe.CreateTextButton(this, 240, 252, 200, 40, "SELECT_LABEL", "ACCEPT", 0.85f, 0);
    cancelLabel = fe.CreateTextButton(this, 330, 252, 200, 40, "SELECT_LABEL", "CANCEL", 0.85f, 0);
    ShowAll(false);
}

void cResetScoresPane::ShowAll(bool show) {
    setShown(message, show);
    setShown(crossIcon, show);
    setShown(acceptLabel, show);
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
    done = 0;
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
    focus = 0;
    done = 0;
    ShowAll(false);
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
        if (!done)
            Finish();
        return;
    }
    cScreenPane::OnInput(event, argument);
}
