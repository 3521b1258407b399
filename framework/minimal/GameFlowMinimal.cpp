// Minimal form until the game flow and the in-game menus land: no menus, no loading or "Press START"
// screen; leaving a game returns to the front end straight away.
#include <cstring>

#include "framework/Framework.h"
#include "framework/Services.h"

void fwCreateMenus() {}
void fwUpdateMenus(bool) {}
void fwShowLoadingScreen() {}
void fwHideLoadingScreen() {}
void fwWaitForPressStart() {}

int Framework::ExitGame() {
    if (gGame)
        gGame->OnExit();
    BeginReturnToFrontEnd();
    return ReturnToFrontEnd();
}

int Framework::LaunchWithCrossLaunchBlock(const char *moduleName) {
    if (uint8_t *area = GetLaunchArea())
        std::memset(area, 0, pd::kLaunchAreaSize);
    return Run(moduleName, {"-clb"});
}
