// From the host's "PLAY" in the front end's wireless lobby until every game module runs the lock-step
// exchange (its service thread started once the session is live): two and four front ends on the
// loopback medium, and two on the local network medium between network namespaces (as root). The
// lobby's start and launch handshakes each count down 30 frames, so half a second of it each is by
// design. The counter "first_game_frame_s" adds the "Press START button" prompt: the time until every
// module played its first game frame after the host's scripted START.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include "tests/wireless/LobbyConsoles.h"
#include "tests/wireless/TestNetwork.h"

namespace {

using Clock = std::chrono::steady_clock;

bool everyLogHas(const ConsoleGroup &group, const char *text) {
    for (int c = 0; c < int(group.consoles.size()); ++c)
        if (group.Log(c).find(text) == std::string::npos)
            return false;
    return true;
}

bool everyModulePlayed(const ConsoleGroup &group) {
    for (const Console &c : group.consoles) {
        std::ifstream in(c.inputLog);
        std::string line;
        if (!std::getline(in, line))
            return false;
    }
    return true;
}

void BM_LobbyPlayToLockstep(benchmark::State &state) {
    const int players = int(state.range(0));
    const bool overLan = state.range(1) != 0;
    state.SetLabel(overLan ? "local network" : "loopback");
    std::unique_ptr<TestNetwork> network;
    if (overLan) {
        network = std::make_unique<TestNetwork>(players);
        if (!network->Error().empty()) {
            state.SkipWithError(("no network of our own: " + network->Error()).c_str());
            return;
        }
    }
    for (auto _ : state) {
        std::string dir;
        {
            ConsoleSetup setup =
                frontEndSetup(players == 4 ? "OSTRANY" : "QUELLMAW", players == 4 ? 14 : 6, 1000);
            ConsoleGroup group(players, network ? onLocalNetwork(setup, *network) : setup);
            dir = group.dir;
            if (!gather(group, players)) {
                state.SkipWithError("the host did not reach its lobby");
                break;
            }
            // "PLAY" shows in the host's log as the start of the session; polled every millisecond.
            const Clock::time_point limit = Clock::now() + std::chrono::seconds(60);
            while (group.Log(0).find("LobbyAPI.cpp: Start Signaled.") == std::string::npos &&
                   Clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const Clock::time_point play = Clock::now();
            while (!everyLogHas(group, "WocepSpawned") && Clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            const Clock::time_point live = Clock::now();
            while (!everyModulePlayed(group) && Clock::now() < limit)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            if (Clock::now() >= limit) {
                std::fprintf(stderr, "%s\n", group.Log(0).c_str());
                state.SkipWithError("the session did not start within 60 s");
                break;
            }
            state.SetIterationTime(std::chrono::duration<double>(live - play).count());
            state.counters["first_game_frame_s"] = std::chrono::duration<double>(Clock::now() - play).count();
        }
        std::filesystem::remove_all(dir);
    }
}
BENCHMARK(BM_LobbyPlayToLockstep)
    ->Args({2, 0})
    ->Args({4, 0})
    ->Args({2, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
