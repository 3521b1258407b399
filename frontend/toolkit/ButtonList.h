// A pane holding a selectable column or row of buttons with a cursor, wrap-around, a key-repeat delay and
// an optional cursor arrow.
#pragma once

#include "ScreenPane.h"

class cScreenCursor;

class cButtonList : public cScreenPane {
public:
    static constexpr int kRepeatFrames = 11;

    cButtonList();
    cButtonList(const char *listName, int width, int height, int x, int y, int horizontalFlag);

    void OnPointerPressed(int x, int y, uint32_t buttons) override;
    void OnPointerEnter(int x, int y) override;
    void SetHighlight(int on) override;
    void OnInput(int event, int argument) override;
    void Reset() override;
    void Update() override;
    void SetFocus(int flag) override;
    void SetAlpha(float percent) override;
    void Hide() override;
    void Show() override;
    void Fade(float delta) override;
    virtual void SetCursorArrow(cScreenCursor *arrow);
    virtual void SetCursorIndex(int n);
    virtual void CursorMoved();
    virtual void SetItemCount(int n);
    virtual void MoveCursor(int delta);

    // The item under a point, or -1.
    int ItemAt(int x, int y) const;
    cScreenButton *CurrentItem() const;

    uint8_t busy = 0;
    int32_t horizontal = 0;
    int32_t cursorIndex = 0;
    cScreenCursor *cursorArrow = nullptr;
    uint8_t spareByte = 0;
    int32_t hoveredItem = -1;
    uint8_t clickActivates = 0;
    uint8_t hoverMovesCursor = 0;
    uint8_t wrap = 1;
    cScreenObject *listener = nullptr; // told of every cursor move, as the list's items are
};
