// Krellos's settings and scores: the EEPROM preset chosen by the front end's difficulty, and the 40
// high scores moved between the framework's table 8 and the table the game keeps in its RAM (found
// through a pointer the game stores, so its bounds are checked before any transfer).
#pragma once

#include <array>
#include <cstdint>
#include <string>

class cPersistentDataManager;
class MemoryPageTable;

constexpr int kKrellosGameIndex = 8;
constexpr int kKrellosScoreEntries = 40;
constexpr uint32_t kKrellosTablePointer = 0xFFADFC;
constexpr uint32_t kKrellosScoreFlags = 0xFFAD5E;
constexpr uint32_t kKrellosTableFirstEntry = 30;
constexpr uint32_t kKrellosTableBytes = kKrellosTableFirstEntry + 5 * kKrellosScoreEntries;

// Names are base 40 over " A-Z0-9:;<".
std::string krellosDecodeName(uint16_t code);
uint16_t krellosEncodeName(const char *name);

// "krellos_eeprom-<d>.bin" for settings byte 3 (difficulty) d of 1-7; preset 0 for anything else or no
// settings record.
std::string krellosPresetName(const uint8_t *settings);

struct KrellosScoreEntry {
    uint32_t score = 0;
    char name[4] = {};
};

class KrellosScores {
public:
    // The table's address in game RAM (0xFF0000 + the pointer's low 16 bits), or 0 when its entries would
    // not lie inside the work RAM (0xFF9000-0xFFDFFF).
    static uint32_t TableAddress(MemoryPageTable &m);

    // Table 8 into the array (score 0 where the read fails). Notes a wireless session, whose tables are
    // not the player's own.
    void Load(cPersistentDataManager &store, int game);
    // The entries with a score into the game's table, then its two flag bytes. False (and nothing
    // written) when the table lies outside the work RAM.
    bool WriteToGame(MemoryPageTable &m) const;
    // The game's table into the array. False (array unchanged) when it lies outside the work RAM.
    bool ReadFromGame(MemoryPageTable &m);
    // All 40 entries into table 8, unless the load found wireless play.
    void Save(cPersistentDataManager &store, int game) const;

    std::array<KrellosScoreEntry, kKrellosScoreEntries> entries{};
    bool wireless = false;
};
