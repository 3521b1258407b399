/*
 * Base of every front-end element: a centre position relative to its owner's layer, palette-alpha
 * fades and a repeating pulse, a second layer swapped in for the highlight, and a pointer hit area
 * whose button presses become queued input events. Update does work only while the object is
 * active: it counts frames, advances the pulse when fadePeriod is non-zero, then polls the
 * pointer. Reset returns the object to idle and hides both layers. Alpha changes act only on
 * layers with a palette.
 */
#include "ScreenObject.h"

#include <algorithm>
#include <cstdio>

#include "framework/flow/Framework.h"
#include "framework/video/Layer.h"
#include "GameVoshFrontEnd.h"
#include "Texture.h"

namespace {

uint8_t clampAlpha(int a) {
    // Faded alphas stay in 1..254: the loops treat 0 as transparent and leave it alone, so a
    // visible entry never turns transparent and so stays in the pulse.
    return uint8_t(std::clamp(a, 1, 254));
}

} // namespace

cScreenObject::cScreenObject() = default;

cScreenObject::cScreenObject(int objectState, int objectX, int objectY, int objectHalfWidth,
                             int objectHalfHeight, const char *objectName, cScreenObject *objectOwner,
                             float objectScale)
    : scale(objectScale), state(objectState), x(int16_t(objectX)), y(int16_t(objectY)),
      halfWidth(int16_t(objectHalfWidth)), halfHeight(int16_t(objectHalfHeight)), owner(objectOwner) {
    SetName(objectName);
}

cScreenObject::~cScreenObject() = default;

bool cScreenObject::HitTest(int px, int py) {
    // The area is half-open: the right and bottom edges lie outside it.
    return hitArea.left <= px && px < hitArea.right && hitArea.top <= py && py < hitArea.bottom;
}

void cScreenObject::OnPointerPressed(int, int, uint32_t buttons) {
    QueueEvents(0, buttons);
}
void cScreenObject::OnPointerReleased(int, int, uint32_t buttons) {
    QueueEvents(1, buttons);
}
void cScreenObject::OnPointerHeld(int, int, uint32_t buttons) {
    QueueEvents(2, buttons);
}
void cScreenObject::OnPointerEnter(int, int) {
    SetHighlight(1);
}
void cScreenObject::OnPointerLeave() {
    SetHighlight(0);
}

void cScreenObject::QueueEvents(int kind, uint32_t buttons) {
    if (kind < 0 || kind > 2 || !gFrontEnd)
        return;
    // Bit i of buttons selects pointer button i; only pairs with a non-zero event are queued, and
    // a full queue drops them.
    for (int i = 0; i < 3; ++i)
        if ((buttons >> i) & 1 && pointerEvents[kind][i].event != 0)
            gFrontEnd->QueueInputEvent(pointerEvents[kind][i]);
}

void cScreenObject::SetHighlight(int on) {
    if (highlightLayer) {
        if (on) {
            if (layer) {
                // The highlight layer takes the normal layer's place on screen before the normal
                // layer is hidden.
                highlightLayer->clip = layer->clip;
                highlightLayer->display = layer->display;
                layer->visible = 0;
            }
            highlightLayer->visible = 1;
        } else {
            highlightLayer->visible = 0;
            // The normal layer comes back only for an active object that is not hidden.
            if (state == kStateActive && !hidden && layer)
                layer->visible = 1;
        }
    }
    highlighted = on ? 1 : 0;
}

void cScreenObject::OnInput(int, int) {}

void cScreenObject::Reset() {
    state = kStateIdle;
    activation = 0;
    frameCounter = 0;
    if (layer)
        layer->visible = 0;
    if (highlightLayer)
        highlightLayer->visible = 0;
}

void cScreenObject::Update() {
    if (state != kStateActive)
        return;
    ++frameCounter;
    if (fadePeriod)
        FadeStep();
    PointerStep();
}

void cScreenObject::FadeStep() {
    if (!layer || !layer->palette)
        return;
    PaletteEntry *palette = layer->palette;
    const int period = fadePeriod;
    switch (fadeMode) {
    case kFadeReset:
        // Every visible entry drops to 1, so the pulse starts from almost transparent.
        fadeMode = kFadeRising;
        fadeCounter = 0;
        for (int i = 0; i < 256; ++i)
            if (palette[i].a)
                palette[i].a = 1;
        break;
    case kFadeRising: {
        ++fadeCounter;
        if (fadeCounter > period) {
            fadeMode = kFadeFalling;
            break;
        }
        // With period 10, counter 5 gives 127; counters 1 to 10 rise to 254 (255 clamped), and
        // counter 11 turns the pulse downward with no change that frame.
        const uint8_t a = clampAlpha(int(float(fadeCounter) / float(period) * 255.0f));
        // Entry 255 never takes part, so a picture can keep one colour out of the pulse.
        for (int i = 0; i < 255; ++i)
            if (palette[i].a != 0 && palette[i].a != 255)
                palette[i].a = a;
        break;
    }
    case kFadeFalling: {
        // Falling runs from period down to 0; then the counter stays at 0 and rising starts again.
        --fadeCounter;
        if (fadeCounter < 0) {
            fadeCounter = 0;
            fadeMode = kFadeRising;
            break;
        }
        const uint8_t a = clampAlpha(int(float(fadeCounter) / float(period) * 255.0f));
        for (int i = 0; i < 255; ++i)
            if (palette[i].a != 0)
                palette[i].a = a;
        break;
    }
    default:
        break;
    }
}

void cScreenObject::PointerStep() {
    if (!pointerEnabled || hidden || !gFramework)
        return;
    int px = 0, py = 0;
    gFramework->GetPointerPosition(px, py);
    // OnPointerEnter runs on every frame the pointer is inside, not only on entry, while
    // OnPointerLeave runs once when it leaves.
    if (HitTest(px, py)) {
        hovered = 1;
        OnPointerEnter(px, py);
        uint32_t pressed = 0, released = 0, held = 0;
        // Bits 1, 2 and 4 are the three pointer buttons that QueueEvents maps to event columns 0
        // to 2.
        for (uint32_t bit = 1; bit <= 4; bit <<= 1) {
            if (gFramework->IsPointerButtonPressed(bit))
                pressed |= bit;
            if (gFramework->IsPointerButtonReleased(bit))
                released |= bit;
            if (gFramework->IsPointerButtonDown(bit))
                held |= bit;
        }
        if (pressed)
            OnPointerPressed(px, py, pressed);
        if (released)
            OnPointerReleased(px, py, released);
        if (held)
            OnPointerHeld(px, py, held);
    } else if (hovered) {
        hovered = 0;
        OnPointerLeave();
    }
}

void cScreenObject::OnActivated() {}
void cScreenObject::SetGame(int index) {
    gameIndex = index;
}
void cScreenObject::SetFocus(int flag) {
    focus = uint8_t(flag);
}
void cScreenObject::OnCursorMoved(int, cButtonList *) {}

void cScreenObject::SetLayer(Layer *newLayer) {
    layer = newLayer;
    // depth copies the layer's depth at the time the layer is set.
    if (layer)
        depth = uint16_t(layer->depth);
}

void cScreenObject::GetOrigin(int &ox, int &oy) const {
    ox = layer ? layer->display.left : 0;
    oy = layer ? layer->display.top : 0;
}

void cScreenObject::SetPosition(int px, int py) {
    x = int16_t(px);
    y = int16_t(py);
    // Without a layer or an owner, only x and y are stored.
    if (!layer || !owner)
        return;
    int ox = 0, oy = 0;
    owner->GetOrigin(ox, oy);
    layer->clip = LayerRect(0, 0, 480, 272);
    // x and y are the centre relative to the owner's origin: with origin (0, 0), x 240 and
    // halfWidth 125, the left edge goes to 115. Move is relative, so the current edges are
    // subtracted.
    layer->display.Move(ox + x - halfWidth - layer->display.left, oy + y - halfHeight - layer->display.top);
}

void cScreenObject::SetAlpha(float percent) {
    if (!layer || !layer->palette)
        return;
    alphaPercent = percent;
    // 50 percent gives 127; values outside 0..100 clamp to 0 or 255 before the per-entry clamp.
    const int a = std::clamp(int(percent / 100.0f * 255.0f), 0, 255);
    PaletteEntry *palette = layer->palette;
    for (int i = 0; i < 256; ++i) {
        if (savedAlphaValid) {
            // A saved transparent entry stays transparent; no entry reaches full opacity.
            palette[i].a = savedAlphas[i] ? clampAlpha(std::min<int>(savedAlphas[i], a)) : 0;
        } else if (palette[i].a) {
            // Without saved alphas, only entries already visible change, and all of them take the
            // same alpha.
            palette[i].a = clampAlpha(a);
        }
    }
}

void cScreenObject::Hide() {
    hidden = 1;
    if (layer)
        layer->visible = 0;
    if (highlightLayer)
        highlightLayer->visible = 0;
}

void cScreenObject::Show() {
    // Show restores only the normal layer; the highlight layer stays hidden until SetHighlight.
    hidden = 0;
    if (layer)
        layer->visible = 1;
}

void cScreenObject::SetHitArea(const LayerRect &area, const sInputEventPair *e0, const sInputEventPair *e1,
                               const sInputEventPair *e2) {
    // The area is compared directly with the framework's pointer position, and the pairs given
    // become the pressed events (kind 0).
    hitArea = area;
    pointerEnabled = 1;
    SetEvents(0, e0, e1, e2);
}

void cScreenObject::SetEvents(int kind, const sInputEventPair *e0, const sInputEventPair *e1,
                              const sInputEventPair *e2) {
    if (kind < 0 || kind > 2)
        return;
    const sInputEventPair *given[3] = {e0, e1, e2};
    // A null pair keeps the event already stored in that column.
    for (int i = 0; i < 3; ++i)
        if (given[i])
            pointerEvents[kind][i] = *given[i];
}

void cScreenObject::SetName(const char *text) {
    // Longer names are cut to fit the buffer, and null becomes an empty name.
    std::snprintf(name, sizeof name, "%s", text ? text : "");
}

void cScreenObject::SetTexture(cTexture *picture) {
    texture = picture;
    if (picture) {
        // The half sizes follow the texture, so a width of 250 gives 125, which SetPosition uses
        // for centring.
        halfWidth = int16_t(picture->width >> 1);
        halfHeight = int16_t(picture->height >> 1);
    }
}

void cScreenObject::SaveAlphas() {
    if (!layer || !layer->palette)
        return;
    for (int i = 0; i < 256; ++i)
        savedAlphas[i] = layer->palette[i].a;
    // From here on, SetAlpha caps each entry at this snapshot.
    savedAlphaValid = 1;
}

bool RefuseChild(const cScreenObject &container, const cScreenObject &child, int tableSize) {
    // Reports that the container has no room for the child, with tableSize as the count already
    // held, and refuses the child.
    if (gFramework)
        gFramework->DebugPrintf("%s: no room for %s (%d of its kind already)\n", container.name, child.name,
                                tableSize);
    return false;
}
