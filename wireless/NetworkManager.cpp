/*
 * Runs the wireless session's lobby through a stack of tasks, of which only the top one runs on
 * each Update. A task that is still waiting returns without popping and is tried again on the next
 * frame, while finished tasks pop themselves and may push a follow-up. Prepare must run first: it
 * fetches the lobby, registers for the event codes OnEvent handles and resets the slot, countdown
 * and connection state. Update refreshes session info or counts the launch down, services the
 * lobby, runs the top task and then monitors the connection. Group names pass through persistent
 * data so that a later StartSession can find the group again.
 */
#include "NetworkManager.h"

#include <cstring>
#include <memory>

#include "framework/flow/Framework.h"
#include "framework/state/PersistentData.h"
#include "host/Clock.h"
#include "host/Log.h"
#include "AdhocLayer.h"
#include "PacketQueue.h"
#include "WirelessEvents.h"
#include "WirelessGameInfo.h"

cNetworkManager *gNetworkManager = nullptr;

namespace {

// Failed create and join tries are repeated a bounded number of times, then end in an event the screens
// handle, instead of keeping a screen busy for ever.
constexpr int kMaxTaskRetries = 10;

// Called by the lobby when the start is signalled; outside a started session it does nothing.
void startSignalled() {
    if (gNetworkManager && gNetworkManager->sessionStarted) {
        host::hostLog("Connection State: Waiting For Players!\n");
        gNetworkManager->SetConnectionState(kConnWaiting);
    }
}

// Null when there is no framework; callers skip their copy in that case.
uint8_t *persistentData() {
    return gFramework ? gFramework->GetData() : nullptr;
}

int gameOfName(const char name[8]) {
    char title[50] = {};
    int players = 0;
    return LobbyAPI::LookupGame(name, title, &players);
}

// The lobby's two choices, scan and create: each works on the started network.
bool isLobbyChoice(int type) {
    return type == kTaskScanLobby || type == kTaskCreateLobby;
}

} // namespace

// The first call builds the manager, which the static pointer owns from then on; later calls
// return the same instance.
cNetworkManager *cNetworkManager::CreateInstance() {
    static std::unique_ptr<cNetworkManager> instance;
    if (!gNetworkManager) {
        instance = std::make_unique<cNetworkManager>();
        gNetworkManager = instance.get();
    }
    return gNetworkManager;
}

cNetworkManager::cNetworkManager() : cEventReceiver("NetworkManager") {}

// Uses the injected clock when one is set, otherwise the host microsecond clock; the connection
// limits are compared against this value.
uint64_t cNetworkManager::Now() const {
    return clock ? clock() : host::hostTimeUs();
}

void cNetworkManager::Initialize() {
    Prepare();
    networkReady = uint8_t(lobby->InitNetwork());
}

void cNetworkManager::Prepare() {
    stoppedByError = 0;
    lobby = LobbyAPI::GetInstance();
    lobby->onStartSignalled = startSignalled;
    lobby->StateInit();
    networkReady = 0;
    if (gEventHandler) {
        const uint32_t codes[] = {0x400,      0x800,    0x1000,    0x2000,   0x40000,  0x80000,
                                  0x10000006, 0x200000, 0x8000000, 0x400000, 0x800000, 0x4000001};
        for (uint32_t code : codes)
            gEventHandler->RegisterReceiver(this, code);
    }
    // 4 means no slot is requested; RefreshSessionInfo only looks for an acknowledgment while it
    // differs.
    requestedSlot = 4;
    launchCountdown = -1;
    mConnectedToGame = 0;
    slotAcknowledged = 0;
    startRole = -1;
    connectionState = previousState = 0;
    std::memset(peerReceiveTimes, 0, sizeof peerReceiveTimes);
    lastReceiveTime = 0;
    if (!GetWirelessGameInfo())
        cWirelessGameInfoManager::GetInstance()->SetDefaults();
    // The message layer is made once and stays hidden until ShowMessage; a layer from an earlier
    // Prepare is kept.
    if (gFramework && !messageLayer) {
        messageLayer = gFramework->CreateLayer(7, LayerRect(0, 0, 480, 272), 20000, 0);
        if (messageLayer) {
            messageLayer->AllocTextItems(128);
            messageLayer->PrintText("Network Message:");
            messageLayer->visible = 0;
        }
    }
}

// QueueTask is the guarded entry: on top of AddTask's checks it refuses a scan or create while a
// leave, restart, teardown or reinitialise is anywhere on the stack. Internal follow-ups use
// AddTask directly.
int cNetworkManager::QueueTask(int type, const void *argument) {
    // With kTasks of 16 a push is allowed while top is 14 or less, so at most 16 entries fit.
    if (top >= kTasks - 1) {
        host::hostLog("Can't Add Network Task Queue is Full!!\n");
        return 0;
    }
    // Pushed over a network start that has not run yet, a scan or create would run first, on a network
    // that is not there yet or about to go.
    if (isLobbyChoice(type) && NetworkStartQueued()) {
        host::hostLog("cNetworkManager: task %d refused: the network is being started\n", type);
        return 0;
    }
    return AddTask(type, argument);
}

// A top task already marked started blocks every push except DoNothing, which may sit on top of it
// and hold it. The argument is read here as the task type requires: a game number for
// create-lobby, a scan position for the joins, or an 8-byte name for the in-game find and create.
int cNetworkManager::AddTask(int type, const void *argument) {
    if (top >= kTasks - 1) {
        host::hostLog("Can't Add Network Task Queue is Full!!\n");
        return 0;
    }
    if (top >= 0 && tasks[top].started) {
        if (type != kTaskDoNothing) {
            host::hostLog("\ncNetworkManager::AddTask failed %d. Task already in progress.\n", type);
            return 0;
        }
        host::hostLog(
            "\ncNetworkManager::AddTask. NetworkDoNothing Task superceeds task already in progress.\n");
    }
    sNetworkTask &task = tasks[++top];
    task = sNetworkTask{};
    task.type = type;
    task.argument = argument;
    if (type == kTaskCreateLobby && argument) {
        int game = *static_cast<const int *>(argument);
        int players = cWirelessGameInfoManager::GetInstance()->GetGameInfo(game).playerCount;
        LobbyAPI::MakeGroupName(wlGameLetter(game), players, task.groupName);
    } else if ((type == kTaskJoinLobby || type == kTaskJoinGameGroupInGame) && argument) {
        // The value is copied now, so the caller's int may go out of scope, as FindInGameGroup's
        // local does.
        task.value = *static_cast<const int *>(argument);
    } else if ((type == kTaskFindInGameGroup || type == kTaskCreateInGameGroup) && argument) {
        std::memcpy(task.groupName, argument, 8);
    }
    // The last byte is forced to zero whatever was copied, so a name has at most 7 characters.
    task.groupName[7] = 0;
    // The retry counter is shared, so any push restarts the count for the task now on top.
    taskRetries = 0;
    return 1;
}

void cNetworkManager::PopTask() {
    if (top < 0) {
        host::hostLog("Can't Pop Network Task. Queue is Empty!!\n");
        return;
    }
    tasks[top] = sNetworkTask{};
    --top;
}

void cNetworkManager::ClearTasks() {
    for (sNetworkTask &task : tasks)
        task = sNetworkTask{};
    top = -1;
}

// MonitorConnection reads previousState to detect the transition into a state, so each call shifts
// the old state there.
void cNetworkManager::SetConnectionState(int state) {
    previousState = connectionState;
    connectionState = state;
    if (state == kConnWaiting)
        host::hostLog("We are waiting for players...\n");
    if (state == kConnLive)
        host::hostLog("We are set to LIVE....\n");
    host::hostLog("prev %d  curr%d\n", previousState, connectionState);
}

// Role 2 searches for the group named in persistent data and role 1 creates it. Any other role
// only marks the session started. Without persistent data the name is all zero.
void cNetworkManager::StartSession(int role) {
    sessionStarted = 1;
    startRole = role;
    lobby->inGameSession = true;
    const uint8_t *data = persistentData();
    char name[8] = {};
    if (data)
        std::memcpy(name, data + pd::kGroupNameOffset, 8);
    if (role == 2) {
        SetConnectionState(kConnClientFinding);
        QueueTask(kTaskFindInGameGroup, name);
    } else if (role == 1) {
        SetConnectionState(kConnHostCreating);
        QueueTask(kTaskCreateInGameGroup, name);
    }
}

bool cNetworkManager::NetworkStartQueued() const {
    for (int i = 0; i <= top; ++i) {
        const int type = tasks[i].type;
        if (type == kTaskLeaveLobby || type == kTaskRestart || type == kTaskTearDown ||
            type == kTaskReinitialise)
            return true;
    }
    return false;
}

// With the WLAN switch off the lobby's own operation reports the switch; with it on, a network that is
// not ready is one whose start failed.
bool cNetworkManager::NetworkDidNotStart() const {
    return !networkReady && adhocWlanSwitchOn();
}

bool cNetworkManager::IsWlanReady() const {
    return adhocWlanSwitchOn() && networkReady;
}

// Counts free bits among the first min(playerCount, 4) slots. For example, 2 players with a mask
// of 0b1011 give 2.
int cNetworkManager::CountFreePlayerSlots() const {
    auto *info = cWirelessGameInfoManager::GetInstance();
    int players = info->GetGameInfo(info->currentGame).playerCount;
    uint32_t free = lobby ? lobby->GetFreeSlotMask() : 0;
    int count = 0;
    for (int s = 0; s < players && s < 4; ++s)
        count += (free >> s) & 1;
    return count;
}

void cNetworkManager::StoreGroupName(const char name[8]) {
    std::memcpy(groupName, name, 8);
    // Kept in persistent data too, where StartSession reads it back.
    if (uint8_t *data = persistentData())
        std::memcpy(data + pd::kGroupNameOffset, name, 8);
}

void cNetworkManager::LoadLaunchState() {
    const uint8_t *data = persistentData();
    if (!data)
        return;
    // The lobby state comes from persistent data, and both launch events are then set to 8192.
    lobby->OverrideStateInGame(data + pd::kLobbyStateOffset);
    lobby->clientLaunchEvent = 8192;
    lobby->hostLaunchEvent = 8192;
}

// While this holds, tasks that check it stay on the stack without finishing.
bool cNetworkManager::SessionMustPause() const {
    bool dialog = gEventHandler && gEventHandler->IsDialogActive() && gEventHandler->networkError;
    return dialog || !adhocWlanSwitchOn();
}

void cNetworkManager::RefreshSessionInfo() {
    auto *info = cWirelessGameInfoManager::GetInstance();
    info->localPeerIndex = lobby->mSlotNum;
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        const sLobbySlot &slot = lobby->group.slots[i];
        info->inUse[i] = slot.inUse;
        // A used slot takes its state's low nibble, capped at 4, and an unused one gets 4. For
        // example, 0x23 gives 3 and 0x0f gives 4.
        int s = slot.inUse ? (slot.slotState & 0x0f) : 4;
        info->slot[i] = s > 4 ? 4 : s;
        std::memcpy(info->playerNames[i], slot.nickname, 127);
        info->playerNames[i][127] = 0;
        count += slot.inUse ? 1 : 0;
    }
    // When some peer holds the requested slot: if it is this console, event 0x8000 fires and the
    // request stays; if not, 0x10000 fires and the request is dropped.
    if (!slotAcknowledged && !mConnectedToGame && requestedSlot != 4) {
        for (int i = 0; i < 4; ++i) {
            if (!info->inUse[i] || info->slot[i] != requestedSlot)
                continue;
            slotAcknowledged = 1;
            if (i == info->localPeerIndex) {
                wlRaiseEvent(0x8000);
            } else {
                wlRaiseEvent(0x10000);
                requestedSlot = 4;
            }
            break;
        }
    }
    // A dropped request also clears the acknowledgment, so the next request is watched afresh.
    if (requestedSlot == 4)
        slotAcknowledged = 0;
    if (info->localPeerIndex >= 0 && info->localPeerIndex < 4)
        info->mLocalControllerPort = info->slot[info->localPeerIndex] & 0x0f;
    info->peerCount = count;
    // Joined but absent from the group means this console was removed: the flag is cleared so the
    // event fires once.
    if (lobby->joined && info->localPeerIndex == kNoPeer) {
        lobby->joined = 0;
        wlRaiseEvent(0x1000000);
    }
}

void cNetworkManager::GoLive() {
    if (!gPacketQueue)
        gPacketQueue = new cPacketQueue; // lives until the module ends, as the manager does
    gPacketQueue->BasicInit(4);
    const sLobbyState &snapshot = lobby->startSnapshot;
    uint8_t own[6] = {};
    uint32_t result = 0;
    // On failure the own address stays zero, so no peer matches and local stays 4.
    if (!adhocGetLocalMac(own, &result))
        wlRaiseEvent(result);
    int local = 4;
    // The local slot is that of the snapshot peer whose address matches this console; if several
    // match, the last one wins.
    for (int i = 0; i < 4; ++i)
        if (!snapshot.PeerEmpty(i) && MacEqual(snapshot.Mac(i), own))
            local = snapshot.SlotByte(i) & 0x0f;
    for (int i = 0; i < 4; ++i) {
        if (snapshot.PeerEmpty(i))
            continue;
        int slot = snapshot.SlotByte(i) & 0x0f;
        // A peer without a player slot has no transport slot to activate.
        if (slot > 3)
            continue;
        gPacketQueue->ActivateSlot(slot, true, snapshot.Mac(i));
        if (slot == local)
            gPacketQueue->SetLocalSlot(slot);
    }
    auto *info = cWirelessGameInfoManager::GetInstance();
    // Refreshing copies the lobby's slot into the port, so the value derived from the snapshot is
    // written again after it; a local slot above 3 maps to port 0.
    info->mLocalControllerPort = local > 3 ? 0 : local;
    RefreshSessionInfo();
    info->mLocalControllerPort = local > 3 ? 0 : local;
    host::hostLog("cNetworkManager: Setting mConnectedToGame to true...\n");
    host::hostLog("cNetworkManager: mConnectedToGame true. mLocalControllerPort is 0x%x\n",
                  uint32_t(info->mLocalControllerPort));
    FillPlayerNames();
    mConnectedToGame = 1;
    // The waiting message ends with the wait.
    gNetworkMessage &= ~0x200u;
    if (sessionStarted) {
        SetConnectionState(kConnLive);
        host::hostLog("Connection State: We are LIVE!\n");
    }
}

void cNetworkManager::OnEvent(uint32_t code, sEventMessage message) {
    switch (code) {
    case 0x400:
        requestedSlot = int8_t(message.code);
        if (lobby)
            lobby->SelectSlot(0, requestedSlot);
        break;
    case 0x1000:
        host::hostLog("Launch Countdown started.\n");
        // Update decrements the countdown each frame; on the 30th it raises 2048, the 0x800 code
        // registered in Prepare.
        launchCountdown = 30;
        break;
    case 0x2000:
        host::hostLog("Launch Countdown InGame started.\n");
        inGameLaunch = 1;
        launchCountdown = 30;
        break;
    case 0x800:
        if (inGameLaunch) {
            host::hostLog("Start State GO GO GO, InGame.\n");
            GoLive();
        }
        break;
    case 0x40000:
        lobbySuspended = 1;
        break;
    case 0x80000:
        // Only a DoNothing on top can be popped, so a real task is never removed by this event.
        if (top >= 0 && tasks[top].type == kTaskDoNothing)
            PopTask();
        else
            host::hostLog("Can't Pop Network Suspend Task. It's not on the top of the stack!!\n");
        break;
    case 0x800000:
    case 0x10000006:
        // These codes drop every queued task; 0x800000 is also the code raised when a lobby choice
        // or create fails.
        ClearTasks();
        break;
    case 0x4000001:
        host::hostLog("Recieved a SLEEP RESUME event.\n");
        if (sessionStarted) {
            host::hostLog("SLEEP RESUME event in a WIRELESS SESSION.\n");
            sEventMessage fatal;
            SetEventMessageText(
                &fatal,
                "You entered Sleep Mode. The Wireless session was aborted. Returning to the Main Menu.");
            if (gEventHandler)
                gEventHandler->FatalErrorDialog(0x4000001, fatal);
        }
        break;
    default:
        break;
    }
}

void cNetworkManager::Update() {
    if (lobbyActive) {
        if (launchCountdown == -1) {
            RefreshSessionInfo();
        } else {
            // After the live switch the lobby is no longer serviced here, and that frame skips the
            // task and the monitor.
            if (--launchCountdown == 0) {
                launchCountdown = -1;
                wlRaiseEvent(2048);
            }
            if (mConnectedToGame) {
                lobbyActive = 0;
                return;
            }
        }
        if (!lobbySuspended)
            lobby->ServiceNetwork();
    }
    if (stoppedByError)
        host::hostLog("Network Processing tasks stopped due to Error!\n");
    else
        RunTopTask();
    MonitorConnection();
}

void cNetworkManager::RunTopTask() {
    if (top < 0)
        return;
    sNetworkTask &task = tasks[top];
    int type = task.type;
    // Start, start-in-game, restart, reinitialise and DoNothing are never marked started, so
    // AddTask can still push over them.
    if (type != 5 && type != 6 && type != 14 && type != 16 && type != 17)
        task.started = 1;
    auto *info = cWirelessGameInfoManager::GetInstance();
    // The network did not start: the ad-hoc layer could only answer "not connected", an error no screen
    // knows, and a scan would end as if nobody hosted. The choice fails as a create the medium refuses.
    if (isLobbyChoice(type) && NetworkDidNotStart()) {
        host::hostLog("cNetworkManager: task %d failed: the network did not start (0x%x)\n", type,
                      lobby->mCachedErrorCode);
        PopTask();
        wlRaiseEvent(0x800000);
        return;
    }
    switch (type) {
    case kTaskScanLobby:
        // A false result from the lobby or a pause leaves the scan on top, to run again on the
        // next Update.
        if (!lobby->ScanGroups(&scanList, 0) || SessionMustPause())
            return;
        wlRaiseEvent(64);
        PopTask();
        break;
    case kTaskLeaveLobby:
        if (!lobby->Terminate() || SessionMustPause())
            return;
        lobbyActive = 0;
        PopTask();
        wlRaiseEvent(512);
        lobby->StateInit();
        slotAcknowledged = 0;
        // Leaving the lobby restarts the network at once, so the front end can scan or create
        // again.
        networkReady = uint8_t(lobby->InitNetwork());
        break;
    case kTaskStartInGame:
    case kTaskStart:
        lobby->SignalStart();
        PopTask();
        break;
    case kTaskCreateLobby:
    case kTaskCreateInGameGroup: {
        int players = 4;
        if (type == kTaskCreateLobby && task.argument)
            players = info->GetGameInfo(*static_cast<const int *>(task.argument)).playerCount;
        char name[8];
        std::memcpy(name, task.groupName, 8);
        if (!lobby->CreateGroup(players, name) || SessionMustPause())
            return;
        // A create rejected by the lobby is retried. With kMaxTaskRetries of 10, the first nine
        // rejections return and the tenth pops. A lobby create then raises 0x800000, while an
        // in-game create sets Failed, which MonitorConnection ends from the host-creating state.
        if (lobby->operationState == -1) {
            if (++taskRetries < kMaxTaskRetries)
                return;
            PopTask();
            if (type == kTaskCreateLobby)
                wlRaiseEvent(0x800000);
            else
                SetConnectionState(kConnFailed);
            return;
        }
        lobbyActive = 1;
        StoreGroupName(name);
        wlRaiseEvent(128);
        PopTask();
        info->currentGame = gameOfName(name);
        if (type == kTaskCreateLobby) {
            requestedSlot = 4;
        } else {
            SetConnectionState(kConnGroupCreated);
            LoadLaunchState();
            // AddTask skips QueueTask's network-start check.
            AddTask(kTaskStartInGame, nullptr);
        }
        break;
    }
    case kTaskJoinLobby:
    case kTaskJoinGameGroupInGame: {
        if (type == kTaskJoinGameGroupInGame)
            host::hostLog("TryJoinGroup true\n");
        int position = task.value;
        bool validRecord = position >= 0 && position < scanList.kept;
        // The join is attempted only for a position inside the kept scan records; a bad position
        // or a lobby rejection fails at once, with no retries.
        int done = validRecord ? lobby->JoinGroup(scanList.records[size_t(position)].scanPosition) : 0;
        if (!validRecord || lobby->operationState == -1) {
            // The scan list the join needs is gone: the join has failed.
            PopTask();
            if (type == kTaskJoinLobby)
                wlRaiseEvent(0x200000);
            else
                SetConnectionState(kConnFailed);
            return;
        }
        if (!done || SessionMustPause())
            return;
        const sLobbyGroup &record = scanList.records[size_t(position)];
        host::hostLog("HAPPY HAPPY JOIN JOIN!\n");
        lobbyActive = 1;
        StoreGroupName(record.groupName);
        if (type == kTaskJoinLobby) {
            // The group name's second character gives the player limit, clamped to 1 to 4. For
            // example, '3' gives 3, '9' gives 4 and a character below '1' gives 1.
            int players = record.groupName[1] - '0';
            lobby->MaxLocallyAllowed = players < 1 ? 1 : players > 4 ? 4 : players;
            requestedSlot = 4;
        }
        joinTries = 140;
        info->ResetSession();
        info->currentGame = record.gameIndex;
        PopTask();
        if (type == kTaskJoinLobby) {
            AddTask(kTaskJoinLobbyWait, nullptr);
            joinStartTime = Now();
        } else {
            LoadLaunchState();
        }
        break;
    }
    case kTaskFindInGameGroup: {
        if (!lobby->ScanGroups(&scanList, 1) || SessionMustPause())
            return;
        if (lobby->operationState == -1) {
            SetConnectionState(kConnFailed);
            return;
        }
        int found = -1;
        // The search runs from the last kept record down, so the highest-indexed match wins. A
        // miss leaves the task on top, so scanning repeats until MonitorConnection's host-finding
        // limit ends it.
        for (int i = scanList.kept - 1; i >= 0 && found < 0; --i)
            if (std::memcmp(scanList.records[size_t(i)].groupName, task.groupName, 7) == 0)
                found = i;
        if (found < 0)
            return;
        wlRaiseEvent(64);
        PopTask();
        SetConnectionState(kConnClientJoining);
        host::hostLog("adding JoinGameGroupInGame\n");
        AddTask(kTaskJoinGameGroupInGame, &found);
        break;
    }
    case kTaskJoinLobbyWait:
        if (SessionMustPause()) {
            host::hostLog("Join wait paused while the network is interrupted.\n");
            return;
        }
        // Decrementing first, 140 tries allow 139 checks, and the 140th unpaused call fails.
        // Paused frames do not use up tries.
        if (--joinTries > 0) {
            if (!lobby->CheckJoinedLobby())
                return;
            PopTask();
            host::hostLog("HAPPY HAPPY JOIN JOIN! LOBBY LOBBY!\n");
            wlRaiseEvent(256, 1);
            lobby->joined = 1;
            host::hostLog("Time to Completion: %dus.\n", int(Now() - joinStartTime));
        } else {
            PopTask();
            wlRaiseEvent(0x200000);
            host::hostLog("Time to Failure: %dus.\n", int(Now() - joinStartTime));
        }
        break;
    case kTaskRestart:
        // The stack is emptied and refilled with teardown, then reinitialise, with the lobby
        // suspended until the latter completes.
        lobbySuspended = 1;
        ClearTasks();
        AddTask(kTaskTearDown, nullptr);
        host::hostLog("Network Restart in Progress!\n");
        break;
    case kTaskTearDown:
        if (!lobby->Terminate() || SessionMustPause())
            return;
        lobbyActive = 0;
        PopTask();
        wlRaiseEvent(512);
        AddTask(kTaskReinitialise, nullptr);
        host::hostLog("Network TearDown Complete ReIniting!\n");
        break;
    case kTaskReinitialise:
        lobby->StateInit();
        networkReady = uint8_t(lobby->InitNetwork());
        PopTask();
        slotAcknowledged = 0;
        lobbySuspended = 0;
        wlRaiseEvent(0x100000);
        host::hostLog("Network ReInit Complete!\n");
        break;
    default:
        break;
    }
}
