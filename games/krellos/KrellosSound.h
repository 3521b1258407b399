// Krellos's sound: the sound processor is not emulated; its commands become replies and sample-player
// calls through the paged boards' decoder. KrellosSound registers the sample table.
#pragma once

#include <cstdint>

#include "framework/sound/SoundCall.h"
#include "machines/m68k/SoundCommandDecoder.h"

// Command 9 starts the echo handshake (0xAA); 3, 4, 5, 7 answer 0 and 6 answers 0xFA. Music commands
// are remembered so that 194 can play the ending of the piece that is on (446-449).
struct KrellosSoundDecoder : SoundCommandDecoder {
    KrellosSoundDecoder();
};

class KrellosSound : public VX::Sound65 {
public:
    KrellosSound() = default;
    ~KrellosSound() override;
    void LoadSoundTable() override;
};

// The registered table (ended by call -1).
const sSoundListEntry *krellosSoundTable();
KrellosSound &KrellosSoundPlayer();
