#include "Log.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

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

} // namespace

void hostLogV(const char *format, va_list args) {
    std::lock_guard<std::mutex> lock(gLogMutex);
    std::vfprintf(logFile(), format, args);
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
    std::fflush(logFile());
}

} // namespace host
