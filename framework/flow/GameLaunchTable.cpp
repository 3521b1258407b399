/*
 * A table of 21 launch entries in wheel order, ended by an all-null entry, plus an index lookup
 * with a bounds check. Several games share one module and are told apart by their -game key:
 * TALMOR serves five, KELVISH three and ULTHANE two.
 */
#include "GameLaunchTable.h"

const sGameLaunchEntry gGameLaunchTable[kLaunchTableGames + 1] = {
    {"DELVIK", "delvik", "Delvik", 'q', nullptr},
    {"TALMOR", "Thuldra", "Thuldra", 'w', "-qz"},
    {"FERROND", "ferrond", "Ferrond", 'e', "-qz"},
    {"TALMOR", "Morvane", "Morvane", 'r', nullptr},
    {"TALMOR", "Corvadine", "Corvadine", 't', nullptr},
    {"RIVULO", "rivulo", "Rivulo'", 'y', "-qz"},
    {"QUELLMAW", "quellmaw", "Quellmaw", 'u', "-qz"},
    {"ULTHANE", "ulth", "Ulthane", 'i', "-qz"},
    {"KRELLOS", "krellos", "Krellos", 'o', "-qz"},
    {"Brisko", "Brisko", "Brisko", 'p', nullptr},
    {"ULTHANE", "drav", "Dravenhall", 'a', "-qz"},
    {"ALD", "ald", "Aldovan", 's', "-qz"},
    {"GRIDMOOR", "gridmoor", "Gridmoor", 'd', "-qz"},
    {"TALMOR", "Vexaris", "Vexaris", 'f', "-qz"},
    {"OSTRANY", "ostrany", "Ostrany", 'g', "-qz"},
    {"TALMOR", "Talmor", "Talmor", 'h', "-qz"},
    {"QUIB", "quib", "QUIB", 'j', "-qz"},
    {"SOLLUMBRA", "sollumbra", "Sollumbra", 'k', "-qz"},
    {"KELVISH", "sg1", "Sanguir", 'l', "-qz"},
    {"KELVISH", "sg2", "Sanguir 2", 'z', "-qz"},
    {"KELVISH", "sg3", "Sanguir 3", 'x', "-qz"},
    {nullptr, nullptr, nullptr, 0, nullptr},
};

const sGameLaunchEntry *GetGameLaunchEntry(int game) {
    // Index 21 returns null even though a terminator entry sits there, so callers never receive
    // the all-null entry.
    return game >= 0 && game < kLaunchTableGames ? &gGameLaunchTable[game] : nullptr;
}
