#include "LobbyConsoles.h"

#include <chrono>
#include <cstring>
#include <sstream>
#include <thread>

#include "framework/state/CrossLaunchBlock.h"
#include "framework/state/PersistentData.h"
#include "tests/wireless/TestNetwork.h"

namespace {

// The area a game module hands back to the front end: the arguments, then the block that opens the
// wheel on `game`.
std::vector<uint8_t> returningArea(int game) {
    std::vector<uint8_t> area;
    for (const char *s : {"-dvd", "-clb", ""})
        area.insert(area.end(), s, s + std::strlen(s) + 1);
    cCrossLaunchBlock block(pd::kBlockSize);
    block.ZeroAllData();
    pd::WriteU32(block.GetData() + pd::kDataVersionOffset, pd::kDataVersion);
    pd::WriteU32(block.GetData() + pd::kEndMarkOffset, pd::kEndMark);
    pd::WriteU32(block.GetData() + pd::kHandOverFlagsOffset,
                 pd::kHandOverFromFrontEnd | pd::kHandOverReturning);
    pd::WriteU32(block.GetData() + pd::kCurrentGameOffset, uint32_t(game));
    block.UpdateHeader();
    std::vector<uint8_t> bytes(cCrossLaunchBlock::BufferSizeFor(pd::kBlockSize));
    block.WriteTo(bytes.data());
    area.insert(area.end(), bytes.begin(), bytes.end());
    return area;
}

// The stand-in game module: START until the game runs (its first 100 samples are made neutral, and the
// prompt takes a press that comes after them), then each console's own pads.
std::string standInModuleScript(int console, const char *module) {
    std::ostringstream out;
    out << "[" << module << "]\n";
    if (console == 0)
        for (int k = 0; k < 40; ++k)
            out << 102 + 20 * k << " tap START 8\n";
    for (int k = 0; k < 40; ++k) {
        out << 250 + k * 23 + console * 7 << " tap CROSS " << 3 + console << "\n";
        out << 260 + k * 29 + console * 5 << " stick " << console * 50 << " " << 200 - k << "\n";
    }
    return out.str();
}

} // namespace

// The front end opens the lobby at vblank 60; the host chooses "Host Game" and its first free slot, then
// waits for the test's signal to say "PLAY"; a client scans once the host's group is up (it starts later)
// and then presses cross every second: join the first group, take the first free slot, again after a
// refused one. (In real time the script waits for the front end to read each press, so a busy machine
// misses none; a press that comes before its screen does no harm, the next one does the step.)
std::string lobbyScript(int console) {
    std::ostringstream out;
    // Down stays short of the list's 11-frame repeat.
    out << "[VOSH_FE#1]\n60 tap CIRCLE 15\n";
    if (console == 0)
        out << "130 tap DOWN 10\n160 tap CROSS 15\n220 tap CROSS 15\n240 await @GROUP@/play\n+10 tap CROSS "
               "15\n";
    else
        for (int k = 0; k < 16; ++k)
            out << 200 + 60 * k << " tap CROSS 15\n";
    return out.str();
}

ConsoleSetup frontEndSetup(const char *module, int game) {
    ConsoleSetup setup;
    setup.start = "VOSH_FE";
    setup.programs = {{"VOSH_FE", "VOSH_FE"}, {module, "QVLTEST"}};
    setup.script = [module](int console) {
        return lobbyScript(console) + standInModuleScript(console, module) + "[*]\n1 dialog ok\n";
    };
    setup.environment = [](int) {
        return std::map<std::string, std::string>{{"QVL_DISC_ROOT", std::string(QVL_BINARY_DIR) + "/disc"},
                                                  {"QVL_TEST_WIRELESS", "module"}};
    };
    setup.area = [game](int) { return returningArea(game); };
    return setup;
}

ConsoleSetup quellmawSetup(const std::map<std::string, std::string> &faults) {
    ConsoleSetup setup = frontEndSetup("QUELLMAW", 6);
    setup.programs["QUELLMAW"] = "QUELLMAW";
    const auto environment = setup.environment;
    setup.environment = [environment, faults](int console) {
        auto env = environment(console);
        env["QVL_DEBUG"] = "1"; // QUELLMAW logs a sum of its board's memory each frame
        for (const auto &[name, value] : faults)
            env[name] = value;
        env["QVL_ADHOC_SEED"] = std::to_string(7 + console); // each console loses other datagrams
        return env;
    };
    setup.script = [](int console) {
        return lobbyScript(console) + "[QUELLMAW]\n" + lockStepPads(console) + "[*]\n1 dialog ok\n";
    };
    return setup;
}

bool gather(ConsoleGroup &group, int players) {
    group.StartConsole(0);
    if (!group.WaitForLog(0, "wireless lobby: player 1 player0", 60000))
        return false;
    for (int c = 1; c < players; ++c)
        group.StartConsole(c);
    return true;
}

std::string lobbyRow(const ConsoleGroup &group, int place) {
    const std::string log = group.Log(0);
    const std::string prefix = "wireless lobby: player " + std::to_string(place) + " ";
    const size_t at = log.rfind(prefix);
    return at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
}

bool playWhenSeated(ConsoleGroup &group, int players) {
    const auto seated = [&] {
        for (int place = 1; place <= players; ++place) {
            const std::string row = lobbyRow(group, place);
            if (row.empty() || row.find("Not Selected") != std::string::npos ||
                row.find("Empty") != std::string::npos)
                return false;
        }
        return true;
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (!seated()) {
        if (std::chrono::steady_clock::now() >= end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    group.Signal("play");
    return true;
}

ConsoleSetup onLocalNetwork(ConsoleSetup setup, const TestNetwork &network) {
    const auto environment = setup.environment;
    setup.environment = [environment](int console) {
        auto env = environment ? environment(console) : std::map<std::string, std::string>();
        env["QVL_ADHOC_INTERFACE"] = "eth0";
        return env;
    };
    setup.networkNamespace = [&network](int console) { return network.Namespace(console); };
    return setup;
}
