// Four stand-in modules play 600 lock-step frames with identical pads; a client killed afterwards is
// reported by the others as not responding, then dropped as having left the game.
#include <gtest/gtest.h>

#include "tests/framework/testmodule/ConsoleProcesses.h"

TEST(FourConsoles, PlayInLockstepAndReportAKilledClient) {
    ConsoleGroup group(4, "ostrany");
    ASSERT_TRUE(group.WaitForFrames(600, 180000)) << group.Log(0);
    std::vector<std::string> host = group.InputLines(0, 600);
    ASSERT_EQ(host.size(), 600u);
    for (int c = 1; c < 4; ++c)
        EXPECT_EQ(group.InputLines(c, 600), host) << "console " << c;

    group.Kill(3);
    // Limits for a broken run only: on a busy machine the consoles' frames come slowly.
    EXPECT_TRUE(group.WaitForLog(0, "player3 is not responding.", 60000)) << group.Log(0);
    EXPECT_TRUE(group.WaitForLog(1, "player3 is not responding.", 60000)) << group.Log(1);
    EXPECT_TRUE(group.WaitForLog(0, "player3 has left the game.", 60000)) << group.Log(0);
    EXPECT_TRUE(group.WaitForLog(2, "player3 has left the game.", 60000)) << group.Log(2);
}
