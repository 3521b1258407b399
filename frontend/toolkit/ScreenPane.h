// A container of buttons, objects and sub-panes with a group alpha fade. At most 32 of each; more are
// refused with a log line.
#pragma once

#include "ScreenButton.h"

class cScreenPane : public cScreenObject {
public:
    static constexpr int kMaxChildren = 32;

    using cScreenObject::cScreenObject;

    void OnInput(int event, int argument) override;
    void Reset() override;
    void Update() override;
    void SetGame(int index) override;
    void SetFocus(int flag) override;
    void SetPosition(int x, int y) override;
    virtual bool AddObject(cScreenObject *object);
    virtual void Fade(float delta);

    bool AddButton(cScreenButton *button);
    bool AddPane(cScreenPane *pane);

    uint8_t parentIndex = 0;
    cScreenButton *buttons[kMaxChildren] = {};
    uint8_t buttonCount = 0;
    Layer *secondLayer = nullptr;
    float groupAlpha = 99.0f;
    cScreenObject *objects[kMaxChildren] = {};
    uint8_t objectCount = 0;
    cScreenPane *panes[kMaxChildren] = {};
    uint8_t paneCount = 0;
};
