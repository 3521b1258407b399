// The framework's profiling marks, backed by the named timer table and the time monitor.
#include "Profiling.h"

#include <cstdio>
#include <cstring>

#include "framework/flow/Framework.h"
#include "TimeMonitor.h"

namespace {

struct TimerName {
    const char *name;
    const char *description;
};

// The framework's catalogue, in registration order. The descriptions are stored behind leading blanks
// that bring name and blanks to one width, so that names and descriptions line up when printed.
constexpr TimerName kCatalogue[] = {
    {"DrawLayers", "(API) All time spent in PSPFramework::DrawLayers"},
    {"NonTextLayers", "(API) PSPFramework::DrawLayers' Non-Text Layers"},
    {"BeginFrame", "(API) PSPFramework::DrawLayers' Begin Frame Stuff"},
    {"EndFrame", "(API) PSPFramework::DrawLayers' End Frame Stuff"},
    {"FW_OtherTasks", "(FW)  Main Loop Misc Tasks."},
    {"FW_CPU", "(FW)  Total Emulation (CPU) Time."},
    {"FW_Finish", "(FW)  Time consumed by Finish Call."},
    {"FW_Sync", "(FW)  Time consumed by Sync'ing to Finish."},
    {"FW_VBlank", "(FW)  Time consumed by VBlank Wait."},
    {"FW_SwapBuff", "(FW)  Time consumed by Swap Buffers."},
    {"FW_RenderToLayers", "(FW)  Time to (sw) blit to Layers."},
    {"FW_DrawLayers", "(FW)  Time to send Layers into the GPU pipe."},
    {"FW_Sound", "(FW)  Time consumed by Sound."},
    {"FW_Mainloop", "(FW)  Time consumed by Whole main loop."},
    {"FW_Managers", "(FW)  Time consumed by Memorycard and Network."},
    {"FW_DebugDisplay", "(FW)  Time consumed by displaying debug timings."},
    {"FW_UpdateWhileIdle", "(FW)  Time consumed by VOSH_FE Update."},
    {"FW_Controller", "(FW)  Time consumed by Conrollers."},
    {"CTL_Whole", "(CTL) Time consumed by Whole Controller routine."},
    {"CTL_Read", "(CTL) Time consumed by Reading the controller."},
    {"CTL_Sample", "(CTL) Time consumed by GetSampleMode."},
    {"AlphaPalette", "(RTL) RenderToLayer's Alpha palette."},
    {"AlphaLayer", "(RTL) RenderToLayer's Alpha layer."},
    {"PlayfieldPalette", "(RTL) RenderToLayer's Playfield palette."},
    {"PlayfieldLayer", "(RTL) RenderToLayer's Playfield layer."},
    {"SpriteBanks", "(RTL) RenderToLayer's Sprite banks."},
    {"SpriteClear", "(RTL) RenderToLayer's Clearing sprite layer."},
    {"SpriteLayers", "(RTL) RenderToLayer's Sprite layers."},
    {"ReadAsync", "(FIO) File 'async' reads."},
    {"EM_Controls", "(EM)  CPU Controls."},
    {"EM_While1", "(EM)  CPU Run for VBlank Interval."},
    {"EM_While2", "(EM)  CPU Run for V-Retrace."},
    {"SG_BPrepareBlit", "(BT)  Create/Call blits."},
    {"SG_BStartBlit", "(BT)  Search for Index."},
    {"SG_BUnCompress", "(BT)  Uncompress blit."},
    {"SG_BColor", "(BT)  Create DrawList."},
    {"SG_BNativeSource", "(BT)  Search for Index."},
    {"SG_BControl", "(BT)  Search for Index."},
    {"SG_BShadow", "(BT)  Search for Index."},
    {"NativeDraw", "(BT)  Search for Index."},
    {"Graphics", "(BT)  Overall."},
};
constexpr int kNameColumn = 18; // a name and the blanks before its description

// Every step name the framework measures must be registered before its first use (an unknown name
// stops the program). The video set-up registers them; a framework used without it (tools, tests) gets
// the catalogue with the table's first use.
NamedTimerTable *table() {
    if (!gFramework)
        return nullptr;
    NamedTimerTable &t = gFramework->namedTimers;
    if (t.Count() == 0)
        RegisterTimerCatalogue(t);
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

// A name registered already (the table's first use registered the catalogue) is not registered twice.
void RegisterTimerCatalogue(NamedTimerTable &table) {
    for (const TimerName &n : kCatalogue) {
        if (table.Find(n.name) >= 0)
            continue;
        char description[sizeof sNamedTimer::description];
        const int blanks = kNameColumn - int(std::strlen(n.name));
        std::snprintf(description, sizeof description, "%*s%s", blanks > 0 ? blanks : 0, "", n.description);
        table.Register(n.name, description);
    }
}
