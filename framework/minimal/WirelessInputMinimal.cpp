// Minimal form until wireless play lands: no network manager, no slot table and no transports exist, so
// a wireless game never becomes connected and the lock-step local-pad update converts the sample itself.
#include "framework/Controller.h"
#include "framework/Framework.h"

bool fwNetworkConnectedToGame() { return false; }
void fwNetworkCheckConnection() {}

void fwWirelessSlotTable(int32_t *localPort, sWirelessSlot slots[4]) {
    if (localPort)
        *localPort = -1;
    for (int i = 0; i < 4; ++i)
        slots[i] = sWirelessSlot{};
}

bool fwTransportExchange(int32_t, const uint8_t *, uint8_t (*)[10]) { return false; }
void fwTransportAdvanceFrame() {}

void fwLockstepUpdateLocalPad(const ControllerSample &sample) {
    if (!gFramework)
        return;
    sPadState &local = gFramework->input.local;
    uint32_t mask = 0;
    int x = 128, y = 128;
    padConvertButtons(sample.buttons, sample.x, sample.y, &mask, &x, &y);
    local.rawButtons = local.buttons;
    local.buttons = mask;
    local.stick[0].x = x;
    local.stick[0].y = y;
    local.connected = 1;
}
