// The options, controller and high-score screens give each text by the top-left corner of its box and
// each icon and list cursor by its centre; the widget factory places every widget by its centre. These
// turn a box's corner into the centre the factory takes.
#pragma once

#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/ScreenWidgets.h"
#include "frontend/toolkit/WidgetFactory.h"

inline cScreenButton *CreateTextAt(cScreenPane *pane, int left, int top, int width, int height,
                                   const char *name, const char *text, float scale = 0.85f,
                                   int stepping = 0) {
    return gFrontEnd->CreateTextButton(pane, left + width / 2, top + height / 2, width, height, name, text,
                                       scale, stepping);
}

inline cScreenButton *CreateSettingsAt(cScreenPane *pane, int left, int top, int width, int height,
                                       const char *name, const char *text, int stepping) {
    return gFrontEnd->CreateSettingsButton(pane, left + width / 2, top + height / 2, width, height, name,
                                           text, 0.85f, stepping);
}

// A list cursor `offset` pixels below the top of its item's box (items `itemHeight` high).
inline cScreenCursor *CreateCursorAt(int image, cButtonList *list, int x, int offset, int itemHeight) {
    cScreenCursor *cursor = gFrontEnd->widgetFactory->CreateListCursor(image, list, x);
    if (cursor)
        cursor->offset = offset - itemHeight / 2;
    return cursor;
}
