/*
 * Builds the loading page with the main menu as its next screen; each Update sets the game's
 * in-game button labels, clears the display, launches the game and closes.
 */
#include "LoadingScreen.h"

#include "framework/flow/Framework.h"
#include "frontend/toolkit/ButtonMaps.h"
#include "frontend/toolkit/GameVoshFrontEnd.h"

void cLoadingScreen::Build() {
    cScreen::Build();
    depth = 160;
    nextScreen = fe::kScreenMainMenu;
    width = 480;
    height = 272;
    screenId = fe::kScreenLoading;
    timeout = 0;
}

void cLoadingScreen::Update() {
    SetInGameButtonLabels(gameIndex);
    if (gFramework)
        gFramework->ClearScreen(0);
    if (gFrontEnd)
        gFrontEnd->Launch(gameIndex, GameVoshFrontEnd::kLaunchOrdinary);
    Close();
}
