// Minimal form until the time monitor and named timers land: nothing is measured.
#include "framework/Profiling.h"

void fwTimerStart(const char *) {}
void fwTimerStop(const char *) {}
void fwMark(const char *) {}
void fwFrameBegin() {}
void fwFrameEnd() {}
void fwMonitorStop() {}
void fwRegisterTimer(const char *, const char *) {}
