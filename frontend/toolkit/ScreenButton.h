// Buttons: value stepping with key repeat, highlight pictures or text colours, and the setting row of the
// options screen.
#pragma once

#include "ScreenObject.h"

class cScreenButton : public cScreenObject {
public:
    using cScreenObject::cScreenObject;

    void SetHighlight(int on) override;
    void OnInput(int event, int argument) override;
    void Update() override;
    void SetAlpha(float percent) override;
    virtual void SetTextMode();

    // Shows `text` as the layer's text (text layers only).
    void ShowText(const char *text);

    uint8_t stepping = 0;
    uint8_t listIndex = 0;
    uint8_t textMode = 0;
    uint8_t textFades = 1;
    int32_t normalIcon = -1;
    int32_t highlightIcon = -1;
    uint8_t value = 0;
};

// A setting row: its list index is the setting's row in the game's settings table.
class cGameSettingsButton : public cScreenButton {
public:
    using cScreenButton::cScreenButton;

    void OnInput(int event, int argument) override;
    void SetGame(int index) override;

private:
    void Step(int delta);
};
