/*
 * Opens and closes the global development log, writing a separator line at both ends; Open closes
 * any earlier file first and fails when the host gives no path.
 */
#include "DebugLog.h"

#include <string>

#include "host/Options.h"

DebugLog gDebugLog;

namespace {
constexpr char kSeparator[] = "--------------------------------\n";
}

int DebugLog::Open(const char *name) {
    Close();
    const std::string path = host::hostLogFilePath(name);
    if (path.empty())
        return 0;
    file = std::fopen(path.c_str(), "w");
    if (!file)
        return 0;
    std::fputs(kSeparator, file);
    return 1;
}

int DebugLog::Close() {
    if (!file)
        return 1;
    std::fputs(kSeparator, file);
    const int closed = std::fclose(file) == 0 ? 1 : 0;
    file = nullptr;
    return closed;
}
