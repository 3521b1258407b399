// Minimal form until controller input and players land: every frame may run, no buttons are pressed;
// the read waits for the next vertical blank, as the blocking pad read does.
#include "framework/Framework.h"
#include "framework/Services.h"
#include "host/Scheduler.h"

bool Framework::GetPadStates() {
    host::hostWaitVblank();
    ReadControllers();
    mayRun = 1;
    return true;
}
void Framework::UpdatePlayerStates() {}
void fwWaitControllerSample() { host::hostWaitVblank(); }
void Framework::SetGameInputMode(int mode) { input.inputMode = mode; }
void Framework::EnableButtonRemap() { remapOn = 1; }
bool Framework::IsButtonPressed(int, uint32_t) { return false; }
void Framework::HoldButtonsUntilReleased(int port, uint32_t buttons) {
    if (port >= 0 && port < FrameworkInput::kPorts) {
        input.current[port].waitForRelease = 1;
        input.current[port].buttons &= ~buttons;
    }
}
