/*
 * Starts a group of headless QVLTEST processes as wireless consoles and lets a test watch and
 * steer them. The constructor gives each console its own log, input log, script and MAC, and
 * points every console at one shared ad hoc folder. Console 0 runs as host and the others as
 * clients. The wait methods poll the files the processes write. Kill and the destructor stop and
 * reap any console still running, and WlanOff drops a marker file into the ad hoc folder.
 */
#include "ConsoleProcesses.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/framework/testmodule/ModuleProcess.h"

namespace {

// Console 0 alone taps START every 60 frames from frame 200 (200, 260 … 1940). Every console then
// taps CROSS 40 times and moves the stick, offset by its index so no two consoles send the same
// input.
std::string writeScript(const std::string &path, int console) {
    std::ofstream out(path);
    // The second run of QVLTEST is the game module.
    out << "[QVLTEST#2]\n";
    // START is tapped until the game runs: the first samples of a wireless game are made neutral.
    if (console == 0)
        for (int k = 0; k < 30; ++k)
            out << 200 + 60 * k << " tap START\n";
    for (int k = 0; k < 40; ++k) {
        // For console 1: CROSS button 4 at 257, 280, 303 …; the stick goes to x 50 at 265, 294 …,
        // with y falling from 200 to 161.
        out << 250 + k * 23 + console * 7 << " tap CROSS " << 3 + console << "\n";
        out << 260 + k * 29 + console * 5 << " stick " << console * 50 << " " << 200 - k << "\n";
    }
    out << "[*]\n1 dialog ok\n";
    return path;
}

// A missing or unreadable file counts as 0 lines, so a console that has not written its input log
// yet simply has not reached any frame.
size_t countLines(const std::string &path) {
    std::ifstream in(path);
    size_t n = 0;
    std::string line;
    while (std::getline(in, line))
        ++n;
    return n;
}

} // namespace

ConsoleGroup::ConsoleGroup(int players, const std::string &gameKey) {
    dir = makeTempDir("wireless");
    std::string bin = dir + "/bin", adhoc = dir + "/adhoc";
    mkdir(bin.c_str(), 0700);
    mkdir(adhoc.c_str(), 0700);
    std::string module = binDirectory() + "/QVLTEST";
    // The game module and the front end a lost session returns to are both the stand-in.
    symlink(module.c_str(), (bin + "/QVLTEST").c_str());
    symlink(module.c_str(), (bin + "/VOSH_FE").c_str());
    for (int c = 0; c < players; ++c) {
        Console console;
        std::string tag = dir + "/c" + std::to_string(c);
        console.log = tag + ".log";
        console.inputLog = tag + ".in";
        char mac[32];
        // c = 1 gives "02:00:00:00:00:02" for the environment and "020000000002" as the console's
        // mac, which WlanOff uses as a file name.
        std::snprintf(mac, sizeof mac, "02:00:00:00:00:%02x", unsigned(c + 1) & 0xff);
        char hex[32];
        std::snprintf(hex, sizeof hex, "0200000000%02x", unsigned(c + 1) & 0xff);
        console.mac = hex;
        std::string script = writeScript(tag + ".script", c);
        // The child only sets its environment and execs; if execv fails it exits with 127.
        pid_t pid = fork();
        if (pid == 0) {
            setenv("QVL_HEADLESS", "1", 1);
            setenv("QVL_LOG", console.log.c_str(), 1);
            setenv("QVL_SCRIPT", script.c_str(), 1);
            setenv("QVL_BIN_DIR", bin.c_str(), 1);
            setenv("QVL_DISC_ROOT", dir.c_str(), 1); // the stand-in reads no disc; the folder must exist
            setenv("QVL_ADHOC_DIR", adhoc.c_str(), 1);
            setenv("QVL_ADHOC_MAC", mac, 1);
            setenv("QVL_ADHOC_NICKNAME", ("player" + std::to_string(c)).c_str(), 1);
            // Slot 0 hosts; every other slot joins as a client.
            setenv("QVL_TEST_WIRELESS", c == 0 ? "host" : "client", 1);
            setenv("QVL_TEST_PLAYERS", std::to_string(players).c_str(), 1);
            setenv("QVL_TEST_SLOT", std::to_string(c).c_str(), 1);
            setenv("QVL_TEST_GAME_KEY", gameKey.c_str(), 1);
            setenv("QVL_TEST_INPUT_LOG", console.inputLog.c_str(), 1);
            setenv("QVL_FRAME_LIMIT", "6000", 1); // a safety net: no run outlives its test
            std::string self = bin + "/QVLTEST";
            char *argv[] = {const_cast<char *>(self.c_str()), nullptr};
            execv(self.c_str(), argv);
            _exit(127);
        }
        console.pid = pid;
        consoles.push_back(console);
    }
}

ConsoleGroup::~ConsoleGroup() {
    for (size_t c = 0; c < consoles.size(); ++c)
        Kill(int(c));
}

// True once every console's input log has at least `frames` lines, checked every 100 ms; false if
// the timeout passes first.
bool ConsoleGroup::WaitForFrames(size_t frames, int timeoutMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        bool all = true;
        for (const Console &c : consoles)
            all = all && countLines(c.inputLog) >= frames;
        if (all)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

bool ConsoleGroup::WaitForLog(int console, const std::string &text, int timeoutMs) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        if (Log(console).find(text) != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

// Returns false at once for a console already marked stopped. exitCode is written only on success,
// and a signal is reported as 128 plus its number (SIGKILL gives 137).
bool ConsoleGroup::WaitForExit(int console, int timeoutMs, int *exitCode) {
    Console &c = consoles[size_t(console)];
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (c.running && std::chrono::steady_clock::now() < end) {
        int status = 0;
        if (waitpid(c.pid, &status, WNOHANG) == c.pid) {
            c.running = false;
            *exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            return true;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

void ConsoleGroup::Kill(int console) {
    Console &c = consoles[size_t(console)];
    if (!c.running)
        return;
    // The blocking waitpid reaps the killed child, so a later WaitForExit sees running as false
    // and does not poll it.
    kill(c.pid, SIGKILL);
    waitpid(c.pid, nullptr, 0);
    c.running = false;
}

void ConsoleGroup::WlanOff(int console) {
    // The marker is named by the console's mac, without colons, inside the ad hoc folder every
    // console shares.
    std::ofstream(dir + "/adhoc/" + consoles[size_t(console)].mac + ".wlan_off") << "off\n";
}

// Reads from the start of the input log and stops at `count` lines or at the end of what has been
// written so far.
std::vector<std::string> ConsoleGroup::InputLines(int console, size_t count) const {
    std::ifstream in(consoles[size_t(console)].inputLog);
    std::vector<std::string> lines;
    std::string line;
    while (lines.size() < count && std::getline(in, line))
        lines.push_back(line);
    return lines;
}

std::string ConsoleGroup::Log(int console) const {
    return readFile(consoles[size_t(console)].log);
}
