// The lock-step exchange on the console: the "qzWOCEP" thread, its sampling of the local controller and
// its hand-over of complete input sets to the framework.
#include "LockstepThread.h"

#include <cstring>

#include "framework/input/Controller.h"
#include "framework/flow/PSPFramework.h"
#include "host/Log.h"
#include "host/Pad.h"
#include "host/Scheduler.h"
#include "AdhocLayer.h"
#include "LobbyAPI.h"
#include "LockstepExchange.h"
#include "WirelessGameInfo.h"

namespace {

bool gSolo = false;
int32_t gLastTarget = -1;
LockstepExchange *gExchange = nullptr;

class ConsoleIo : public LockstepIo {
public:
    // With wait set, the receive blocks up to the timeout given to the ad-hoc layer; otherwise it
    // returns at once when nothing is pending. Either way a failed receive ends the call with
    // false, and the sender address is written straight into the message.
    bool Receive(sLockstepMessage *message, bool wait) override {
        if (wait)
            adhocSetReceiveTimeout(20000);
        else
            adhocSetReceiveNonBlocking();
        // Datagrams that are not messages are skipped; a bounded number, so a flood ends the wait.
        for (int i = 0; i < 64; ++i) {
            uint8_t buffer[kLockstepReceiveSize];
            size_t length = sizeof buffer;
            uint32_t result = 0;
            if (!adhocReceive(buffer, &length, message->sender, &result))
                return false;
            if (ParseLockstepMessage(buffer, length, message))
                return true;
        }
        return false;
    }
    void Broadcast(const uint8_t *data, size_t length) override {
        uint32_t result = 0;
        adhocBroadcast(data, length, &result);
    }
    bool SampleLocal(sPadRecord *pad) override { return GetInputToSend(pad) != 0; }
    // True only when sLastFrameNum took the set; false tells the exchange to offer the same frame
    // again.
    bool HandOver(int32_t frame, const sPadRecord pads[4]) override {
        return sLastFrameNum(frame, pads) != 0;
    }
    void RetryPause() override { host::hostDelay(1000); }
    bool WlanOn() override { return adhocWlanSwitchOn(); }
    void Log(const char *text) override { host::hostLog("%s", text); }
};

} // namespace

// Returns 1 and fills pad from the latest controller sample, or 0 when no sample is available or
// no framework exists. The sample goes through menu routing and the button conversion and remap
// before it is stored; the stick starts at 128, the centre value the neutral record uses.
int GetInputToSend(sPadRecord *pad) {
    host::PadSample raw;
    if (host::hostPadPeek(&raw) <= 0 || !gFramework)
        return 0;
    auto *fw = static_cast<PSPFramework *>(gFramework);
    ControllerSample sample{raw.buttons, raw.x, raw.y};
    // While the countdown is zero or above, each call sends an empty sample and counts down, so a
    // countdown of 2 gives three neutral samples before real input returns.
    if (fw->neutralInputCountdown >= 0) {
        --fw->neutralInputCountdown;
        sample = ControllerSample{};
    }
    padRouteToMenu(fw->input.current[4], fw->menuOpen != 0, sample);
    int x = 128, y = 128;
    pad->buttons = padConvertAndRemap(sample.buttons, sample.x, sample.y, &x, &y);
    pad->x = uint8_t(x);
    pad->y = uint8_t(y);
    return 1;
}

// A negative target is accepted without staging anything. The call refuses with 0 while the
// framework still holds an unconsumed set or is loading; the exchange retries later.
int sLastFrameNum(int32_t target, const sPadRecord pads[4]) {
    if (target < 0)
        return 1;
    if (!gFramework)
        return 0;
    FrameworkInput &in = gFramework->input;
    if (in.frameReady || gFramework->loading)
        return 0;
    // Logs only when the target is not exactly one past the last staged frame, marking forward
    // jumps.
    if (target <= gLastTarget || target > gLastTarget + 1)
        host::hostLog("last target: %d new target: %d%s\n", int(gLastTarget), int(target),
                      target > gLastTarget + 1 ? " SKIPPY" : "");
    // A set for a frame already staged would be staged below the framework's count, which then never
    // reaches it: the set is taken and dropped.
    if (target <= gLastTarget)
        return 1;
    auto *info = cWirelessGameInfoManager::GetInstance();
    // Connected flags are rebuilt for each set from the in-use peers, so a port whose peer has
    // left stops reading as connected.
    for (int p = 0; p < FrameworkInput::kPorts; ++p)
        in.staged[p].connected = 0;
    for (int peer = 0; peer < 4; ++peer) {
        int port = info->slot[peer];
        if (info->inUse[peer] && port >= 0 && port < FrameworkInput::kPorts)
            in.staged[port].connected = 1;
    }
    int connected = 0;
    // Each in-use peer's record lands on the framework port its slot names; two peers naming one
    // port leave the later peer's pad there.
    for (int peer = 0; peer < 4; ++peer) {
        int port = info->slot[peer];
        if (!info->inUse[peer] || port < 0 || port >= FrameworkInput::kPorts || !in.staged[port].connected)
            continue;
        sPadState &pad = in.staged[port];
        pad.rawButtons = pads[peer].buttons;
        pad.buttons = pads[peer].buttons;
        pad.stick[0].x = pads[peer].x;
        pad.stick[0].y = pads[peer].y;
    }
    for (int p = 0; p < FrameworkInput::kPorts; ++p)
        connected += in.staged[p].connected ? 1 : 0;
    // The staged frame is the target scaled by the connected port count, with three ports counted
    // as two except in game 14. For example, target 10 with three ports in another game stages 20.
    // The 64-bit product is clamped to INT32_MAX.
    int m = connected;
    if (m == 3 && gFramework->gameIndex != 14)
        m = 2;
    int64_t staged = int64_t(target) * int64_t(m);
    in.stagedFrame = staged > INT32_MAX ? INT32_MAX : int32_t(staged);
    in.frameReady = 1;
    gLastTarget = target;
    return 1;
}

// The busy flag keeps a second caller from entering the local update while one is running; that
// sample is dropped rather than queued.
void qzApplyPadInput(const ControllerSample &sample) {
    if (!gFramework)
        return;
    FrameworkInput &in = gFramework->input;
    if (in.localUpdateBusy)
        return;
    in.localUpdateBusy = 1;
    padUpdateLocal(in.local, sample);
    in.localUpdateBusy = 0;
}

bool qzSoloFlag() {
    return gSolo;
}

// The exchange's network slot is the first in-use peer whose lobby slot matches the local
// controller port. For example, peers 0 and 2 in use with slot 2 on port 1 and local port 1 give
// slot 2 and a mask of 0b101.
void qzNTServiceLoopThread() {
    auto *info = cWirelessGameInfoManager::GetInstance();
    int local = info->mLocalControllerPort;
    int slot = -1, players = 0;
    LockstepConfig config;
    config.inPlayMask = 0;
    for (int peer = 0; peer < 4; ++peer) {
        if (!info->inUse[peer])
            continue;
        ++players;
        config.inPlayMask |= 1u << peer;
        if (slot < 0 && info->slot[peer] == local)
            slot = peer;
    }
    if (slot < 0)
        slot = info->localPeerIndex >= 0 && info->localPeerIndex < 4 ? info->localPeerIndex : 0;
    const sLobbyState &snapshot = LobbyAPI::GetInstance()->startSnapshot;
    for (int peer = 0; peer < 4; ++peer)
        std::memcpy(config.macs[peer], snapshot.Mac(peer), 6);
    config.networkSlot = slot;
    host::hostLog("WocepSpawned for network slot%d using controller %d\n", slot, local);
    (void)players;
    if (slot > 3)
        return;
    adhocSetReceiveTimeout(20000);
    gSolo = false;
    // Both statics are built on the first call only, so the exchange keeps its state across
    // passes. The loop never returns, so the thread runs passes for good and republishes the solo
    // flag after each one.
    static ConsoleIo io;
    static LockstepExchange exchange(io, config, &gNetworkMessage);
    gExchange = &exchange;
    for (;;) {
        exchange.Pass();
        gSolo = exchange.Solo();
    }
}
