// Module start-up: main, the argument parser, the game-key table and Init.
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>

#include "framework/text/Font.h"
#include "PSPFramework.h"
#include "framework/flow/ModuleStart.h"
#include "Services.h"
#include "framework/tools/TimeMonitor.h"
#include "host/Clock.h"
#include "host/Files.h"
#include "host/Launch.h"
#include "host/Options.h"
#include "host/Pad.h"
#include "host/Power.h"
#include "host/Scheduler.h"
#include "host/Script.h"

namespace {

// Indexed by game index: a key's position is the value GameIndexForKey returns, so the order must
// not change. Indices 18 to 20 (sg1, sg2, sg3) are the ones the fighting-game code tests.
const char *const kGameKeys[21] = {"delvik", "Thuldra",   "ferrond", "Morvane", "Corvadine", "rivulo",   "quellmaw",
                                   "ulth",   "krellos",   "Brisko",  "drav",    "ald",       "gridmoor", "Vexaris",
                                   "ostrany", "Talmor",   "quib",    "sollumbra", "sg1",     "sg2",      "sg3"};

// The module's heap in kilobytes; the probe below only reports how much of it could be zeroed.
constexpr int kHeapKilobytes = 20480;

// Indices 0 (delvik), 10 (drav) and 18 to 20 (sg1 to sg3) select the timed main loop.
bool isTimedLoopIndex(int index) { return index == 0 || index == 10 || (index >= 18 && index <= 20); }

// Power events: suspending or standby, and resume complete.
constexpr int kPowerSuspending = 0x90000;
constexpr int kPowerResumeComplete = 0x40000;

// Reaches the framework only through gPSPFramework, so that object must exist. Init registers this
// callback after CreateResumeScreen, which ShowResumeScreen below needs. A single call can carry
// both a suspend flag and a resume flag, and they are handled in that order.
int PowerCallback(int, int flags) {
    PSPFramework *fw = gPSPFramework;
    // Only indices 19 and 20, and only once gFightingGame is set, get the loading flag on suspend
    // and the resume screen after it.
    bool lateFightingGame = (fw->gameIndex == 19 || fw->gameIndex == 20) && gFightingGame;
    if (flags & kPowerSuspending) {
        // Clearing the wish makes the next UpdateVolatileMemory release the block, and the resume
        // branch sets it again so the block can be relocked.
        fw->SetWantsVolatileMemory(false);
        if (lateFightingGame)
            fw->loading = 1;
        fw->ConsolePrintf("CRACK++!");
        fwPostEvent(0x4000000);
    }
    if (flags & kPowerResumeComplete) {
        fw->SetWantsVolatileMemory(true);
        fw->ConsolePrintf("RESUME FROM CRACK!");
        fwPostEvent(0x4000001);
        if (fw->GetLaunchRole() != 0)
            fw->idleOverlayOff = 1;
        if (lateFightingGame)
            fw->ShowResumeScreen();
    }
    return 0;
}

} // namespace

uint8_t gFightingGame = 0;
uint8_t gPresentRequest = 0;
uint8_t gResumeScreenShown = 0;
uint8_t gSleepCopy = 0;

// Matching is exact and case-sensitive, so "thuldra" does not find "Thuldra". Because the keys are
// distinct, the search order does not change the result.
int GameIndexForKey(const char *key) {
    if (!key)
        return -1;
    // sg1, sg2, sg3 are tested first, then 0 to 17.
    for (int i = 18; i <= 20; ++i)
        if (std::strcmp(key, kGameKeys[i]) == 0)
            return i;
    for (int i = 0; i <= 17; ++i)
        if (std::strcmp(key, kGameKeys[i]) == 0)
            return i;
    return -1;
}

void LookUpGameKey(PSPFramework *framework, const char *key) {
    framework->DebugPrintf("gameRequested = %s\n", key);
    framework->requestedKey = key;
    // An unknown key leaves gameIndex as it was but is still stored as requestedKey, which
    // ModuleMain passes to CreateGame. With several -game arguments, the last one wins.
    int index = GameIndexForKey(key);
    if (index >= 0)
        framework->gameIndex = index;
}

void ParseArguments(PSPFramework *framework, int argc, char **argv, bool &crossLaunchPresent, bool &pal) {
    // With fewer than two strings nothing is parsed, no flag is set and no block is read, so the
    // defaults stay: DVD, NTSC and no hand-over.
    if (argc < 2) {
        // A single string is the media flag of a start by hand; anything else there is not acted on.
        if (argc == 1 && argv[0] && std::strcmp(argv[0], "-cd") != 0 && std::strcmp(argv[0], "-dvd") != 0 &&
            std::strcmp(argv[0], "-host0") != 0)
            framework->ConsolePrintf(
                "Argument '%.40s' alone is ignored (a lone argument is the media flag)\n", argv[0]);
        return;
    }
    // Starts at 0 because argv[0] is itself an argument here: Run writes the media flag first.
    // Unknown strings are passed over silently.
    for (int i = 0; i < argc; ++i) {
        const char *a = argv[i];
        if (std::strcmp(a, "-host0") == 0)
            SetMediaType(3);
        else if (std::strcmp(a, "-cd") == 0)
            SetMediaType(1);
        else if (std::strcmp(a, "-dvd") == 0)
            SetMediaType(0);
        else if (std::strcmp(a, "-game") == 0) {
            // A -game with nothing after it is skipped. Otherwise the key is both looked up and
            // checked against the module's served keys.
            if (i + 1 < argc) {
                LookUpGameKey(framework, argv[++i]);
                CheckModuleGameKey(argv[i]);
            }
        } else if (std::strcmp(a, "-clb") == 0)
            crossLaunchPresent = true;
        else if (std::strcmp(a, "-pal") == 0)
            pal = true;
        else if (std::strcmp(a, "-nosettings") == 0)
            framework->noSettings = 1;
        else if (std::strcmp(a, "-qz") == 0) {
            // Sets both the lockstep member and, through SetLockstepInput, the framework's
            // lock-step input.
            framework->lockstep = 1;
            framework->SetLockstepInput(true);
        }
    }
    // The block follows the first pair of NUL bytes after the strings; the scan stays inside the area.
    std::size_t areaLength = 0;
    const uint8_t *area = host::hostArgumentArea(&areaLength);
    const uint8_t *start = reinterpret_cast<const uint8_t *>(argv[0]);
    const uint8_t *end = area + areaLength;
    // When argv[0] lies outside the host's area, end becomes start. The scan then stops at once
    // and the block read is given 0 bytes.
    if (start < area || start >= end) {
        // Arguments that do not come from the area (tests): nothing to load.
        area = start;
        end = start;
    }
    const uint8_t *p = start;
    // Stops on the first of two NULs. For an area "-dvd\0-clb\0\0" followed by the block, p lands
    // on the NUL that ends "-clb", so the block begins at p + 2, just after the extra NUL Run
    // appends.
    while (p + 1 < end && !(p[0] == 0 && p[1] == 0))
        ++p;
    if (crossLaunchPresent) {
        framework->DebugPrintf("Found CLB Loading X-Launch block...\n");
        const uint8_t *block = p + 2;
        // A block start past end gives an available size of 0 rather than a wrapped-round count.
        std::size_t available = block <= end ? std::size_t(end - block) : 0;
        std::string reason;
        // A rejected block is only logged. Start-up goes on, and Init's validity check then
        // decides whether the data are zeroed.
        if (!framework->memCardData.ReadFrom(block, available, &reason))
            framework->ConsolePrintf("X-Launch block rejected: %s\n", reason.c_str());
        framework->DebugPrintf("X-Launch block loaded.\n");
    } else {
        framework->DebugPrintf("X-Launch skipped.\n");
    }
}

void PSPFramework::Init(int argc, char **argv) {
    DebugPrintf("QVL2: ---------------------------\n");
    DebugPrintf("QVL2: - BEGINING INITIALIZATION -\n");
    DebugPrintf("QVL2: ---------------------------\n");
    SetSwapDone(true);
    DebugPrintf("Initializing with the old (non-bootstrap) method.\n");
    bool crossLaunch = false, pal = false;
    ParseArguments(this, argc, argv, crossLaunch, pal);
    // handedOver follows -clb alone, and it is what lets FatalErrorScreen send the player back to
    // the front end.
    handedOver = crossLaunch;
    const char *standard = pal ? "PAL-50" : "NTSC";
    if (IsHostMedia())
        DebugPrintf("QVL2: ------- running with host [%s] --------\n", standard);
    else if (IsCdMedia())
        DebugPrintf("QVL2: ------- running with CD media [%s] --------\n", standard);
    else
        DebugPrintf("QVL2: ------- running with DVD media [%s] --------\n", standard);
    palFlag = pal ? 1 : 0;
    // Set before the time monitor below is built, since the monitor takes this rate.
    refreshRate = pal ? 50 : 60;
    DebugPrintf("QVL2: InitVideo\n");
    InitVideo();
    LayerRect full(0, 0, 480, 272);
    gDisplayRect = gDisplayRectMax = gDisplayRectMin = full;
    // Only DVD starts activate the drive and wait for it; CD and host starts go straight on.
    if (IsDvdMedia()) {
        host::hostDriveActivate();
        host::hostDriveWaitReady(0);
    }
    DebugPrintf("init font\n");
    fwAttachFont();
    DebugPrintf("create error layers\n");
    CreateErrorLayers();
    DebugPrintf("create time monitor\n");
    DebugPrintf("QVL2: Creating time monitor\n");
    if (!timeMonitor)
        timeMonitor = new PSPTimeMonitor(refreshRate); // lives as long as the module
    // Nothing in the system shows the monitor; a developer profiling a module asks for it.
    if (host::hostOptions().timeMonitor)
        timeMonitor->Show(true);
    DebugPrintf("check memcard checksum\n");
    ConsolePrintf("CLB Size = %d.\n", memCardData.GetDataSize());
    // Invalid data, including a rejected block, show the dialog at 480 x 272, and then the data
    // are zeroed.
    if (!memCardData.IsValid()) {
        DebugPrintf("ooops, error dialog\n");
        SetScreenMode(480, 272);
        DebugPrintf("ErrorDialog()\n");
        std::string message = "Settings and Scores Lost\nPress ";
        message += char(0x80);
        message += " To Continue.";
        ErrorDialog(message.c_str(), int(kButtonCross));
        DebugPrintf("memCardData.ZeroAllData();\n");
        memCardData.ZeroAllData();
    }
    DebugPrintf("initialize common\n");
    DebugPrintf("Set controller to Analog\n");
    host::hostPadSetSamplingCycle(0);
    host::hostPadSetSamplingMode(host::kPadModeAnalog);
    DebugPrintf("QVL2: ----------------------------\n");
    DebugPrintf("QVL2: - COMPLETED INITIALIZATION -\n");
    DebugPrintf("QVL2: ----------------------------\n");
    DebugPrintf("PSP skips loading game info!\n");
    // Runs only after the data have been checked or zeroed, and before the managers and save data
    // start.
    AttachToCrossLaunchBlock();
    StartManagers();
    fwSaveDataInitialize();
    DebugPrintf("init Audio system\n");
    fwStartSound();
    uint32_t role = GetLaunchRole();
    DebugPrintf("WirelessFlags: %d \n", int(role));
    if (role != 0) {
        data[pd::kGroupNameOffset] = uint8_t(data[pd::kGroupNameOffset] - 32);
        // Bit 0 of the role chooses session 1, and any other non-zero role chooses session 2.
        fwNetworkStartSession((role & 1) ? 1 : 2);
    }
    random.seed(uint32_t(host::hostTimeUs()));
    CreateResumeScreen();
    // Only indices 18 to 20 get a frame-buffer copy; for other games the save and restore methods
    // do nothing.
    if (gameIndex >= 18 && gameIndex <= 20)
        frameBufferCopy.reset(new uint8_t[kFrameBufferBytes]());
    // Registered last, once the resume layers exist, because the callback may show them as soon as
    // it is registered. A failed create shows a message and exits with status 1.
    powerCallbackId = host::hostCallbackCreate("POWER", PowerCallback);
    host::hostRegisterPowerCallback(powerCallbackId);
    if (powerCallbackId < 0) {
        fwShowMessage("Failed to create power callback, unrecoverable");
        host::hostExitGame(1);
    }
}

MainLoopKind SelectMainLoop(PSPFramework &framework) {
    // A return to the front end takes precedence over the game index and turns lock-step and
    // VBlank swap off.
    if (framework.IsReturningToFrontEnd()) {
        framework.ConsolePrintf("No game requested. Assuming VOSH_FE. Using no frameskip mainloop. (if)\n");
        framework.lockstep = 0;
        framework.vblankSwap = 0;
        return MainLoopKind::TimedReturning;
    }
    if (isTimedLoopIndex(framework.gameIndex)) {
        framework.ConsolePrintf("SG game. Using *ZOLT* frameskip mainloop.\n");
        framework.vblankSwap = 0;
        return MainLoopKind::Timed;
    }
    framework.ConsolePrintf("Using frameskip mainloop.\n");
    return MainLoopKind::Frameskip;
}

int ModuleMain(int argc, char **argv) {
    auto *framework = new PSPFramework;
    framework->ConsolePrintf("Size of sPersistentGameData: %d bytes.\n", pd::kBlockSize);
    host::hostDelay(16000);
    framework->ConsolePrintf("\n*\n*\n*\nmemset worked (on %dkb of %dkb heap)\n*\n*\n*\n", kHeapKilobytes,
                             kHeapKilobytes);
    // gFramework is set before Init, so code that Init reaches through the global already sees
    // this object.
    gFramework = framework;
    framework->Init(argc, argv);
    const char *key = framework->requestedKey;
    framework->ConsolePrintf("Selected Game %s %s\n", key ? key : "(none)",
                             framework->GetLaunchRole() != 0 ? "(WiFi)" : "(Single)");
    CreateGame(key);
    host::hostPowerUnlock();
    // TimedReturning and Timed both run the timed loop; they differ only in the flags
    // SelectMainLoop set.
    if (SelectMainLoop(*framework) == MainLoopKind::Frameskip)
        framework->FrameskipMainLoop();
    else
        framework->TimedFrameskipMainLoop();
    return 0;
}
