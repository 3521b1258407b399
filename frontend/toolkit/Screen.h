// A full-screen page of the front end: buttons, panes and objects, the input events while it is current,
// and the transition state machine (timeout, activation delay, four-frame slide out and in, hand-over to
// the next screen by id).
#pragma once

#include "ScreenPane.h"

class cScreenFlash;

class cScreen : public cScreenObject {
public:
    static constexpr int kMaxChildren = 16;

    enum : int {
        kStart = 0,
        kActive = 1,
        kCloseNowAlt = 2,
        kDelayed = 3,
        kTimedOutDelayed = 4,
        kCloseNow = 5,
        kClosing = 6,
        kOpening = 7,
    };

    cScreen();

    void OnInput(int event, int argument) override;
    virtual void Close();
    void Update() override;
    void SetGame(int index) override;
    virtual void AfterUpdate() {}
    virtual void SpareHook25() {}
    virtual void Build();
    virtual void SpareHook27() {}
    virtual void ClosingStep();
    virtual void OpeningStep();
    virtual void SpareHook30() {}
    // The main menu turns its wheel here; other screens only store the game.
    virtual void SetGameIndex(int index);

    bool AddButton(cScreenButton *button);
    bool AddPane(cScreenPane *pane);
    bool AddObject(cScreenObject *object);
    // The opening and closing flash from a texture, added to `pane`.
    cScreenFlash *CreateFlash(cTexture *flashTexture, cScreenPane *pane);
    void SetTransitionVideo(const char *) {}
    // Starts the slide out towards `next`.
    void CloseWithSlide(uint16_t next);
    // Step of the running slide (0 for its first step), or -1 outside a slide.
    int TransitionFrame() const;

    cScreenButton *buttons[kMaxChildren] = {};
    cScreenPane *panes[kMaxChildren] = {};
    cScreenObject *objects[kMaxChildren] = {};
    uint8_t buttonCount = 0, paneCount = 0, objectCount = 0;
    uint8_t slideInPending = 0;
    uint16_t timeout = 0;
    uint16_t delay = 0;
    uint16_t nextScreen = 7777;
    uint16_t width = 480, height = 272;
    uint16_t screenId = 7777;
    uint32_t counter = 0;
    uint8_t slideLength = 0;
    int32_t transition = kStart;
    int32_t platformIndex = 4;
    cScreenFlash *flash = nullptr;

protected:
    void TransitionStep();
};
