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
    // The program each console starts, by its name in the group's bin folder or by a path.
    std::string start = "QVLTEST";
    // Names in the bin folder and the built programs they stand for.
    std::map<std::string, std::string> programs;
    // The input script of a console.
    std::function<std::string(int console)> script;
    // More environment of a console (set in the child before it starts).
    std::function<std::map<std::string, std::string>(int console)> environment;
    // The argument area a console starts with, as a hand-over gives it (none when empty).
    std::function<std::vector<uint8_t>(int console)> area;
    // The network namespace (a name under /run/netns) a console runs in; the test's own when empty.
    std::function<std::string(int console)> networkNamespace;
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
    // Waits until every console logged `count` frame sums of `tag` (see frameSums) and gives each
    // console's first `count`; on time-out, each console's sums so far.
    std::vector<std::vector<std::string>> WaitForFrameSums(const std::string &tag, size_t count,
                                                           int timeoutMs);
    void Kill(int console);
    void WlanOff(int console);
    std::vector<std::string> InputLines(int console, size_t count) const;
    std::string Log(int console) const;

    std::vector<Console> consoles;
    std::string dir;

private:
    ConsoleSetup setup_;
};

// Consoles of a game module in one wireless game: the stand-in gathers them in its lobby and hands over with
// "-qz" to `module`, which stands in the group's bin folder as the stand-in's game (QVLTEST); a lost session
// returns to the stand-in. The module runs on the demo disc with its debug log on, playing lockStepPads.
ConsoleSetup standInLobbySetup(const std::string &module, int players);

// A console's pads in a wireless game whose consoles must run in lock step. The "Press START button" prompt
// of a wireless game takes a START that goes down after its first 100 samples, which are made neutral, and
// the prompt's start varies with the lobby and the loading: the host presses START early and keeps it down,
// so the first real sample after the neutral ones is the press, whenever that is. The game holds a START
// that is down when it begins, so it stays out of play. Each console's own direction goes down many times
// over the run, so both consoles' pads are in the frames whenever the game begins.
std::string lockStepPads(int console);

// The "TAG frame N memory H" lines of a log, in order (other debug output may end without a line break, so
// a sum can follow it on the same line).
std::vector<std::string> frameSums(const std::string &log, const std::string &tag);
