// What every module does before its main runs, in one place: answer --help / -h with the usage text,
// refuse a disc or host root that does not exist (and a Memory Stick root that cannot be made) with one
// line and exit status 2, and remember the module's game keys so that an unknown -game key is named.
#pragma once

#include <string>

#include "host/Launch.h"
#include "host/Roots.h"

// The module's -game keys, a list ended by a null pointer (empty for a module that serves no key).
// Returns the process's exit status.
int StartModule(int argc, char **argv, host::ModuleMain moduleMain, const char *const *gameKeys);

// The usage text of the module named `module` with those keys.
std::string ModuleUsage(const std::string &module, const char *const *gameKeys);

// Called by the argument parser for every -game key: when the module does not serve it, prints one line
// naming the keys it does serve. The key then takes its course as any other.
void CheckModuleGameKey(const char *key);
