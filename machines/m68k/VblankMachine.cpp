#include "VblankMachine.h"

#include <cstdio>

#include "framework/flow/Framework.h"
#include "host/Log.h"

void VblankMachineMissingProgram(const VblankMachineFiles &files, const char *program) {
    char text[160];
    std::snprintf(text, sizeof text, "%s: %s is missing or shorter than %u bytes", files.name,
                  program ? program : "the program", unsigned(files.programBytes));
    host::hostLog("%s\n", text);
    if (gFramework)
        gFramework->FatalErrorScreen(text, 1, 0, files.name, -1);
}

void VblankMachineDebugPrint(const char *text) {
    if (gFramework)
        gFramework->DebugPrintf("%s", text);
}
