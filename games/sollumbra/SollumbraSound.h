// SOLLUMBRA's sample player: the sound processor's command bytes as calls of its table, with one rule of
// its own - call 63 (a one-shot) first plays calls 72, 74, ..., 82.
#pragma once

#include "framework/sound/SoundCall.h"

class SoundSL : public Sound65 {
public:
    SoundSL() = default;
    ~SoundSL() override;
    const char *GetSampleFolder() override { return "..\\..\\..\\..\\Sound\\Sollumbra\\"; }
    void LoadSoundTable() override;
    // Lists each call in the debug log ("SOL sound call n") before playing it.
    void PlaySound(int n, const sSoundListEntry *entry, int type) override;
};

const sSoundListEntry *sollumbraSoundTable();
// The table's record of a call, or null.
const sSoundListEntry *sollumbraSoundEntry(int id);
SoundSL &SollumbraSound();
