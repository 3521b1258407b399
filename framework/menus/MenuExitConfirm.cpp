// The exit confirmation: "NO" goes back to the pause menu, "YES" leaves the game.
#include "framework/flow/Framework.h"
#include "MenuManager.h"

void ExitConfirmMenu::Open(int openingPlayer) {
    QVL2Menu::Open(openingPlayer);
    const char *const items[] = {"NO", "YES", nullptr};
    SetText("EXIT GAME", items, "If you quit now, your progress in this game will be lost.  Quit?\n");
}

void ExitConfirmMenu::OnAccept(int item) {
    if (item == 0) {
        gMenuManager->CloseTopMenu();
        return;
    }
    if (item != 1 || !gFramework)
        return;
    gFramework->PrepareExit();
    Close();
    gMenuManager->HideAllMenus();
    gFramework->Pause();
}
