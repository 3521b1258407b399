/*
 * Module-independent helpers for the vertical-blank machine: text goes to the framework when one
 * exists; without one, failures reach the host log and debug prints are dropped.
 */
#include "VblankMachine.h"

#include "framework/flow/Framework.h"
#include "host/Log.h"

void VblankMachineMissingProgram(const VblankMachineFiles &files, const std::string &failure) {
    if (gFramework)
        gFramework->FatalErrorScreen(failure.c_str(), 1, 0, files.name, -1);
    else
        host::hostLog("%s\n", failure.c_str());
}

void VblankMachineDebugPrint(const char *text) {
    if (gFramework)
        gFramework->DebugPrintf("%s", text);
}
