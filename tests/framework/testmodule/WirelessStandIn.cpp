/*
 * Drives the wireless test flow once per TestSceneGame update whenever QVL_TEST_WIRELESS is set.
 * In a module with launch role 0, a LobbyScreen made on the first call queues lobby tasks on a
 * cNetworkManager, reacts to its events, lets the host start once every player holds a slot, and
 * on a later event launches QVLTEST with the game key. In a module with a nonzero role, it logs
 * the handed-over session record once, then writes one line per update with the four pads to
 * QVL_TEST_INPUT_LOG. Its state sits in two namespace globals, gScreen and gInputLog, kept between
 * calls.
 */
#include "WirelessStandIn.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "framework/events/EventHandler.h"
#include "framework/flow/PSPFramework.h"
#include "framework/state/PersistentData.h"
#include "host/Launch.h"
#include "host/Log.h"
#include "host/Power.h"
#include "wireless/NetworkManager.h"
#include "wireless/WirelessGameInfo.h"

namespace {

std::string env(const char *name) {
    const char *v = std::getenv(name);
    return v ? v : "";
}

int gameIndexOfKey(const std::string &key) {
    // Returns 14 for "ostrany" and 15 for any other key, the default "Talmor" included; the host
    // passes it to the lobby task, and Launch passes it to SetCurrentGame.
    return key == "ostrany" ? 14 : 15;
}

// Plays the front end's wireless screen: create or join, take a slot, start, launch.
class LobbyScreen : public cEventReceiver {
public:
    LobbyScreen() : cEventReceiver("StandInLobby") {}

    void Start() {
        // Any value other than "host" makes this console a client.
        host_ = env("QVL_TEST_WIRELESS") == "host";
        // An unset QVL_TEST_PLAYERS gives 0 and replaces the default of 2, so the host's check in
        // Frame compares against 0.
        players_ = std::atoi(env("QVL_TEST_PLAYERS").c_str());
        slot_ = std::atoi(env("QVL_TEST_SLOT").c_str());
        key_ = env("QVL_TEST_GAME_KEY").empty() ? "Talmor" : env("QVL_TEST_GAME_KEY");
        game_ = gameIndexOfKey(key_);
        manager_ = cNetworkManager::CreateInstance();
        manager_->Initialize();
        // Besides the codes OnEvent acts on, 0x8000 and 0x10000 are registered too; they only
        // reach the log line.
        for (uint32_t code : {0x40u, 0x80u, 0x100u, 0x800u, 0x8000u, 0x10000u, 0x200000u, 0x2000001u})
            gEventHandler->RegisterReceiver(this, code);
        // game_ is passed by address, which stays valid because the screen is never deleted.
        if (host_)
            manager_->QueueTask(kTaskCreateLobby, &game_);
        else
            manager_->QueueTask(kTaskScanLobby, nullptr);
        host::hostLog("stand-in: lobby as %s\n", host_ ? "host" : "client");
    }

    void OnEvent(uint32_t code, sEventMessage message) override {
        host::hostLog("stand-in: event 0x%x code %d\n", code, message.code);
        switch (code) {
        case 0x40: // scan finished: the screen acts on its next frame, once the task is gone
            // The join is queued by Frame, which always asks for entry 0 of the scan list; an
            // empty list scans again.
            next_ = manager_->scanList.kept > 0 ? kTaskJoinLobby : kTaskScanLobby;
            break;
        case 0x80: // group created
            if (host_)
                RequestSlot();
            break;
        case 0x100: // joined the lobby
            RequestSlot();
            break;
        // Either of these codes sends the screen back to scanning on its next frame.
        case 0x200000:
        case 0x2000001:
            next_ = kTaskScanLobby;
            break;
        case 0x800:
            Launch();
            break;
        default:
            break;
        }
    }

    void Frame() {
        // A waiting task is queued only while manager_->top is negative, then cleared so it is
        // queued just once.
        if (next_ && manager_->top < 0) {
            joinIndex_ = 0;
            manager_->QueueTask(next_, next_ == kTaskJoinLobby ? &joinIndex_ : nullptr);
            next_ = 0;
        }
        // Only the host starts, and only once; if QueueTask returns 0, started_ stays false and
        // the start is tried again next frame.
        if (!host_ || started_ || !manager_)
            return;
        auto *info = cWirelessGameInfoManager::GetInstance();
        int ready = 0;
        for (int i = 0; i < 4; ++i)
            ready += info->inUse[i] && info->slot[i] < 4 ? 1 : 0;
        if (ready == players_ && info->peerCount == players_) {
            started_ = manager_->QueueTask(kTaskStart, nullptr) != 0;
            host::hostLog("stand-in: every player has a slot; start\n");
        }
    }

private:
    void RequestSlot() {
        sEventMessage request;
        request.code = slot_;
        // The wanted slot travels in the message's code field of event 0x400.
        gEventHandler->PostEvent(0x400, request);
    }

    void Launch() {
        // launched_ is set before anything can fail, so repeats of the event, and a missing launch
        // area, never launch twice.
        if (launched_)
            return;
        launched_ = true;
        uint8_t *data = gFramework->GetData();
        // These 52 bytes are the session record the launched module later prints as hex.
        std::memcpy(data + pd::kLobbyStateOffset, manager_->lobby->startSnapshot.bytes, 52);
        uint8_t *area = gFramework->GetLaunchArea();
        if (!area)
            return;
        std::memset(area, 0, pd::kLaunchAreaSize);
        // The size limit of 8 keeps at most 7 characters and the terminator; "ostrany" fits
        // exactly.
        std::snprintf(reinterpret_cast<char *>(area), 8, "%s", key_.c_str());
        pd::WriteU32(area + pd::kLaunchRoleOffset, host_ ? 1 : 2);
        pd::WriteU32(area + pd::kLaunchRoleSetOffset, 2);
        // The power lock is taken before the launch and released if Run comes back.
        host::hostPowerLock();
        gFramework->BeginGameLaunch();
        gFramework->SetCurrentGame(game_);
        host::hostLog("stand-in: launching %s\n", key_.c_str());
        gFramework->Run("QVLTEST", {"-game", key_.c_str(), "-clb", "-qz"});
        host::hostPowerUnlock();
    }

    bool host_ = false;
    int players_ = 2, slot_ = 0, game_ = 15, joinIndex_ = 0, next_ = 0;
    bool started_ = false, launched_ = false;
    std::string key_;
    cNetworkManager *manager_ = nullptr;
};

LobbyScreen *gScreen = nullptr;
FILE *gInputLog = nullptr;

} // namespace

void WirelessStandInUpdate(uint32_t update) {
    std::string mode = env("QVL_TEST_WIRELESS");
    if (mode.empty() || !gFramework)
        return;
    if (gFramework->GetLaunchRole() == 0) {
        // A role-0 module that is handing over or returning to the front end has finished its
        // round, so it calls hostExitGame(0).
        if (gFramework->IsHandOverPending() || gFramework->IsReturningToFrontEnd()) {
            host::hostLog("stand-in: back in the front end\n");
            host::hostExitGame(0);
        }
        if (!gScreen) {
            gScreen = new LobbyScreen; // lives as long as the module
            gScreen->Start();
        }
        gScreen->Frame();
        return;
    }
    std::string logPath = env("QVL_TEST_INPUT_LOG");
    if (logPath.empty())
        return;
    if (!gInputLog) {
        // Mode "w" empties any earlier log; if the file cannot be opened, gInputLog stays null,
        // and each later update tries again and logs the record again.
        gInputLog = std::fopen(logPath.c_str(), "w");
        // The session record the front end handed over, for comparing the consoles.
        const uint8_t *record = gFramework->GetData() + pd::kLobbyStateOffset;
        std::string hex;
        for (int i = 0; i < pd::kLobbyStateSize; ++i) {
            char byte[4];
            // Each byte becomes two lowercase hex digits; the 4-byte buffer holds both and the
            // terminator.
            std::snprintf(byte, sizeof byte, "%02x", record[i]);
            hex += byte;
        }
        host::hostLog("stand-in: session record %s\n", hex.c_str());
    }
    if (!gInputLog)
        return;
    // A line reads like "7 | 1 00001000  12 -34 | ...": the update, then for each pad its
    // connected flag, raw buttons as 8 hex digits and stick x and y padded to width 3.
    std::fprintf(gInputLog, "%u", update);
    for (int p = 0; p < 4; ++p) {
        const sPadState &pad = gFramework->input.current[p];
        std::fprintf(gInputLog, " | %d %08x %3d %3d", pad.connected, pad.rawButtons, pad.stick[0].x,
                     pad.stick[0].y);
    }
    std::fprintf(gInputLog, "\n");
    // Flushing each line keeps the file complete up to the last update that ran, however the
    // process ends.
    std::fflush(gInputLog);
}
