// The one menu manager of a module: owns the four in-game menus, stacks them, opens the pause menu on
// START or SELECT and the unplugged menu for a player without a controller, runs the top menu every frame
// and resumes the game when the last menu has closed.
#pragma once

#include <cstdint>

#include "Menu.h"

class cMenuManager {
public:
    enum : int {
        kPauseMenu = 0,
        kUnpluggedMenu = 1,
        kControlsMenu = 2,
        kExitConfirmMenu = 4,
        kMenuNumbers = 5
    };
    enum : int { kPauseId = 30000, kControlsId = 30001, kExitConfirmId = 30004, kUnpluggedId = 30010 };
    static constexpr int kStackSize = 5;

    cMenuManager();

    void CreateMenus();
    bool IsMenuOpen() const { return stackTop >= 0; }
    void Update(bool flag);
    int PushMenu(int menu, int player, bool pause);
    void CloseTopMenu();
    void CloseAllAndResume();
    void HideAllMenus();
    QVL2Menu *TopMenu() const { return stackTop >= 0 ? stack[stackTop] : nullptr; }
    // A player who needs a controller: in the game without one, or playing on a pad that was pulled.
    int FindPlayerNeedingPad() const;

    PauseMenu pauseMenu;
    UnpluggedMenu unpluggedMenu;
    ControlsMenu controlsMenu;
    ExitConfirmMenu exitConfirmMenu;
    uint8_t menuActive = 0;
    QVL2Menu *table[kMenuNumbers] = {};
    QVL2Menu *stack[kStackSize] = {};
    int32_t stackTop = -1;
    int32_t opener = 0;
};

extern cMenuManager *gMenuManager;
