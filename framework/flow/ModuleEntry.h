// The process entry every module shares: the start-up checks (usage, roots), then the host starts
// "user_main", which runs the module's main.
//
// A game module names the -game keys it serves, which its usage text lists and against which a key given
// at start-up is checked:   QVL_MODULE_ENTRY_KEYS("quellmaw"), or QVL_MODULE_ENTRY_KEY_TABLE(kKeys) with a
// table of its own.
// A module that serves no key (the front end) uses QVL_MODULE_ENTRY.
#pragma once

#include "PSPFramework.h"
#include "framework/flow/ModuleStart.h"

#define QVL_MODULE_ENTRY_KEYS(...)                                                                           \
    int main(int argc, char **argv) {                                                                        \
        static const char *const keys[] = {__VA_ARGS__ __VA_OPT__(, ) nullptr};                              \
        return StartModule(argc, argv, ModuleMain, keys);                                                    \
    }

// The same with the module's own key table (a list ended by a null pointer).
#define QVL_MODULE_ENTRY_KEY_TABLE(table)                                                                    \
    int main(int argc, char **argv) {                                                                        \
        return StartModule(argc, argv, ModuleMain, table);                                                   \
    }

#define QVL_MODULE_ENTRY QVL_MODULE_ENTRY_KEYS()
