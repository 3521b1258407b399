// QLLSound: the maze game's sound-call player. The board's effect triggers and speech reads become calls of
// its table: effects 0-27 play once, 150-177 stop effect call - 150, 50-128 queue a speech phrase.
#pragma once

#include "framework/sound/SoundCall.h"

class QLLSound : public VX::Sound65 {
public:
    QLLSound() = default;
    ~QLLSound() override;
    void LoadSoundTable() override;
};

// The table QLLSound registers (135 records and the end record).
const sSoundListEntry *quellmawSoundTable();
// The module's one player, constructed before main.
QLLSound &QuellmawSound();
