// Module processes playing wireless together on the loopback medium. By default each is the stand-in
// module, which gathers in a lobby as host or client, hands over to itself with "-qz" and logs the pads
// of every emulated frame; a setup can start other programs (the real front end) with scripts of its own.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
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

struct ConsoleSetup {
    // The program each console starts, by its name in the group's bin folder.
    std::string start = "QVLTEST";
    // Names in the bin folder and the built programs they stand for.
    std::map<std::string, std::string> programs;
    // The input script of a console.
    std::function<std::string(int console)> script;
    // More environment of a console (set in the child before it starts).
    std::function<std::map<std::string, std::string>(int console)> environment;
    // The argument area a console starts with, as a hand-over gives it (none when empty).
    std::function<std::vector<uint8_t>(int console)> area;
};

class ConsoleGroup {
public:
    // The stand-in module as every console, all started at once.
    ConsoleGroup(int players, const std::string &gameKey);
    // Prepares `players` consoles of a setup; StartConsole starts each.
    ConsoleGroup(int players, const ConsoleSetup &setup);
    ~ConsoleGroup(); // ends every process still running

    void StartConsole(int console);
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

private:
    ConsoleSetup setup_;
};
