// Two front ends play QUELLMAW between network namespaces while a sender in a third broadcasts
// announcements of made-up consoles, each with a MAC of its own.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>

#include "LobbyConsoles.h"
#include "MadeUpConsoles.h"
#include "TestNetwork.h"
#include "tests/framework/testmodule/ConsoleProcesses.h"

namespace {

// A process's resident memory in KiB (VmRSS), 0 when it cannot be read.
long residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::atol(line.c_str() + 6);
    return 0;
}

} // namespace

// A sender on the network broadcasts 200,000 announcements, each from a new made-up console, while two
// front ends play QUELLMAW: the game plays on in lock step and neither console keeps the memory the flood
// would have taken. (The frame rate while the flood lasts is written out; how fast a machine runs is not
// tested.)
TEST(LobbyScreenFlood, TwoFrontEndsPlayQuellmawThroughAFloodOfMadeUpConsoles) {
    TestNetwork network(3);
    if (!network.Error().empty())
        GTEST_SKIP() << "no network of the test's own: " << network.Error();
    ConsoleGroup group(2, onLocalNetwork(quellmawSetup({}), network));
    ASSERT_TRUE(gather(group, 2)) << group.Log(0);
    ASSERT_TRUE(playWhenSeated(group, 2)) << group.Log(0) << group.Log(1);
    const std::vector<std::vector<std::string>> early = group.WaitForFrameSums("QLL", 120, 180000);
    ASSERT_GE(early[0].size(), 120u) << group.Log(0);
    ASSERT_GE(early[1].size(), 120u) << group.Log(1);

    long before[2];
    size_t framesBefore[2];
    for (int c = 0; c < 2; ++c) {
        before[c] = residentKiB(group.consoles[size_t(c)].pid);
        framesBefore[c] = frameSums(group.Log(c), "QLL").size();
    }
    const auto floodStart = std::chrono::steady_clock::now();
    ASSERT_TRUE(broadcastMadeUpConsoles(network, 2, 200000, 83000));
    const double floodSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - floodStart).count();
    for (int c = 0; c < 2; ++c) {
        const size_t frames = frameSums(group.Log(c), "QLL").size() - framesBefore[c];
        std::printf("console %d: %.1f frames/s while the flood lasted (%.2f s), resident %ld KiB before, %ld "
                    "KiB after\n",
                    c, double(frames) / floodSeconds, floodSeconds, before[c],
                    residentKiB(group.consoles[size_t(c)].pid));
        EXPECT_LT(residentKiB(group.consoles[size_t(c)].pid) - before[c], 8 * 1024L) << c;
    }

    const std::vector<std::vector<std::string>> sums = group.WaitForFrameSums("QLL", 900, 240000);
    ASSERT_GE(sums[0].size(), 900u) << group.Log(0);
    ASSERT_GE(sums[1].size(), 900u) << group.Log(1);
    EXPECT_EQ(sums[0], sums[1]);
}
