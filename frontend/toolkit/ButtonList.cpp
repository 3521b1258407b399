/*
 * A pane of buttons with one cursor index. Held directions reach MoveCursor, which waits out the
 * repeat delay, wraps or clamps, plays the scroll sound and calls CursorMoved; CursorMoved tells
 * every button and then the listener. Pointer input finds an item with ItemAt, using the spacing
 * between the first two buttons, and then moves the cursor or queues events. Hide, Show and Fade
 * pass to the child objects, buttons and panes and to the cursor arrow.
 */
#include "ButtonList.h"

#include <algorithm>

#include "FrontEndEvents.h"
#include "GameVoshFrontEnd.h"
#include "ScreenWidgets.h"
#include "framework/video/Layer.h"

cButtonList::cButtonList() = default;

// Only half the size is kept. Focus starts at 1, so the list takes input at once.
cButtonList::cButtonList(const char *listName, int width, int height, int px, int py, int horizontalFlag) {
    SetName(listName);
    focus = 1;
    halfWidth = int16_t(width / 2);
    halfHeight = int16_t(height / 2);
    x = int16_t(px);
    y = int16_t(py);
    horizontal = horizontalFlag;
}

cScreenButton *cButtonList::CurrentItem() const {
    // Gives null when the cursor is off the items, as it is for an empty list.
    return cursorIndex >= 0 && cursorIndex < buttonCount ? buttons[cursorIndex] : nullptr;
}

int cButtonList::ItemAt(int px, int py) const {
    if (buttonCount == 0)
        return -1;
    // With one item there is no spacing to measure, so the cursor arrow's display rectangle stands
    // in as the item's hit box.
    if (buttonCount == 1) {
        const Layer *arrow = cursorArrow ? cursorArrow->layer : nullptr;
        if (!arrow)
            return -1;
        const LayerRect &r = arrow->display;
        return (r.left <= px && px <= r.right && r.top <= py && py <= r.bottom) ? 0 : -1;
    }
    // The spacing is taken from the first two buttons only, so the items must be evenly spaced.
    // Example: buttons at y 100 and 120 give a pitch of 20; with hitArea.top 90 and py 135 the
    // offset is 45, so the index is 2, or -1 if there are only two items.
    const int pitch = horizontal ? buttons[1]->x - buttons[0]->x : buttons[1]->y - buttons[0]->y;
    if (pitch <= 0)
        return -1; // items on top of each other (or reversed) have no pitch to divide by
    const int offset = horizontal ? px - hitArea.left : py - hitArea.top;
    if (offset < 0)
        return -1;
    const int index = offset / pitch;
    return index < buttonCount ? index : -1;
}

void cButtonList::OnPointerPressed(int px, int py, uint32_t pointerButtons) {
    const int item = ItemAt(px, py);
    if (item < 0)
        return;
    // Pressing the item already under the cursor of a focused list activates it at once. Any other
    // item moves the cursor only for the lowest pointer bit, and activates it too when
    // clickActivates is set.
    if (focus == 1 && item == cursorIndex) {
        QueueEvents(0, pointerButtons);
        return;
    }
    if (pointerButtons & 1) {
        cursorIndex = item;
        CursorMoved();
        if (clickActivates)
            QueueEvents(0, pointerButtons);
    }
}

void cButtonList::OnPointerEnter(int px, int py) {
    const int item = ItemAt(px, py);
    // The previously hovered item gets colour 7 back before the new one takes colour 4, so at most
    // one item shows as hovered.
    if (hoveredItem >= 0 && hoveredItem < buttonCount && buttons[hoveredItem]->layer)
        buttons[hoveredItem]->layer->RecolourText(7);
    hoveredItem = item;
    if (item >= 0) {
        if (buttons[item]->layer)
            buttons[item]->layer->RecolourText(4);
        if (hoverMovesCursor) {
            cursorIndex = item;
            CursorMoved();
        }
    }
    SetHighlight(1);
}

void cButtonList::SetHighlight(int on) {
    // Turning the highlight off also restores the hovered item's colour.
    if (!on && hoveredItem >= 0 && hoveredItem < buttonCount && buttons[hoveredItem]->layer)
        buttons[hoveredItem]->layer->RecolourText(7);
    cScreenPane::SetHighlight(on);
}

void cButtonList::OnInput(int event, int argument) {
    if (busy || state != kStateActive || focus != 1 || hidden || buttonCount == 0)
        return;
    // A horizontal list answers only held left and right; every other event is dropped.
    if (horizontal) {
        if (event == fe::kEventHeldLeft || event == fe::kEventHeldStickLeft)
            MoveCursor(-1);
        else if (event == fe::kEventHeldRight || event == fe::kEventHeldStickRight)
            MoveCursor(1);
        return;
    }
    switch (event) {
    case fe::kEventHeldUp:
    case fe::kEventHeldStickUp:
        MoveCursor(-1);
        break;
    case fe::kEventHeldDown:
    case fe::kEventHeldStickDown:
        MoveCursor(1);
        break;
    // In a vertical list, left and right go to the current item rather than to the cursor.
    case fe::kEventHeldLeft:
    case fe::kEventHeldRight:
    case fe::kEventHeldStickLeft:
    case fe::kEventHeldStickRight:
    case fe::kEventLeft:
    case fe::kEventRight:
    case fe::kEventStickLeft:
    case fe::kEventStickRight:
        if (cScreenButton *item = CurrentItem())
            item->OnInput(event, argument);
        break;
    default:
        break;
    }
}

void cButtonList::Reset() {
    cursorIndex = 0;
    cScreenPane::Reset();
    busy = 0;
    if (cursorArrow)
        cursorArrow->Reset();
}

void cButtonList::Update() {
    cScreenPane::Update();
    // The arrow animates only while the list is focused and not busy.
    if (cursorArrow && !busy && focus == 1)
        cursorArrow->Update();
}

void cButtonList::SetFocus(int flag) {
    focus = uint8_t(flag);
    if (flag == 0 && cursorArrow)
        cursorArrow->Reset();
}

void cButtonList::SetAlpha(float percent) {
    cScreenObject::SetAlpha(percent);
}

void cButtonList::Hide() {
    for (int i = 0; i < objectCount; ++i)
        objects[i]->Hide();
    for (int i = 0; i < buttonCount; ++i)
        buttons[i]->Hide();
    for (int i = 0; i < paneCount; ++i)
        panes[i]->Hide();
    if (cursorArrow)
        cursorArrow->Hide();
}

void cButtonList::Show() {
    for (int i = 0; i < objectCount; ++i)
        objects[i]->Show();
    for (int i = 0; i < buttonCount; ++i)
        buttons[i]->Show();
    for (int i = 0; i < paneCount; ++i)
        panes[i]->Show();
    if (cursorArrow)
        cursorArrow->Show();
}

void cButtonList::Fade(float delta) {
    // groupAlpha stays within 1..99. Child panes get the delta rather than the value, so each one
    // fades from its own alpha.
    groupAlpha = std::clamp(groupAlpha + delta, 1.0f, 99.0f);
    if (cursorArrow)
        cursorArrow->SetAlpha(groupAlpha);
    for (int i = 0; i < objectCount; ++i)
        objects[i]->SetAlpha(groupAlpha);
    for (int i = 0; i < buttonCount; ++i)
        buttons[i]->SetAlpha(groupAlpha);
    for (int i = 0; i < paneCount; ++i)
        panes[i]->Fade(delta);
}

void cButtonList::SetCursorArrow(cScreenCursor *arrow) {
    cursorArrow = arrow;
}

void cButtonList::SetCursorIndex(int n) {
    // Stored values and event arguments reach here: keep the cursor on an item.
    cursorIndex = buttonCount == 0 ? 0 : std::clamp(int(int8_t(n)), 0, buttonCount - 1);
}

void cButtonList::CursorMoved() {
    for (int i = 0; i < buttonCount; ++i)
        buttons[i]->OnCursorMoved(cursorIndex, this);
    if (listener)
        listener->OnCursorMoved(cursorIndex, this);
}

void cButtonList::SetItemCount(int n) {
    // Only slots that hold a button can be items.
    n = std::clamp(n, 0, int(kMaxChildren));
    int filled = 0;
    // Counting stops at the first empty slot. Asking for 5 when buttons[3] is null gives 3 items.
    while (filled < n && buttons[filled])
        ++filled;
    buttonCount = uint8_t(filled);
}

void cButtonList::MoveCursor(int delta) {
    // The counter is zeroed on each move, so the next move waits until it reaches kRepeatFrames
    // again.
    if (frameCounter < kRepeatFrames)
        return;
    cursorIndex += delta;
    frameCounter = 0;
    if (gFrontEnd)
        gFrontEnd->PlayUiSound(fe::kSoundScroll);
    const int last = buttonCount - 1;
    // With 4 items, moving down from 3 gives 0 when wrap is set and stays at 3 otherwise.
    if (cursorIndex < 0)
        cursorIndex = wrap ? last : 0;
    else if (cursorIndex > last)
        cursorIndex = wrap ? 0 : last;
    // An empty list makes last -1, which would leave the cursor at -1.
    if (cursorIndex < 0)
        cursorIndex = 0;
    CursorMoved();
}
