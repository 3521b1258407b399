#include "Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>

namespace host {
namespace {

std::mutex gLogMutex;

FILE *logFile() {
    static FILE *file = [] {
        const char *path = std::getenv("QVL_LOG");
        if (path && *path) {
            if (FILE *f = std::fopen(path, "a")) {
                setvbuf(f, nullptr, _IOLBF, 0);
                return f;
            }
        }
        return stdout;
    }();
    return file;
}

// A message that comes again and again (say once per frame) is printed once; the repeats are counted and
// the count is printed when another message comes or the log is flushed. Only whole lines written by one
// call are compared, so pieces of a line built by several calls always pass.
struct Repeats {
    std::string last; // the last whole line(s) printed by one call; empty when that call left a line open
    bool atLineStart = true;
    unsigned count = 0;
};

Repeats gRepeats;

void printRepeatCount(FILE *f) {
    if (gRepeats.count == 0)
        return;
    std::fprintf(f, "(the line above came %u more time%s)\n", gRepeats.count, gRepeats.count == 1 ? "" : "s");
    gRepeats.count = 0;
}

} // namespace

void hostLogV(const char *format, va_list args) {
    char small[512];
    va_list copy;
    va_copy(copy, args);
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0)
        return;
    std::string text;
    if (size_t(n) < sizeof small) {
        text.assign(small, size_t(n));
    } else {
        text.resize(size_t(n) + 1);
        std::vsnprintf(text.data(), text.size(), format, args);
        text.resize(size_t(n));
    }
    if (text.empty())
        return;
    std::lock_guard<std::mutex> lock(gLogMutex);
    FILE *f = logFile();
    const bool wholeLines = gRepeats.atLineStart && text.back() == '\n';
    if (wholeLines && text == gRepeats.last) {
        ++gRepeats.count;
        return;
    }
    printRepeatCount(f);
    std::fwrite(text.data(), 1, text.size(), f);
    gRepeats.last = wholeLines ? text : std::string();
    gRepeats.atLineStart = text.back() == '\n';
}

void hostLog(const char *format, ...) {
    va_list args;
    va_start(args, format);
    hostLogV(format, args);
    va_end(args);
}

bool hostDebugEnabled() {
    static const bool enabled = [] {
        const char *v = std::getenv("QVL_DEBUG");
        return v && std::strcmp(v, "0") != 0 && *v;
    }();
    return enabled;
}

void hostDebugLogV(const char *format, va_list args) {
    if (hostDebugEnabled())
        hostLogV(format, args);
}

void hostLogFlush() {
    std::lock_guard<std::mutex> lock(gLogMutex);
    FILE *f = logFile();
    printRepeatCount(f);
    gRepeats.last.clear();
    std::fflush(f);
}

} // namespace host
