// The hand-over to another module: path, argument area with the cross-launch block, shut-down, launch.
#include <cstring>
#include <string>
#include <vector>

#include "PSPFramework.h"
#include "Services.h"
#include "framework/tools/Profiling.h"
#include "host/Files.h"
#include "host/GraphicsEngine.h"
#include "host/Launch.h"
#include "host/Scheduler.h"

namespace {

constexpr std::size_t kMaxPath = 256;
// How long the wrong-disc message asks for the module while a disc is in the drive. The modules of this
// system live beside the program, not on the disc, so a missing one will not come by changing discs: after
// this the launch fails and the caller carries on.
constexpr int kMissingModuleVblanks = 300;

const char *mediaArgument() {
    if (IsHostMedia())
        return "-host0";
    return IsCdMedia() ? "-cd" : "-dvd";
}

} // namespace

using namespace host;

int PSPFramework::Run(const char *moduleName, std::initializer_list<const char *> arguments) {
    DebugPrintf("Run '%s' but we don't do anything!\n", moduleName ? moduleName : "");
    std::string path = IsHostMedia() ? std::string("host0:") : std::string("disc0:/PSP_GAME/USRDIR/");
    path += moduleName ? moduleName : "";
    path += ".prx";
    if (path.size() >= kMaxPath) {
        ConsolePrintf("Run: module path of %zu bytes is too long\n", path.size());
        return -1;
    }

    // Argument area: media argument, the caller's strings, an extra NUL, the block, two NULs.
    std::vector<uint8_t> area;
    auto append = [&area](const char *s) { area.insert(area.end(), s, s + std::strlen(s) + 1); };
    append(mediaArgument());
    int count = 0;
    for (const char *a : arguments) {
        if (!a)
            break;
        if (*a == 0) {
            // An empty string would end the list early in the receiver and hide the block.
            ConsolePrintf("Run: refusing to launch %s: argument %d is empty\n", moduleName, count + 1);
            return -1;
        }
        append(a);
        ++count;
    }
    area.push_back(0);
    const uint32_t blockBytes = memCardData.GetBufferSize();
    if (area.size() + blockBytes + 2 > host::kMaxArgumentArea) {
        ConsolePrintf("Run: refusing to launch %s: %zu bytes of arguments do not fit the %zu-byte area\n",
                      moduleName, area.size(), host::kMaxArgumentArea);
        return -1;
    }
    std::size_t blockAt = area.size();
    area.resize(area.size() + blockBytes + 2, 0);
    memCardData.WriteTo(area.data() + blockAt);

    if (geListOpen())
        geFinishList();
    geSync();

    if (!IsHostMedia()) {
        ConsolePrintf("new code\n");
        // The module must be there before anything is shut down; until it is, ask for the disc.
        int missingWithDisc = 0;
        while (!host::hostModuleExists(path)) {
            if (host::hostDriveState() & host::kDriveReady) {
                if (++missingWithDisc > kMissingModuleVblanks) {
                    ConsolePrintf("Run: module %s is missing (not built?); the launch is given up\n",
                                  moduleName);
                    return -1;
                }
            }
            OpenDisplayList();
            ClearList();
            geFinishList();
            host::hostDelay(10000);
            if (!fwMessageDialogShowing()) {
                if (host::hostDriveState() & host::kDriveReady)
                    fwShowMessage("Incorrect UMD\xE2\x84\xA2. Please insert the Tovembry: Lumira "
                                  "UMD\xE2\x84\xA2, and close "
                                  "the disc cover.");
                else
                    fwShowMessage("Please insert the UMD\xE2\x84\xA2, and close the disc cover.");
            }
            geSync();
            CheckCallbacks();
            fwEventUpdate();
            host::hostWaitVblank();
            geSwapBuffers();
        }
    }

    // Everything that can refuse the launch is checked while the module still runs, so a refusal
    // leaves it working.
    if (host::hostPrepareLaunch(path, count ? area.data() : nullptr, count ? area.size() : 0) < 0) {
        ConsolePrintf("Run: %s was not started\n", moduleName);
        return -1;
    }

    DebugPrintf("QVLPSP: --------------------\n");
    DebugPrintf("QVLPSP: - SimpleRun called -\n");
    DebugPrintf("QVLPSP: - Launching %s -\n", path.c_str());
    DebugPrintf("QVLPSP: --------------------\n");
    DebugPrintf("Now QVLPSP: sceKernalLoadExec('%s', %d, [", path.c_str(), count);
    DebugPrintf(" '%s'", reinterpret_cast<const char *>(area.data()));
    DebugPrintf("]);\n");
    fwMonitorStop();

    StopManagers();
    host::hostCallbackDelete(powerCallbackId);
    ConsolePrintf("killing gu.\n");
    geTerminate();
    ConsolePrintf("killing net.\n");
    fwNetworkTerm();
    ConsolePrintf("killing sound.\n");
    fwStopSound();
    ConsolePrintf("all dead.\n");
    ConsolePrintf("load exec %s \n", path.c_str());
    // Without caller strings the module is started with no parameters at all.
    if (count == 0)
        host::hostLoadExec(path, nullptr, 0);
    else
        host::hostLoadExec(path, area.data(), area.size());
    DebugPrintf("QVLPSP: This is the line just after sceKernalLoadExec");
    return -1;
}
