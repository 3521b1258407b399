// The maker of ready-placed buttons: owns the 15 button-icon pictures and creates icon buttons, text
// buttons, setting rows and list cursors inside a pane.
//
// The one anchoring rule of the front end: a text button or setting row is placed by the top-left corner
// of its text box (its first line starts there and runs right and down), while a picture (an icon, a list
// cursor, a pane) is placed by its centre. A list cursor's offset is measured from its item's top, so an
// offset of about half a line puts the cursor beside the line it points at. Positions are relative to the
// owner's main layer, as every object's are.
#pragma once

#include <memory>

class cTexture;
class cScreenPane;
class cScreenButton;
class cScreenCursor;
class cButtonList;

struct sWidgetIcon {
    cTexture *texture = nullptr;
};

class cWidgetFactory {
public:
    static constexpr int kIconCount = 15;

    cWidgetFactory();
    ~cWidgetFactory();

    void Init();
    const sWidgetIcon *GetIcon(int n) const;
    cScreenButton *CreateIconButton(int icon, cScreenPane *pane, int x, int y);
    cScreenButton *CreateTextButton(cScreenPane *pane, int x, int y, int width, int height, const char *name,
                                    const char *text, float scale, int stepping);
    cScreenButton *CreateSettingsButton(cScreenPane *pane, int x, int y, int width, int height,
                                        const char *name, const char *text, float scale, int stepping);
    cScreenCursor *CreateListCursor(int cursorImage, cButtonList *list, int x);

    sWidgetIcon icons[kIconCount];

private:
    std::unique_ptr<cTexture> owned[kIconCount];
};

extern const char *const gWidgetIconNames[cWidgetFactory::kIconCount];
