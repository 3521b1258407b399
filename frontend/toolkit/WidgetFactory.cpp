/*
 * Builds the front end's stock widgets. Init loads one texture per icon name into the factory's
 * own tables. The Create functions then make a button, text row or list cursor and hand it to
 * gFrontEnd's Keep. Each widget gets a layer a fixed depth above its container, is attached to
 * that container, and is positioned last.
 */
#include "WidgetFactory.h"

#include <cstdlib>

#include "framework/flow/Framework.h"
#include "framework/video/Layer.h"
#include "ButtonList.h"
#include "FrontEndArchive.h"
#include "GameVoshFrontEnd.h"
#include "ScreenWidgets.h"
#include "Texture.h"

// Indexed by icon number; names repeat, so several icons load the same picture file.
const char *const gWidgetIconNames[cWidgetFactory::kIconCount] = {
    "x_button",  "triangle_button", "square_button", "circle_button", "r_trigger",
    "l_trigger", "r_trigger",       "l_trigger",     "r_trigger",     "l_trigger",
    "l_trigger", "l_trigger",       "dpad",          "analog",        "analog"};

cWidgetFactory::cWidgetFactory() = default;
cWidgetFactory::~cWidgetFactory() = default;

void cWidgetFactory::Init() {
    for (int i = 0; i < kIconCount; ++i) {
        const char *iconName = gWidgetIconNames[i];
        // Null or empty names are skipped and get no texture.
        if (!iconName || !*iconName)
            continue;
        // Each name is loaded separately: repeated names give separate copies.
        int32_t size = 0;
        uint8_t *data = feLoadImage(iconName, &size);
        // The texture is made even when loading fails, so the icon always has a named texture,
        // empty if nothing attached.
        owned[i] = std::make_unique<cTexture>(iconName, nullptr, 0, cTexture::kKindEmpty);
        if (!feAttachImage(data, size, owned[i].get()))
            std::free(data);
        icons[i].texture = owned[i].get();
    }
}

const sWidgetIcon *cWidgetFactory::GetIcon(int n) const {
    return n >= 0 && n < kIconCount ? &icons[n] : nullptr;
}

cScreenButton *cWidgetFactory::CreateIconButton(int icon, cScreenPane *pane, int x, int y) {
    const sWidgetIcon *record = GetIcon(icon);
    if (!record || !pane || !gFrontEnd)
        return nullptr;
    auto *button = gFrontEnd->Keep(
        new cScreenButton(cScreenObject::kStateIdle, x, y, 125, 125, gWidgetIconNames[icon], pane));
    button->SetTexture(record->texture);
    button->SetLayer(feCreateTextureLayer(record->texture, pane->depth + 2, 2));
    button->normalIcon = icon;
    pane->AddObject(button);
    // SaveAlphas runs after SetLayer, since it keeps the main layer's palette alphas.
    button->SaveAlphas();
    button->SetPosition(x, y);
    return button;
}

namespace {

cScreenButton *makeTextRow(cScreenButton *button, cScreenPane *pane, int x, int y, int width, int height,
                           const char *text, float scale, int stepping, int depthOffset, bool textMode) {
    button->stepping = uint8_t(stepping);
    // The text layer's depth counts from the pane's layer, else from the pane owner's depth, else
    // from the pane's own depth.
    const int base = pane->layer ? pane->layer->depth : (pane->owner ? pane->owner->depth : pane->depth);
    Layer *layer = gFramework
                       ? gFramework->CreateLayer(7, LayerRect(0, 0, width, height), base + depthOffset, 0)
                       : nullptr;
    if (layer) {
        layer->visible = 0;
        layer->AllocTextItems(255);
        // The display box is the text box scaled: width 200 at scale 0.5 shows 100 pixels wide.
        layer->display = LayerRect(0, 0, int(float(width) * scale), int(float(height) * scale));
        layer->PrintText(text ? text : "");
    }
    button->SetLayer(layer);
    // Text is anchored by its box's top-left corner (see the header): no half size to take off.
    button->halfWidth = 0;
    button->halfHeight = 0;
    if (textMode)
        button->SetTextMode();
    pane->AddButton(button);
    // Positioned after AddButton, with zero half sizes so x and y are the text box's top-left
    // corner.
    button->SetPosition(x, y);
    return button;
}

} // namespace

cScreenButton *cWidgetFactory::CreateTextButton(cScreenPane *pane, int x, int y, int width, int height,
                                                const char *buttonName, const char *text, float scale,
                                                int stepping) {
    if (!pane || !gFrontEnd)
        return nullptr;
    auto *button =
        gFrontEnd->Keep(new cScreenButton(cScreenObject::kStateIdle, x, y, 125, 125, buttonName, pane));
    // Plain text rows sit 6 above the base depth and switch to text mode.
    return makeTextRow(button, pane, x, y, width, height, text, scale, stepping, 6, true);
}

cScreenButton *cWidgetFactory::CreateSettingsButton(cScreenPane *pane, int x, int y, int width, int height,
                                                    const char *buttonName, const char *text, float scale,
                                                    int stepping) {
    if (!pane || !gFrontEnd)
        return nullptr;
    auto *button =
        gFrontEnd->Keep(new cGameSettingsButton(cScreenObject::kStateIdle, x, y, 125, 125, buttonName, pane));
    // Settings rows use cGameSettingsButton, sit 2 above the base depth and keep the default mode.
    return makeTextRow(button, pane, x, y, width, height, text, scale, stepping, 2, false);
}

cScreenCursor *cWidgetFactory::CreateListCursor(int cursorImage, cButtonList *list, int x) {
    if (!list || !gFrontEnd || cursorImage < 0 || cursorImage >= kCursorImageCount)
        return nullptr;
    cTexture *picture = gCursorImages[cursorImage].texture;
    auto *cursor =
        gFrontEnd->Keep(new cScreenCursor(cScreenObject::kStateIdle, x, 0, 125, 125, "CURSOR", list));
    cursor->SetTexture(picture);
    // The cursor layer counts from the list's layer depth, else from the list's own depth.
    const int base = list->layer ? list->layer->depth : list->depth;
    cursor->SetLayer(feCreateTextureLayer(picture, base + 2, 2));
    list->SetCursorArrow(cursor);
    cScreenButton *item = list->CurrentItem();
    cursor->list = list;
    cursor->offset = 16;
    // Starts at the current item's y, or the list's own y when there is no current item; Update
    // then keeps it on the current item.
    cursor->SetPosition(x, item ? item->y : list->y);
    // Alphas are saved once the layer exists, so later fades never raise them above these values.
    cursor->SaveAlphas();
    return cursor;
}
