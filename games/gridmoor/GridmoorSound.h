// Gridmoor's sound: the sound processor is not emulated; its commands become replies and sample-player
// calls. The decoder is framework-free (it reports through two callbacks); GridmoorSound registers the
// sample table.
#pragma once

#include <cstdint>

#include "framework/sound/SoundCall.h"

struct GridmoorSoundDecoder {
    void (*reply)(uint8_t value) = nullptr;
    void (*play)(int call) = nullptr;
    bool echo = false;
    void Command(uint8_t c);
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
