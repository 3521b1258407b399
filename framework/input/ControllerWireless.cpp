// The 620-byte transport path of a wireless game: every console's input of the frame, exchanged through
// the in-game transport, fills the pad records of the ports in play.
#include <cstring>

#include "Controller.h"
#include "framework/flow/PSPFramework.h"
#include "framework/tools/Profiling.h"
#include "host/Pad.h"

int PSPFramework::ReadPadsTransport(const ControllerSample &given) {
    if (!fwNetworkConnectedToGame()) {
        DebugPrintf("Packet Queue not initialized. waiting....\n");
        return 0;
    }
    ControllerSample sample = given;
    // The first samples of a wireless game are neutral, so that no console starts with a held button.
    if (neutralInputCountdown >= 0) {
        --neutralInputCountdown;
        sample = ControllerSample{};
    }
    int32_t localPort = -1;
    sWirelessSlot slots[4];
    fwWirelessSlotTable(&localPort, slots);
    bool localValid = localPort >= 0 && localPort < FrameworkInput::kPorts;
    if (localValid)
        input.current[localPort].stick[0].analog = host::hostPadGetSamplingMode() == host::kPadModeAnalog;
    for (int p = 0; p < FrameworkInput::kPorts; ++p)
        input.current[p].connected = 0;
    for (const sWirelessSlot &slot : slots) {
        if (slot.state != 1 || slot.port < 0 || slot.port >= FrameworkInput::kPorts)
            continue;
        sPadState &pad = input.current[slot.port];
        pad.rawButtons = 0;
        pad.buttons = 0;
        pad.stick[0].analog = 1;
        pad.stick[1].analog = 0;
        pad.connected = 1;
    }
    padRouteToMenu(input.current[4], menuOpen != 0, sample);
    uint8_t local[10] = {};
    int x = 128, y = 128;
    uint32_t buttons = padConvertAndRemap(sample.buttons, sample.x, sample.y, &x, &y);
    std::memcpy(local, &buttons, 4);
    local[4] = uint8_t(x);
    local[5] = uint8_t(y);
    uint8_t records[4][10] = {};
    bool complete = fwTransportExchange(localPort, local, records);
    fwNetworkCheckConnection();
    if (!complete || !awake) {
        fwTimerStop("CTL_Whole");
        return 0;
    }
    for (int p = 0; p < FrameworkInput::kPorts; ++p) {
        sPadState &pad = input.current[p];
        if (!pad.connected)
            continue;
        std::memcpy(&pad.rawButtons, records[p], 4);
        pad.stick[0].x = records[p][4];
        pad.stick[0].y = records[p][5];
    }
    fwTransportAdvanceFrame();
    fwTimerStop("CTL_Whole");
    return 1;
}
