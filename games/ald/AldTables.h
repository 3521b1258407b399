// ALD's fixed tables: the cartridge's members and sizes, the high-score defaults, the wrenches list and
// the sample table.
#pragma once

#include <array>

#include "machines/t11/CGameT11.h"
#include "machines/t11/T11HiscoreTable.h"
#include "machines/t11/T11SoundTable.h"

inline constexpr T11CartConfig t11CartAld{"ALD.sr",
                                          "fixedcpu.ALD",
                                          "descrmmu.ALD",
                                          "alpha.ALD",
                                          "pfrom.ALD",
                                          "mobrom.ALD",
                                          0x4000,
                                          0x80000,
                                          0x40000,
                                          T11GraphicsFormat::PlanarInterleaved,
                                          1024,
                                          16384,
                                          8192,
                                          false,
                                          1,
                                          30};

constexpr int kAldHiscoreEntries = 30;
extern const std::array<T11HiscoreEntry, kAldHiscoreEntries> kAldHiscoreDefaults;

// The option word's wrenches field holds the index of the value in this list.
inline constexpr int kAldWrenches[4] = {3, 2, 4, 5};

// Game RAM the inputs read.
constexpr uint16_t kAldGameState = 0x01B2;
constexpr uint16_t kAldGameAux = 0x0198;
constexpr uint16_t kAldCarsPlaying = 0x0D78; // one byte per car
constexpr uint16_t kAldCarsOut = 0x0DBC;     // one byte per car (players 0 and 1)

// The sample table of the game's sound-call player.
void aldBuildSoundTable(T11SoundTable &table);
