// The wireless-session manager: owns the lobby, runs its long operations as a stack of tasks, services it
// every frame, keeps the wireless game information in step, starts a session in a game module, counts the
// launch down, watches the connection and shows the session's messages.
#pragma once

#include <cstdint>

#include "framework/events/EventHandler.h"
#include "LobbyAPI.h"

class Layer;

struct sNetworkTask {
    int32_t type = 0;
    const void *argument = nullptr;
    int32_t value = 0;
    char groupName[8] = {};
    uint8_t started = 0;
};

enum NetworkTask : int32_t {
    kTaskScanLobby = 1,
    kTaskLeaveLobby = 4,
    kTaskStartInGame = 5,
    kTaskStart = 6,
    kTaskCreateLobby = 8,
    kTaskJoinLobby = 9,
    kTaskFindInGameGroup = 10,
    kTaskCreateInGameGroup = 11,
    kTaskJoinGameGroupInGame = 12,
    kTaskJoinLobbyWait = 13,
    kTaskRestart = 14,
    kTaskTearDown = 15,
    kTaskReinitialise = 16,
    kTaskDoNothing = 17,
};

enum ConnectionState : int32_t {
    kConnNone = 0,
    kConnHostCreating = 1,
    kConnGroupCreated = 2,
    kConnClientFinding = 3,
    kConnClientJoining = 4,
    kConnWaiting = 5,
    kConnLive = 6,
    kConnFailed = 8,
};

class cNetworkManager : public cEventReceiver {
public:
    static constexpr int kTasks = 16;
    static constexpr uint64_t kConnectTimeoutUs = 9600000;
    static constexpr uint64_t kWaitingMessageUs = 4000000;

    static cNetworkManager *CreateInstance();
    cNetworkManager();
    ~cNetworkManager() override = default;
    void OnEvent(uint32_t code, sEventMessage message) override;

    // Prepares the manager and starts the network. Prepare alone leaves the start to a network-start task
    // (the front end's lobby queues one each time it opens).
    void Initialize();
    void Prepare();
    int QueueTask(int type, const void *argument);
    int AddTask(int type, const void *argument);
    void PopTask();
    void ClearTasks();
    void SetConnectionState(int state);
    void StartSession(int role);
    void Update();
    bool IsWlanReady() const;
    int CountFreePlayerSlots() const;
    void Shutdown() {}
    void RefreshSessionInfo();
    void LoadLaunchState();
    void GoLive();

    // Session monitoring and messages.
    void MonitorConnection();
    void CheckConnection();
    void ShowMessage(const char *text);
    void ShowPlayerMessage(int n);
    void FillPlayerNames();

    // The game module's network shutdown terminates the network library; tests observe it.
    void (*netTerm)() = nullptr;
    // The return to the front end after a lost session (system dialog, then the hand-over).
    void (*disconnect)(const char *text) = nullptr;
    uint64_t (*clock)() = nullptr;

    sScanList scanList;
    uint8_t mConnectedToGame = 0;
    char groupName[8] = {};
    uint64_t peerReceiveTimes[5] = {};
    uint64_t lastReceiveTime = 0;
    uint64_t hostFindingTimer[2] = {};
    uint64_t waitingTimer[2] = {};
    uint8_t slotAcknowledged = 0;
    uint8_t sessionStarted = 0;
    sNetworkTask tasks[kTasks];
    int32_t top = -1;
    uint8_t lobbyActive = 0;
    uint8_t lobbySuspended = 0;
    uint8_t stoppedByError = 0;
    uint8_t networkReady = 0;
    LobbyAPI *lobby = nullptr;
    int32_t launchCountdown = -1;
    int8_t requestedSlot = 4;
    int32_t joinTries = 0;
    int32_t startRole = -1;
    int32_t connectionState = 0, previousState = 0;
    Layer *messageLayer = nullptr;
    int32_t messageFrames = -1;
    char shownMessage[128] = {}; // the text on the message layer
    char playerNames[4][128] = {};
    int32_t nameCount = 4;
    uint8_t inGameLaunch = 0;
    uint64_t joinStartTime = 0;
    int32_t taskRetries = 0;
    bool lockstep = false; // the module runs the lock-step exchange ("-qz")

private:
    void RunTopTask();
    bool NetworkStartQueued() const;
    bool NetworkDidNotStart() const;
    bool SessionMustPause() const;
    void StoreGroupName(const char name[8]);
    void Failure(const char *text);
    uint64_t Now() const;
};

extern cNetworkManager *gNetworkManager;
