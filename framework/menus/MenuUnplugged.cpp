// The unplugged-controller menu: shown for a player in the game without a controller until the player's
// controller is back, or until START on a controller no player uses gives the player that one.
#include <cstdio>

#include "framework/flow/Framework.h"
#include "MenuManager.h"
#include "host/Pad.h"

void UnpluggedMenu::SetUp(int needy) {
    needyPlayer = needy;
    char title[32];
    std::snprintf(title, sizeof title, "PLAYER %d", needy + 1);
    SetText(title, nullptr, "Press START now to join.");
    for (uint8_t &flag : playerFlags)
        flag = 0;
    player = -1;
}

void UnpluggedMenu::Update() {
    QVL2Menu::Update();
    Framework *fw = gFramework;
    if (!joinMode || !fw || needyPlayer < 0 || needyPlayer >= 4)
        return;
    const sPlayerState &p = fw->input.players[needyPlayer];
    if (p.joinState == kJoinPlaying && host::hostPadConnected()) {
        // The player's own controller is back.
        StartCloseAnimation(centreX, centreY);
        joinMode = 0;
        return;
    }
    for (int port = 0; port < FrameworkInput::kPorts; ++port) {
        // START held on a free controller, read from the pad itself: outside a game frame START of a
        // controller that no player holds is otherwise kept from the tests.
        const sPadState &pad = fw->input.current[port];
        if (fw->IsPadInUse(port) || !pad.connected || !(pad.rawButtons & kButtonStart))
            continue;
        fw->AssignPad(needyPlayer, port);
        StartCloseAnimation(centreX, centreY);
        joinMode = 0;
        return;
    }
}
