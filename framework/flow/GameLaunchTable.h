// The 21 games of the front end's wheel, in wheel order: the module that runs each one, its -game key,
// its display title, its one-letter code in wireless game information, and the extra argument of a
// wireless launch. The front end launches from it and the wireless code names games with it.
#pragma once

#include <cstdint>

struct sGameLaunchEntry {
    const char *module; // the module's file name (without ".prx")
    const char *key;    // its -game key (null: a module without keys)
    const char *title;
    uint32_t letter;
    const char *extra; // extra argument of a wireless launch (null: none)
};

constexpr int kLaunchTableGames = 21;

// 21 entries and an all-null one.
extern const sGameLaunchEntry gGameLaunchTable[kLaunchTableGames + 1];

// The entry of a game index, or null outside 0..20.
const sGameLaunchEntry *GetGameLaunchEntry(int game);
