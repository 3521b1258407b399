// QVLTEST: the framework's stand-in module for tests (a test scene Game on the real start-up and loops).
#include <cstdio>
#include <cstdlib>

#include "framework/flow/ModuleEntry.h"

QVL_MODULE_ENTRY
