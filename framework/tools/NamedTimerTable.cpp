/*
 * Keeps up to 45 named timers in a bounds-checked table, each found by the hash of its name. Start
 * and Stop bracket a step and add its microseconds to the timer's frame total. EndFrame, run once
 * per frame, pushes each total into a 100-entry ring and averages the ring. The Draw methods print
 * the average and the newest value to the debug log. A name that was never registered makes Find
 * return -1, and the table stops the program at Timer(-1).
 */
#include "NamedTimerTable.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "HashString.h"
#include "host/Clock.h"
#include "host/Log.h"

namespace {

// Only the low 32 bits of the microsecond clock are kept. Stop's unsigned subtraction still gives
// the right length across a wrap: a start of 0xFFFFFF00 and an end of 0x00000100 give 512.
uint32_t clockLow() {
    return uint32_t(host::hostTimeUs());
}

// Cuts the text to 127 characters plus the terminator; a null source stores an empty string.
void copyCut(char (&to)[128], const char *from) {
    std::snprintf(to, sizeof to, "%s", from ? from : "");
}

void debugLog(const char *format, ...) __attribute__((format(printf, 1, 2)));
void debugLog(const char *format, ...) {
    va_list args;
    va_start(args, format);
    host::hostDebugLogV(format, args);
    va_end(args);
}

// The console prints these lines with the graphics library's debug print; here they go to the debug log.
void debugText(int x, int y, uint32_t colour, const char *text) {
    debugLog("timer at %d,%d colour %08x: %s\n", x, y, colour, text);
}

} // namespace

void NamedTimerTable::Register(const char *name, const char *description) {
    if (count >= capacity) {
        host::hostLog("Array overrun detected.\n");
        host::hostLogFlush();
        std::fputs("Array overrun detected.\n", stderr);
        std::abort();
    }
    sNamedTimer &t = timers[count];
    copyCut(t.name, name);
    copyCut(t.description, description);
    // The hash is taken from the stored name, which may have been cut.
    t.hash = HashString(t.name, int(std::strlen(t.name)));
    ++count;
}

int NamedTimerTable::FindByHash(uint32_t hash) const {
    // From the last to the first: of two names with the same hash the later one is found.
    for (int i = count - 1; i >= 0; --i)
        if (timers[i].hash == hash)
            return i;
    return -1;
}

int NamedTimerTable::Find(const char *name) const {
    return FindByHash(HashString(name, name ? int(std::strlen(name)) : 0));
}

sNamedTimer &NamedTimerTable::Timer(int index) {
    return timers[index];
}

void NamedTimerTable::Start(const char *name) {
    Timer(Find(name)).start = clockLow();
}

uint32_t NamedTimerTable::Stop(const char *name) {
    sNamedTimer &t = Timer(Find(name));
    uint32_t d = clockLow() - t.start;
    t.frameTotal += d;
    return d;
}

void NamedTimerTable::EndFrame() {
    for (int i = count - 1; i >= 0; --i) {
        sNamedTimer &t = timers[i];
        if (t.ringCount < t.ringCapacity) {
            t.ring[t.ringCount] = t.frameTotal;
            t.ringCount += 1;
            t.newest = t.ringCount - 1;
        } else {
            // Once the ring is full, the slot after the newest one holds the oldest total and is
            // overwritten.
            t.newest = (t.newest + 1) % t.ringCapacity;
            t.ring[t.newest] = t.frameTotal;
        }
        uint64_t sum = 0;
        for (int k = 0; k < t.ringCount; ++k)
            sum += t.ring[k];
        // ringCount is at least 1 here, so this never divides by zero; totals of 100 and 200
        // average 150.
        t.average = uint32_t(sum / uint64_t(t.ringCount));
        t.start = 0;
        t.frameTotal = 0;
    }
}

void NamedTimerTable::DrawTimer(const char *name, int x, int y, uint32_t colour) {
    sNamedTimer &t = Timer(Find(name));
    char line[192];
    // ring[newest] is read while newest is still -1 until the first EndFrame, so drawing before
    // that stops the program.
    std::snprintf(line, sizeof line, "%6dus(avg) %6dus(now) %s", int(t.average), int(t.ring[t.newest]), name);
    debugText(x, y, colour, line);
}

void NamedTimerTable::DrawMainLoopTimes(const char *label, int x, int y, uint32_t colour) {
    sNamedTimer &loop = Timer(Find("FW_Mainloop"));
    sNamedTimer &vblank = Timer(Find("FW_VBlank"));
    sNamedTimer &debug = Timer(Find("FW_DebugDisplay"));
    // Main-loop time less the vblank wait and the debug display: averages of 16000, 9000 and 1000
    // give 6000 us. All three names must be registered.
    int average = int(loop.average) - int(vblank.average) - int(debug.average);
    int now = int(loop.ring[loop.newest]) - int(vblank.ring[vblank.newest]) - int(debug.ring[debug.newest]);
    char line[192];
    std::snprintf(line, sizeof line, "%6dus(avg) %6dus(now) %s", average, now, label ? label : "");
    debugText(x, y, colour, line);
}

void NamedTimerTable::FlushDebugText() {
    host::hostLogFlush();
}
