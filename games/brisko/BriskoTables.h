// Brisko's fixed tables.
#pragma once

#include <array>

#include "machines/t11/T11HiscoreTable.h"
#include "machines/t11/T11SoundTable.h"

constexpr int kBriskoHiscoreEntries = 15;
extern const std::array<T11HiscoreEntry, 30> kBriskoHiscoreDefaults;

// The sample table of the game's sound-call player.
void briskoBuildSoundTable(T11SoundTable &table);
