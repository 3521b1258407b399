// VOSH_FE: the front end (menu program) on the framework's start-up and main loops.
#include "framework/ModuleEntry.h"

QVL_MODULE_ENTRY
