// Specialised buttons: a screen's opening and closing flash, the scroll knob, the cursor arrow of a button
// list and the bobbing arrow.
#pragma once

#include "ScreenButton.h"

class cScreen;

class cScreenFlash : public cScreenButton {
public:
    using cScreenButton::cScreenButton;
    // While the owner screen opens or closes the alpha follows the transition step, not the request.
    void SetAlpha(float percent) override;

    cScreen *ownerScreen = nullptr;
};

class cScreenSlider : public cScreenButton {
public:
    using cScreenButton::cScreenButton;
    void OnPointerPressed(int x, int y, uint32_t buttons) override;
    void OnPointerReleased(int x, int y, uint32_t buttons) override;
    void OnPointerHeld(int x, int y, uint32_t buttons) override;
    void OnPointerEnter(int x, int y) override;
    void OnPointerLeave() override;
    void OnInput(int event, int argument) override;
    void Reset() override;
    void Update() override;

    int32_t sliderX = 0, top = 0, spare = 0, bottom = 0;
    float sliderValue = 0.0f, step = 5.0f, maximum = 100.0f;
    int32_t dragX = -1, dragY = -1, dragOffset = 0;
};

class cScreenCursor : public cScreenButton {
public:
    using cScreenButton::cScreenButton;
    void Update() override;

    cButtonList *list = nullptr;
    int32_t offset = 16;
};

class cAnimatedScreenObject : public cScreenButton {
public:
    using cScreenButton::cScreenButton;
    void Update() override;
    void SetPosition(int x, int y) override;
    virtual void Spare() {}

    int32_t direction = 0; // 0 up, 1 down
    int32_t phase = 0;
    int32_t range = 0;
    int32_t stepPixels = 0;
    int32_t homeX = 0, homeY = 0;
    uint8_t frozen = 0;
};
