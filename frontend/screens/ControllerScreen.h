// The controller set-up (id 15) of the current game and one controller port: which of the game's three
// button maps ("Default", "Custom1", "Custom2") the port uses, and the game's action on each of six
// buttons in the two custom maps (square enters the edit, confirm keeps it, back drops it). Confirm
// leaves with the choice stored; back leaves with everything reloaded from the persistent-data block.
#pragma once

#include "frontend/toolkit/ButtonList.h"
#include "frontend/toolkit/Screen.h"

// The rows of actions and the highlight of the button under the cursor.
class cButtonConfigurationPane : public cScreenPane {
public:
    static constexpr int kRows = 8;

    using cScreenPane::cScreenPane;
    void Update() override;
    void HideHighlights();

    cScreenButton *highlights[kRows] = {};
    cButtonList *rowList = nullptr;
};

class cControllerScreen : public cScreen {
public:
    static constexpr int kRows = cButtonConfigurationPane::kRows;
    static constexpr int kShownRows = 6;
    static constexpr int kPorts = 4;

    void OnInput(int event, int argument) override;
    void Close() override;
    void Update() override;
    void OnActivated() override;
    void SetGame(int index) override;
    void OnCursorMoved(int index, cButtonList *list) override;
    void Build() override;
    // The port the screen is opened for (0..3; anything else reads as port 0) and the map it uses.
    void SetPort(int port);

    // Each row's value and text from the selected map as stored in the front end's tables.
    void RefreshRows();
    // The button identifier behind a row.
    static int RowButton(int row);

    int32_t port = 0;
    int32_t editing = 0;
    int32_t selectedMap = 0;
    cScreenButton *titleLabel = nullptr;
    cScreenPane *portPane = nullptr;
    cScreenPane *directionPane = nullptr;
    cButtonConfigurationPane *configPane = nullptr;
    cButtonList *mapList = nullptr;
    cScreenButton *portLabel = nullptr;
    cScreenButton *squareIcon = nullptr;
    cScreenButton *configureLabel = nullptr;
    cScreenButton *backLabel = nullptr;

private:
    void ShowConfigure(bool show);
};
