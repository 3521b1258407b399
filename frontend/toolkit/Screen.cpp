/*
 * Drives one front-end page: each Update first advances the transition state machine, then, unless
 * the screen has just gone back to its start state, updates buttons, panes and objects and calls
 * AfterUpdate. Input reaches panes and buttons only while no slide runs. Close hides the page,
 * resets its children and asks the front end to make nextScreen current. A slide out ends in Close
 * and marks the screen to slide in the next time it starts.
 */
#include "Screen.h"

#include "framework/flow/Framework.h"
#include "framework/video/Layer.h"
#include "FrontEndArchive.h"
#include "GameVoshFrontEnd.h"
#include "ScreenWidgets.h"
#include "Texture.h"

cScreen::cScreen() {
    gameIndex = 129;
}

void cScreen::OnInput(int event, int argument) {
    // Input is dropped while a slide runs in either direction.
    if (transition == kClosing || transition == kOpening)
        return;
    for (int i = 0; i < paneCount; ++i)
        panes[i]->OnInput(event, argument);
    for (int i = 0; i < buttonCount; ++i)
        buttons[i]->OnInput(event, argument);
}

void cScreen::Close() {
    transition = kStart;
    counter = 0;
    if (layer)
        layer->visible = 0;
    for (int i = 0; i < buttonCount; ++i)
        buttons[i]->Reset();
    for (int i = 0; i < paneCount; ++i)
        panes[i]->Reset();
    if (gFrontEnd)
        gFrontEnd->SetScreen(nextScreen);
}

void cScreen::TransitionStep() {
    // The counter rises before the switch, so the first state handled after Close or
    // CloseWithSlide sees 1.
    ++counter;
    switch (transition) {
    case kStart:
        if (delay) {
            transition = kDelayed;
            break;
        }
        SetGame(gFrontEnd ? gFrontEnd->currentGame : gameIndex);
        if (layer)
            layer->visible = 1;
        // slideInPending is set only when a slide out of this screen ends, so a screen slides in
        // only when it is started again after such a slide out.
        if (slideLength && slideInPending) {
            slideInPending = 0;
            transition = kOpening;
        } else {
            transition = kActive;
            OnActivated();
        }
        break;
    case kActive:
        // The counter is not cleared on activation from kStart: with timeout 60 and no delay, the
        // start frame leaves it at 1 and the screen closes on the frame it reaches 61.
        if (timeout && counter > timeout) {
            transition = delay ? kTimedOutDelayed : kCloseNow;
            if (transition == kCloseNow)
                Close(); // a timed screen closes on the frame its counter passes the timeout
        }
        break;
    case kDelayed:
        if (counter > delay) {
            transition = kActive;
            counter = 0;
            OnActivated();
        }
        break;
    case kTimedOutDelayed:
        if (counter > delay) {
            transition = kCloseNow;
            counter = 0;
            Close();
        }
        break;
    case kCloseNowAlt:
    case kCloseNow:
        Close();
        break;
    case kClosing:
        // With slideLength 4, ClosingStep runs on counters 1 to 4 and Close runs on 5.
        if (counter <= slideLength) {
            ClosingStep();
        } else {
            slideInPending = 1;
            Close();
        }
        break;
    case kOpening:
        // The start frame entered this state at counter 1, so OpeningStep runs on counters 2 to 5,
        // and after the step at 5 the screen becomes active.
        OpeningStep();
        if (counter > slideLength) {
            transition = kActive;
            OnActivated();
        }
        break;
    default:
        break;
    }
}

void cScreen::Update() {
    TransitionStep();
    // Close resets the state to kStart, so on the frame a screen hands over, its freshly reset
    // children are not updated.
    if (transition == kStart)
        return;
    for (int i = 0; i < buttonCount; ++i)
        buttons[i]->Update();
    for (int i = 0; i < paneCount; ++i)
        panes[i]->Update();
    for (int i = 0; i < objectCount; ++i)
        objects[i]->Update();
    AfterUpdate();
}

void cScreen::SetGame(int index) {
    // Only panes and buttons are told the game; objects are not.
    for (int i = 0; i < paneCount; ++i)
        panes[i]->SetGame(index);
    for (int i = 0; i < buttonCount; ++i)
        buttons[i]->SetGame(index);
    gameIndex = index;
}

void cScreen::Build() {
    gameIndex = 129;
    nextScreen = 7777;
    slideLength = 4;
    transition = kStart;
    delay = 0;
    // Zeroing the counts drops the children from the tables, while the front end's Keep list still
    // holds them.
    buttonCount = paneCount = objectCount = 0;
    width = height = 0;
    slideInPending = 0;
}

void cScreen::ClosingStep() {
    // Only the first pane fades: -25 per step over the four closing steps of a slideLength of 4
    // gives 100 in total.
    if (paneCount)
        panes[0]->Fade(-25.0f);
}

void cScreen::OpeningStep() {
    if (paneCount)
        panes[0]->Fade(25.0f);
}

void cScreen::SetGameIndex(int index) {
    gameIndex = index;
}

bool cScreen::AddButton(cScreenButton *button) { return AttachChild(*this, buttons, buttonCount, button); }

bool cScreen::AddPane(cScreenPane *pane) {
    if (!AttachChild(*this, panes, paneCount, pane))
        return false;
    // Records the pane's slot in this screen's pane table.
    pane->parentIndex = uint8_t(paneCount - 1);
    return true;
}

bool cScreen::AddObject(cScreenObject *object) { return AttachChild(*this, objects, objectCount, object); }

cScreenFlash *cScreen::CreateFlash(cTexture *flashTexture, cScreenPane *pane) {
    if (!gFrontEnd)
        return nullptr;
    // Keep makes the front end own the flash for its whole life.
    auto *f = gFrontEnd->Keep(new cScreenFlash(kStateIdle, 240, 136, 125, 125, "FLASH", this));
    f->ownerScreen = this;
    f->SetTexture(flashTexture);
    f->SetLayer(feCreateTextureLayer(flashTexture, screenId * 20 + 2, 2));
    if (pane)
        pane->AddObject(f);
    // Alphas are saved before SetAlpha(1.0f), so the texture's transparent entries stay at 0 and
    // the others start at most at 2 (1 percent of 255, truncated).
    f->SaveAlphas();
    f->SetAlpha(1.0f);
    flash = f;
    return f;
}

void cScreen::CloseWithSlide(uint16_t next) {
    nextScreen = next;
    transition = kClosing;
    // Restarting the counter makes ClosingStep run on counters 1 to slideLength.
    counter = 0;
}

int cScreen::TransitionFrame() const {
    // Closing steps run on counters 1..4, opening steps on 2..5 (the first opening frame is state 0).
    if (transition == kClosing)
        return int(counter) - 1;
    if (transition == kOpening)
        return int(counter) - 2;
    return -1;
}
