/*
 * Button behaviour on top of cScreenObject: the highlight is shown by a text colour or by
 * uploading another icon, and left and right events step a value. Plain buttons step action
 * indices only on held events, with a repeat gap. Setting rows step at once on a press and repeat
 * while held, reading and showing their values through the settings table.
 */
#include "ScreenButton.h"

#include "ButtonMaps.h"
#include "FrontEndEvents.h"
#include "GameVoshFrontEnd.h"
#include "SettingsTable.h"
#include "Texture.h"
#include "WidgetFactory.h"
#include "framework/video/Layer.h"

void cScreenButton::SetHighlight(int on) {
    // The picture or colour changes only when the highlight flag actually flips.
    if ((on ? 1 : 0) != highlighted) {
        if (textMode) {
            if (layer)
                layer->RecolourText(on ? 1 : 7);
        } else if (normalIcon >= 0 && highlightIcon >= 0 && gFrontEnd && gFrontEnd->widgetFactory && layer) {
            const sWidgetIcon *icon = gFrontEnd->widgetFactory->GetIcon(on ? highlightIcon : normalIcon);
            if (icon && icon->texture) {
                icon->texture->Upload(layer);
                // The new picture's alphas become the saved ones, so later SetAlpha calls keep its
                // transparency.
                SaveAlphas();
            }
        }
    }
    cScreenObject::SetHighlight(on);
}

void cScreenButton::ShowText(const char *text) {
    if (!layer || !layer->isText)
        return;
    layer->ClearText();
    layer->PrintText(text ? text : "");
}

void cScreenButton::OnInput(int event, int) {
    if (!stepping)
        return;
    int delta = 0;
    if (event == fe::kEventHeldRight || event == fe::kEventHeldStickRight)
        delta = 1;
    else if (event == fe::kEventHeldLeft || event == fe::kEventHeldStickLeft)
        delta = -1;
    // frameCounter counts active Update frames, so a held direction steps at most once every 11
    // frames.
    if (delta == 0 || frameCounter < 11)
        return;
    frameCounter = 0;
    const uint8_t before = value;
    // Going through int8_t makes 0 minus 1 reach the clamp as -1 rather than 255.
    int8_t stepped = int8_t(int(value) + delta);
    ClampActionIndex(stepped, gameIndex);
    value = uint8_t(stepped);
    // There is no sound when the clamp kept the value, but the label is still redrawn.
    if (value != before && gFrontEnd)
        gFrontEnd->PlayUiSound(fe::kSoundSwitch);
    ShowText(GetActionLabel(gameIndex, value));
}

void cScreenButton::Update() {
    if (state == kStateIdle) {
        // The first update activates the button; the base Update then runs in the same frame, so
        // frameCounter starts at 1.
        state = kStateActive;
        if (layer && !hidden)
            layer->visible = 1;
    }
    cScreenObject::Update();
}

void cScreenButton::SetAlpha(float percent) {
    // Text buttons with textFades cleared keep their alpha through fades.
    if (textMode && !textFades)
        return;
    cScreenObject::SetAlpha(percent);
}

void cScreenButton::SetTextMode() {
    textMode = 1;
}

void cGameSettingsButton::OnInput(int event, int) {
    if (!stepping)
        return;
    switch (event) {
    case fe::kEventLeft:
    case fe::kEventStickLeft:
        Step(-1);
        break;
    case fe::kEventRight:
    case fe::kEventStickRight:
        Step(1);
        break;
    case fe::kEventHeldLeft:
    case fe::kEventHeldStickLeft:
        // A press steps at once and resets frameCounter, so holding gives one step and then one
        // more every 12 frames.
        if (frameCounter >= 12)
            Step(-1);
        break;
    case fe::kEventHeldRight:
    case fe::kEventHeldStickRight:
        if (frameCounter >= 12)
            Step(1);
        break;
    default:
        break;
    }
}

void cGameSettingsButton::Step(int delta) {
    frameCounter = 0;
    const uint8_t before = value;
    int8_t stepped = int8_t(int(value) + delta);
    ClampSettingValue(gameIndex, listIndex, stepped);
    value = uint8_t(stepped);
    if (value != before && gFrontEnd)
        gFrontEnd->PlayUiSound(fe::kSoundSwitch);
    ShowText(GetSettingText(gameIndex, listIndex, value));
}

void cGameSettingsButton::SetGame(int index) {
    gameIndex = index;
    if (stepping) {
        // Stepping rows load the stored value for the new game; other rows show only the setting's
        // label.
        value = uint8_t(GetSettingValue(index, listIndex));
        ShowText(GetSettingText(index, listIndex, value));
    } else {
        ShowText(GetSettingLabel(index, listIndex));
    }
}
