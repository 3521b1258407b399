/*
 * Passes the uniform screen-object calls down a pane's three child tables and adds the pane's
 * second layer and group alpha. Input is skipped while the pane is idle, and this OnInput loops
 * over sub-panes and objects but not buttons. The first Update after idle activates and shows the
 * pane before any child updates. Children join through AttachChild, which caps each table at 32
 * and records the pane as their owner.
 */
#include "ScreenPane.h"

#include <algorithm>

#include "framework/flow/Framework.h"
#include "framework/video/Layer.h"

void cScreenPane::OnInput(int event, int argument) {
    if (state == kStateIdle)
        return;
    for (int i = 0; i < paneCount; ++i)
        panes[i]->OnInput(event, argument);
    for (int i = 0; i < objectCount; ++i)
        objects[i]->OnInput(event, argument);
}

void cScreenPane::Reset() {
    cScreenObject::Reset();
    if (secondLayer)
        secondLayer->visible = 0;
    for (int i = 0; i < objectCount; ++i)
        objects[i]->Reset();
    for (int i = 0; i < paneCount; ++i)
        panes[i]->Reset();
    for (int i = 0; i < buttonCount; ++i)
        buttons[i]->Reset();
}

// An idle pane activates on its next Update: OnActivated runs, the state becomes active, then both
// layers are shown.
void cScreenPane::Update() {
    if (state == kStateIdle) {
        OnActivated();
        state = kStateActive;
        if (layer)
            layer->visible = 1;
        if (secondLayer)
            secondLayer->visible = 1;
    }
    for (int i = 0; i < paneCount; ++i)
        panes[i]->Update();
    for (int i = 0; i < objectCount; ++i)
        objects[i]->Update();
    for (int i = 0; i < buttonCount; ++i)
        buttons[i]->Update();
    // The pane's own base step runs after every child has updated.
    cScreenObject::Update();
}

void cScreenPane::SetGame(int index) {
    for (int i = 0; i < paneCount; ++i)
        panes[i]->SetGame(index);
    for (int i = 0; i < objectCount; ++i)
        objects[i]->SetGame(index);
    for (int i = 0; i < buttonCount; ++i)
        buttons[i]->SetGame(index);
    gameIndex = index;
}

void cScreenPane::SetFocus(int flag) {
    for (int i = 0; i < paneCount; ++i)
        panes[i]->SetFocus(flag);
    for (int i = 0; i < objectCount; ++i)
        objects[i]->SetFocus(flag);
    for (int i = 0; i < buttonCount; ++i)
        buttons[i]->SetFocus(flag);
    focus = uint8_t(flag);
}

void cScreenPane::SetPosition(int px, int py) {
    cScreenObject::SetPosition(px, py);
    // The second layer follows only for a pane with an owner, because its place is relative to the
    // owner's origin.
    if (!secondLayer || !owner)
        return;
    int ox = 0, oy = 0;
    owner->GetOrigin(ox, oy);
    secondLayer->clip = LayerRect(0, 0, 480, 272);
    // Move gets the difference between the wanted and current corner: with owner origin (100, 50),
    // x 200 and halfWidth 40 the left edge ends at 260.
    secondLayer->display.Move(ox + x - halfWidth - secondLayer->display.left,
                              oy + y - halfHeight - secondLayer->display.top);
}

bool cScreenPane::AddObject(cScreenObject *object) { return AttachChild(*this, objects, objectCount, object); }

bool cScreenPane::AddButton(cScreenButton *button) {
    if (!AttachChild(*this, buttons, buttonCount, button))
        return false;
    // The index is the button's slot in the table, set only when the attach succeeded.
    button->listIndex = uint8_t(buttonCount - 1);
    return true;
}

bool cScreenPane::AddPane(cScreenPane *pane) {
    if (!AttachChild(*this, panes, paneCount, pane))
        return false;
    pane->parentIndex = uint8_t(paneCount - 1);
    return true;
}

void cScreenPane::Fade(float delta) {
    // Example: groupAlpha 90 plus 20 clamps to 99. Sub-panes get the raw delta and clamp their own
    // group alpha; objects and buttons get this pane's absolute value.
    groupAlpha = std::clamp(groupAlpha + delta, 1.0f, 99.0f);
    for (int i = 0; i < paneCount; ++i)
        panes[i]->Fade(delta);
    for (int i = 0; i < objectCount; ++i)
        objects[i]->SetAlpha(groupAlpha);
    for (int i = 0; i < buttonCount; ++i)
        buttons[i]->SetAlpha(groupAlpha);
}
