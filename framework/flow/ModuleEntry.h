// The process entry every module shares: the host starts "user_main", which runs the module's main.
#pragma once

#include "PSPFramework.h"
#include "host/Launch.h"

#define QVL_MODULE_ENTRY                                                                                    \
    int main(int argc, char **argv) { return host::hostModuleEntry(argc, argv, ModuleMain); }
