/*
 * Covers two timing tools. NamedTimerTable keeps a 100-slot ring of per-frame totals with their
 * average, sums Start/Stop spans within a frame on the virtual clock, registers a fixed catalogue
 * of 41 timers, and stops the program on an unknown name, a bad index or too many registrations.
 * PSPTimeMonitor is driven by a fake microsecond clock: its sections make up a frame total in 0.1
 * ms units, and EndFrame draws one graph column of the indexed graph layer and moves to the next.
 * Stopped or hidden monitors ignore sections.
 */
#include <gtest/gtest.h>

#include "InputFixture.h"
#include "framework/tools/NamedTimerTable.h"
#include "framework/tools/Profiling.h"
#include "framework/tools/TimeMonitor.h"
#include "host/Clock.h"

namespace {

// The averages use integer division: after 3 frames and then 97 frames of 1000 the ring holds 100,
// 200, 300 and 97 × 1000, giving 976; each later frame overwrites the oldest slot, starting from
// index 0.
TEST(NamedTimers, RingAveragesAndOverwrite) {
    NamedTimerTable table;
    table.Register("FW_Mainloop", "");
    table.Register("FW_CPU", "        (FW)  Emulation");
    int cpu = table.Find("FW_CPU");
    ASSERT_EQ(cpu, 1);
    struct Step {
        int frames;
        uint32_t total;
        int32_t count, newest;
        uint32_t average, newestValue;
    } steps[] = {
        {1, 100, 1, 0, 100, 100},
        {1, 200, 2, 1, 150, 200},
        {1, 300, 3, 2, 200, 300},
        {97, 1000, 100, 99, (600 + 97000) / 100, 1000},            // the ring is full now
        {1, 2000, 100, 0, (200 + 300 + 97000 + 2000) / 100, 2000}, // the oldest (100) is overwritten
        {99, 1000, 100, 99, (2000 + 99000) / 100, 1000}, // the 2000 stays until its place comes round
    };
    for (const Step &s : steps) {
        for (int k = 0; k < s.frames; ++k) {
            // frameTotal is set right before EndFrame, which moves it into the ring and zeroes it,
            // as each step checks.
            table.Timer(cpu).frameTotal = s.total;
            table.EndFrame();
        }
        const sNamedTimer &t = table.Timer(cpu);
        EXPECT_EQ(t.ringCount, s.count);
        EXPECT_EQ(t.newest, s.newest);
        EXPECT_EQ(t.average, s.average);
        EXPECT_EQ(t.ring[t.newest], s.newestValue);
        EXPECT_EQ(t.frameTotal, 0u);
    }
}

TEST(NamedTimers, StartAndStopAddUpWithinAFrame) {
    bool wasVirtual = host::hostClockIsVirtual();
    // On the virtual clock, hostChargeTime advances time exactly, so Stop can be expected to
    // return the charged 250.
    host::hostClockSetVirtual(true);
    NamedTimerTable table;
    table.Register("CTL_Read", "");
    table.Start("CTL_Read");
    host::hostChargeTime(250);
    EXPECT_EQ(table.Stop("CTL_Read"), 250u);
    table.Start("CTL_Read");
    host::hostChargeTime(50);
    table.Stop("CTL_Read");
    // Two Start/Stop spans in the same frame add up: 250 + 50.
    EXPECT_EQ(table.Timer(0).frameTotal, 300u);
    EXPECT_EQ(table.Find(""), -1);
    EXPECT_EQ(table.Find(nullptr), -1);
    // The previous clock mode is restored, since the clock is shared with other tests.
    host::hostClockSetVirtual(wasVirtual);
}

// The catalogue registers 41 timers in its order, each description behind the blanks that bring name and
// blanks to 18 characters; registering it again adds nothing.
TEST(NamedTimers, TheCatalogueLinesNamesAndDescriptionsUp) {
    NamedTimerTable table;
    RegisterTimerCatalogue(table);
    ASSERT_EQ(table.Count(), 41);
    struct Case {
        const char *name;
        int index;
        const char *description;
    } cases[] = {
        {"DrawLayers", 0, "        (API) All time spent in PSPFramework::DrawLayers"},
        {"FW_VBlank", 8, "         (FW)  Time consumed by VBlank Wait."},
        {"FW_UpdateWhileIdle", 16, "(FW)  Time consumed by VOSH_FE Update."},
        {"CTL_Read", 19, "          (CTL) Time consumed by Reading the controller."},
        {"EM_While1", 30, "         (EM)  CPU Run for VBlank Interval."},
        {"SG_BPrepareBlit", 32, "   (BT)  Create/Call blits."},
        {"Graphics", 40, "          (BT)  Overall."},
    };
    for (const Case &c : cases) {
        ASSERT_EQ(table.Find(c.name), c.index) << c.name;
        EXPECT_STREQ(table.Timer(c.index).description, c.description) << c.name;
    }
    RegisterTimerCatalogue(table);
    EXPECT_EQ(table.Count(), 41);
}

TEST(NamedTimersDeathTest, UnknownNameAndOverrunStopTheProgram) {
    // The threadsafe style re-runs the test binary for each death check instead of forking the
    // current process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    NamedTimerTable table;
    table.Register("FW_CPU", "");
    // An unknown name and index 45 both fail the same bounds check.
    EXPECT_DEATH(table.Start("NeverRegistered"), "Bounds Violation Attempted in SwapArray.");
    EXPECT_DEATH(table.Timer(45), "Bounds Violation Attempted in SwapArray.");
    EXPECT_DEATH(
        {
            for (int i = 0; i < 46; ++i)
                table.Register(("T" + std::to_string(i)).c_str(), "");
        },
        "Array overrun detected.");
}

// The monitor reads this instead of the host clock, so each test sets time exactly; the values are
// microseconds, and 30000 shows as 300 tenths of a millisecond.
uint64_t gNow = 0;
uint64_t fakeClock() {
    return gNow;
}

class TimeMonitorTest : public testing::Test {
protected:
    void SetUp() override {
        gFramework = &fw;
        monitor.clock = fakeClock;
        gNow = 0;
    }
    void TearDown() override { gFramework = nullptr; }
    // The graph layer has one index byte per pixel, addressed with the layer's row stride.
    uint8_t Graph(int x, int y) {
        return monitor.graphLayer->pixels[y * monitor.graphLayer->format.bytesPerRow + x];
    }

    PSPFramework fw;
    // At 60 frames a second, one frame lasts 16.67 ms, which the monitor stores as a budget of 166
    // tenths of a millisecond.
    PSPTimeMonitor monitor{60};
};

TEST_F(TimeMonitorTest, FrameSectionsGraphAndScale) {
    EXPECT_EQ(monitor.frameBudget, 166);
    monitor.Start();
    ASSERT_NE(monitor.graphLayer, nullptr);
    ASSERT_NE(monitor.descriptionsLayer, nullptr);
    EXPECT_EQ(monitor.graphLayer->palette[15].r, monitor.graphLayer->palette[1].r);
    EXPECT_EQ(monitor.graphLayer->palette[129].a, 255);
    monitor.Reset();
    static const char *a = "input";
    static const char *b = "CPU";
    monitor.BeginSection(a);
    gNow = 30000; // 300 (0.1 ms)
    monitor.BeginSection(b);
    gNow = 100000;
    monitor.EndFrame();
    // 100000 µs since Reset gives 1000 in 0.1 ms units.
    EXPECT_EQ(monitor.FrameTotal(), 1000);
    // The first section alone fills the column: the bar is cut at 235 rows.
    EXPECT_EQ(Graph(50, 235), 1);
    EXPECT_EQ(Graph(50, 1), 1);
    EXPECT_EQ(Graph(50, 0), 0);
    EXPECT_EQ(Graph(50, 70), 129); // the one-frame budget mark at 236 - 166
    EXPECT_FLOAT_EQ(monitor.graphScale, 0.96f);
    // EndFrame drew column 50 and moved on to 51, which is still empty.
    EXPECT_EQ(monitor.graphColumn, 51);
    EXPECT_EQ(Graph(51, 100), 0);
}

TEST_F(TimeMonitorTest, SectionsPastTheTableAreDropped) {
    monitor.Start();
    monitor.Reset();
    // Static storage keeps the name pointers valid while the monitor holds them; 40 sections
    // exceed the table.
    static const char *names[40];
    for (int i = 0; i < 40; ++i) {
        names[i] = "section";
        gNow += 100;
        monitor.BeginSection(names[i]);
    }
    // Sections past kMaxSections are dropped instead of growing the count, and EndFrame leaves the
    // count there.
    EXPECT_EQ(monitor.sectionCount, TimeMonitor::kMaxSections);
    gNow += 100;
    monitor.EndFrame();
    EXPECT_EQ(monitor.sectionCount, TimeMonitor::kMaxSections);
}

TEST_F(TimeMonitorTest, StoppedOrSuspendedMonitorIgnoresSections) {
    monitor.BeginSection("input");
    monitor.EndFrame();
    // Before Start the count stays at -1, so sections and frames are ignored.
    EXPECT_EQ(monitor.sectionCount, -1);
    monitor.Start();
    monitor.Show(false);
    monitor.Reset();
    monitor.BeginSection("input");
    // Show(false) suspends the monitor; after Reset the count is 0, and a new section does not
    // raise it.
    EXPECT_EQ(monitor.suspended, 1);
    EXPECT_EQ(monitor.sectionCount, 0);
}

} // namespace
