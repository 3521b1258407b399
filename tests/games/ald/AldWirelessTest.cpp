// Two ALD consoles in one wireless game over the loopback medium: the framework's stand-in module gathers
// them in a lobby and hands over with "-qz"; both then run the same 600 frames in lock step, which shows in
// identical per-frame sums of the T-11 board's RAM.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tests/framework/testmodule/ConsoleProcesses.h"

namespace {

TEST(AldWireless, TwoConsolesRunTheSameFrames) {
    ConsoleGroup group(2, standInLobbySetup("ALD", 2));
    for (int c = 0; c < 2; ++c)
        group.StartConsole(c);
    // A limit for a broken run only: a run that works ends as soon as both logs hold 600 frames.
    const std::vector<std::vector<std::string>> sums = group.WaitForFrameSums("ALD", 600, 150000);
    ASSERT_GE(sums[0].size(), 600u) << group.Log(0);
    ASSERT_GE(sums[1].size(), 600u) << group.Log(1);
    EXPECT_EQ(sums[0], sums[1]);
    // The program's RAM moved with the host's steering: the sums are not one value repeated.
    std::vector<std::string> memory;
    for (const std::string &line : sums[0])
        memory.push_back(line.substr(line.find(" memory ")));
    std::sort(memory.begin(), memory.end());
    EXPECT_GT(std::unique(memory.begin(), memory.end()) - memory.begin(), 10);
}

} // namespace
