#include "games/kelvish/KelvishSound.h"

#include "games/kelvish/TmsBoard.h"

void SoundGlari::LoadSoundTable() {
    const KelvishSoundList *list = kelvishSoundList(gTmsBoard.config.romSet);
    if (!list)
        return;
    RegisterSoundTable(list->entries.data(), list->remap, list->runs.empty() ? nullptr : list->runs.data());
}

SoundGlari &kelvishSound() {
    static SoundGlari player; // constructed with the module's first use, as the module's static was
    return player;
}
