// The wireless lobby (screen 19) for the wheel's game: scan for groups and join one, or host one; choose
// a free player slot, wait in the lobby, and launch the game module together once the host says "PLAY".
// The network's work is queued as tasks; its outcomes come back as events and move the screen between
// its six panes. Every failure ends on the error pane, where back starts the network over.
#pragma once

#include <cstdint>

#include "framework/events/EventHandler.h"
#include "frontend/toolkit/Screen.h"

class cButtonList;
class cPlayerSelectionDialog;
class cLobbyPlayersPane;
class cErrorPane;
class cDummyPane;

class cWirelessScreen : public cScreen, public cEventReceiver {
public:
    enum Pane : int {
        kChoices = 0,
        kGroups = 1,
        kWaiting = 2,
        kSlots = 3,
        kLobby = 4,
        kError = 5,
        kPanes = 6
    };
    enum Role : int { kNoRole = 0, kHost = 1, kClient = 2 };
    enum Choice : int { kScan = 0, kHostGame = 1 };
    enum Task : int {
        kTaskScan = 1,
        kTaskLeave = 4,
        kTaskStart = 6,
        kTaskCreate = 8,
        kTaskJoin = 9,
        kTaskNetworkStart = 14
    };
    static constexpr int kGroupRows = 8;
    static constexpr int kMessageSize = 256;

    cWirelessScreen();

    void Build() override;
    void OnActivated() override;
    void SetGame(int index) override;
    void Close() override;
    void Update() override;
    void OnInput(int event, int argument) override;
    void OnEvent(uint32_t code, sEventMessage message) override;

    // The message label: cleared, then `text`; Append adds to what is shown.
    void SetMessage(const char *text);
    void AppendMessage(const char *text);
    const char *Message() const { return message; }
    // Leaves the current pane for the error pane with `text`.
    void ShowError(const char *text);
    // Makes `pane` current; the choices list shows only on pane 0.
    void SetPane(int pane);
    // Resets the current pane unless it is pane 0.
    void ResetCurrentPane();
    void ShowBottomWidgets(bool cross, bool triangle);
    // The wheel's game as this screen has it (the title), and the session's game.
    int Game() const { return gameIndex; }

    int32_t currentPane = kChoices;
    int32_t busy = 0;
    int32_t role = kNoRole;
    int32_t choice = kScan;
    uint8_t scanPending = 0;
    uint8_t wlanSeen = 0;
    uint8_t networkInitialised = 0;
    // Task arguments the network reads after the call has returned.
    int32_t hostedGame = 0;
    int32_t joinIndex = 0;

    cScreenPane *panesByIndex[kPanes] = {};
    cPlayerSelectionDialog *slotPane = nullptr;
    cLobbyPlayersPane *lobbyPane = nullptr;
    cErrorPane *errorPane = nullptr;
    cButtonList *choicesList = nullptr;
    cButtonList *groupList = nullptr;
    cScreenButton *titleLabel = nullptr;
    cScreenButton *messageLabel = nullptr;
    cScreenButton *crossIcon = nullptr;
    cScreenButton *triangleIcon = nullptr;
    cScreenButton *selectLabel = nullptr;
    cScreenButton *backLabel = nullptr;

private:
    void PaneInput(int event, int argument);
    void ChoicesInput(int event, int argument);
    void GroupsInput(int event, int argument);
    void SlotsInput(int event, int argument);
    void LobbyInput(int event, int argument);
    void FillGroupList();
    void StartLocally();
    void LaunchSession();
    void SlotAccepted();
    void WatchWlanSwitch();

    char message[kMessageSize] = {};
};
