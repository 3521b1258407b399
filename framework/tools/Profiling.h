// Named timers and time-monitor marks of the framework's frame steps. They measure and display; they
// never change what a frame does.
#pragma once

class NamedTimerTable;

void fwTimerStart(const char *name);
void fwTimerStop(const char *name);
void fwMark(const char *name);        // time-monitor section
void fwFrameBegin();                  // close the timers' previous frame, begin a time-monitor frame
void fwFrameEnd();                    // close the time-monitor frame
void fwMonitorStop();                 // stop the time monitor (message screens, hand-over)
// The framework's catalogue of named timers with their descriptions, registered by the video set-up (and
// by the table's first use where there is none).
void RegisterTimerCatalogue(NamedTimerTable &table);
