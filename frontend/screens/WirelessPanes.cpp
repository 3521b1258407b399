/*
 * Implements three panes of the wireless lobby screen. Each one reads the current wireless game
 * entry and the lobby network and shows them in lists of four text rows. The player selection
 * dialog lists only free player slots, packed into the top rows, and remembers which slot each row
 * stands for. The lobby players pane shows each peer's name and chosen slot, redrawing a row only
 * when it changes. The error pane hands its message and bottom buttons to the owning screen, and
 * the triangle button restarts the network. ShowListRows is shared by all of them to show some
 * rows and hide the rest.
 */
#include "WirelessPanes.h"

#include <cstring>

#include "framework/video/Layer.h"
#include "frontend/screens/LobbyNetwork.h"
#include "frontend/screens/WirelessScreen.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/ScreenWidgets.h"
#include "frontend/toolkit/WidgetFactory.h"
#include "host/Log.h"
#include "wireless/WirelessGameInfo.h"

namespace {

// Without wireless game info this returns a static default entry, so callers can read labels and
// playerCount without a null check.
const sWirelessGameEntry &currentGameEntry() {
    static const sWirelessGameEntry none;
    auto *info = GetWirelessGameInfo();
    return info ? info->GetGameInfo(info->currentGame) : none;
}

int clampedPlayers(int count) {
    // Keeps the player count between 0 and 4 to match the four rows and labels; for example 6
    // gives 4 and -1 gives 0.
    return count < 0 ? 0 : count > 4 ? 4 : count;
}

// A slot label of the table (32 bytes each), terminated whatever it holds.
void copyLabel(const char (&label)[32], char (&out)[32]) {
    // Copies all 32 bytes and then forces the last one to zero, so a label that fills the field
    // still ends inside the buffer.
    std::memcpy(out, label, sizeof out);
    out[sizeof out - 1] = 0;
}

cButtonList *makeRows(cScreenPane *pane, const char *listName, int listX, int listWidth, int rowX,
                      const char *const rowNames[4], const char *const rowTexts[4], int rowHeight) {
    GameVoshFrontEnd &fe = *gFrontEnd;
    auto *list = fe.Keep(new cButtonList(listName, listWidth, 40, listX, 100, 0));
    pane->AddPane(list);
    // The four rows sit 20 pixels apart, starting at y = 100.
    for (int n = 0; n < 4; ++n)
        fe.CreateTextButton(list, rowX, 100 + 20 * n, 200, rowHeight, rowNames[n], rowTexts[n], 0.85f, 0);
    return list;
}

} // namespace

void ShowListRows(cButtonList *list, int count) {
    if (!list)
        return;
    int rows = 0;
    // Counts the rows that exist, stopping at the first empty button or at the pane's child limit.
    while (rows < cScreenPane::kMaxChildren && list->buttons[rows])
        ++rows;
    for (int i = 0; i < rows; ++i) {
        cScreenButton *row = list->buttons[i];
        // Shown rows are unhidden, but their layer only becomes visible if the row is already
        // active. For count 2 on a four-row list, rows 0 and 1 show and rows 2 and 3 are hidden.
        if (i < count) {
            row->hidden = 0;
            if (row->state == cScreenObject::kStateActive && row->layer)
                row->layer->visible = 1;
        } else {
            row->Hide();
        }
    }
    list->SetItemCount(count);
    // A cursor left beyond the list's button count goes back to row 0.
    if (list->cursorIndex >= list->buttonCount)
        list->SetCursorIndex(0);
}

// ---- Player selection ----

cPlayerSelectionDialog::cPlayerSelectionDialog(cWirelessScreen *owner, int px, int py)
    : cScreenPane(kStateIdle, px, py, 240, 136, "Player Selection", owner), screen(owner) {}

void cPlayerSelectionDialog::BuildWidgets() {
    static const char *const names[4] = {"Port0", "Port1", "Port2", "Port3"};
    static const char *const texts[4] = {"Player1_Port", "Player2_Port", "Player3_Port", "Player4_Port"};
    slotList = makeRows(this, "Controller Select List", 300, 350, 250, names, texts, 20);
    if (cScreenCursor *cursor = gFrontEnd->widgetFactory->CreateListCursor(1, slotList, 295))
        cursor->offset = 8;
    gFrontEnd->CreateTextButton(this, 225, 75, 300, 40, "Select Controller Message", "Select Controller",
                                0.85f, 0);
}

int cPlayerSelectionDialog::SlotUnderCursor() const {
    // Returns kNoSlot if nothing is listed, or if the cursor's row is past the rows in use, so the
    // caller can treat it as "no choice".
    if (!slotList || rowsShown <= 0)
        return kNoSlot;
    const int row = slotList->cursorIndex;
    return row >= 0 && row < rowsShown && row < kRows ? rowSlot[row] : kNoSlot;
}

void cPlayerSelectionDialog::SetGame(int index) {
    auto *info = GetWirelessGameInfo();
    if (slotList && info) {
        const sWirelessGameEntry &entry = info->GetGameInfo(index);
        // Writes the labels of every slot and shows all playerCount rows, free or not. Refresh
        // later narrows the list down to the free slots.
        for (int n = 0; n < kRows; ++n) {
            char label[32];
            copyLabel(entry.labels[n], label);
            if (slotList->buttons[n])
                slotList->buttons[n]->ShowText(label);
        }
        ShowListRows(slotList, clampedPlayers(entry.playerCount));
    }
    cScreenPane::SetGame(index);
}

void cPlayerSelectionDialog::Refresh() {
    if (!slotList)
        return;
    const uint32_t free = LobbyNetwork().FreeSlotMask();
    const sWirelessGameEntry &entry = currentGameEntry();
    const int players = clampedPlayers(entry.playerCount);
    int listed = 0;
    // Packs the free slots into the top rows. With 4 players and a free mask of 0b1010, row 0
    // becomes slot 1, row 1 becomes slot 3, and listed ends at 2.
    for (int slot = 0; slot < players; ++slot) {
        if (!(free & (1u << slot)))
            continue;
        // A label is only rewritten when its row now stands for a different slot, or when the row
        // was not shown before. This avoids redrawing text on every frame.
        if (rowSlot[listed] != slot || listed >= rowsShown) {
            char label[32];
            copyLabel(entry.labels[slot], label);
            slotList->buttons[listed]->ShowText(label);
        }
        rowSlot[listed++] = slot;
    }
    // Rows below the packed ones are blanked (if they held a slot) and marked kNoSlot, so
    // SlotUnderCursor never returns a stale slot.
    for (int row = listed; row < kRows; ++row) {
        if (rowSlot[row] != kNoSlot && slotList->buttons[row])
            slotList->buttons[row]->ShowText("");
        rowSlot[row] = kNoSlot;
    }
    // When the number of rows changes, the cursor goes back to the top so it cannot rest on a row
    // that has moved or gone.
    if (listed != rowsShown)
        slotList->SetCursorIndex(0);
    rowsShown = listed;
    ShowListRows(slotList, listed);
}

void cPlayerSelectionDialog::OnActivated() {
    Refresh();
}

void cPlayerSelectionDialog::Update() {
    // Refresh runs every frame, so slots taken by other consoles drop out of the list while it is
    // open.
    Refresh();
    cScreenPane::Update();
    if (screen && LobbyNetwork().CountFreePlayerSlots() == 0)
        screen->ShowError("No more open slots");
}

void cPlayerSelectionDialog::OnInput(int event, int argument) {
    cScreenPane::OnInput(event, argument);
}

void cPlayerSelectionDialog::Reset() {
    cScreenPane::Reset();
    // Clearing the row mapping makes the next Refresh rewrite every label.
    rowsShown = 0;
    for (int &slot : rowSlot)
        slot = kNoSlot;
}

// ---- Lobby players ----

cLobbyPlayersPane::cLobbyPlayersPane(cWirelessScreen *owner, int px, int py)
    : cScreenPane(kStateIdle, px, py, 240, 136, "Lobby Players", owner), screen(owner) {}

void cLobbyPlayersPane::BuildWidgets() {
    static const char *const rows[4] = {"Player 1", "Player 2", "Player 3", "Player 4"};
    // Both lists start with placeholder text. Update replaces it with peer names and slot labels.
    nameList = makeRows(this, "Player Name Display List", 300, 200, 175, rows, rows, 20);
    slotList = makeRows(this, "Controller Name Display List", 300, 350, 325, rows, rows, 20);
}

void cLobbyPlayersPane::SetGame(int index) {
    cScreenPane::SetGame(index);
}

void cLobbyPlayersPane::OnActivated() {
    const int players = clampedPlayers(currentGameEntry().playerCount);
    ShowListRows(nameList, players);
    ShowListRows(slotList, players);
    if (!screen)
        return;
    // Only the host can start the game, so the host's select label reads PLAY, while a client
    // loses the cross and select label altogether. Reset undoes this.
    if (screen->role == cWirelessScreen::kHost) {
        if (screen->selectLabel)
            screen->selectLabel->ShowText("PLAY");
    } else {
        if (screen->crossIcon)
            screen->crossIcon->Hide();
        if (screen->selectLabel)
            screen->selectLabel->Hide();
    }
}

void cLobbyPlayersPane::Update() {
    auto *info = GetWirelessGameInfo();
    const sWirelessGameEntry &entry = currentGameEntry();
    for (int peer = 0; peer < kRows && info && nameList && slotList; ++peer) {
        // A peer that is not in use shows "Empty" and "Not Selected".
        char name[kShownNameLength + 1] = "Empty";
        char selection[32] = "Not Selected";
        if (info->inUse[peer]) {
            // Names come from the other consoles: bounded, and terminated here.
            std::memset(name, 0, sizeof name);
            std::memcpy(name, info->playerNames[peer], strnlen(info->playerNames[peer], kShownNameLength));
            const int slot = info->slot[peer];
            // Only slots 0 to 3 have a label. Any other value leaves "Not Selected".
            if (slot >= 0 && slot < 4)
                copyLabel(entry.labels[slot], selection);
        }
        // Rows that have not changed are skipped, so text is redrawn and logged once per change,
        // not once per frame.
        if (std::strcmp(name, shownNames[peer]) == 0 && std::strcmp(selection, shownSlots[peer]) == 0)
            continue;
        // Copies whole buffers: name has the same size as a shownNames row, and selection the same
        // size as a shownSlots row.
        std::memcpy(shownNames[peer], name, sizeof name);
        std::memcpy(shownSlots[peer], selection, sizeof selection);
        if (nameList->buttons[peer])
            nameList->buttons[peer]->ShowText(name);
        if (slotList->buttons[peer])
            slotList->buttons[peer]->ShowText(selection);
        host::hostLog("wireless lobby: player %d %s, %s\n", peer + 1, name, selection);
    }
    cScreenPane::Update();
}

void cLobbyPlayersPane::OnInput(int event, int argument) {
    cScreenPane::OnInput(event, argument);
}

void cLobbyPlayersPane::Reset() {
    cScreenPane::Reset();
    // Zeroed buffers match no real text, so the first Update after a reset redraws every row.
    std::memset(shownNames, 0, sizeof shownNames);
    std::memset(shownSlots, 0, sizeof shownSlots);
    if (!screen)
        return;
    // Restores the bottom widgets that OnActivated changed for host or client.
    if (screen->role == cWirelessScreen::kHost) {
        if (screen->selectLabel)
            screen->selectLabel->ShowText("SELECT");
    } else {
        if (screen->crossIcon)
            screen->crossIcon->Show();
        if (screen->selectLabel)
            screen->selectLabel->Show();
    }
}

// ---- Error ----

cErrorPane::cErrorPane(cWirelessScreen *owner, int px, int py)
    : cScreenPane(kStateIdle, px, py, 240, 136, "Error Pane", owner), screen(owner) {}

void cErrorPane::OnActivated() {
    if (!screen)
        return;
    // While the error shows, cross and SELECT are hidden and only triangle and BACK remain.
    screen->ShowBottomWidgets(false, true);
    screen->role = cWirelessScreen::kNoRole;
}

void cErrorPane::OnInput(int event, int) {
    // Only the triangle button, while this pane is active and has a screen, leaves the error.
    if (state != kStateActive || event != fe::kEventTriangle || !screen)
        return;
    // Starts the network again, then clears busy and role so the choices pane accepts input at
    // once.
    LobbyNetwork().QueueTask(cWirelessScreen::kTaskNetworkStart, nullptr);
    screen->busy = 0;
    screen->role = cWirelessScreen::kNoRole;
    Reset();
}

void cErrorPane::Reset() {
    if (screen) {
        screen->SetMessage("");
        // Returns the screen to the choices pane and shows both bottom buttons again, undoing what
        // OnActivated changed.
        screen->SetPane(cWirelessScreen::kChoices);
        screen->ShowBottomWidgets(true, true);
    }
    cScreenPane::Reset();
}
