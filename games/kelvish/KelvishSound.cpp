/*
 * Registers the sound list of the board's ROM set with the player; there are no runs when the list
 * has none.
 */
#include "games/kelvish/KelvishSound.h"

#include "games/kelvish/TmsBoard.h"

void SoundGlari::LoadSoundTable() {
    const KelvishSoundList *list = kelvishSoundList(gTmsBoard.config.romSet);
    if (!list)
        return;
    RegisterSoundTable(list->entries.data(), list->remap, list->runs.empty() ? nullptr : list->runs.data());
}
