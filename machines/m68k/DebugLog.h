// A small development log of the machine library: a named text file marked with a separator line when
// it opens and when it closes. It lands in the host's log directory.
#pragma once

#include <cstdio>

class DebugLog {
public:
    ~DebugLog() { Close(); }
    // Closes an open log first; 1 when the new file is open.
    int Open(const char *name);
    // 1 when the close succeeded or nothing was open.
    int Close();
    bool IsOpen() const { return file != nullptr; }

private:
    std::FILE *file = nullptr;
};

extern DebugLog gDebugLog;
