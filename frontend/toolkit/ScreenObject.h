// The front end's visible element: a named object bound to one framework layer, with a position inside its
// container, a palette-alpha fade, a hit area with pointer events, and the operations every container
// calls uniformly (input, per-frame update, reset, game change, focus, alpha, show and hide).
#pragma once

#include <cstdint>

#include "framework/video/LayerRect.h"

class Layer;
class cTexture;
class cButtonList;

// One input event: what a pointer event queues and what screens receive.
struct sInputEventPair {
    int event = 0;
    int argument = 0;
};

class cScreenObject {
public:
    enum : int { kStateIdle = 0, kStateActive = 2 };
    enum : int { kFadeRising = 0, kFadeFalling = 1, kFadeReset = 4 };

    cScreenObject();
    cScreenObject(int state, int x, int y, int halfWidth, int halfHeight, const char *name,
                  cScreenObject *owner, float scale = 1.0f);
    cScreenObject(const cScreenObject &) = delete;
    cScreenObject &operator=(const cScreenObject &) = delete;

    virtual bool HitTest(int x, int y);
    virtual void OnPointerPressed(int x, int y, uint32_t buttons);
    virtual void OnPointerReleased(int x, int y, uint32_t buttons);
    virtual void OnPointerHeld(int x, int y, uint32_t buttons);
    virtual void OnPointerEnter(int x, int y);
    virtual void OnPointerLeave();
    virtual void QueueEvents(int kind, uint32_t buttons);
    virtual void SetHighlight(int on);
    virtual ~cScreenObject();
    virtual void OnInput(int event, int argument);
    virtual void Reset();
    virtual void Update();
    virtual void OnActivated();
    virtual void SetGame(int index);
    virtual void SetFocus(int flag);
    virtual void OnCursorMoved(int index, cButtonList *list);
    virtual void SetLayer(Layer *layer);
    virtual void SetPosition(int x, int y);
    virtual void SetAlpha(float percent);
    virtual void Hide();
    virtual void Show();
    virtual void SetHitArea(const LayerRect &area, const sInputEventPair *e0, const sInputEventPair *e1,
                            const sInputEventPair *e2);
    virtual void SetEvents(int kind, const sInputEventPair *e0, const sInputEventPair *e1,
                           const sInputEventPair *e2);

    void SetName(const char *text);
    void SetTexture(cTexture *picture);
    // Keeps the main layer's palette alphas: later fades never raise an entry above its saved value.
    void SaveAlphas();
    // Left and top of the main layer on screen (0 without one): children are placed relative to it.
    void GetOrigin(int &x, int &y) const;

    uint8_t hidden = 0;
    uint8_t savedAlphaValid = 0;
    uint8_t pointerEnabled = 0;
    uint8_t highlighted = 0;
    LayerRect hitArea;
    sInputEventPair pointerEvents[3][3] = {};
    int32_t gameIndex = 0;
    float scale = 1.0f;
    float alphaPercent = 99.0f;
    int32_t state = kStateIdle;
    int32_t fadeMode = kFadeReset;
    int16_t x = 250, y = 250;
    uint16_t depth = 0;
    int16_t halfWidth = 125, halfHeight = 125;
    uint16_t fadePeriod = 0;
    int16_t fadeCounter = 0;
    uint16_t frameCounter = 0;
    char name[32] = "BLANK";
    uint8_t focus = 0;
    uint8_t savedAlphas[256] = {};
    int32_t activation = 0;
    cTexture *texture = nullptr;
    cScreenObject *owner = nullptr;
    Layer *layer = nullptr;
    Layer *highlightLayer = nullptr;
    uint8_t hovered = 0;

protected:
    void FadeStep();
    void PointerStep();
};

// Puts a child into one of a container's fixed child tables. A full table refuses the child with a log
// line; an accepted child sits one depth above its container and knows its owner.
bool RefuseChild(const cScreenObject &container, const cScreenObject &child, int tableSize);
template <typename Child, int N>
bool AttachChild(cScreenObject &container, Child *(&table)[N], uint8_t &count, Child *child) {
    if (!child)
        return false;
    if (count >= N)
        return RefuseChild(container, *child, N);
    table[count++] = child;
    child->depth = uint16_t(container.depth + 1);
    child->owner = &container;
    return true;
}
