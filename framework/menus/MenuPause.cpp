// The pause menu: resume, the controls of the player (outside wireless play) and the way out.
#include <cstdio>
#include <cstring>

#include "framework/flow/Framework.h"
#include "MenuManager.h"
#include "framework/files/UiResources.h"

namespace {
// Each use of the scaling combination moves one step further through the screen sizes.
int gScalingCounter = 0;
} // namespace

void PauseMenu::Open(int openingPlayer) {
    QVL2Menu::Open(openingPlayer);
    char title[64];
    std::snprintf(title, sizeof title, "PAUSE MENU - PLAYER %d", openingPlayer + 1);
    controlsListed = !gFramework || gFramework->GetLaunchRole() == 0;
    const char *const withControls[] = {"RESUME GAME", "CONTROLS", "EXIT GAME", nullptr};
    const char *const withoutControls[] = {"RESUME GAME", "EXIT GAME", nullptr};
    SetText(title, controlsListed ? withControls : withoutControls, nullptr);
    closingPhase = 0;
    if (gFramework)
        gFramework->PlayUiSound(kUiPopupClip);
}

void PauseMenu::Update() {
    Layout();
    if (Pressed(kButtonSquare) && Held(kButtonL | kButtonCircle | kButtonDown))
        gFramework->CycleLayerScaling(gScalingCounter++);
    QVL2Menu::Update();
}

void PauseMenu::OnAccept(int item) {
    if (item == 0) {
        gMenuManager->CloseTopMenu();
    } else if (controlsListed && item == 1) {
        gMenuManager->PushMenu(cMenuManager::kControlsMenu, -2, true);
    } else if (item == (controlsListed ? 2 : 1)) {
        gMenuManager->PushMenu(cMenuManager::kExitConfirmMenu, -2, true);
    }
}

// The first close shrinks the menu away once more; the game resumes when that second animation ends.
void PauseMenu::Close() {
    if (!closingPhase) {
        StartCloseAnimation(240, 136);
        closingPhase = 1;
        return;
    }
    QVL2Menu::Close();
}
