// DELVIK's fixed tables.
#pragma once

#include <array>

#include "machines/t11/T11HiscoreTable.h"
#include "machines/t11/T11SoundTable.h"

constexpr int kDelvikHiscoreTables = 3;
constexpr int kDelvikHiscoreEntries = 10;
// Table 0 from 4900, table 1 from 9900, table 2 from 14900, down by 100.
extern const std::array<T11HiscoreEntry, 30> kDelvikHiscoreDefaults;

// The sample table of the game's sound-call player.
void delvikBuildSoundTable(T11SoundTable &table);
