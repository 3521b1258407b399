#include "frontend/toolkit/ScreenPane.h"

#include <algorithm>

#include "framework/Framework.h"
#include "framework/Layer.h"

namespace {

bool refuse(const char *container, const char *child) {
    if (gFramework)
        gFramework->DebugPrintf("%s: no room for %s (32 of its kind already)\n", container, child);
    return false;
}

} // namespace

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
    if (!secondLayer || !owner)
        return;
    int ox = 0, oy = 0;
    owner->GetOrigin(ox, oy);
    secondLayer->clip = LayerRect(0, 0, 480, 272);
    secondLayer->display.Move(ox + x - halfWidth - secondLayer->display.left,
                              oy + y - halfHeight - secondLayer->display.top);
}

bool cScreenPane::AddObject(cScreenObject *object) {
    if (!object)
        return false;
    if (objectCount >= kMaxChildren)
        return refuse(name, object->name);
    objects[objectCount++] = object;
    object->depth = uint16_t(depth + 1);
    object->owner = this;
    return true;
}

bool cScreenPane::AddButton(cScreenButton *button) {
    if (!button)
        return false;
    if (buttonCount >= kMaxChildren)
        return refuse(name, button->name);
    button->listIndex = buttonCount;
    buttons[buttonCount++] = button;
    button->depth = uint16_t(depth + 1);
    button->owner = this;
    return true;
}

bool cScreenPane::AddPane(cScreenPane *pane) {
    if (!pane)
        return false;
    if (paneCount >= kMaxChildren)
        return refuse(name, pane->name);
    pane->parentIndex = paneCount;
    panes[paneCount++] = pane;
    pane->depth = uint16_t(depth + 1);
    pane->owner = this;
    return true;
}

void cScreenPane::Fade(float delta) {
    groupAlpha = std::clamp(groupAlpha + delta, 1.0f, 99.0f);
    for (int i = 0; i < paneCount; ++i)
        panes[i]->Fade(delta);
    for (int i = 0; i < objectCount; ++i)
        objects[i]->SetAlpha(groupAlpha);
    for (int i = 0; i < buttonCount; ++i)
        buttons[i]->SetAlpha(groupAlpha);
}
