// Gridmoor's sound: the sound processor is not emulated; its commands become replies and sample-player
// calls. The decoder is framework-free (it reports through two callbacks); GridmoorSound registers the
// sample table.
#pragma once

#include <cstdint>

#include "framework/sound/SoundCall.h"
#include "machines/m68k/SoundCommandDecoder.h"

// Command 8 starts the echo handshake (0xAA); 3, 4, 5, 7 answer 0 and 6 answers 0xC6.
struct GridmoorSoundDecoder : SoundCommandDecoder {
    GridmoorSoundDecoder();
};

class GridmoorSound : public VX::Sound65 {
public:
    GridmoorSound() = default;
    ~GridmoorSound() override;
    void LoadSoundTable() override;
};

// The registered table (ended by call -1).
const sSoundListEntry *gridmoorSoundTable();
GridmoorSound &GridmoorSoundPlayer();
