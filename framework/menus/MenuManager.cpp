/*
 * Keeps the four in-game menus in a table indexed by menu number and the open ones on a stack of
 * up to five, where stackTop is -1 when none is open. Update runs each frame. It first pushes the
 * unplugged menu for a player without a controller. With no menu active, it opens the pause menu
 * when a port presses the START/SELECT mask. Otherwise it updates the top menu, animates those
 * beneath, pops a menu once it is closed and still, and resumes the game when the stack empties.
 * CreateMenus must run before any push, since table entries stay null until then.
 */
#include "MenuManager.h"

#include "framework/input/Controller.h"
#include "framework/flow/Framework.h"
#include "framework/flow/Services.h"
#include "framework/tools/TimeMonitor.h"
#include "host/Pad.h"

// Set by the constructor of the static manager below; fwCreateMenus and fwUpdateMenus use it
// without a check.
cMenuManager *gMenuManager = nullptr;

namespace {
// The module's one manager, built with the framework's other statics.
cMenuManager gMenuManagerObject;
} // namespace

cMenuManager::cMenuManager() {
    gMenuManager = this;
}

// Slot 3 of the table is never filled, so PushMenu(3, ...) fails and returns 0.
void cMenuManager::CreateMenus() {
    pauseMenu.Create(kPauseId);
    controlsMenu.Create(kControlsId);
    exitConfirmMenu.Create(kExitConfirmId);
    unpluggedMenu.Create(kUnpluggedId);
    table[kPauseMenu] = &pauseMenu;
    table[kUnpluggedMenu] = &unpluggedMenu;
    table[kControlsMenu] = &controlsMenu;
    table[kExitConfirmMenu] = &exitConfirmMenu;
}

// Returns 0 and changes nothing for a bad number, an unfilled slot or a full stack. With stackTop
// 4, 4 + 1 >= 5 refuses a sixth entry. A negative player, such as the -2 the pause menu passes,
// means the player who opened the pause menu.
int cMenuManager::PushMenu(int menu, int player, bool pause) {
    if (menu < 0 || menu >= kMenuNumbers || !table[menu] || stackTop + 1 >= kStackSize)
        return 0;
    ++stackTop;
    if (player < 0)
        player = opener;
    stack[stackTop] = table[menu];
    // A menu that is already open, for instance one still on the stack, is pushed again without
    // being reopened.
    if (!table[menu]->IsOpen())
        table[menu]->Open(player);
    // The menu underneath animates with 0.0 here and with 1.0 when Update makes it the top again.
    if (stackTop > 0)
        stack[stackTop - 1]->StartAnimation(240, 136, 0.0f);
    menuActive = 1;
    if (pause && gFramework && gFramework->GetLaunchRole() == 0)
        gFramework->Pause();
    return 1;
}

// Only starts the close animation; Update pops the menu once it is closed and no longer animating.
// Presses during an animation are ignored, so an animation in progress is not restarted.
void cMenuManager::CloseTopMenu() {
    QVL2Menu *top = TopMenu();
    if (!top || top->IsAnimating())
        return;
    top->StartCloseAnimation(240, 136);
}

void cMenuManager::CloseAllAndResume() {
    menuActive = 0;
    Framework *fw = gFramework;
    if (!fw)
        return;
    if (fw->timeMonitor)
        fw->timeMonitor->SetSuspended(false);
    // When exitRequested is set the game stays paused.
    if (!fw->exitRequested) {
        fw->Unpause();
        fw->ClearMenuActive();
    }
}

void cMenuManager::HideAllMenus() {
    pauseMenu.HideLayers();
    unpluggedMenu.HideLayers();
    controlsMenu.HideLayers();
    exitConfirmMenu.HideLayers();
}

// Dereferences gFramework unchecked; Update checks it before calling.
int cMenuManager::FindPlayerNeedingPad() const {
    Framework *fw = gFramework;
    int player = fw->FindPlayerWithoutPad();
    if (player >= 0)
        return player;
    // The console's one controller was pulled out: the first playing player has none now.
    if (!host::hostPadConnected())
        for (int i = 0; i < 4; ++i)
            if (fw->input.players[i].joinState == kJoinPlaying)
                return i;
    return -1;
}

void cMenuManager::Update(bool flag) {
    Framework *fw = gFramework;
    if (!fw || !gGame)
        return;
    bool wireless = fw->GetLaunchRole() != 0;
    // While the unplugged menu is open it is not pushed again; its own Update decides when the
    // player has a pad.
    if (!unpluggedMenu.IsOpen()) {
        int needy = FindPlayerNeedingPad();
        if (needy >= 0) {
            menuActive = 1;
            // A paused console stops taking part in a wireless game's exchange, which would stall every
            // other console: there the game runs on behind the menu.
            if (!wireless)
                fw->Pause();
            PushMenu(kUnpluggedMenu, needy, !wireless);
            // The join mode and the player's title are set after the push, so they apply to the
            // menu now on the stack.
            unpluggedMenu.joinMode = 1;
            unpluggedMenu.SetUp(needy);
            // Nothing else runs on the frame the unplugged menu appears.
            return;
        }
    }
    // The flag only blocks opening the pause menu; the unplugged check above and the stack
    // handling below run either way.
    if (!menuActive && !flag) {
        if (wireless && fwNetworkConnectedToGame()) {
            int port = fwWirelessLocalPort();
            if (port >= 0 && fw->IsButtonPressed(port, kButtonStart | kButtonSelect)) {
                menuActive = 1;
                opener = port;
                fw->SetMenuActive();
                // Pushed without pausing, so the wireless game keeps running behind the menu.
                PushMenu(kPauseMenu, port, false);
            }
        } else if (!gGame->isFrontEnd) {
            for (int port = 0; port < FrameworkInput::kPorts; ++port) {
                if (!fw->IsButtonPressed(port, kButtonStart | kButtonSelect))
                    continue;
                menuActive = 1;
                opener = port;
                fw->Pause();
                PushMenu(kPauseMenu, port, true);
                // The first port pressing the mask wins; the others are not checked this frame.
                break;
            }
        }
        // A menu that just opened is not stepped until the next frame.
        return;
    }
    if (stackTop >= 0) {
        QVL2Menu *top = stack[stackTop];
        top->Update();
        for (int i = 0; i < stackTop; ++i)
            if (stack[i] != top)
                stack[i]->Animate();
        // Read again because the top menu's Update may have pushed another menu, such as the
        // controls menu from the pause menu. The check below then sees that new menu.
        top = stack[stackTop];
        // A menu leaves the stack only when it is both closed and done animating, so its close
        // animation plays to the end.
        if (!top->IsOpen() && !top->IsAnimating()) {
            --stackTop;
            if (stackTop >= 0)
                stack[stackTop]->StartAnimation(240, 136, 1.0f);
        }
    }
    // Also resumes when menuActive was set but nothing was pushed.
    if (stackTop < 0 && menuActive)
        CloseAllAndResume();
}

// The framework's seams of the in-game menus.
void fwCreateMenus() {
    gMenuManager->CreateMenus();
}
// Every main loop steps the menus with false: the flag only keeps other callers from opening the pause menu.
void fwUpdateMenus(bool) {
    gMenuManager->Update(false);
}
