// The framework's seams for wireless play: the network manager's life, the slot table, both input
// exchanges and the lock-step service thread.
#include <cstring>

#include "framework/input/Controller.h"
#include "framework/events/EventHandler.h"
#include "framework/flow/PSPFramework.h"
#include "framework/flow/Services.h"
#include "host/Clock.h"
#include "host/Log.h"
#include "host/Scheduler.h"
#include "AdhocLayer.h"
#include "LockstepThread.h"
#include "NetworkManager.h"
#include "PacketQueue.h"
#include "WirelessGameInfo.h"

namespace {

class ConsoleTransportIo : public TransportIo {
public:
    bool Broadcast(const uint8_t *data, size_t length, uint32_t *result) override {
        return adhocBroadcast(data, length, result) != 0;
    }
    bool Receive(uint8_t *data, size_t *length, uint8_t sender[6], uint32_t *result) override {
        adhocSetReceiveNonBlocking();
        return adhocReceive(data, length, sender, result) != 0;
    }
    void OnReceivePass() override {
        if (gNetworkManager)
            gNetworkManager->lastReceiveTime = host::hostTimeUs();
    }
    void OnReceiveTime(int slot) override {
        if (gNetworkManager && slot >= 0 && slot < 5) {
            gNetworkManager->peerReceiveTimes[slot] = host::hostTimeUs();
            gNetworkManager->lastReceiveTime = host::hostTimeUs();
        }
    }
};

ConsoleTransportIo gTransportIo;

// A lost session: the network goes, the system dialog says why, and the front end takes over.
void disconnectToFrontEnd(const char *text) {
    adhocNetTerm();
    if (!gEventHandler)
        return;
    sEventMessage message;
    SetEventMessageText(&message, text);
    gEventHandler->FatalErrorDialog(0, message);
}

bool managerReady() {
    return gNetworkManager && gNetworkManager->lobby;
}

} // namespace

void fwNetworkStartManager() {
    cNetworkManager *manager = cNetworkManager::CreateInstance();
    manager->netTerm = adhocNetTerm;
    manager->disconnect = disconnectToFrontEnd;
    if (gFramework && gFramework->GetLaunchRole() != 0) {
        manager->lockstep = gFramework->lockstep || gFramework->input.lockstepInput;
        manager->Initialize();
    }
}

void fwNetworkUpdateManager() {
    if (managerReady())
        gNetworkManager->Update();
}

void fwNetworkStopManager() {
    if (gNetworkManager)
        gNetworkManager->Shutdown();
}

void fwNetworkStartSession(int role) {
    if (!managerReady())
        fwNetworkStartManager();
    if (managerReady())
        gNetworkManager->StartSession(role);
}

void fwNetworkTerm() {
    adhocNetTerm();
}

int fwWirelessLocalPort() {
    cWirelessGameInfoManager *info = GetWirelessGameInfo();
    return info ? info->mLocalControllerPort : -1;
}

// The lock-step service asks the main loop to wait while it has nothing staged (so that a client does
// not spin through idle frames) and while it plays alone.
bool fwLockstepWaitFlag() {
    return qzSoloFlag() || (gFramework && !gFramework->input.frameReady);
}

bool fwNetworkConnectedToGame() {
    return gNetworkManager && gNetworkManager->mConnectedToGame;
}

void fwNetworkCheckConnection() {
    if (!managerReady())
        return;
    // The scheme follows the module's "-qz" flag, whenever start-up has set it.
    gNetworkManager->lockstep = gFramework && (gFramework->lockstep || gFramework->input.lockstepInput);
    gNetworkManager->CheckConnection();
}

void fwWirelessSlotTable(int32_t *localPort, sWirelessSlot slots[4]) {
    cWirelessGameInfoManager *info = GetWirelessGameInfo();
    if (localPort)
        *localPort = info ? info->mLocalControllerPort : -1;
    for (int i = 0; i < 4; ++i) {
        slots[i] = sWirelessSlot{};
        if (info) {
            slots[i].state = info->inUse[i];
            slots[i].port = info->slot[i];
        }
    }
}

bool fwTransportExchange(int32_t localPort, const uint8_t local[10], uint8_t records[4][10]) {
    if (!gPacketQueue)
        return false;
    gPacketQueue->SetIo(&gTransportIo);
    gPacketQueue->Send(localPort, local, 10, 1);
    gPacketQueue->ReceiveAll();
    gPacketQueue->Flush();
    if (!gPacketQueue->IsFrameComplete())
        return false;
    for (int s = 0; s < 4; ++s) {
        int length = 0;
        const uint8_t *payload = gPacketQueue->GetSlotInput(s, &length);
        std::memset(records[s], 0, 10);
        if (payload)
            std::memcpy(records[s], payload, size_t(length > 10 ? 10 : length));
    }
    return true;
}

void fwTransportAdvanceFrame() {
    if (gPacketQueue)
        gPacketQueue->AdvanceFrame();
}

void fwLockstepUpdateLocalPad(const ControllerSample &sample) {
    qzApplyPadInput(sample);
}

// Body of "qzWOCEP", which the Press START step starts once the session is live.
void fwLockstepServiceLoop() {
    qzNTServiceLoopThread();
}
