#include "ScreenButton.h"

#include "framework/video/Layer.h"
#include "FrontEndEvents.h"
#include "FrontEndTables.h"
#include "GameVoshFrontEnd.h"
#include "Texture.h"
#include "WidgetFactory.h"

void cScreenButton::SetHighlight(int on) {
    if ((on ? 1 : 0) != highlighted) {
        if (textMode) {
            if (layer)
                layer->RecolourText(on ? 1 : 7);
        } else if (normalIcon >= 0 && highlightIcon >= 0 && gFrontEnd && gFrontEnd->widgetFactory && layer) {
            const sWidgetIcon *icon = gFrontEnd->widgetFactory->GetIcon(on ? highlightIcon : normalIcon);
            if (icon && icon->texture) {
                icon->texture->Upload(layer);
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
    if (delta == 0 || frameCounter < 11)
        return;
    frameCounter = 0;
    const uint8_t before = value;
    value = uint8_t(feWrapActionValue(gameIndex, int(value) + delta));
    if (value != before && gFrontEnd)
        gFrontEnd->PlayUiSound(fe::kSoundSwitch);
    ShowText(feActionLabel(gameIndex, value));
}

void cScreenButton::Update() {
    if (state == kStateIdle) {
        state = kStateActive;
        if (layer && !hidden)
            layer->visible = 1;
    }
    cScreenObject::Update();
}

void cScreenButton::SetAlpha(float percent) {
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
    value = uint8_t(feWrapSettingValue(gameIndex, listIndex, int(value) + delta));
    if (value != before && gFrontEnd)
        gFrontEnd->PlayUiSound(fe::kSoundSwitch);
    ShowText(feSettingValueLabel(gameIndex, listIndex, value));
}

void cGameSettingsButton::SetGame(int index) {
    gameIndex = index;
    if (stepping) {
        value = uint8_t(feSettingCurrentValue(index, listIndex));
        ShowText(feSettingValueLabel(index, listIndex, value));
    } else {
        ShowText(feSettingName(index, listIndex));
    }
}
