// The per-game button remap: each action slot a player presses produces the framework bits the game's
// button configuration gives it.
#include <algorithm>

#include "Controller.h"
#include "framework/flow/Framework.h"
#include "framework/state/PersistentData.h"

namespace {

constexpr int kConfigurations = 3;
constexpr int kSlots = 8;

bool inWirelessGame(Framework &fw) {
    return fw.GetLaunchRole() != 0;
}

} // namespace

// The block comes back from the Memory Stick and the previous module: a configuration number outside
// 0..2 would index past the maps, so it reads as configuration 0.
int Framework::PortConfiguration(int port) {
    if (port < 0 || port >= FrameworkInput::kPorts)
        return 0;
    const uint8_t *settings = GetGameSettings(GetCurrentGame());
    if (!settings || GetCurrentGame() >= pd::kGameCount)
        return 0;
    int c = settings[pd::kSettingsPortConfig + port];
    return c < kConfigurations ? c : 0;
}

uint32_t Framework::ConfiguredMask(int configuration, int slot) {
    if (configuration < 0 || configuration >= kConfigurations || slot < 0 || slot >= kSlots)
        return 0;
    const uint8_t *settings = GetGameSettings(GetCurrentGame());
    if (!settings || GetCurrentGame() >= pd::kGameCount)
        return 0;
    return pd::ReadU32(settings + pd::kSettingsButtonMasks + 32 * configuration + 4 * slot);
}

uint32_t Framework::RemapButtonMask(uint32_t mask) {
    int c = PortConfiguration(0);
    uint32_t out = mask & ~kActionSlotBits;
    for (int j = 0; j < kSlots; ++j)
        if (mask & (kActionSlot0 << j))
            out |= ConfiguredMask(c, j);
    return out;
}

void Framework::ApplyButtonRemap() {
    bool wireless = inWirelessGame(*this);
    for (int p = 0; p < FrameworkInput::kPorts; ++p) {
        sPadState &pad = input.current[p];
        if (wireless) {
            // Wireless inputs arrive remapped by their sender.
            pad.buttons = pad.rawButtons;
            pad.stick[1] = pad.stick[0];
            pad.analog[0].flag = pad.rawAnalog[0].flag;
            pad.analog[1].flag = pad.rawAnalog[1].flag;
            continue;
        }
        int c = PortConfiguration(p);
        pad.buttons = pad.rawButtons & ~kActionSlotBits;
        for (int k = 0; k < 2; ++k) {
            pad.analog[k].flag = pad.rawAnalog[k].flag;
            pad.analog[k].value = 0;
        }
        for (int j = 0; j < kSlots; ++j) {
            if (!(pad.rawButtons & (kActionSlot0 << j)))
                continue;
            uint32_t m = ConfiguredMask(c, j);
            pad.buttons |= m;
            uint32_t level = 255;
            if (j >= 6 && pad.rawAnalog[j - 6].flag)
                level = pad.rawAnalog[j - 6].value;
            if (m & kButtonL)
                pad.analog[0].value = std::max(pad.analog[0].value, level);
            if (m & kButtonR)
                pad.analog[1].value = std::max(pad.analog[1].value, level);
        }
    }
}

void Framework::EnableButtonRemap() {
    if (gGame && gGame->isFrontEnd)
        return;
    bool wireless = inWirelessGame(*this);
    if (GetGameSettings(GetCurrentGame()) && GetCurrentGame() < pd::kGameCount) {
        for (int p = 0; p < FrameworkInput::kPorts && !remapOn; ++p) {
            int c = wireless ? 0 : PortConfiguration(p);
            for (int j = 0; j < kSlots; ++j)
                if (ConfiguredMask(c, j) != 0)
                    remapOn = 1;
        }
    }
    if (!remapOn)
        DebugPrintf(
            "\n****** Button remapping not in effect (prob. due to missing/invalid cross-launch block) "
            "*********\n\n");
}
