// Pause, the way out of a game back to the front end, the power lock, the debug layer and the games'
// display titles.
#include "GameFlow.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "framework/state/MemoryCardManager.h"
#include "PSPFramework.h"
#include "Services.h"
#include "host/GraphicsEngine.h"
#include "host/Power.h"

namespace {

// Titles indexed by game number, in the same order as the title column of the launch table;
// GetGameTitle and GetGameTitleUpper both read it.
const char *const kGameTitles[pd::kGameCount] = {
    "Delvik",  "Thuldra", "Ferrond", "Morvane",    "Corvadine", "Rivulo'",   "Quellmaw",
    "Ulthane", "Krellos", "Brisko",  "Dravenhall", "Aldovan",   "Gridmoor",  "Vexaris",
    "Ostrany", "Talmor",  "QUIB",    "Sollumbra",  "Sanguir",   "Sanguir 2", "Sanguir 3",
};

// The autosave at the end of a game finishes within a few frames; this bounds the wait should the
// utility never report the end.
constexpr int kAutosaveFrameLimit = 3600;

// One format buffer shared by every DebugLayerPrintf call; vsnprintf cuts any text past 1023
// characters and always ends it with a terminator.
char gDebugLayerBuffer[1024];

} // namespace

const char *GetGameTitle(int game) {
    // An index outside the table yields "" rather than null, so callers can print the result
    // directly; for example, GetGameTitle(21) gives "".
    return (game >= 0 && game < pd::kGameCount) ? kGameTitles[game] : "";
}

const char *GetGameTitleUpper(int game) {
    // The upper-case copies are built once, on the first call, and kept; each slot is 32 bytes, so
    // snprintf would cut a longer title to 31 characters. For example, "Sanguir 3" becomes
    // "SANGUIR 3".
    static char upper[pd::kGameCount][32];
    static bool made = false;
    if (!made) {
        for (int g = 0; g < pd::kGameCount; ++g) {
            std::snprintf(upper[g], sizeof upper[g], "%s", kGameTitles[g]);
            for (char *c = upper[g]; *c; ++c)
                *c = char(std::toupper(static_cast<unsigned char>(*c)));
        }
        made = true;
    }
    return (game >= 0 && game < pd::kGameCount) ? upper[game] : "";
}

void PowerLock() {
    host::hostPowerLock();
}
void PowerUnlock() {
    host::hostPowerUnlock();
}

int Framework::Pause() {
    DebugPrintf("game paused.");
    // Clears to opaque black. The main loops then run PausedFrame instead of RunFrame for as long
    // as paused is set.
    host::geClearColor(0xff000000u);
    paused = 1;
    return 1;
}

void Framework::Unpause() {
    DebugPrintf("game unpaused.");
    paused = 0;
}

void Framework::PrepareExit() {
    // The power lock is taken here and stays held through the hand-over. Setting exitRequested
    // makes the next FrameHead return true, which ends the main loop.
    PowerLock();
    paused = 1;
    exitRequested = 1;
}

void Framework::ShutdownNetwork() {
    fwNetworkTerm();
}

int Framework::ExitGame() {
    if (gGame)
        gGame->OnExit();
    // The autosave runs only for a game module, never for the front end, and only when autosave is
    // on and a card manager exists.
    if (IsAutosaveEnabled() && gGame && !gGame->isFrontEnd && memoryCardManager) {
        memoryCardManager->Save(1);
        // Any open display list is finished first, because each PresentNow in the wait loop opens
        // a new list.
        if (host::geListOpen())
            host::geFinishList();
        // Each pass presents one frame. After 3600 frames (a minute at 60 Hz) the wait is
        // abandoned and the exit goes on.
        for (int frame = 0; memoryCardManager->IsBusy(); ++frame) {
            if (frame == kAutosaveFrameLimit) {
                DebugPrintf("QVLPSP: the autosave did not finish; leaving without waiting for it\n");
                break;
            }
            CheckCallbacks();
            PresentNow();
        }
        // A failed autosave is told before the module is left, or the player would never read it.
        for (int frame = 0; fwMessageWaiting() && frame < kAutosaveFrameLimit; ++frame) {
            CheckCallbacks();
            PresentNow();
        }
    }
    BeginReturnToFrontEnd();
    return ReturnToFrontEnd();
}

int Framework::LaunchWithCrossLaunchBlock(const char *moduleName) {
    // When GetLaunchArea returns null, the clear is skipped and the module still runs with "-clb".
    if (uint8_t *area = GetLaunchArea())
        std::memset(area, 0, pd::kLaunchAreaSize);
    return Run(moduleName, {"-clb"});
}

Layer *Framework::GetDebugLayer() {
    // The layer is created lazily, only once. Its 512x416 canvas is centred on the 480x272 screen,
    // so it overhangs the screen on every side.
    if (!debugTextLayer) {
        Layer *layer = CreateLayer(7, LayerRect(0, 0, 512, 416), 29999, 0);
        layer->AllocTextItems(8192);
        LayerRect display(0, 0, 512, 416);
        display.CentreOn(LayerRect(0, 0, 480, 272));
        layer->display = display;
        layer->SetTextColour(0);
        layer->name = "FW Debug Layer";
        debugTextLayer = layer;
    }
    return debugTextLayer;
}

void Framework::DebugLayerPrintf(const char *format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(gDebugLayerBuffer, sizeof gDebugLayerBuffer, format, args);
    va_end(args);
    GetDebugLayer()->PrintText(gDebugLayerBuffer);
}
