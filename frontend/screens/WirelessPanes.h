// The panes of the wireless lobby screen that have behaviour of their own: the choice of a free player
// slot, the lobby's four players, the error pane and the waiting pane.
#pragma once

#include "frontend/toolkit/ButtonList.h"

class cWirelessScreen;

// Lists the free player slots of the current wireless game; each row maps to the slot it shows.
class cPlayerSelectionDialog : public cScreenPane {
public:
    static constexpr int kRows = 4;
    static constexpr int kNoSlot = 4;

    cPlayerSelectionDialog(cWirelessScreen *screen, int x, int y);

    void OnInput(int event, int argument) override;
    void Reset() override;
    void Update() override;
    void OnActivated() override;
    void SetGame(int index) override;

    // The slot list and its rows, once the pane is on its screen.
    void BuildWidgets();
    // The slot the cursor's row stands for, or kNoSlot.
    int SlotUnderCursor() const;
    void Refresh();

    cWirelessScreen *screen = nullptr;
    cButtonList *slotList = nullptr;
    int32_t rowsShown = 0;
    int32_t rowSlot[kRows] = {kNoSlot, kNoSlot, kNoSlot, kNoSlot};
};

// Who is in the lobby (the first 11 characters of each name) and the player slot each has chosen.
class cLobbyPlayersPane : public cScreenPane {
public:
    static constexpr int kRows = 4;
    static constexpr int kShownNameLength = 11;

    cLobbyPlayersPane(cWirelessScreen *screen, int x, int y);
    void BuildWidgets();

    void OnInput(int event, int argument) override;
    void Reset() override;
    void Update() override;
    void OnActivated() override;
    void SetGame(int index) override;

    cWirelessScreen *screen = nullptr;
    cButtonList *nameList = nullptr;
    cButtonList *slotList = nullptr;
    // What the rows show: a row is printed, and logged, only when it changes.
    char shownNames[kRows][kShownNameLength + 1] = {};
    char shownSlots[kRows][32] = {};
};

// Shows nothing of its own: the screen's message label holds the error; back starts the network again.
class cErrorPane : public cScreenPane {
public:
    cErrorPane(cWirelessScreen *screen, int x, int y);

    void OnInput(int event, int argument) override;
    void Reset() override;
    void OnActivated() override;

    cWirelessScreen *screen = nullptr;
};

// The pane shown while the screen waits for the network.
class cDummyPane : public cScreenPane {
public:
    using cScreenPane::cScreenPane;
    void Reset() override { cScreenPane::Reset(); }
};

// Shows the first `count` rows of a list and makes them its items; hides the others.
void ShowListRows(cButtonList *list, int count);
