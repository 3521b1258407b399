// Two QUELLMAW consoles in one wireless game over the loopback medium: the framework's stand-in module
// gathers them in a lobby and hands over with "-qz"; both then run the same 600 frames in lock step, which
// shows in identical per-frame sums of the board's memory.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/framework/testmodule/ConsoleProcesses.h"

namespace {

TEST(QuellmawWireless, TwoConsolesRunTheSameFrames) {
    ConsoleGroup group(2, standInLobbySetup("QUELLMAW", 2));
    for (int c = 0; c < 2; ++c)
        group.StartConsole(c);
    const std::vector<std::vector<std::string>> sums = group.WaitForFrameSums("QLL", 600, 35000);
    ASSERT_GE(sums[0].size(), 600u) << group.Log(0);
    ASSERT_GE(sums[1].size(), 600u) << group.Log(1);
    EXPECT_EQ(sums[0], sums[1]);
    // Both consoles started the game for two players.
    for (int c = 0; c < 2; ++c)
        EXPECT_NE(group.Log(c).find("Settings for QLL: Lives 2, Players 2"), std::string::npos);
}

} // namespace
