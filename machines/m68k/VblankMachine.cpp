#include "VblankMachine.h"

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

void VblankMachineMissingProgram(const VblankMachineFiles &files, const std::string &failure) {
    if (gFramework)
        gFramework->FatalErrorScreen(failure.c_str(), 1, 0, files.name, -1);
    else
        host::hostLog("%s\n", failure.c_str());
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
