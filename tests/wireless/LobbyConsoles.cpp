#include "LobbyConsoles.h"

#include <cstring>
#include <sstream>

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

// The front end opens the lobby at vblank 60; the host chooses "Host Game" and its first free slot, and
// says "PLAY" at `playAt`; a client scans once the host's group is up (it starts later) and then presses
// cross every second: join the first group, take the first free slot, again after a refused one.
std::string lobbyScript(int console, int playAt) {
    std::ostringstream out;
    // Presses last 10 or 15 vertical blanks: once the lobby runs in real time a busy machine can leave
    // several blanks between two samples of the pad, and a shorter tap would fall between them. (Down
    // stays short of the list's 11-frame repeat.)
    out << "[VOSH_FE#1]\n60 tap CIRCLE 15\n";
    if (console == 0)
        out << "130 tap DOWN 10\n160 tap CROSS 15\n220 tap CROSS 15\n" << playAt << " tap CROSS 15\n";
    else
        for (int k = 0; k < 8; ++k)
            out << 200 + 60 * k << " tap CROSS 15\n";
    return out.str();
}

ConsoleSetup frontEndSetup(const char *module, int game, int playAt) {
    ConsoleSetup setup;
    setup.start = "VOSH_FE";
    setup.programs = {{"VOSH_FE", "VOSH_FE"}, {module, "QVLTEST"}};
    setup.script = [module, playAt](int console) {
        return lobbyScript(console, playAt) + standInModuleScript(console, module) + "[*]\n1 dialog ok\n";
    };
    setup.environment = [](int) {
        return std::map<std::string, std::string>{{"QVL_DISC_ROOT", std::string(QVL_BINARY_DIR) + "/disc"},
                                                  {"QVL_TEST_WIRELESS", "module"}};
    };
    setup.area = [game](int) { return returningArea(game); };
    return setup;
}

bool gather(ConsoleGroup &group, int players) {
    group.StartConsole(0);
    if (!group.WaitForLog(0, "wireless lobby: player 1 player0", 20000))
        return false;
    for (int c = 1; c < players; ++c)
        group.StartConsole(c);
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
