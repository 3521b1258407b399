// Front ends on the loopback medium: each VOSH_FE opens on the wheel as after a game, goes to the wireless
// lobby with circle; one hosts the wheel's game, the others scan, join and choose slots; the host's "PLAY"
// execs the game module in every process with "-qz" and its role, and the modules play in lock step with
// identical input logs. (The game module is the framework's stand-in under the game's module name.)
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <sstream>
#include <thread>

#include "LobbyConsoles.h"
#include "tests/framework/testmodule/ConsoleProcesses.h"
#include "tests/framework/testmodule/ModuleProcess.h"

namespace {

// The session record a stand-in module logged, without the two bytes that are each console's own: the
// packet's sequence number (bytes 0-3) and type (byte 32). The peers, their slots and the game's options
// are the session's.
std::string sessionRecord(const std::string &log) {
    const std::string prefix = "stand-in: session record ";
    const size_t at = log.find(prefix);
    if (at == std::string::npos)
        return "";
    const std::string hex = log.substr(at + prefix.size(), 104);
    return hex.size() == 104 ? hex.substr(8, 56) + hex.substr(66) : "";
}

void expectLaunched(ConsoleGroup &group, int players, const char *module) {
    const std::string hostRecord = sessionRecord(group.Log(0));
    EXPECT_FALSE(hostRecord.empty());
    for (int c = 0; c < players; ++c) {
        SCOPED_TRACE(c);
        const std::string log = group.Log(c);
        // Every module received the same session.
        EXPECT_EQ(sessionRecord(log), hostRecord);
        EXPECT_NE(
            log.find(std::string("wireless: launching ") + module + (c == 0 ? " as host" : " as client")),
            std::string::npos);
        // Slots go to whoever asks first: any slot will do.
        EXPECT_NE(log.find("WocepSpawned for network slot"), std::string::npos) << log;
    }
}

} // namespace

TEST(LobbyScreen, TwoFrontEndsHostJoinAndPlayTheWheelsGameInLockstep) {
    ConsoleGroup group(2, frontEndSetup("QUELLMAW", 6, 900));
    ASSERT_TRUE(gather(group, 2)) << group.Log(0);
    ASSERT_TRUE(group.WaitForFrames(600, 60000)) << group.Log(0) << group.Log(1);
    expectLaunched(group, 2, "QUELLMAW");
    const std::vector<std::string> host = group.InputLines(0, 600);
    ASSERT_EQ(host.size(), 600u);
    EXPECT_EQ(group.InputLines(1, 600), host);
}

TEST(LobbyScreen, FourFrontEndsPlayAFourPlayerGame) {
    ConsoleGroup group(4, frontEndSetup("OSTRANY", 14, 1000));
    ASSERT_TRUE(gather(group, 4)) << group.Log(0);
    ASSERT_TRUE(group.WaitForFrames(600, 70000)) << group.Log(0);
    expectLaunched(group, 4, "OSTRANY");
    const std::vector<std::string> host = group.InputLines(0, 600);
    ASSERT_EQ(host.size(), 600u);
    for (int c = 1; c < 4; ++c)
        EXPECT_EQ(group.InputLines(c, 600), host) << "console " << c;
}

TEST(LobbyScreen, AClientKilledInTheLobbyIsDroppedAndTheOthersPlay) {
    ConsoleGroup group(3, frontEndSetup("OSTRANY", 14, 1000));
    ASSERT_TRUE(gather(group, 3)) << group.Log(0);
    // The host sees the third player with a slot, then the third player's process ends.
    const auto lastRow = [&](const std::string &prefix) {
        const std::string log = group.Log(0);
        const size_t at = log.rfind(prefix);
        return at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
    };
    const auto until = [](const std::function<bool()> &done, int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return done();
    };
    // The lobby row of the third console (peers are numbered in the order they joined).
    std::string row;
    ASSERT_TRUE(until(
        [&] {
            const std::string r = lastRow(" player2, ");
            const size_t at = group.Log(0).rfind(" player2, ");
            if (at == std::string::npos || r.find("Not Selected") != std::string::npos)
                return false;
            const size_t begin = group.Log(0).rfind('\n', at) + 1;
            row = group.Log(0).substr(begin, at + 1 - begin);
            return true;
        },
        30000))
        << group.Log(0);
    group.Kill(2);
    EXPECT_TRUE(until([&] { return lastRow(row) == row + "Empty, Not Selected"; }, 15000))
        << row << group.Log(0);
    // "PLAY" goes to the two left; they launch and play in lock step.
    ASSERT_TRUE(until(
        [&] { return group.InputLines(0, 120).size() == 120 && group.InputLines(1, 120).size() == 120; },
        40000))
        << group.Log(0) << group.Log(1);
    expectLaunched(group, 2, "OSTRANY");
    EXPECT_EQ(group.InputLines(1, 120), group.InputLines(0, 120));
}

TEST(LobbyScreen, FailuresEndOnTheErrorPane) {
    // Console 0 hosts and has its WLAN switched off in the lobby, then on again; console 1 scans, and its
    // host is gone before it joins.
    ConsoleSetup setup = frontEndSetup("QUELLMAW", 6, 0);
    setup.script = [](int console) {
        return console == 0
                   ? std::string("[VOSH_FE#1]\n60 tap CIRCLE 15\n130 tap DOWN 10\n160 tap CROSS 15\n"
                                 "220 tap CROSS 15\n400 wlan-off\n700 wlan-on\n[*]\n1 dialog ok\n")
                   : std::string("[VOSH_FE#1]\n60 tap CIRCLE 15\n200 tap CROSS 15\n500 tap CROSS 15\n"
                                 "[*]\n1 dialog ok\n");
    };
    ConsoleGroup group(2, setup);
    ASSERT_TRUE(gather(group, 2)) << group.Log(0);
    ASSERT_TRUE(group.WaitForLog(1, "lobby groups found were", 20000)) << group.Log(1);
    group.Kill(0);
    EXPECT_TRUE(group.WaitForLog(1, "wireless: error pane: ", 30000)) << group.Log(1);

    // The host's own run, again alone: the switch off ends its lobby, on again brings back the choices.
    ConsoleGroup alone(1, setup);
    alone.StartConsole(0);
    EXPECT_TRUE(alone.WaitForLog(0, "wireless: error pane: Turn ON WLAN Switch for Wireless play.", 30000))
        << alone.Log(0);
    EXPECT_TRUE(alone.WaitForLog(0, "wireless: network ready", 20000)) << alone.Log(0);
}

TEST(LobbyScreen, TwoFrontEndsLaunchQuellmawFromTheDemoDisc) {
    ConsoleSetup setup = frontEndSetup("QUELLMAW", 6, 900);
    setup.programs["QUELLMAW"] = "QUELLMAW";
    const auto environment = setup.environment;
    setup.environment = [environment](int console) {
        auto env = environment(console);
        env["QVL_DEBUG"] = "1"; // QUELLMAW logs a sum of its board's memory each frame
        return env;
    };
    setup.script = [](int console) {
        return lobbyScript(console, 900) + "[QUELLMAW]\n" + lockStepPads(console) + "[*]\n1 dialog ok\n";
    };
    ConsoleGroup group(2, setup);
    ASSERT_TRUE(gather(group, 2)) << group.Log(0);
    const std::vector<std::vector<std::string>> sums = group.WaitForFrameSums("QLL", 600, 60000);
    ASSERT_GE(sums[0].size(), 600u) << group.Log(0);
    ASSERT_GE(sums[1].size(), 600u) << group.Log(1);
    EXPECT_EQ(sums[0], sums[1]);
    for (int c = 0; c < 2; ++c) {
        EXPECT_NE(group.Log(c).find(c == 0 ? "wireless: launching QUELLMAW as host"
                                           : "wireless: launching QUELLMAW as client"),
                  std::string::npos);
        EXPECT_NE(group.Log(c).find("Players 2"), std::string::npos) << group.Log(c);
    }
}
