/*
 * Builds a sound table of 28 effects, each paired with a stop call, plus 79 speech phrases, and
 * registers it with the player on load. The Table constructor runs once at static init. It formats
 * each file name into its own row of names, so the entries' name pointers stay valid as long as
 * the table does.
 */
#include "QuellmawSound.h"

#include <array>
#include <cstdio>

namespace {

constexpr int kEffects = 28;
constexpr int kPhrases = 79;
constexpr int kRecords = 2 * kEffects + kPhrases;

struct Table {
    std::array<sSoundListEntry, kRecords + 1> entries{};
    char names[kEffects + kPhrases][16] = {};

    Table() {
        int r = 0, n = 0;
        // Each effect is followed by its stop call, so the two are registered side by side.
        for (int i = 0; i < kEffects; ++i, ++n) {
            std::snprintf(names[n], sizeof names[n], "QLLSC%02d.apm", i);
            // Effect i plays its numbered file: for example, i = 5 gives the record {5,
            // "QLLSC05.apm", 3, 0, 0}.
            entries[size_t(r++)] = {i, names[n], 3, 0, 0};
            // Stop call 150 + i has no file and carries i in its fourth field, so call 155 pairs
            // with effect 5.
            entries[size_t(r++)] = {150 + i, nullptr, 15, i, 0};
        }
        for (int i = 0; i < kPhrases; ++i, ++n) {
            std::snprintf(names[n], sizeof names[n], "QLLVC%02d.apm", i);
            entries[size_t(r++)] = {50 + i, names[n], 10, 0, 0};
        }
        // The id -1 record ends the table; entries has kRecords + 1 slots so there is room for it.
        entries[size_t(r)] = {-1, nullptr, 0, 0, 0};
    }
};

const Table gTable;
QLLSound gQuellmawSound;

} // namespace

QLLSound::~QLLSound() = default;

void QLLSound::LoadSoundTable() {
    RegisterSoundTable(gTable.entries.data());
}

const sSoundListEntry *quellmawSoundTable() {
    return gTable.entries.data();
}

QLLSound &QuellmawSound() {
    return gQuellmawSound;
}
