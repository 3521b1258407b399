// Stand-in module processes playing wireless together on the loopback medium: each one gathers in a lobby
// as host or client, hands over to itself with "-qz" and logs the pads of every emulated frame.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

struct Console {
    pid_t pid = -1;
    std::string log;
    std::string inputLog;
    std::string mac; // hex digits, as the medium names its files
    bool running = true;
};

class ConsoleGroup {
public:
    ConsoleGroup(int players, const std::string &gameKey);
    ~ConsoleGroup(); // ends every process still running

    // Waits until every console logged `frames` frames; false on time-out.
    bool WaitForFrames(size_t frames, int timeoutMs);
    // Waits until the console's log holds `text`; false on time-out.
    bool WaitForLog(int console, const std::string &text, int timeoutMs);
    bool WaitForExit(int console, int timeoutMs, int *exitCode);
    void Kill(int console);
    void WlanOff(int console);
    std::vector<std::string> InputLines(int console, size_t count) const;
    std::string Log(int console) const;

    std::vector<Console> consoles;
    std::string dir;
};
