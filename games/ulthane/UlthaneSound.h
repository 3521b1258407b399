// The two titles' sound-call players and their sample lists. Samples are "<stem>-<call in two hex
// digits>.wav"; Ulthane's looping calls each have a stop entry at call + 256.
#pragma once

#include <vector>

#include "framework/sound/SoundCall.h"

class UlthaneSound : public VX::Sound65 {
public:
    ~UlthaneSound() override;
    void LoadSoundTable() override;
};

class DravSound : public VX::Sound65 {
public:
    ~DravSound() override;
    void LoadSoundTable() override;
};

// The lists each player registers (ending with the -1 record).
const std::vector<sSoundListEntry> &ulthaneSoundList();
const std::vector<sSoundListEntry> &dravenhallSoundList();

// The module's two players, constructed before main in the order Ulthane, Dravenhall.
VX::Sound65 &ulthaneTitleSound(int title);
