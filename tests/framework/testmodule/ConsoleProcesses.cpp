/*
 * Starts and watches groups of module processes that play wireless together, each console with its
 * own log, input log, script and memory-stick folder under one temporary directory. The
 * constructors prepare the consoles and link programs into the group's bin folder; StartConsole
 * writes a console's script, builds its environment and forks it, optionally into a network
 * namespace and with an argument area in a memory file. The Wait methods poll the files the
 * processes write until a condition holds or time runs out, and Kill or the destructor ends and
 * reaps each process.
 */
#include "tests/framework/testmodule/ConsoleProcesses.h"

#include <chrono>
#include <fcntl.h>
#include <sched.h>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "tests/framework/testmodule/ModuleProcess.h"

namespace {

// Each script line is a time and an action. Console 0 alone also taps START 30 times, 60 apart
// from 200. CROSS taps and stick lines shift by 7 and 5 per console, so console 1's first lines
// are "257 tap CROSS 4" and "265 stick 50 200", and the stick's last value falls from 200 to 161.
std::string standInScript(int console) {
    std::ostringstream out;
    // The second run of QVLTEST is the game module.
    out << "[QVLTEST#2]\n";
    // START is tapped until the game runs: the first samples of a wireless game are made neutral.
    if (console == 0)
        for (int k = 0; k < 30; ++k)
            out << 200 + 60 * k << " tap START\n";
    for (int k = 0; k < 40; ++k) {
        out << 250 + k * 23 + console * 7 << " tap CROSS " << 3 + console << "\n";
        out << 260 + k * 29 + console * 5 << " stick " << console * 50 << " " << 200 - k << "\n";
    }
    out << "[*]\n1 dialog ok\n";
    return out.str();
}

// A name that already exists in the bin folder is left as it is, since symlink does not replace
// it.
void linkPrograms(const std::string &dir, const std::map<std::string, std::string> &programs) {
    for (const auto &[name, program] : programs)
        symlink((binDirectory() + "/" + program).c_str(), (dir + "/bin/" + name).c_str());
}

// A file that does not exist yet counts 0 lines, so a poll that comes before the process wrote
// anything simply waits.
size_t countLines(const std::string &path) {
    std::ifstream in(path);
    size_t n = 0;
    std::string line;
    while (std::getline(in, line))
        ++n;
    return n;
}

} // namespace

// The delegated constructor links nothing, because its setup has no programs; the programs are
// filled in and linked here, and every console is started before this returns.
ConsoleGroup::ConsoleGroup(int players, const std::string &gameKey) : ConsoleGroup(players, ConsoleSetup{}) {
    // The game module and the front end a lost session returns to are both the stand-in.
    setup_.programs = {{"QVLTEST", "QVLTEST"}, {"VOSH_FE", "QVLTEST"}};
    setup_.script = [](int console) { return standInScript(console); };
    setup_.environment = [players, gameKey](int console) {
        return std::map<std::string, std::string>{
            {"QVL_TEST_WIRELESS", console == 0 ? "host" : "client"},
            {"QVL_TEST_PLAYERS", std::to_string(players)},
            {"QVL_TEST_SLOT", std::to_string(console)},
            {"QVL_TEST_GAME_KEY", gameKey},
        };
    };
    linkPrograms(dir, setup_.programs);
    for (int c = 0; c < players; ++c)
        StartConsole(c);
}

// Makes the group's folder with bin and adhoc inside it and records each console's file names;
// nothing is started, and running stays false until StartConsole.
ConsoleGroup::ConsoleGroup(int players, const ConsoleSetup &setup) : setup_(setup) {
    dir = makeTempDir("wireless");
    mkdir((dir + "/bin").c_str(), 0700);
    mkdir((dir + "/adhoc").c_str(), 0700);
    linkPrograms(dir, setup_.programs);
    for (int c = 0; c < players; ++c) {
        Console console;
        const std::string tag = dir + "/c" + std::to_string(c);
        console.log = tag + ".log";
        console.inputLog = tag + ".in";
        char hex[32];
        // Console c gets the address 02:00:00:00:00:(c+1) in hex, kept here without colons, so
        // console 0 is 020000000001; WlanOff names its marker file after this form.
        std::snprintf(hex, sizeof hex, "0200000000%02x", unsigned(c + 1) & 0xff);
        console.mac = hex;
        console.running = false;
        consoles.push_back(console);
    }
}

void ConsoleGroup::StartConsole(int c) {
    Console &console = consoles[size_t(c)];
    const std::string tag = dir + "/c" + std::to_string(c);
    const std::string script = tag + ".script";
    // The script is rewritten on each start; without a script function the file is empty.
    std::ofstream(script) << (setup_.script ? setup_.script(c) : std::string());
    std::map<std::string, std::string> env = {
        {"QVL_HEADLESS", "1"},
        {"QVL_LOG", console.log},
        {"QVL_SCRIPT", script},
        {"QVL_BIN_DIR", dir + "/bin"},
        {"QVL_DISC_ROOT", dir}, // the stand-in reads no disc; the folder must exist
        {"QVL_MS_ROOT", tag + "-ms"},
        {"QVL_ADHOC_DIR", dir + "/adhoc"},
        {"QVL_ADHOC_NICKNAME", "player" + std::to_string(c)},
        {"QVL_TEST_INPUT_LOG", console.inputLog},
        {"QVL_FRAME_LIMIT", "6000"}, // a safety net: no run outlives its test
    };
    char mac[32];
    std::snprintf(mac, sizeof mac, "02:00:00:00:00:%02x", unsigned(c + 1) & 0xff);
    env["QVL_ADHOC_MAC"] = mac;
    // The setup's environment is applied after the defaults, so it can replace any of them, as
    // standInLobbySetup does with QVL_DISC_ROOT.
    if (setup_.environment)
        for (const auto &[name, value] : setup_.environment(c))
            env[name] = value;
    // A start containing a slash is used as a path; a bare name is looked up in the group's bin
    // folder, so the default runs dir/bin/QVLTEST.
    const std::string self =
        setup_.start.find('/') != std::string::npos ? setup_.start : dir + "/bin/" + setup_.start;
    const std::vector<uint8_t> area = setup_.area ? setup_.area(c) : std::vector<uint8_t>();
    int areaFd = -1;
    // The memory file is made without close-on-exec, so the child keeps the descriptor across
    // execv and finds its number in QVL_ARGS_FD; if creating or filling it fails, the console
    // starts without an area.
    if (!area.empty()) {
        areaFd = memfd_create("console-area", 0);
        if (areaFd >= 0 && write(areaFd, area.data(), area.size()) != ssize_t(area.size())) {
            close(areaFd);
            areaFd = -1;
        }
    }
    const std::string netns = setup_.networkNamespace ? setup_.networkNamespace(c) : std::string();
    pid_t pid = fork();
    // Everything up to execv runs in the child, so the namespace switch and setenv calls leave the
    // test process untouched; exit status 126 means the namespace could not be entered, 127 that
    // execv failed.
    if (pid == 0) {
        if (!netns.empty()) {
            // As "ip netns exec" does, without a process of its own between the test and the console.
            const int nsFd = open(("/run/netns/" + netns).c_str(), O_RDONLY | O_CLOEXEC);
            if (nsFd < 0 || setns(nsFd, CLONE_NEWNET) != 0)
                _exit(126);
            close(nsFd);
        }
        for (const auto &[name, value] : env)
            setenv(name.c_str(), value.c_str(), 1);
        if (areaFd >= 0)
            setenv("QVL_ARGS_FD", std::to_string(areaFd).c_str(), 1);
        char *argv[] = {const_cast<char *>(self.c_str()), nullptr};
        execv(self.c_str(), argv);
        _exit(127);
    }
    if (areaFd >= 0)
        close(areaFd);
    console.pid = pid;
    console.running = true;
}

ConsoleGroup::~ConsoleGroup() {
    for (size_t c = 0; c < consoles.size(); ++c)
        Kill(int(c));
}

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

// A signal death reports 128 plus the signal number, as a shell does. A console that is not
// running (never started, already reaped or killed) returns false at once and leaves exitCode
// untouched.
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

// Every log is read again on each round; once all consoles have `count` sums, each list is cut to
// exactly `count`, so consoles that ran further compare frame by frame with the slowest.
std::vector<std::vector<std::string>> ConsoleGroup::WaitForFrameSums(const std::string &tag, size_t count,
                                                                     int timeoutMs) {
    std::vector<std::vector<std::string>> sums(consoles.size());
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (std::chrono::steady_clock::now() < end) {
        bool all = true;
        for (size_t c = 0; c < consoles.size(); ++c) {
            sums[c] = frameSums(Log(int(c)), tag);
            all = all && sums[c].size() >= count;
        }
        if (all) {
            for (std::vector<std::string> &s : sums)
                s.resize(count);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return sums;
}

// SIGKILL cannot be caught, and the blocking waitpid then reaps the child, so no zombie remains.
void ConsoleGroup::Kill(int console) {
    Console &c = consoles[size_t(console)];
    if (!c.running || c.pid <= 0)
        return;
    kill(c.pid, SIGKILL);
    waitpid(c.pid, nullptr, 0);
    c.running = false;
}

void ConsoleGroup::WlanOff(int console) {
    std::ofstream(dir + "/adhoc/" + consoles[size_t(console)].mac + ".wlan_off") << "off\n";
}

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

// Every console starts as QVLTEST from the build folder, while the name QVLTEST in the group's bin
// folder links to `module`, so the hand-over to QVLTEST runs the module under test.
ConsoleSetup standInLobbySetup(const std::string &module, int players) {
    ConsoleSetup setup;
    setup.start = binDirectory() + "/QVLTEST";
    setup.programs = {{"QVLTEST", module}, {"VOSH_FE", "QVLTEST"}};
    setup.script = [](int console) { return "[QVLTEST#2]\n" + lockStepPads(console) + "[*]\n1 dialog ok\n"; };
    setup.environment = [players](int console) {
        return std::map<std::string, std::string>{
            {"QVL_DISC_ROOT", std::string(QVL_BINARY_DIR) + "/disc"},
            {"QVL_TEST_WIRELESS", console == 0 ? "host" : "client"},
            {"QVL_TEST_PLAYERS", std::to_string(players)},
            {"QVL_TEST_SLOT", std::to_string(console)},
            {"QVL_DEBUG", "1"},
        };
    };
    return setup;
}

// Console 0 taps LEFT at 300, 340, ... and console 1 taps UP at 320, 360, ..., so the two consoles
// never tap at the same time.
std::string lockStepPads(int console) {
    std::ostringstream out;
    if (console == 0)
        out << "100 press START\n";
    for (int k = 0; k < 40; ++k)
        out << 300 + 40 * k + 20 * console << " tap " << (console == 0 ? "LEFT" : "UP") << " 10\n";
    return out.str();
}

// The line is kept from where the key starts, dropping whatever came before it on that line; a
// line with two keys yields one entry, from the first.
std::vector<std::string> frameSums(const std::string &log, const std::string &tag) {
    const std::string key = tag + " frame ";
    std::vector<std::string> out;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line))
        if (const size_t at = line.find(key); at != std::string::npos)
            out.push_back(line.substr(at));
    return out;
}
