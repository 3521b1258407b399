// OSTRANY's sample player: the sound processor's command bytes as calls of its table of recorded
// samples, aliases, streams and the two priority calls.
#pragma once

#include "framework/sound/SoundCall.h"

class SoundOS : public Sound65 {
public:
    SoundOS() = default;
    ~SoundOS() override;
    const char *GetSampleFolder() override { return "..\\..\\..\\..\\Sound\\Ostrany\\"; }
    void LoadSoundTable() override;
    // Lists each call in the debug log ("OST sound call n") before playing it.
    void PlaySound(int n, const sSoundListEntry *entry, int type) override;
};

const sSoundListEntry *ostranySoundTable();
SoundOS &OstranySound();
