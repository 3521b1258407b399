// The first driver's sample player: its voice-chip phrases and hooked calls mapped to recorded samples,
// one record per call 3..119 and the entry of calls without one (255).
#pragma once

#include "framework/sound/SoundCall.h"
#include "games/ferrond/FerrondBoard.h"

class SoundFerrond : public Sound65 {
public:
    SoundFerrond() = default;
    ~SoundFerrond() override;
    const char *GetSampleFolder() override { return "..\\..\\..\\..\\Sound\\Ferrond\\"; }
    void LoadSoundTable() override;
};

// The table SoundFerrond registers (118 records and the end record).
const sSoundListEntry *ferrondSoundTable();
// The module's one player, constructed before main.
SoundFerrond &FerrondSound();
// The board's voice-chip hook: plays, sets volumes and stops through the player, and lists each call in
// the debug log ("FRD sound call n").
void ferrondSoundHook(FerrondSoundOp op, int call, int level);
