/*
 * Runs the wireless lobby screen as a state machine over six panes: choices, groups, waiting,
 * slots, lobby and error. Button input queues tasks on the lobby network and sets busy to the task
 * being waited for, which blocks all input. Results come back as hub events in OnEvent, which
 * switch panes, set the role and clear busy. ShowError is the common way out of any failure: it
 * resets the current pane, shows the error pane and a message, and the error pane's triangle
 * button restarts the network. A launch event copies the session record and settings into the
 * framework and starts the game as host or client; the host can also start alone through
 * StartLocally.
 */
#include "WirelessScreen.h"

#include <cstdio>
#include <cstring>

#include "framework/flow/Framework.h"
#include "framework/flow/GameFlow.h"
#include "framework/state/PersistentData.h"
#include "framework/video/Layer.h"
#include "frontend/screens/LobbyNetwork.h"
#include "frontend/screens/MainMenuGameInfo.h"
#include "frontend/screens/WirelessPanes.h"
#include "frontend/toolkit/ButtonMaps.h"
#include "frontend/toolkit/FrontEndArchive.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"
#include "frontend/toolkit/ScreenWidgets.h"
#include "frontend/toolkit/SettingsTable.h"
#include "frontend/toolkit/WidgetFactory.h"
#include "host/Log.h"
#include "wireless/WirelessGameInfo.h"

namespace {

constexpr uint32_t kEventScanDone = 64;
constexpr uint32_t kEventGroupCreated = 128;
constexpr uint32_t kEventJoined = 256;
constexpr uint32_t kEventLeft = 512;
constexpr uint32_t kEventSlotChoice = 1024;
constexpr uint32_t kEventLaunch = 2048;
constexpr uint32_t kEventSlotAccepted = 0x8000;
constexpr uint32_t kEventSlotRefused = 0x10000;
constexpr uint32_t kEventNetworkReady = 0x100000;
constexpr uint32_t kEventJoinTimeout = 0x200000;
constexpr uint32_t kEventDisconnected = 0x400000;
constexpr uint32_t kEventCreateFailed = 0x800000;
constexpr uint32_t kEventRemovedByHost = 0x1000000;
constexpr uint32_t kEventHostQuit = 0x2000001;
constexpr uint32_t kEventSleep = 0x4000001;
constexpr uint32_t kEventLobbyFull = 0x8000000;
constexpr uint32_t kEventWlanOff = 0x10000006;

// Games whose settings choose a starting character, and the settings row that holds it.
int characterRow(int game) {
    // Game 1 keeps its character in settings row 2, game 7 in row 3 and game 14 in row 5. Any
    // other game gets -1 and no character is written.
    switch (game) {
    case 1:
        return 2;
    case 7:
        return 3;
    case 14:
        return 5;
    default:
        return -1;
    }
}

// Skips widgets that were never created.
void setVisible(cScreenObject *object, bool show) {
    if (!object)
        return;
    if (show)
        object->Show();
    else
        object->Hide();
}

} // namespace

cWirelessScreen::cWirelessScreen() : cEventReceiver("WirelessScreen") {}

void cWirelessScreen::Build() {
    cScreen::Build();
    screenId = fe::kScreenWireless;
    depth = fe::kScreenWireless * 20;
    nextScreen = fe::kScreenMainMenu;
    width = 480;
    height = 272;
    currentPane = kChoices;
    choice = kScan;
    role = kNoRole;
    busy = 0;
    scanPending = 0;
    networkInitialised = 0;
    message[0] = 0;
    // Records the switch state now so that WatchWlanSwitch only reacts to a later change from off
    // to on.
    wlanSeen = LobbyNetwork().WlanSwitchOn() ? 1 : 0;
    // Makes sure game info exists before any pane or event reads it.
    if (!GetWirelessGameInfo())
        cWirelessGameInfoManager::GetInstance()->SetDefaults();
    GameVoshFrontEnd &fe = *gFrontEnd;

    auto *choices = fe.Keep(new cScreenPane(kStateIdle, 240, 136, 240, 136, "Wireless_Pane", this));
    choices->SetLayer(feCreateImageLayer("options.ia", depth, 2));
    auto *groups = fe.Keep(new cScreenPane(kStateIdle, 240, 136, 240, 136, "Game Group Pane", this));
    auto *waiting = fe.Keep(new cDummyPane(kStateIdle, 240, 136, 240, 136, "Waiting Pane", this));
    slotPane = fe.Keep(new cPlayerSelectionDialog(this, 240, 136));
    lobbyPane = fe.Keep(new cLobbyPlayersPane(this, 240, 136));
    errorPane = fe.Keep(new cErrorPane(this, 240, 136));
    // SetPane, ResetCurrentPane and OnInput index panesByIndex with the pane constants, so this
    // array's order is what ties each constant to its pane.
    cScreenPane *order[kPanes] = {choices, groups, waiting, slotPane, lobbyPane, errorPane};
    for (int i = 0; i < kPanes; ++i) {
        panesByIndex[i] = order[i];
        AddPane(order[i]);
    }

    // The choices list has SCAN_GAME as row 0 and HOST_GAME as row 1. ChoicesInput takes the
    // cursor index as the choice.
    choicesList = fe.Keep(new cButtonList("Wireless_Choices", 100, 200, 35, 25, 0));
    choices->AddPane(choicesList);
    fe.CreateTextButton(choicesList, 50, 50, 200, 16, "SCAN_GAME", "Scan for Game", 0.85f, 0);
    fe.CreateTextButton(choicesList, 50, 75, 200, 16, "HOST_GAME", "Host Game", 0.85f, 0);
    if (cScreenCursor *cursor = fe.widgetFactory->CreateListCursor(1, choicesList, 100))
        cursor->offset = 8;
    fe.CreateTextButton(choices, 250, 45, 140, 35, "Options_Pane_Label", "WIRELESS", 0.85f, 0);
    titleLabel = fe.CreateTextButton(choices, 100, 22, 300, 35, "Game Label", "<Game Name>", 1.0f, 0);
    crossIcon = fe.CreateButton(0, choices, 224, 260);
    triangleIcon = fe.CreateButton(1, choices, 314, 260);
    backLabel = fe.CreateTextButton(choices, 330, 252, 200, 40, "SELECT_LABEL", "BACK", 0.85f, 0);
    selectLabel = fe.CreateTextButton(choices, 240, 252, 200, 40, "SELECT_LABEL", "SELECT", 0.85f, 0);
    messageLabel =
        fe.CreateTextButton(choices, 180, 75, 300, 75, "Network Message", "<Network Message>", 0.85f, 0);

    groupList = fe.Keep(new cButtonList("Game Group List", 300, 240, 100, 20, 0));
    groups->AddPane(groupList);
    // The group rows are named GAME1_NAME, GAME2_NAME and so on, 18 pixels apart, and keep that
    // name as their text until a scan fills them.
    for (int n = 0; n < kGroupRows; ++n) {
        char rowName[16];
        std::snprintf(rowName, sizeof rowName, "GAME%d_NAME", n + 1);
        fe.CreateTextButton(groupList, 170, 65 + 18 * n, 200, 16, rowName, rowName, 0.85f, 0);
    }
    if (cScreenCursor *cursor = fe.widgetFactory->CreateListCursor(1, groupList, 225))
        cursor->offset = 8;
    // No groups are listed until a scan finishes.
    ShowListRows(groupList, 0);

    slotPane->BuildWidgets();
    lobbyPane->BuildWidgets();

    // Codes that share their lowest set bit reach one list of the hub (0x2000001 and 0x4000001): one
    // registration per bit, or each such event would arrive twice.
    const uint32_t codes[] = {kEventScanDone,     kEventGroupCreated,  kEventJoined,    kEventLaunch,
                              kEventSlotAccepted, kEventSlotRefused,   kEventLeft,      kEventWlanOff,
                              kEventNetworkReady, kEventJoinTimeout,   kEventLobbyFull, kEventDisconnected,
                              kEventCreateFailed, kEventRemovedByHost, kEventSleep,     kEventHostQuit};
    uint32_t registeredBits = 0;
    cEventHandler *hub = cEventHandler::Create();
    for (uint32_t code : codes) {
        // Adding ~code + 1 is two's-complement negation, so this keeps only the lowest set bit.
        // 0x4000001 gives 1 and 0x10000006 gives 2. Because kEventSleep comes before
        // kEventHostQuit in the list, its bit 1 is registered first and kEventHostQuit is skipped.
        const uint32_t bit = code & (~code + 1);
        if (registeredBits & bit)
            continue;
        registeredBits |= bit;
        hub->RegisterReceiver(this, code);
    }
}

void cWirelessScreen::OnActivated() {
    // The network starts when the lobby is opened, not at boot: opening the ad-hoc medium puts this
    // process on real time, which only wireless play needs. The network-start task below opens it, so the
    // manager is only prepared here: a start here as well would open the medium twice.
    if (!networkInitialised) {
        networkInitialised = 1;
        LobbyNetwork().Initialize();
    }
    // Every time the screen opens it starts on the choices pane, with the cursor on scan and no
    // role.
    choice = kScan;
    if (choicesList)
        choicesList->SetCursorIndex(0);
    SetPane(kChoices);
    role = kNoRole;
    if (auto *info = GetWirelessGameInfo())
        info->ClearHeader();
    // busy stays 0, so the choices pane accepts input while the network is still starting.
    LobbyNetwork().QueueTask(kTaskNetworkStart, nullptr);
    busy = 0;
}

void cWirelessScreen::SetGame(int index) {
    // The title is blanked first, so an index outside the game table leaves it empty.
    if (titleLabel)
        titleLabel->ShowText("");
    SetMessage("");
    if (titleLabel && index >= 0 && index < fe::kGameCount)
        titleLabel->ShowText(gMainMenuGameInfo[index].title);
    cScreen::SetGame(index);
}

void cWirelessScreen::Close() {
    // The lobby state is cleared before the base Close so the screen reopens on the choices pane.
    choice = kScan;
    currentPane = kChoices;
    role = kNoRole;
    busy = 0;
    cScreen::Close();
    if (selectLabel)
        selectLabel->Reset();
    if (backLabel)
        backLabel->Reset();
}

void cWirelessScreen::SetMessage(const char *text) {
    message[0] = 0;
    AppendMessage(text);
}

void cWirelessScreen::AppendMessage(const char *text) {
    const size_t used = std::strlen(message);
    // snprintf is bounded by the space left after the current text, so a long append is cut off
    // rather than written past the buffer.
    std::snprintf(message + used, sizeof message - used, "%s", text ? text : "");
    if (messageLabel)
        messageLabel->ShowText(message);
}

void cWirelessScreen::SetPane(int pane) {
    if (pane < 0 || pane >= kPanes)
        return;
    currentPane = pane;
    // Only the choices list is shown or hidden here. Update draws just the current pane's own
    // update.
    setVisible(choicesList, pane == kChoices);
}

void cWirelessScreen::ResetCurrentPane() {
    // The choices pane is never reset here, so its cursor survives errors and pane changes.
    if (currentPane != kChoices && panesByIndex[currentPane])
        panesByIndex[currentPane]->Reset();
}

void cWirelessScreen::ShowBottomWidgets(bool cross, bool triangle) {
    setVisible(crossIcon, cross);
    setVisible(selectLabel, cross);
    setVisible(triangleIcon, triangle);
    setVisible(backLabel, triangle);
}

void cWirelessScreen::ShowError(const char *text) {
    host::hostLog("wireless: error pane: %s\n", text);
    // The old pane is reset before switching so that its rows and mapping do not carry over to the
    // next visit.
    ResetCurrentPane();
    SetPane(kError);
    busy = 0;
    SetMessage(text);
}

void cWirelessScreen::WatchWlanSwitch() {
    const bool on = LobbyNetwork().WlanSwitchOn();
    // Restarts the network only on a change from off to on, and not while a start is already
    // pending.
    if (!wlanSeen && on && busy != kTaskNetworkStart) {
        LobbyNetwork().QueueTask(kTaskNetworkStart, nullptr);
        busy = kTaskNetworkStart;
        SetMessage("Initializing Wireless please wait...\n");
    }
    wlanSeen = on ? 1 : 0;
}

void cWirelessScreen::Update() {
    TransitionStep();
    // Nothing is updated during the kStart transition, including the switch check.
    if (transition == kStart)
        return;
    for (int i = 0; i < buttonCount; ++i)
        buttons[i]->Update();
    // Only the current pane is updated, so only it refreshes its rows or reacts to the network
    // each frame.
    if (cScreenPane *pane = panesByIndex[currentPane])
        pane->Update();
    for (int i = 0; i < objectCount; ++i)
        objects[i]->Update();
    WatchWlanSwitch();
}

void cWirelessScreen::OnInput(int event, int argument) {
    // busy holds the task being waited for. Until an event clears it, or the screen is not in its
    // kActive transition, all input is dropped.
    if (busy != 0 || transition != kActive)
        return;
    switch (currentPane) {
    case kChoices:
        ChoicesInput(event, argument);
        break;
    case kGroups:
        GroupsInput(event, argument);
        break;
    case kWaiting:
        // Triangle abandons the wait and returns to the choices pane without queueing any task.
        if (event == fe::kEventTriangle) {
            panesByIndex[kWaiting]->Reset();
            SetMessage("");
            SetPane(kChoices);
            ShowBottomWidgets(true, true);
            busy = 0;
            role = kNoRole;
        }
        break;
    case kSlots:
        SlotsInput(event, argument);
        break;
    case kLobby:
        LobbyInput(event, argument);
        break;
    case kError:
        errorPane->OnInput(event, argument);
        break;
    default:
        break;
    }
}

void cWirelessScreen::ChoicesInput(int event, int argument) {
    cLobbyNetwork &network = LobbyNetwork();
    if (event == fe::kEventCross) {
        // The list's cursor row decides between scanning and hosting. Without a list the choice is
        // scan.
        choice = choicesList ? choicesList->cursorIndex : kScan;
        if (choice == kScan) {
            // A refused task has no event to wait for: the screen stays ready for input.
            if (network.QueueTask(kTaskScan, nullptr)) {
                scanPending = 1;
                busy = kTaskScan;
                SetMessage("Scanning for games.");
            }
        } else {
            // The create task receives a pointer to the game index, so the value is kept in a
            // member that outlives this call.
            hostedGame = gameIndex;
            if (network.QueueTask(kTaskCreate, &hostedGame))
                busy = kTaskCreate;
        }
    } else if (event == fe::kEventTriangle) {
        CloseWithSlide(fe::kScreenMainMenu);
        busy = 0;
    }
    // Every event, including the cross just handled, is also passed to the choices pane so the
    // list cursor moves.
    panesByIndex[kChoices]->OnInput(event, argument);
}

void cWirelessScreen::GroupsInput(int event, int argument) {
    cLobbyNetwork &network = LobbyNetwork();
    const int groups = network.GroupCount();
    // Cross does nothing while no groups are listed.
    if (event == fe::kEventCross && groups != 0) {
        SetMessage("Joining please wait..");
        joinIndex = groupList ? groupList->cursorIndex : 0;
        const bool queued = network.QueueTask(kTaskJoin, &joinIndex) != 0;
        // The groups pane is reset and the screen returns to choices while the join runs. A
        // refused join clears busy and the message at once.
        panesByIndex[kGroups]->Reset();
        busy = queued ? kTaskJoin : 0;
        SetPane(kChoices);
        if (!queued)
            SetMessage("");
    } else if (event == fe::kEventTriangle) {
        panesByIndex[kGroups]->Reset();
        SetMessage("");
        SetPane(kChoices);
        busy = 0;
    }
    // The event goes to whichever pane is current after the switch above, and only when groups
    // exist.
    if (groups != 0)
        panesByIndex[currentPane]->OnInput(event, argument);
}

void cWirelessScreen::SlotsInput(int event, int argument) {
    if (event == fe::kEventCross) {
        const int slot = slotPane->SlotUnderCursor();
        // Without a free slot under the cursor there is nothing to ask for.
        if (slot != cPlayerSelectionDialog::kNoSlot) {
            // Local entry 0 records the chosen slot. The host also marks itself as in use, since
            // no join event does that for it.
            if (auto *info = GetWirelessGameInfo()) {
                if (role == kHost)
                    info->inUse[0] = 1;
                info->slot[0] = slot;
            }
            sEventMessage request;
            ClearEventMessage(&request);
            // The slot number is carried in the message's code field of the kEventSlotChoice
            // event.
            request.code = slot;
            if (gEventHandler)
                gEventHandler->PostEvent(kEventSlotChoice, request);
            slotPane->Reset();
            SetPane(kWaiting);
            AppendMessage("Joining Please Wait..");
            // Input stays blocked until kEventSlotAccepted or kEventSlotRefused arrives.
            busy = kTaskJoin;
        }
    } else if (event == fe::kEventTriangle) {
        slotPane->Reset();
        LobbyNetwork().QueueTask(kTaskLeave, nullptr);
        SetPane(kChoices);
        role = kNoRole;
        busy = 0;
    }
    panesByIndex[currentPane]->OnInput(event, argument);
}

void cWirelessScreen::LobbyInput(int event, int argument) {
    cLobbyNetwork &network = LobbyNetwork();
    if (event == fe::kEventCross && role == kHost) {
        auto *info = GetWirelessGameInfo();
        // Without game info the count is taken as 1, which starts the game alone.
        const int players = info ? info->peerCount : 1;
        if (players <= 1) {
            StartLocally();
            return;
        }
        // Peers that are present without a player slot do not play: they leave the lobby.
        const uint32_t assigned = network.AssignedPeerMask();
        int removed = 0;
        for (int peer = 0; peer < 4; ++peer) {
            if (!(assigned & (1u << peer))) {
                network.RemovePeer(peer);
                ++removed;
            }
        }
        if (removed == players - 1) {
            StartLocally();
            return;
        }
        // The options sent to the peers are copied from this game's settings record, or stay all
        // zero when there is no record.
        uint8_t options[cLobbyNetwork::kGameOptionsSize] = {};
        if (const uint8_t *record = gFramework ? gFramework->GetGameSettings(gameIndex) : nullptr)
            std::memcpy(options, record + pd::kSettingsOptions, sizeof options);
        network.SetGameOptions(options);
        // The session itself launches when kEventLaunch comes back and LaunchSession runs.
        network.QueueTask(kTaskStart, nullptr);
        lobbyPane->OnInput(event, argument);
        return;
    }
    if (event == fe::kEventTriangle) {
        lobbyPane->Reset();
        network.QueueTask(kTaskLeave, nullptr);
        role = kNoRole;
        SetPane(kChoices);
        busy = 0;
        return;
    }
    // Only the host's lobby pane receives other input. A client's lobby ignores everything except
    // triangle.
    if (role == kHost)
        lobbyPane->OnInput(event, argument);
}

void cWirelessScreen::StartLocally() {
    // The screen is put into its closing transition directly, and nextScreen is set to loading
    // before Close.
    transition = kClosing;
    counter = 0;
    busy = 0;
    const int game = gameIndex;
    if (gFramework) {
        gFramework->BeginGameLaunch();
        gFramework->SetCurrentGame(game);
    }
    const int row = characterRow(game);
    auto *info = GetWirelessGameInfo();
    if (row >= 0 && info) {
        // The local selection word is 4 ("none") until a slot is chosen: only a value the row has is a
        // character.
        const int character = info->slot[0] & 0xff;
        // A choice outside the row's range is not written. For example, the "none" value 4 on a
        // row whose highest index is 3 leaves the setting unchanged.
        if (character <= GetSettingHighestIndex(game, row)) {
            if (uint8_t *record = gFramework ? gFramework->GetGameSettings(game) : nullptr)
                record[pd::kSettingsOptions + row] = uint8_t(character);
            SetSettingValue(game, character, row);
            host::hostLog("wireless: %s starts with character %d (game %d)\n", gMainMenuGameInfo[game].title,
                          character, game);
        }
    }
    nextScreen = fe::kScreenLoading;
    Close();
}

void cWirelessScreen::LaunchSession() {
    auto *info = GetWirelessGameInfo();
    const int game = info ? info->currentGame : -1;
    // The session's game comes from the other consoles: only a game of the wheel can be launched.
    if (game < 0 || game >= fe::kGameCount || !gFramework || !gFrontEnd) {
        host::hostLog("wireless: the session's game %d is not one of this front end's games\n", game);
        ShowError("This wireless game is not available.");
        LobbyNetwork().QueueTask(kTaskLeave, nullptr);
        return;
    }
    // A launch event that arrives while this console is neither host nor client is ignored.
    if (role != kHost && role != kClient) {
        host::hostLog("wireless: launch event outside a lobby ignored\n");
        return;
    }
    PowerLock();
    gFramework->BeginGameLaunch();
    gFramework->SetCurrentGame(game);
    uint8_t record[cLobbyNetwork::kSessionRecordSize];
    LobbyNetwork().SessionRecord(record);
    // The network's session record is copied into the framework's persistent data at the lobby
    // state offset, for the launched game to read.
    std::memcpy(gFramework->GetData() + pd::kLobbyStateOffset, record, sizeof record);
    SetInGameButtonLabels(game);
    if (uint8_t *settings = gFramework->GetGameSettings(game)) {
        int count = GetSettingCount(game);
        // The count is clamped to 0..kSettingsMaxOptions so the loop stays inside the settings
        // record.
        count = count < 0 ? 0 : count > pd::kSettingsMaxOptions ? pd::kSettingsMaxOptions : count;
        // Every setting row is set to its normal value before a wireless game, replacing this
        // console's own choices.
        for (int row = 0; row < count; ++row)
            settings[pd::kSettingsOptions + row] = uint8_t(GetSettingNormal(game, row));
    }
    host::hostLog("wireless: launching %s as %s\n", gMainMenuGameInfo[game].title,
                  role == kHost ? "host" : "client");
    // The power lock is held across the launch. If Launch returns, the lock is released and the
    // screen goes back to the lobby pane.
    gFrontEnd->Launch(game, role == kHost ? GameVoshFrontEnd::kLaunchWirelessHost
                                          : GameVoshFrontEnd::kLaunchWirelessClient);
    // Still here: the module could not be started.
    PowerUnlock();
    SlotAccepted();
}

void cWirelessScreen::SlotAccepted() {
    ResetCurrentPane();
    SetPane(kLobby);
    // A single space clears the previous message while keeping the label's text non-empty.
    SetMessage(" ");
    busy = 0;
}

void cWirelessScreen::FillGroupList() {
    cLobbyNetwork &network = LobbyNetwork();
    const int groups = network.GroupCount();
    // With no groups, the list is blanked, cross and SELECT are hidden, and the waiting pane is
    // shown, whose triangle button returns to choices.
    if (groups <= 0) {
        SetMessage("No groups found on your Wireless channel.");
        ResetCurrentPane();
        for (int n = 0; n < kGroupRows && groupList; ++n)
            if (groupList->buttons[n])
                groupList->buttons[n]->ShowText("");
        ShowListRows(groupList, 0);
        setVisible(crossIcon, false);
        setVisible(selectLabel, false);
        SetPane(kWaiting);
        return;
    }
    // Eight rows: more groups show the first eight, and every row shown can be chosen.
    const int shown = groups < kGroupRows ? groups : kGroupRows;
    for (int n = 0; n < kGroupRows && groupList; ++n) {
        char name[cLobbyNetwork::kGroupNameSize] = {};
        if (n < shown)
            network.GroupName(n, name);
        name[sizeof name - 1] = 0; // a name from another console: never more than 7 characters
        if (groupList->buttons[n])
            groupList->buttons[n]->ShowText(name);
    }
    ShowListRows(groupList, shown);
    if (groupList)
        groupList->SetCursorIndex(groupList->cursorIndex);
}

void cWirelessScreen::OnEvent(uint32_t code, sEventMessage) {
    cLobbyNetwork &network = LobbyNetwork();
    switch (code) {
    case kEventScanDone:
        // A scan result is ignored unless this screen started the scan, which ChoicesInput marks
        // with scanPending.
        if (!scanPending)
            break;
        SetPane(kGroups);
        scanPending = 0;
        SetMessage("");
        FillGroupList();
        busy = 0;
        break;
    case kEventGroupCreated:
        SetPane(kSlots);
        role = kHost;
        busy = 0;
        break;
    case kEventJoined:
        // A joined lobby with no free player slot cannot be played, so it is left at once and
        // shown as a failed join.
        if (network.CountFreePlayerSlots() != 0) {
            role = kClient;
            SetMessage(" ");
            SetPane(kSlots);
            busy = 0;
        } else {
            network.QueueTask(kTaskLeave, nullptr);
            ShowError("Group join failed.");
            role = kNoRole;
        }
        break;
    case kEventLaunch:
        LaunchSession();
        break;
    case kEventSlotAccepted:
        SlotAccepted();
        break;
    case kEventSlotRefused:
        ResetCurrentPane();
        SetPane(kSlots);
        SetMessage(" ");
        busy = 0;
        // The slot acknowledgement is cleared so the next choice waits for a fresh answer.
        network.ClearSlotAcknowledged();
        break;
    case kEventNetworkReady:
        // The ready event only counts when the WLAN reports ready; otherwise the screen keeps
        // waiting with busy unchanged.
        if (network.IsWlanReady()) {
            ResetCurrentPane();
            SetPane(kChoices);
            busy = 0;
            SetMessage(" ");
            host::hostLog("wireless: network ready\n");
        }
        break;
    case kEventJoinTimeout:
        network.QueueTask(kTaskLeave, nullptr);
        ShowError("Lobby join failed, due to communication timeout.");
        break;
    case kEventDisconnected:
        ShowError("You have been disconnected from your Wireless session.");
        break;
    case kEventCreateFailed:
        ShowError("Group create failed, Try again. ");
        break;
    case kEventRemovedByHost:
        network.QueueTask(kTaskLeave, nullptr);
        role = kNoRole;
        ShowError("You have been disconnected by the host.");
        break;
    case kEventHostQuit:
        network.QueueTask(kTaskLeave, nullptr);
        ShowError("The Host has quit the Lobby.");
        break;
    case kEventSleep:
        // The sleep error is only shown while this screen is the current one.
        if (gFrontEnd && gFrontEnd->currentScreenId == fe::kScreenWireless)
            ShowError("You entered Sleep Mode. The Wireless session was aborted.");
        break;
    case kEventLobbyFull:
        network.QueueTask(kTaskLeave, nullptr);
        ShowError("Lobby join failed. The lobby is full. ");
        break;
    case kEventWlanOff:
        ShowError("Turn ON WLAN Switch for Wireless play.");
        break;
    default:
        break;
    }
}
