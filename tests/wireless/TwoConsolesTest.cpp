// Two stand-in modules: lobby, slots, start, launch with "-qz", 600 lock-step frames with identical pads
// on both; then the client's WLAN switch goes off and its game ends with the message and the return to
// the front end.
#include <gtest/gtest.h>

#include "tests/framework/testmodule/ConsoleProcesses.h"

TEST(TwoConsoles, PlayInLockstepUntilTheClientsWlanGoesOff) {
    ConsoleGroup group(2, "Talmor");
    ASSERT_TRUE(group.WaitForFrames(600, 180000)) << group.Log(0) << group.Log(1);
    std::vector<std::string> host = group.InputLines(0, 600), client = group.InputLines(1, 600);
    ASSERT_EQ(host.size(), 600u);
    EXPECT_EQ(host, client);
    // Both consoles' sticks are in the shared frames: the client holds x = 50.
    EXPECT_NE(host[599].find(" 50 "), std::string::npos) << host[599];
    EXPECT_NE(group.Log(1).find("WocepSpawned for network slot1 using controller 1"), std::string::npos);

    // Limits for a broken run only: on a busy machine the consoles' frames come slowly.
    group.WlanOff(1);
    EXPECT_TRUE(group.WaitForLog(
        1, "The WLAN switch has been switched OFF.  You have lost connection to the host", 60000))
        << group.Log(1);
    EXPECT_TRUE(group.WaitForLog(1, "stand-in: back in the front end", 60000)) << group.Log(1);
    int code = -1;
    EXPECT_TRUE(group.WaitForExit(1, 60000, &code));
    EXPECT_EQ(code, 0);
}
