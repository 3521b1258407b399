#include "games/kelvish/KelvishSound.h"

#include <memory>

#include "games/kelvish/TmsBoard.h"

void SoundGlari::LoadSoundTable() {
    const KelvishSoundList *list = kelvishSoundList(gTmsBoard.config.romSet);
    if (!list)
        return;
    RegisterSoundTable(list->entries.data(), list->remap, list->runs.empty() ? nullptr : list->runs.data());
}

namespace {
// The module's one player, made at its first use and kept for the module's life.
std::unique_ptr<SoundGlari> gSoundGlari;
} // namespace

SoundGlari &kelvishSound() {
    if (!gSoundGlari)
        gSoundGlari = std::make_unique<SoundGlari>();
    return *gSoundGlari;
}
