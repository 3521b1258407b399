// Starting a game: the launch area of the persistent-data block, and the hand-over to the game's module.
#include <algorithm>
#include <cstring>

#include "GameVoshFrontEnd.h"
#include "SettingsTable.h"
#include "framework/flow/Framework.h"
#include "framework/flow/GameLaunchTable.h"
#include "framework/state/MemoryCardManager.h"
#include "framework/state/PersistentData.h"

void GameVoshFrontEnd::FillLaunchArea(int game, int mode) {
    uint8_t *area = gFramework ? gFramework->GetLaunchArea() : nullptr;
    if (!area)
        return;
    std::memset(area, 0, pd::kLaunchAreaSize);
    const sGameLaunchEntry *entry = GetGameLaunchEntry(game);
    if (!entry || (mode != kLaunchWirelessHost && mode != kLaunchWirelessClient))
        return;
    // Keys may be shorter than the field: copy what there is, at most 7 characters, zero-filled.
    if (entry->key)
        std::memcpy(area + pd::kLaunchKeyOffset, entry->key,
                    std::min<std::size_t>(std::strlen(entry->key), pd::kLaunchKeySize - 1));
    pd::WriteU32(area + pd::kLaunchRoleOffset, mode == kLaunchWirelessHost ? 1 : 2);
    pd::WriteU32(area + pd::kLaunchRoleSetOffset, 2);
}

void GameVoshFrontEnd::Launch(int game, int mode) {
    const sGameLaunchEntry *entry = GetGameLaunchEntry(game);
    if (!entry || !gFramework) {
        if (gFramework)
            gFramework->DebugPrintf("Launch: no game %d to launch\n", game);
        return;
    }
    FillLaunchArea(game, mode);
    if (gFramework->memoryCardManager)
        gFramework->memoryCardManager->Shutdown();
    const uint8_t *record0 = gFramework->GetGameSettings(0);
    if (record0 && record0[pd::kSettingsOptionCount] == 0)
        CopySettingsToPersistentData(platformIndex);
    if (!entry->key)
        gFramework->Run(entry->module, {"-clb"});
    else if (gFramework->GetLaunchRole() != 0)
        gFramework->Run(entry->module, {"-game", entry->key, "-clb", entry->extra});
    else
        gFramework->Run(entry->module, {"-game", entry->key, "-clb"});
    // Still here: the module could not be started.
    gFramework->DebugPrintf("Launch: %s (%s) could not be started; back to the main menu\n", entry->title,
                            entry->module);
    LoadSettings();
    StartBackgroundParticles();
}
