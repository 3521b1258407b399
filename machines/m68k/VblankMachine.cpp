#include "VblankMachine.h"

#include <cstdio>

#include "framework/flow/Framework.h"
#include "host/Log.h"
#include "machines/m68k/GlueConfig.h"
#include "machines/m68k/TrobGlue.h"

namespace {

constexpr uint32_t kHoldBadOpcode = 0x8000;

const char *moduleName() {
    const GlueConfig *config = TrobGlueConfig();
    return config && config->name ? config->name : "68000";
}

} // namespace

void VblankMachineMissingProgram(const VblankMachineFiles &files, const char *program) {
    char text[160];
    std::snprintf(text, sizeof text, "%s: %s is missing or shorter than %u bytes", files.name,
                  program ? program : "the program", unsigned(files.programBytes));
    host::hostLog("%s\n", text);
    if (gFramework)
        gFramework->FatalErrorScreen(text, 1, 0, files.name, -1);
}

void VblankMachineHold(const char *text) {
    host::hostLog("%s: %s\n", moduleName(), text);
    if (gCurrentMachine)
        gCurrentMachine->Hold(kHoldBadOpcode);
}

void VblankMachineDebugPrint(const char *text) {
    if (gFramework)
        gFramework->DebugPrintf("%s", text);
}
