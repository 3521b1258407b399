// Shorthands of the options, controller and high-score screens for the widget factory's makers (text at
// the menus' usual scale; the anchoring rule is the factory's, see WidgetFactory.h).
#pragma once

#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/ScreenWidgets.h"
#include "frontend/toolkit/WidgetFactory.h"

inline cScreenButton *CreateTextAt(cScreenPane *pane, int left, int top, int width, int height,
                                   const char *name, const char *text, float scale = 0.85f,
                                   int stepping = 0) {
    return gFrontEnd->CreateTextButton(pane, left, top, width, height, name, text, scale, stepping);
}

inline cScreenButton *CreateSettingsAt(cScreenPane *pane, int left, int top, int width, int height,
                                       const char *name, const char *text, int stepping) {
    return gFrontEnd->CreateSettingsButton(pane, left, top, width, height, name, text, 0.85f, stepping);
}

// A list cursor whose centre sits `offset` pixels below the top of its item's text box.
inline cScreenCursor *CreateCursorAt(int image, cButtonList *list, int x, int offset) {
    cScreenCursor *cursor = gFrontEnd->widgetFactory->CreateListCursor(image, list, x);
    if (cursor)
        cursor->offset = offset;
    return cursor;
}
