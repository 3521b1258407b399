/*
 * Behaviour of the specialised buttons. The flash ties its alpha to its owner screen's transition
 * step and plays the draw and wipe sounds. The slider keeps sliderValue and the knob's y in step,
 * from held directions or from a drag that pins the pointer to the pressed column. The cursor
 * follows its list's current item, and the animated arrow bobs around a home point taken from its
 * first non-zero position.
 */
#include "ScreenWidgets.h"

#include <algorithm>

#include "framework/flow/Framework.h"
#include "framework/video/Layer.h"
#include "ButtonList.h"
#include "FrontEndEvents.h"
#include "GameVoshFrontEnd.h"
#include "Screen.h"

void cScreenFlash::SetAlpha(float percent) {
    const int step = ownerScreen ? ownerScreen->TransitionFrame() : -1;
    if (step >= 0) {
        static constexpr float kSteps[4] = {99.0f, 66.0f, 33.0f, 1.0f};
        // Steps past 3 hold at 1 percent; a negative step leaves the requested alpha unchanged.
        percent = kSteps[std::min(step, 3)];
        // The opening draws in and the closing wipes away, each with its sound.
        const bool opening = ownerScreen->transition == cScreen::kOpening;
        // A sound plays on each call made at the matching step: step 2 while opening, step 1 while
        // closing.
        if (gFrontEnd && opening && step == 2)
            gFrontEnd->PlayUiSound(fe::kSoundScreenDraw);
        if (gFrontEnd && !opening && step == 1)
            gFrontEnd->PlayUiSound(fe::kSoundScreenWipe);
    }
    cScreenButton::SetAlpha(percent);
}

void cScreenSlider::OnInput(int event, int argument) {
    if (event == fe::kEventHeldUp || event == fe::kEventHeldStickUp)
        sliderValue = std::max(0.0f, sliderValue - step);
    else if (event == fe::kEventHeldDown || event == fe::kEventHeldStickDown)
        sliderValue = std::min(maximum, sliderValue + step);
    else
        cScreenButton::OnInput(event, argument);
}

void cScreenSlider::Reset() {
    cScreenButton::Reset();
    dragX = dragY = -1;
}

void cScreenSlider::Update() {
    if (dragX >= 0 && gFramework) {
        int px = 0, py = 0;
        gFramework->GetPointerPosition(px, py);
        // While dragging, the pointer's x is held at the pressed column and only its y is kept.
        gFramework->SetPointerPosition(dragX, py);
    }
    cScreenButton::Update();
    const float range = float(bottom - top);
    // Example: top 40, bottom 200 and value 25 of 100 put the knob at 40 + 0.25 × 160 = 80.
    SetPosition(x, int(float(top) + (maximum > 0 ? sliderValue / maximum : 0.0f) * range));
}

void cScreenSlider::OnPointerPressed(int px, int py, uint32_t) {
    if (!(layer && layer->HitTest(px, py)))
        SetPosition(x, std::clamp(py, top, bottom)); // a press beside the knob first jumps it there
    dragX = px;
    dragY = py;
    // The offset keeps the knob at the same distance from the pointer while the press is held.
    dragOffset = py - y;
}

void cScreenSlider::OnPointerHeld(int, int py, uint32_t) {
    if (dragX < 0)
        return;
    int knob = std::clamp(py - dragOffset, top, bottom);
    // When the knob stops at an end the pointer is put back beside it, so it cannot run ahead of
    // the knob.
    if (knob != py - dragOffset && gFramework)
        gFramework->SetPointerPosition(dragX, knob + dragOffset);
    SetPosition(x, knob);
    if (bottom > top)
        sliderValue = float(knob - top) / float(bottom - top) * maximum;
}

void cScreenSlider::OnPointerReleased(int, int, uint32_t) {
    dragX = dragY = -1;
}
void cScreenSlider::OnPointerEnter(int px, int py) {
    cScreenButton::OnPointerEnter(px, py);
}
void cScreenSlider::OnPointerLeave() {
    dragX = dragY = -1;
    cScreenButton::OnPointerLeave();
}

void cScreenCursor::Update() {
    if (cScreenButton *item = list ? list->CurrentItem() : nullptr) {
        if (list->horizontal)
            SetPosition(item->x + offset, y);
        else
            SetPosition(x, item->y + offset);
    }
    cScreenButton::Update();
}

void cAnimatedScreenObject::SetPosition(int px, int py) {
    // Home is taken from the first position that is not (0, 0); while home is (0, 0) the next
    // position replaces it.
    if (homeX == 0 && homeY == 0) {
        homeX = px;
        homeY = py;
    }
    cScreenButton::SetPosition(px, py);
}

void cAnimatedScreenObject::Update() {
    if (!frozen) {
        if (phase == 0) {
            SetPosition(x, y - stepPixels);
            // Direction 0 with home 100, range 6 and step 2 rises to 92 (below 94), then falls to
            // 102 (above 100) and rises again.
            if ((direction == 1 && y < homeY) || (direction == 0 && y < homeY - range))
                phase = 1;
        } else {
            SetPosition(x, y + stepPixels);
            if ((direction == 1 && y > homeY + range) || (direction == 0 && y > homeY))
                phase = 0;
        }
    }
    // A frozen arrow stops moving but still runs the base update.
    cScreenButton::Update();
}
