// The framework's profiling marks, backed by the named timer table and the time monitor.
#include "framework/Profiling.h"

#include "framework/Framework.h"
#include "framework/TimeMonitor.h"

// Every mark checks gFramework first, so calls made before the framework exists or after it is
// gone do nothing.
void fwTimerStart(const char *name) {
    if (gFramework)
        gFramework->namedTimers.Start(name);
}

void fwTimerStop(const char *name) {
    if (gFramework)
        gFramework->namedTimers.Stop(name);
}

void fwMark(const char *name) {
    if (gFramework && gFramework->timeMonitor)
        gFramework->timeMonitor->BeginSection(name);
}

// The named timers' frame is closed even when no time monitor is attached; only the monitor's
// reset depends on timeMonitor being set.
void fwFrameBegin() {
    if (!gFramework)
        return;
    gFramework->namedTimers.EndFrame();
    if (gFramework->timeMonitor)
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

void fwRegisterTimer(const char *name, const char *description) {
    if (gFramework)
        gFramework->namedTimers.Register(name, description);
}
