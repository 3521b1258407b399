// The maker of ready-placed buttons: owns the 15 button-icon pictures and creates icon buttons, text
// buttons, setting rows and list cursors inside a pane.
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
