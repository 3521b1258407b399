// Every module headless on a copy of the demo disc whose program member is damaged: all 0xFF, all zero, or
// the demo program with its first 1,024 bytes flipped. Each run must reach its frame limit and end with
// status 0, whatever the program does; a 68000 module stops its processor on the first fault it cannot go
// past, says why once in its log (not once per instruction fetched) and shows the reason on its screen.
// The modules of the other processors run the all-0xFF program to the limit as well.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "testkit/common/ArchiveWriter.h"
#include "tests/framework/testmodule/ModuleProcess.h"
#include "tests/host/GfxTestSupport.h"

extern char **environ;

namespace fs = std::filesystem;

namespace {

constexpr int kFrameLimit = 300;
// Runs at once: enough to overlap the modules' start-up, few enough for a machine with two cores.
constexpr size_t kParallelRuns = 4;
// A run that has not ended by then never will (a held module ends its 300 frames in a few seconds).
constexpr int kGiveUpSeconds = 600;
// The console log of a run that only reports its stop (the 0xFF runs log a few kilobytes).
constexpr size_t kLogLimit = 64 * 1024;

enum class Damage { AllFF, AllZero, FirstKFlipped };

const char *damageName(Damage d) {
    switch (d) {
    case Damage::AllFF:
        return "all 0xFF";
    case Damage::AllZero:
        return "all zero";
    case Damage::FirstKFlipped:
        return "first 1,024 bytes flipped";
    }
    return "";
}

void damage(std::vector<uint8_t> &program, Damage d) {
    switch (d) {
    case Damage::AllFF:
        std::fill(program.begin(), program.end(), uint8_t(0xFF));
        break;
    case Damage::AllZero:
        std::fill(program.begin(), program.end(), uint8_t(0));
        break;
    case Damage::FirstKFlipped: {
        // A fixed sequence, so every run damages the same bits; each byte changes.
        uint32_t seed = 0x2545F491;
        for (size_t i = 0; i < program.size() && i < 1024; ++i) {
            seed = seed * 1664525u + 1013904223u;
            program[i] ^= uint8_t((seed >> 24) | 1);
        }
        break;
    }
    }
}

struct Case {
    const char *module;
    const char *archive;               // in classic/ of the demo disc
    std::vector<const char *> members; // every program member of the game (OSTRANY has two variants)
    std::vector<std::string> arguments;
    bool stopsOnFault; // the 68000 meets a fault: the processor stops and the module shows why
    Damage damage;
    bool leaves = false; // the player leaves through the pause menu (EXIT GAME, YES) before the limit
};

// Pause menu, EXIT GAME, YES: the module hands over to the front end.
const char kLeaveScript[] =
    "150 tap SELECT\n+20 tap DOWN\n+20 tap DOWN\n+20 tap CROSS\n+20 tap DOWN\n+20 tap CROSS\n";

std::vector<Case> cases() {
    struct Module {
        const char *module, *archive;
        std::vector<const char *> members;
        std::vector<std::string> arguments;
    };
    const Module m68k[] = {
        {"FERROND", "FERROND.SR", {"fixedcpu.Frr"}, {}},
        {"ULTHANE", "ULTH.SR", {"ulthane.rom"}, {"-game", "ulth"}},
        {"ULTHANE", "DRAV.SR", {"dravenhall.rom"}, {"-game", "drav"}},
        {"OSTRANY", "OSTRA.SR", {"FixedCpu.os2", "FixedCpu.os4"}, {}},
        {"RIVULO", "RIVU.SR", {"fixedcpu.Rvl"}, {}},
        {"SOLLUMBRA", "SOLL.SR", {"fixedcpu.sll"}, {}},
        {"QUIB", "QUIB.SR", {"fixedcpu.Qub"}, {}},
        {"GRIDMOOR", "GRIDM.SR", {"gridmoor2p.rom"}, {}},
        {"KRELLOS", "KRELLOS.SR", {"krellos.rom"}, {}},
    };
    std::vector<Case> all;
    for (Damage d : {Damage::AllFF, Damage::AllZero, Damage::FirstKFlipped}) {
        for (const Module &m : m68k) {
            // Zeros are a valid instruction (ORI.B #0,D0) the processor runs through the whole space until it
            // meets a word it cannot run. FERROND's never meets one: its native idle wait sits at 0x444 in
            // the program, and every interrupt (vector 0) runs the zeros back into it, as the board would.
            const bool neverFaults = std::string(m.module) == "FERROND" && d == Damage::AllZero;
            all.push_back({m.module, m.archive, m.members, m.arguments, !neverFaults, d});
        }
    }
    // The pause menu still works on a stopped machine.
    for (const Module &m : m68k)
        all.push_back({m.module, m.archive, m.members, m.arguments, true, Damage::AllFF, true});
    // One module per other processor family.
    all.push_back({"KELVISH", "SG1.SR", {"sg1.rom"}, {}, false, Damage::AllFF});
    all.push_back({"Brisko", "BRISKO.SR", {"fixedcpu.brs"}, {}, false, Damage::AllFF});
    all.push_back({"TALMOR", "Q1.SR", {"vexaris.dat"}, {"-game", "Vexaris"}, false, Damage::AllFF});
    all.push_back({"QUELLMAW", "MAW.SR", {"game1.inf"}, {}, false, Damage::AllFF});
    return all;
}

std::string describe(const Case &c) {
    std::string text = std::string(c.module) + " (" + c.archive;
    for (const std::string &a : c.arguments)
        text += " " + a;
    return text + ", program " + damageName(c.damage) + (c.leaves ? ", left through the pause menu)" : ")");
}

// A disc root beside the demo disc: every archive linked from it, the case's archive written anew.
void makeDisc(const Case &c, const std::string &root) {
    const fs::path demo = fs::path(QVL_BINARY_DIR) / "disc" / "classic";
    const fs::path classic = fs::path(root) / "classic";
    fs::create_directories(classic);
    for (const auto &entry : fs::directory_iterator(demo))
        if (entry.path().filename() != c.archive)
            fs::create_symlink(entry.path(), classic / entry.path().filename());
    std::vector<testkit::SrEntrySpec> entries;
    std::string error;
    if (!testkit::checkSrArchive(testkit::readFile((demo / c.archive).string()), &entries, &error))
        throw std::runtime_error(std::string(c.archive) + ": " + error);
    int damaged = 0;
    for (testkit::SrEntrySpec &e : entries) {
        for (const char *member : c.members) {
            if (e.name == member) {
                damage(e.data, c.damage);
                ++damaged;
            }
        }
    }
    if (damaged != int(c.members.size()))
        throw std::runtime_error(std::string(c.archive) + ": a program member is not on the demo disc");
    testkit::writeSrArchive((classic / c.archive).string(), entries);
}

struct DamagedRun {
    const Case *c = nullptr;
    std::string dir;
    pid_t pid = -1;
    int exitCode = -1;
    bool gaveUp = false;
};

// Starts the module with its environment built before the fork, so the child only execs.
pid_t start(const std::string &executable, const std::map<std::string, std::string> &overrides,
            const std::vector<std::string> &arguments) {
    std::map<std::string, std::string> env;
    for (char **e = environ; *e; ++e) {
        const std::string entry = *e;
        const size_t eq = entry.find('=');
        if (eq != std::string::npos)
            env[entry.substr(0, eq)] = entry.substr(eq + 1);
    }
    for (const auto &[name, value] : overrides)
        env[name] = value;
    std::vector<std::string> envText;
    for (const auto &[name, value] : env)
        envText.push_back(name + "=" + value);
    std::vector<char *> envp, argv;
    for (std::string &s : envText)
        envp.push_back(s.data());
    envp.push_back(nullptr);
    std::string exe = executable;
    std::vector<std::string> args = arguments;
    argv.push_back(exe.data());
    for (std::string &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        execve(exe.c_str(), argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

std::map<std::string, std::string> environmentFor(const DamagedRun &r, const ModuleSandbox &box) {
    std::map<std::string, std::string> env = box.Environment("", std::to_string(kFrameLimit));
    env["QVL_DISC_ROOT"] = r.dir + "/disc";
    env["QVL_HOST_ROOT"] = r.dir + "/disc";
    env["QVL_MS_ROOT"] = r.dir + "/ms";
    env["QVL_LOG"] = r.dir + "/log.txt";
    env["QVL_DEBUG"] = "0"; // the log a player's run writes
    env["QVL_HEADLESS"] = "1";
    env["QVL_FRAME_LOG"] = r.dir + "/frames.log";
    env["QVL_CAPTURE_DIR"] = r.dir;
    env["QVL_CAPTURE_FRAMES"] = std::to_string(kFrameLimit);
    env["QVL_LAUNCH_CAPTURE"] = r.dir + "/launch";
    env["QVL_SCRIPT"] = r.dir + "/script";
    std::ofstream(r.dir + "/script") << "[" << r.c->module << "]\n" << (r.c->leaves ? kLeaveScript : "");
    return env;
}

// Runs every case, kParallelRuns at a time; a run still going after kGiveUpSeconds is killed.
void runAll(std::vector<DamagedRun> &runs, std::map<std::string, ModuleSandbox> &boxes) {
    size_t next = 0, running = 0;
    std::map<pid_t, DamagedRun *> byPid;
    std::map<pid_t, time_t> started;
    while (next < runs.size() || running > 0) {
        while (running < kParallelRuns && next < runs.size()) {
            DamagedRun &r = runs[next++];
            const ModuleSandbox &box = boxes.at(r.c->module);
            r.pid = start(box.Executable(), environmentFor(r, box), r.c->arguments);
            if (r.pid < 0)
                continue;
            byPid[r.pid] = &r;
            started[r.pid] = time(nullptr);
            ++running;
        }
        int status = 0;
        const pid_t pid = waitpid(-1, &status, WNOHANG);
        if (pid > 0 && byPid.count(pid)) {
            DamagedRun &r = *byPid[pid];
            r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            byPid.erase(pid);
            started.erase(pid);
            --running;
            continue;
        }
        for (const auto &[p, t] : started) {
            if (time(nullptr) - t > kGiveUpSeconds && !byPid[p]->gaveUp) {
                byPid[p]->gaveUp = true;
                kill(p, SIGKILL);
            }
        }
        usleep(20 * 1000);
    }
}

// How often the log says the processor stopped: the repeats the log folds into "(the line above came N
// more times)" are counted back in.
int stopReports(const std::string &log) {
    std::istringstream in(log);
    int count = 0;
    bool lastWasStop = false;
    for (std::string line; std::getline(in, line);) {
        unsigned repeats = 0;
        if (std::sscanf(line.c_str(), "(the line above came %u more time", &repeats) == 1) {
            if (lastWasStop)
                count += int(repeats);
            continue;
        }
        lastWasStop = line.find("You must restart the game.") != std::string::npos;
        count += lastWasStop ? 1 : 0;
    }
    return count;
}

// The reason is written in the error screen's red over a black screen: count its pixels.
int redTextPixels(const std::string &captureDir) {
    for (const auto &entry : fs::directory_iterator(captureDir)) {
        if (entry.path().extension() != ".png")
            continue;
        gfxtest::Picture picture;
        int w = 0, h = 0;
        if (!gfxtest::readPng(entry.path().string(), picture, w, h))
            return -1;
        return int(std::count_if(picture.begin(), picture.end(), [](uint32_t p) {
            const int r = p & 0xFF, g = (p >> 8) & 0xFF, b = (p >> 16) & 0xFF;
            return r >= 150 && g <= 80 && b <= 80;
        }));
    }
    return -1;
}

size_t lineCount(const std::string &text) {
    return size_t(std::count(text.begin(), text.end(), '\n'));
}

TEST(DamagedProgram, EveryModuleReachesItsFrameLimitAndAHeldOneShowsWhy) {
    const std::vector<Case> all = cases();
    std::map<std::string, ModuleSandbox> boxes;
    std::vector<DamagedRun> runs(all.size());
    for (size_t i = 0; i < all.size(); ++i) {
        const Case &c = all[i];
        if (!boxes.count(c.module))
            boxes.emplace(c.module, ModuleSandbox(c.module, std::string("damaged-") + c.module));
        runs[i].c = &c;
        runs[i].dir = boxes.at(c.module).dir + "/run" + std::to_string(i);
        fs::create_directories(runs[i].dir);
        makeDisc(c, runs[i].dir + "/disc");
    }
    runAll(runs, boxes);

    std::ostringstream figures;
    for (const DamagedRun &r : runs) {
        const Case &c = *r.c;
        const std::string what = describe(c);
        const std::string log = readFile(r.dir + "/log.txt");
        const size_t frames = lineCount(readFile(r.dir + "/frames.log"));
        figures << what << ": frames " << frames << ", log " << log.size() << " bytes\n";
        EXPECT_FALSE(r.gaveUp) << what << " never ended";
        EXPECT_EQ(r.exitCode, 0) << what << "\n" << log.substr(0, 2000);
        if (c.leaves) {
            const std::string launch = readFile(r.dir + "/launch");
            EXPECT_EQ(launch.substr(0, launch.find('\n')), "VOSH_FE")
                << what << ": handed over to the front end";
            EXPECT_LT(frames, size_t(kFrameLimit)) << what;
            continue;
        }
        EXPECT_EQ(frames, size_t(kFrameLimit)) << what;
        EXPECT_LT(log.size(), kLogLimit) << what;
        const int reports = stopReports(log);
        EXPECT_LE(reports, 3) << what << ": the stop is said once, not once per fetch";
        if (!c.stopsOnFault)
            continue;
        EXPECT_GE(reports, 1) << what << ": the log says why the processor stopped\n" << log.substr(0, 2000);
        EXPECT_GE(redTextPixels(r.dir), 200)
            << what << ": the last picture shows the reason (" << r.dir << ")";
    }
    std::cout << figures.str();
}

} // namespace
