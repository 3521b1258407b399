// The controls menu: shows the button labels of the player's configuration and lets the player choose
// one of the three configurations with left and right; triangle puts the old one back.
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/flow/Framework.h"
#include "MenuManager.h"
#include "framework/files/UiResources.h"

namespace {

// Action slots shown, one row each.
constexpr int kShownSlots[6] = {0, 1, 2, 3, 6, 7};

} // namespace

// Only a current game with a settings record has configuration numbers; a module started without the
// front end (current game -1) or a block naming no game shows configuration 0 and changes nothing.
uint8_t *ControlsMenu::ConfigurationByte() {
    Framework *fw = gFramework;
    if (!fw || player < 0 || player >= 4)
        return nullptr;
    int game = fw->GetCurrentGame();
    if (game < 0 || game >= pd::kGameCount)
        return nullptr;
    uint8_t *settings = fw->GetGameSettings(game);
    return settings ? settings + pd::kSettingsPortConfig + player : nullptr;
}

void ControlsMenu::Open(int openingPlayer) {
    twoColumns = 1;
    QVL2Menu::Open(openingPlayer);
    uint8_t *configuration = ConfigurationByte();
    savedConfiguration = configuration ? *configuration : 0;
    SetUpText();
}

void ControlsMenu::SetUpText() {
    char title[64];
    std::snprintf(title, sizeof title, "CONTROLS FOR PLAYER %d", player + 1);
    uint8_t *configuration = ConfigurationByte();
    int c = configuration ? *configuration : 0;
    const char *description = "";
    switch (c) {
    case 0:
        description = "Configuration: < Default   >";
        break;
    case 1:
        description = "Configuration: < Custom 1 >";
        break;
    case 2:
        description = "Configuration: < Custom 2 >";
        break;
    default:
        break; // labels are read only for configurations 0..2
    }
    std::string rows[6];
    const char *items[7] = {};
    for (int k = 0; k < 6; ++k) {
        std::string text;
        if (c >= 0 && c < pd::kConfigurations && gFramework) {
            const char *label = gFramework->GetButtonLabel(c, kShownSlots[k]);
            text.assign(label, strnlen(label, pd::kButtonLabelSize));
            if (text == "Not Used")
                text.clear();
        }
        char row[64];
        std::snprintf(row, sizeof row, "*%c %s", char(0x80 + k), text.c_str());
        rows[k] = row;
        items[k] = rows[k].c_str();
    }
    acceptCancel = 1;
    SetTextWithSpacing(title, items, 5, description);
    if (text) {
        text->SetTextCursor(95, 252);
        text->PrintText("Use \x86 or \x87 to choose configuration\n");
    }
}

void ControlsMenu::Update() {
    Framework *fw = gFramework;
    auto pressed = [&](uint32_t mask) { return fw->IsButtonPressed(player, mask); };
    bool leave = false;
    if (pressed(kButtonTriangle)) {
        if (uint8_t *configuration = ConfigurationByte())
            *configuration = uint8_t(savedConfiguration);
        leave = true;
    } else if (pressed(kButtonCross)) {
        leave = true;
    }
    if (leave) {
        fw->PlayUiSound(kUiBackButtonClip);
        OnBack(selected);
        StartCloseAnimation(centreX, centreY);
        return;
    }
    QVL2Menu::Update();
    int change = 0;
    if (pressed(kButtonLeft | 0x1000)) {
        change -= 1;
        fw->PlayUiSound(kUiScrollClip);
    }
    if (pressed(kButtonRight | 0x2000)) {
        change += 1;
        fw->PlayUiSound(kUiScrollClip);
    }
    uint8_t *configuration = ConfigurationByte();
    if (change == 0 || !configuration)
        return;
    int c = *configuration + change;
    if (c < 0)
        c = 2;
    if (c > 2)
        c = 0;
    *configuration = uint8_t(c);
    SetUpText();
}
