/*
 * Gives the time monitor its clock and its text output. Reset restarts the time base, and GetTime
 * returns the time since then divided by 100, which is 100 us units with the host's microsecond
 * clock. WriteCaptions and WriteSample print a tab-separated header line and one line per frame
 * through the framework's debug print.
 */
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/flow/Framework.h"
#include "TimeMonitor.h"
#include "host/Clock.h"

uint64_t PSPTimeMonitor::Now() const {
    return clock ? clock() : host::hostTimeUs();
}

void PSPTimeMonitor::Reset() {
    TimeMonitor::Reset();
    timeBase = Now();
    std::memset(statistics, 0, sizeof statistics);
}

void PSPTimeMonitor::HideDescriptions() {
    if (descriptionsLayer)
        descriptionsLayer->visible = 0;
}

int32_t PSPTimeMonitor::GetTime() {
    uint64_t now = Now();
    // A clock that reads behind the base returns 0 instead of wrapping the unsigned difference.
    if (now < timeBase) {
        lastDifference = 0;
        return 0;
    }
    lastDifference = now - timeBase;
    return int32_t(lastDifference / 100);
}

void PSPTimeMonitor::SectionOpened(int index) {
    // kMaxSections itself is accepted, because EndFrame's closing entry sits at index
    // sectionCount, which reaches kMaxSections when every section is used.
    if (index >= 0 && index <= kMaxSections)
        sectionClock[index] = lastDifference;
}

void PSPTimeMonitor::WriteCaptions() {
    if (!gFramework)
        return;
    gFramework->DebugPrintf("\n******************* change captions ****************************\n\n");
    std::string line = "total";
    for (int j = 0; j < sectionCount; ++j)
        line += std::string("\t") + (sections[j].name ? sections[j].name : "");
    line += "\toverhead\n";
    gFramework->DebugPrintf("%s", line.c_str());
}

void PSPTimeMonitor::WriteSample() {
    if (!graphLayer || !gFramework)
        return;
    int32_t total = FrameTotal();
    // One line per frame, built in the monitor's own text area and cut at its end.
    int n = std::snprintf(logText, sizeof logText, "%c %d", total > 169 ? '!' : '.', total);
    // snprintf returns the length it wanted, so once n reaches the buffer size nothing more is
    // appended and the size passed to it never goes negative.
    for (int j = 0; j < sectionCount && n >= 0 && size_t(n) < sizeof logText; ++j)
        n += std::snprintf(logText + n, sizeof logText - size_t(n), "\t%d",
                           sections[j + 1].start - sections[j].start);
    if (n >= 0 && size_t(n) < sizeof logText)
        n += std::snprintf(logText + n, sizeof logText - size_t(n), "\t%d\n", overhead);
    logPosition = std::min<int32_t>(n < 0 ? 0 : n, int32_t(sizeof logText) - 1);
    gFramework->DebugPrintf("%s", logText);
}
