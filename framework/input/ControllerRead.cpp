// Reading one frame's input: the ordinary path (blocking read of the next sample), the wireless transport
// path, and the lock-step path that takes the records the exchange thread staged.
#include <cstring>

#include "Controller.h"
#include "framework/flow/PSPFramework.h"
#include "framework/state/PersistentData.h"
#include "framework/tools/Profiling.h"
#include "framework/flow/Services.h"
#include "host/Pad.h"

namespace {

// Frames taken from the lock-step exchange in this module.
int32_t gConsumedLockstepFrame = -1;

bool inWirelessGame(Framework &fw) {
    return fw.GetLaunchRole() != 0;
}

ControllerSample fromHost(const host::PadSample &s) {
    return ControllerSample{s.buttons, s.x, s.y};
}

bool analogMode() {
    fwTimerStart("CTL_Sample");
    bool analog = host::hostPadGetSamplingMode() == host::kPadModeAnalog;
    fwTimerStop("CTL_Sample");
    return analog;
}

// Games 1, 7 and 14 let the local controller drive another port; the byte comes from the persistent
// block, so only 0..3 is taken.
int configuredLocalPort(Framework &fw) {
    int byteIndex = fw.gameIndex == 1 ? 4 : fw.gameIndex == 7 ? 5 : fw.gameIndex == 14 ? 7 : -1;
    if (byteIndex < 0)
        return 0;
    int game = fw.GetCurrentGame();
    const uint8_t *settings = game < pd::kGameCount ? fw.GetGameSettings(game) : nullptr;
    if (!settings)
        return 0;
    int port = settings[byteIndex];
    return port < FrameworkInput::kPorts ? port : 0;
}

} // namespace

int PSPFramework::ReadControllers() {
    return input.lockstepInput ? ReadPadsLockstep() : ReadPads();
}

int PSPFramework::ReadPads() {
    fwTimerStart("CTL_Whole");
    fwTimerStart("CTL_Read");
    host::PadSample raw;
    if (host::hostPadReadBlocking(&raw) <= 0) {
        // The host's pad can be unplugged (the console's cannot): the frame is complete, with no pad
        // connected, so that the players see the unplugged-controller menu drawn.
        padDisconnectAll(input.current, FrameworkInput::kRecords);
        input.local.connected = 0;
        fwTimerStop("CTL_Read");
        fwTimerStop("CTL_Whole");
        return 1;
    }
    fwTimerStop("CTL_Read");
    ControllerSample sample = fromHost(raw);

    // The local pad record keeps last frame's converted buttons in its raw word.
    padUpdateLocal(input.local, sample);

    if (inWirelessGame(*this) && !paused)
        return ReadPadsTransport(sample);
    return ReadPadsLocal(sample, 1);
}

int PSPFramework::ReadPadsLocal(const ControllerSample &given, int result) {
    ControllerSample sample = given;
    int port = 0;
    if (inWirelessGame(*this) && paused) {
        if (fwNetworkConnectedToGame()) {
            int32_t localPort = -1;
            sWirelessSlot slots[4];
            fwWirelessSlotTable(&localPort, slots);
            port = (localPort >= 0 && localPort < FrameworkInput::kPorts) ? localPort : 0;
            DebugPrintf("local controller port is %d\n", port);
            result = 0;
        } else {
            DebugPrintf("not connected yet in game. spinning while PAUSED.\n");
        }
    } else if (!inWirelessGame(*this) && gGame && !gGame->isFrontEnd) {
        port = configuredLocalPort(*this);
    }
    if (!awake) {
        sample = ControllerSample{};
        result = 0;
    }
    if (loading)
        result = 0;
    padDisconnectAll(input.current, FrameworkInput::kRecords);
    sPadState &pad = input.current[port];
    padStoreSample(pad, sample);
    pad.stick[0].analog = analogMode() ? 1 : 0;
    pad.stick[1].analog = 0;
    fwTimerStop("CTL_Whole");
    return result;
}

int PSPFramework::ReadPadsLockstep() {
    fwTimerStart("CTL_Whole");
    fwNetworkCheckConnection();
    host::PadSample raw;
    if (host::hostPadPeek(&raw) <= 0)
        DebugPrintf("no peek");
    fwLockstepUpdateLocalPad(fromHost(raw));

    if (inWirelessGame(*this) && !paused) {
        if (!input.frameReady || loading) {
            fwTimerStop("CTL_Whole");
            return 0;
        }
        ++gConsumedLockstepFrame;
        for (int r = 0; r < FrameworkInput::kRecords; ++r)
            input.current[r] = input.staged[r];
        if (gConsumedLockstepFrame == input.stagedFrame)
            input.frameReady = 0;
        fwTimerStop("CTL_Whole");
        return 1;
    }
    fwTimerStart("CTL_Read");
    host::PadSample second;
    if (host::hostPadPeek(&second) <= 0)
        return 0;
    fwTimerStop("CTL_Read");
    // The lock-step path reads whatever the console reports, awake or not.
    uint8_t wasAwake = awake;
    awake = 1;
    int result = ReadPadsLocal(fromHost(second), 1);
    awake = wasAwake;
    return result;
}

void fwWaitControllerSample() {
    host::PadSample ignored;
    host::hostPadReadBlocking(&ignored);
}
