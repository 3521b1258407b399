// Front ends on either ad-hoc medium: each VOSH_FE opens on the wheel as after a game, goes to the wireless
// lobby with circle; one hosts the wheel's game, the others scan, join and choose slots; the host's "PLAY"
// execs the game module in every process with "-qz" and its role, and the modules play in lock step with
// identical input logs. (The game module is the framework's stand-in under the game's module name.) On
// the local network medium each console runs in a network namespace of its own, joined by a bridge.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <functional>
#include <memory>
#include <sstream>
#include <thread>

#include "LobbyConsoles.h"
#include "TestNetwork.h"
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

enum class Medium { kLoopback, kLan };

class LobbyScreen : public testing::TestWithParam<Medium> {
protected:
    void SetUp() override {
        if (GetParam() != Medium::kLan)
            return;
        network_ = std::make_unique<TestNetwork>(4);
        if (!network_->Error().empty())
            GTEST_SKIP() << "no network of the test's own: " << network_->Error();
    }

    // The setup on the medium under test.
    ConsoleSetup OnMedium(ConsoleSetup setup) const {
        return GetParam() == Medium::kLan ? onLocalNetwork(std::move(setup), *network_) : setup;
    }

    std::unique_ptr<TestNetwork> network_;
};

} // namespace

TEST_P(LobbyScreen, TwoFrontEndsHostJoinAndPlayTheWheelsGameInLockstep) {
    ConsoleGroup group(2, OnMedium(frontEndSetup("QUELLMAW", 6)));
    ASSERT_TRUE(gather(group, 2)) << group.Log(0);
    ASSERT_TRUE(playWhenSeated(group, 2)) << group.Log(0) << group.Log(1);
    ASSERT_TRUE(group.WaitForFrames(600, 180000)) << group.Log(0) << group.Log(1);
    expectLaunched(group, 2, "QUELLMAW");
    const std::vector<std::string> host = group.InputLines(0, 600);
    ASSERT_EQ(host.size(), 600u);
    EXPECT_EQ(group.InputLines(1, 600), host);
}

TEST_P(LobbyScreen, FourFrontEndsPlayAFourPlayerGame) {
    ConsoleGroup group(4, OnMedium(frontEndSetup("OSTRANY", 14)));
    ASSERT_TRUE(gather(group, 4)) << group.Log(0);
    ASSERT_TRUE(playWhenSeated(group, 4)) << group.Log(0);
    ASSERT_TRUE(group.WaitForFrames(600, 180000)) << group.Log(0);
    expectLaunched(group, 4, "OSTRANY");
    const std::vector<std::string> host = group.InputLines(0, 600);
    ASSERT_EQ(host.size(), 600u);
    for (int c = 1; c < 4; ++c)
        EXPECT_EQ(group.InputLines(c, 600), host) << "console " << c;
}

TEST_P(LobbyScreen, AClientKilledInTheLobbyIsDroppedAndTheOthersPlay) {
    ConsoleGroup group(3, OnMedium(frontEndSetup("OSTRANY", 14)));
    ASSERT_TRUE(gather(group, 3)) << group.Log(0);
    const auto until = [](const std::function<bool()> &done, int timeoutMs) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
        while (!done() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        return done();
    };
    // The host sees the third player with a slot (peers are numbered in the order they joined), then the
    // third player's process ends; the host says "PLAY" only after that.
    std::string row;
    ASSERT_TRUE(until(
        [&] {
            const std::string log = group.Log(0);
            const size_t at = log.rfind(" player2, ");
            if (at == std::string::npos)
                return false;
            const size_t begin = log.rfind('\n', at) + 1;
            const std::string full = log.substr(begin, log.find('\n', at) - begin);
            if (full.find("Not Selected") != std::string::npos)
                return false;
            row = full.substr(0, at + 1 - begin);
            return true;
        },
        60000))
        << group.Log(0);
    group.Kill(2);
    const auto lastRow = [&](const std::string &prefix) {
        const std::string log = group.Log(0);
        const size_t at = log.rfind(prefix);
        return at == std::string::npos ? std::string() : log.substr(at, log.find('\n', at) - at);
    };
    EXPECT_TRUE(until([&] { return lastRow(row) == row + "Empty, Not Selected"; }, 60000))
        << row << group.Log(0);
    group.Signal("play");
    // "PLAY" goes to the two left; they launch and play in lock step.
    ASSERT_TRUE(until(
        [&] { return group.InputLines(0, 120).size() == 120 && group.InputLines(1, 120).size() == 120; },
        180000))
        << group.Log(0) << group.Log(1);
    expectLaunched(group, 2, "OSTRANY");
    EXPECT_EQ(group.InputLines(1, 120), group.InputLines(0, 120));
}

TEST_P(LobbyScreen, FailuresEndOnTheErrorPane) {
    // Console 0 hosts and, on the test's signal, has its WLAN switched off in the lobby, then on again;
    // console 1 scans, and its host is gone before it joins.
    ConsoleSetup setup = frontEndSetup("QUELLMAW", 6);
    setup.script = [](int console) {
        return console == 0
                   ? std::string("[VOSH_FE#1]\n60 tap CIRCLE 15\n130 tap DOWN 10\n160 tap CROSS 15\n"
                                 "220 tap CROSS 15\n240 await @GROUP@/wlan\n+10 wlan-off\n+300 wlan-on\n"
                                 "[*]\n1 dialog ok\n")
                   : std::string("[VOSH_FE#1]\n60 tap CIRCLE 15\n200 tap CROSS 15\n210 await @GROUP@/join\n"
                                 "+10 tap CROSS 15\n[*]\n1 dialog ok\n");
    };
    ConsoleGroup group(2, OnMedium(setup));
    ASSERT_TRUE(gather(group, 2)) << group.Log(0);
    ASSERT_TRUE(group.WaitForLog(1, "lobby groups found were", 60000)) << group.Log(1);
    group.Kill(0);
    group.Signal("join");
    EXPECT_TRUE(group.WaitForLog(1, "wireless: error pane: ", 60000)) << group.Log(1);

    // The host's own run, again alone: the switch off ends its lobby, on again brings back the choices.
    ConsoleGroup alone(1, OnMedium(setup));
    alone.StartConsole(0);
    ASSERT_TRUE(alone.WaitForLog(0, "wireless lobby: player 1 player0", 60000)) << alone.Log(0);
    alone.Signal("wlan");
    EXPECT_TRUE(alone.WaitForLog(0, "wireless: error pane: Turn ON WLAN Switch for Wireless play.", 60000))
        << alone.Log(0);
    EXPECT_TRUE(alone.WaitForLog(0, "wireless: network ready", 60000)) << alone.Log(0);
}

namespace {

// Two front ends launch QUELLMAW from the demo disc and play it in lock step: its board's memory sums
// agree frame by frame.
void playQuellmaw(const ConsoleSetup &onMedium, int frames, int timeoutMs) {
    ConsoleGroup group(2, onMedium);
    ASSERT_TRUE(gather(group, 2)) << group.Log(0);
    ASSERT_TRUE(playWhenSeated(group, 2)) << group.Log(0) << group.Log(1);
    const std::vector<std::vector<std::string>> sums =
        group.WaitForFrameSums("QLL", size_t(frames), timeoutMs);
    ASSERT_GE(sums[0].size(), size_t(frames)) << group.Log(0);
    ASSERT_GE(sums[1].size(), size_t(frames)) << group.Log(1);
    EXPECT_EQ(sums[0], sums[1]);
    for (int c = 0; c < 2; ++c) {
        EXPECT_NE(group.Log(c).find(c == 0 ? "wireless: launching QUELLMAW as host"
                                           : "wireless: launching QUELLMAW as client"),
                  std::string::npos);
        EXPECT_NE(group.Log(c).find("Players 2"), std::string::npos) << group.Log(c);
    }
}

} // namespace

TEST_P(LobbyScreen, TwoFrontEndsLaunchQuellmawFromTheDemoDisc) {
    playQuellmaw(OnMedium(quellmawSetup({})), 600, 180000);
}

// The lobby and the lock-step exchange through lost and late datagrams (the medium's own fault settings;
// every datagram is held back 30 ms).
TEST_P(LobbyScreen, TwoFrontEndsPlayQuellmawThroughLossAndDelay) {
    playQuellmaw(OnMedium(quellmawSetup({{"QVL_ADHOC_LOSS", "5"}, {"QVL_ADHOC_DELAY_US", "30000"}})), 600,
                 240000);
}

INSTANTIATE_TEST_SUITE_P(Loopback, LobbyScreen, testing::Values(Medium::kLoopback));
INSTANTIATE_TEST_SUITE_P(Lan, LobbyScreen, testing::Values(Medium::kLan));

// A medium that cannot start ends either choice on the error pane (a scan must not say that nobody hosts),
// after one line that says why and without a lobby error the event hub does not know: a network interface
// that is not there, and the loopback medium in a namespace whose loopback interface is down.
TEST(LobbyScreenMedium, AMediumThatCannotStartEndsOnTheErrorPane) {
    struct Medium {
        const char *interfaceName; // null: the loopback medium
        const char *reason;
    };
    const Medium media[] = {{"qvlnone0", "no network interface \"qvlnone0\""},
                            {nullptr, "the loopback interface (lo) is down"}};
    struct Choice {
        const char *name;
        std::string taps; // the lobby opens on "Scan for Game"; down moves to "Host Game"
    };
    const Choice choices[] = {{"Host Game", "130 tap DOWN 10\n160 tap CROSS 15\n"},
                              {"Scan for Game", "160 tap CROSS 15\n"}};
    // Console c makes choice c / 2 on medium c % 2, each in a namespace of its own.
    constexpr int kConsoles = 4;
    TestNetwork network(kConsoles);
    if (!network.Error().empty())
        GTEST_SKIP() << "no network of the test's own: " << network.Error();
    for (int c = 0; c < kConsoles; ++c) {
        if (!media[c % 2].interfaceName) {
            ASSERT_TRUE(network.IpIn(c, "link set lo down"));
        }
    }
    ConsoleSetup setup = frontEndSetup("QUELLMAW", 6);
    // Back on the error pane starts the network over, and the same choice (the cursor stays) fails again.
    setup.script = [&choices](int console) {
        return "[VOSH_FE#1]\n60 tap CIRCLE 15\n" + choices[console / 2].taps +
               "260 tap TRIANGLE 15\n320 tap CROSS 15\n[*]\n1 dialog ok\n";
    };
    setup = onLocalNetwork(setup, network);
    const auto environment = setup.environment;
    setup.environment = [environment, &media](int console) {
        auto env = environment(console);
        env["QVL_DEBUG"] = "1"; // the event hub's line for an event it does not handle
        if (const char *name = media[console % 2].interfaceName)
            env["QVL_ADHOC_INTERFACE"] = name;
        else
            env.erase("QVL_ADHOC_INTERFACE");
        return env;
    };
    ConsoleGroup group(kConsoles, setup);
    for (int c = 0; c < kConsoles; ++c)
        group.StartConsole(c);
    for (int c = 0; c < kConsoles; ++c) {
        SCOPED_TRACE(std::string(choices[c / 2].name) + ", " + media[c % 2].reason);
        const std::string pane = "wireless: error pane: ";
        const auto twice = [&] { return countOf(group.Log(c), pane) >= 2; };
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!twice() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const std::string log = group.Log(c);
        ASSERT_EQ(countOf(log, pane), 2u) << log;
        // One line for each failure the player met: none more from starting the network twice.
        const std::string line = "host: ad-hoc: the wireless medium cannot start: ";
        // (The log writes a line that comes again at once only once: the repeats are counted back in.)
        EXPECT_EQ(countOf(linesStartingWith(log.substr(0, log.find(pane)), line), line), 1u) << log;
        EXPECT_EQ(countOf(linesStartingWith(log, line), line), 2u) << log;
        EXPECT_NE(log.find(line + media[c % 2].reason), std::string::npos) << log;
        EXPECT_EQ(log.find("WTF IS THIS EVENT"), std::string::npos) << log;
        EXPECT_EQ(log.find("Unhandled error"), std::string::npos) << log;
        EXPECT_EQ(log.find("Created Successfully"), std::string::npos) << log;
    }
}
