// Gridmoor's EEPROM and scores: the EEPROM window filled from the saved slot, the front end's options
// written into it with their check bytes, the money-winner tables moved between game RAM and the
// framework's table 12, and the team records merged into an all-time hall of fame.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machines/m68k/Base40Name.h"

class cPersistentDataManager;
class MemoryPageTable;

constexpr int kGridmoorEepromBytes = 2048;
constexpr int kGridmoorExtraSlots = 3;

// Base-40 names over the alphabet " A-Z0-9.,!".
inline std::string gridmoorDecodeName(uint16_t code) {
    return base40Decode(code, kBase40Punctuation);
}
inline uint16_t gridmoorEncodeName(const char *name) {
    return base40Encode(name, kBase40Punctuation);
}

struct GridmoorHallEntry {
    char name[9] = {};
    int margin = 0;
};

class GridmoorScores {
public:
    // EEPROM byte n is window[2n + 1]; the window is the 4 KB at 0xFC8000.
    static uint8_t &Eeprom(uint8_t *window, int n) { return window[2 * n + 1]; }
    static uint8_t Eeprom(const uint8_t *window, int n) { return window[2 * n + 1]; }
    // The default image (all zero: a blank part) overlaid by the slot of the extra area; a slot outside
    // 0-2 is neither read nor written. False when the slot held no data.
    static bool Fill(uint8_t *window, const uint8_t *extra, int slot);
    // The seven option rows of the settings record (bytes 3-9) into EEPROM bytes 28 and 29 and their
    // check bytes.
    static void ApplySettings(uint8_t *window, const uint8_t *record);

    void Load(MemoryPageTable &m, cPersistentDataManager &store, int game);
    // Saves the money winners, merges the hall of fame and (when both merges were valid) the EEPROM into
    // the extra area's slot. Nothing when the scores were never loaded or the run was a wireless one.
    void Save(MemoryPageTable &m, uint8_t *window, cPersistentDataManager &store, int game);
    // One team size's hall of fame (twoPlayer: the two-player records); valid when group 3's first
    // record has a margin.
    static bool Merge(const uint8_t *window, bool twoPlayer, std::vector<GridmoorHallEntry> &list);

    bool loaded = false;
    bool wireless = false; // the load found wireless play: stored tables are never replaced
};
