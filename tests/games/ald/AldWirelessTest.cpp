// Two ALD consoles in one wireless game over the loopback medium: the framework's stand-in module gathers
// them in a lobby and hands over with "-qz"; both then run the same 600 frames in lock step, which shows in
// identical per-frame sums of the T-11 board's RAM.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include "tests/framework/testmodule/ModuleProcess.h"

namespace {

// "ALD frame N memory H" lines of a log, in order (other debug output may end without a line break, so a
// sum can follow it on the same line).
std::vector<std::string> frameSums(const std::string &log) {
    std::vector<std::string> out;
    std::istringstream in(log);
    std::string line;
    while (std::getline(in, line))
        if (const size_t at = line.find("ALD frame "); at != std::string::npos)
            out.push_back(line.substr(at));
    return out;
}

// The second run's input (the first run is the stand-in's lobby). The "Press START button" prompt of a
// wireless game takes a START that goes down after the first 100 samples, which are made neutral, and the
// prompt's start varies with the lobby and the loading: the host presses START early and keeps it down, so
// the first real sample after the neutral ones is the press, whenever that is. The game holds a START that
// is down when it begins, so it stays out of play. Each console's own direction goes down many times over
// the run, so both consoles' pads are in the frames whenever the game begins.
std::string consoleScript(int console) {
    std::ostringstream out;
    out << "[QVLTEST#2]\n";
    if (console == 0)
        out << "100 press START\n";
    for (int k = 0; k < 40; ++k)
        out << 300 + 40 * k + 20 * console << " tap " << (console == 0 ? "LEFT" : "UP") << " 10\n";
    out << "[*]\n1 dialog ok\n";
    return out.str();
}

TEST(AldWireless, TwoConsolesRunTheSameFrames) {
    const std::string dir = makeTempDir("ald-wireless");
    const std::string bin = dir + "/bin", adhoc = dir + "/adhoc";
    mkdir(bin.c_str(), 0700);
    mkdir(adhoc.c_str(), 0700);
    // The stand-in launches its game as "QVLTEST": here that name is ALD; the front end a lost session
    // returns to is the stand-in.
    ASSERT_EQ(symlink((binDirectory() + "/ALD").c_str(), (bin + "/QVLTEST").c_str()), 0);
    ASSERT_EQ(symlink((binDirectory() + "/QVLTEST").c_str(), (bin + "/VOSH_FE").c_str()), 0);

    struct Console {
        pid_t pid = -1;
        std::string log;
    };
    std::vector<Console> consoles(2);
    for (int c = 0; c < 2; ++c) {
        const std::string tag = dir + "/c" + std::to_string(c);
        consoles[size_t(c)].log = tag + ".log";
        std::ofstream(tag + ".script") << consoleScript(c);
        char mac[32];
        std::snprintf(mac, sizeof mac, "02:00:00:00:00:%02x", unsigned(c + 1));
        const pid_t pid = fork();
        if (pid == 0) {
            const std::map<std::string, std::string> env = {
                {"QVL_HEADLESS", "1"},
                {"QVL_LOG", consoles[size_t(c)].log},
                {"QVL_SCRIPT", tag + ".script"},
                {"QVL_BIN_DIR", bin},
                {"QVL_DISC_ROOT", std::string(QVL_BINARY_DIR) + "/disc"},
                {"QVL_MS_ROOT", tag + "-ms"},
                {"QVL_ADHOC_DIR", adhoc},
                {"QVL_ADHOC_MAC", mac},
                {"QVL_ADHOC_NICKNAME", "player" + std::to_string(c)},
                {"QVL_TEST_WIRELESS", c == 0 ? "host" : "client"},
                {"QVL_TEST_PLAYERS", "2"},
                {"QVL_TEST_SLOT", std::to_string(c)},
                {"QVL_DEBUG", "1"},
                {"QVL_FRAME_LIMIT", "6000"}, // no run outlives its test
            };
            for (const auto &[name, value] : env)
                setenv(name.c_str(), value.c_str(), 1);
            const std::string lobby = binDirectory() + "/QVLTEST";
            char *argv[] = {const_cast<char *>(lobby.c_str()), nullptr};
            execv(lobby.c_str(), argv);
            _exit(127);
        }
        consoles[size_t(c)].pid = pid;
    }

    // A limit for a broken run only: a run that works ends as soon as both logs hold 600 frames.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(150);
    std::vector<std::string> sums[2];
    while (std::chrono::steady_clock::now() < deadline) {
        for (int c = 0; c < 2; ++c)
            sums[c] = frameSums(readFile(consoles[size_t(c)].log));
        if (sums[0].size() >= 600 && sums[1].size() >= 600)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    for (Console &c : consoles) {
        kill(c.pid, SIGKILL);
        waitpid(c.pid, nullptr, 0);
    }
    ASSERT_GE(sums[0].size(), 600u) << readFile(consoles[0].log);
    ASSERT_GE(sums[1].size(), 600u) << readFile(consoles[1].log);
    sums[0].resize(600);
    sums[1].resize(600);
    EXPECT_EQ(sums[0], sums[1]);
    // The program's RAM moved with the host's steering: the sums are not one value repeated.
    std::vector<std::string> memory;
    for (const std::string &line : sums[0])
        memory.push_back(line.substr(line.find(" memory ")));
    std::sort(memory.begin(), memory.end());
    EXPECT_GT(std::unique(memory.begin(), memory.end()) - memory.begin(), 10);
}

} // namespace
