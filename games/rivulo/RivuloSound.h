// RIVULO's sound: the processor substitute with this board's replies (a status command, the coin
// counters, and command 8 that takes a parameter byte and echoes it), and the sample player's table.
#pragma once

#include "framework/sound/SoundCall.h"
#include "machines/m68k/SoundSubstitute.h"

class mac65_Rivu : public machine6502 {
public:
    using machine6502::machine6502;
    void WriteCommand(uint8_t command) override;
    int ReadReply() override;

    int replies = 0; // replies read since the last command
    uint8_t parameter = 0;
};

class SoundRivu : public Sound65 {
public:
    ~SoundRivu() override;
    // Sample files are opened by their bare names.
    const char *GetSampleFolder() override { return ""; }
    void LoadSoundTable() override;
    // Lists each call in the debug log ("RIV sound call n") before playing it.
    void PlaySound(int n, const sSoundListEntry *entry, int type) override;
};

const sSoundListEntry *rivuloSoundTable();
const sSoundListEntry *rivuloSoundEntry(int id);
SoundRivu &RivuloSound();
