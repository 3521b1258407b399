// ULTHANE: Ulthane and Dravenhall on their 68000 board, on the framework's start-up and main loops.
#include "framework/flow/ModuleEntry.h"
#include "games/ulthane/GameUlthane.h"

// "ulth" or "drav" creates its title; without a key the framework offers the two.
void CreateGame(const char *key) {
    ulthaneCreateGame(key);
}

QVL_MODULE_ENTRY_KEYS("ulth", "drav")
