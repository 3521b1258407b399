// The framework's profiling marks, backed by the named timer table and the time monitor.
#include "Profiling.h"

#include "framework/flow/Framework.h"
#include "TimeMonitor.h"

namespace {

struct TimerName {
    const char *name;
    const char *description;
};

// The framework's catalogue, in registration order; descriptions are padded so that names and
// descriptions line up when printed.
constexpr TimerName kCatalogue[] = {
    {"DrawLayers", "        (API) All time spent in PSPFramework::DrawLayers"},
    {"NonTextLayers", "     (API) Drawing the layers that are not text"},
    {"BeginFrame", "        (API) Opening the frame's display list"},
    {"EndFrame", "          (API) Closing the frame's display list"},
    {"FW_OtherTasks", "     (FW)  Callbacks and in-game menus."},
    {"FW_CPU", "            (FW)  Time consumed by the game's Update."},
    {"FW_Finish", "         (FW)  Time consumed by finishing the display list."},
    {"FW_Sync", "           (FW)  Time consumed by waiting for the graphics engine."},
    {"FW_VBlank", "         (FW)  Time consumed by VBlank Wait."},
    {"FW_SwapBuff", "       (FW)  Time consumed by swapping buffers."},
    {"FW_RenderToLayers", " (FW)  Time consumed by RenderToLayers."},
    {"FW_DrawLayers", "     (FW)  Time consumed by DrawLayers."},
    {"FW_Sound", "          (FW)  Time consumed by the sound update."},
    {"FW_Mainloop", "       (FW)  One pass of the main loop."},
    {"FW_Managers", "       (FW)  Time consumed by the managers."},
    {"FW_DebugDisplay", "   (FW)  Time consumed by the debug display."},
    {"FW_UpdateWhileIdle", "(FW)  Time consumed by VOSH_FE Update."},
    {"FW_Controller", "     (FW)  Time consumed by the controller step."},
    {"CTL_Whole", "         (CTL) Time consumed by the whole controller read."},
    {"CTL_Read", "          (CTL) Time consumed by Reading the controller."},
    {"CTL_Sample", "        (CTL) Time consumed by the sampling-mode query."},
    {"AlphaPalette", "      (EM)  Alphanumeric palette."},
    {"AlphaLayer", "        (EM)  Alphanumeric layer."},
    {"PlayfieldPalette", "  (EM)  Playfield palette."},
    {"PlayfieldLayer", "    (EM)  Playfield layer."},
    {"SpriteBanks", "       (EM)  Sprite banks."},
    {"SpriteClear", "       (EM)  Sprite clear."},
    {"SpriteLayers", "      (EM)  Sprite layers."},
    {"ReadAsync", "         (IO)  Asynchronous reads."},
    {"EM_Controls", "       (EM)  Emulated controls."},
    {"EM_While1", "         (EM)  Emulation loop 1."},
    {"EM_While2", "         (EM)  Emulation loop 2."},
    {"SG_BPrepareBlit", "   (BT)  Create/Call blits."},
    {"SG_BStartBlit", "     (BT)  Start blits."},
    {"SG_BUnCompress", "    (BT)  Uncompress blit sources."},
    {"SG_BColor", "         (BT)  Blit colours."},
    {"SG_BNativeSource", "  (BT)  Native blit sources."},
    {"SG_BControl", "       (BT)  Blit control."},
    {"SG_BShadow", "        (BT)  Shadow blits."},
    {"NativeDraw", ""},
    {"Graphics", "          (API) Graphics."},
};

// Every step name the framework measures must be registered before its first use (an unknown name
// stops the program). The video set-up registers them; a framework used without it (tools, tests) gets
// the catalogue with the table's first use.
NamedTimerTable *table() {
    if (!gFramework)
        return nullptr;
    NamedTimerTable &t = gFramework->namedTimers;
    if (t.Count() == 0)
        for (const TimerName &n : kCatalogue)
            t.Register(n.name, n.description);
    return &t;
}

} // namespace

void fwTimerStart(const char *name) {
    if (NamedTimerTable *t = table())
        t->Start(name);
}

void fwTimerStop(const char *name) {
    if (NamedTimerTable *t = table())
        t->Stop(name);
}

void fwMark(const char *name) {
    if (gFramework && gFramework->timeMonitor)
        gFramework->timeMonitor->BeginSection(name);
}

void fwFrameBegin() {
    if (NamedTimerTable *t = table())
        t->EndFrame();
    if (gFramework && gFramework->timeMonitor)
        gFramework->timeMonitor->Reset();
}

void fwFrameEnd() {
    if (gFramework && gFramework->timeMonitor)
        gFramework->timeMonitor->EndFrame();
}

void fwMonitorStop() {
    if (gFramework && gFramework->timeMonitor)
        gFramework->timeMonitor->Stop();
}

// The video set-up registers the catalogue; a name registered already is not registered twice.
void fwRegisterTimer(const char *name, const char *description) {
    if (gFramework && gFramework->namedTimers.Find(name) < 0)
        gFramework->namedTimers.Register(name, description);
}
