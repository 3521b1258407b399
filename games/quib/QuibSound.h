// QUIB's sample player: the voice chip's phrases as calls 0-38 of raw PCM samples.
#pragma once

#include "framework/sound/SoundCall.h"
#include "machines/m68k/VoiceChipFront.h"

class SoundQuib : public Sound65 {
public:
    SoundQuib() = default;
    ~SoundQuib() override;
    const char *GetSampleFolder() override { return "..\\..\\..\\..\\Sound\\Quib\\"; }
    void LoadSoundTable() override;
    // Lists each call in the debug log ("QUB sound call n") before playing it.
    void PlaySound(int n, const sSoundListEntry *entry, int type) override;
};

const sSoundListEntry *quibSoundTable();
SoundQuib &QuibSound();
// The voice chip decoder's sink: plays, sets volumes and stops through the module's player.
void quibVoiceChip(VoiceChipOp op, int call, int level);
