// The fighting games' sound: the board's sound-latch commands are calls of this player, which plays the
// recorded effects and music of the game's list. The lists are built in code from the call numbers.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "framework/sound/SoundCall.h"

struct KelvishSoundList {
    std::vector<sSoundListEntry> entries; // ended by an entry with id -1
    std::vector<uint8_t> runs;            // {skip, count} pairs ended by a skip of 0; empty for none
    bool remap = false;
    std::deque<std::string> names; // storage of the entries' sample names
};

// The list of a ROM set (2, 3 or 4); null for others. Built on first use and kept for the module.
const KelvishSoundList *kelvishSoundList(int romSet);

class SoundGlari : public Sound65 {
public:
    SoundGlari() : Sound65(kSoundBuildKelvish) {}
    void PlaySound(int n, const sSoundListEntry *entry, int type) override {
        Sound65::PlaySound(n, entry, type);
    }
    const char *GetSampleFolder() override { return ""; }
    // Registers the list of the board's ROM set.
    void LoadSoundTable() override;
};

// The module's one player.
SoundGlari &kelvishSound();
