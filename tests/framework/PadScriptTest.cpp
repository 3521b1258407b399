/*
 * Checks the host input script and the pad reads it feeds. hostScriptLoadText parses a script for
 * one module and run, returns its count of bad lines and queues the events, which
 * hostScriptPendingEvents reads back, while hostScriptQueue adds single events. The pad tests run
 * on the user main thread, reset the pad, queue events at blanks counted from hostVblankCount,
 * then read through the framework's GetPadStates, one blank per read, or through hostPadPeek after
 * waiting or charging time. The script queue, the pad state, gFramework and gGame are shared, so
 * each test clears or resets them before and after use.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "InputFixture.h"
#include "SchedulerRun.h"
#include "host/Pad.h"
#include "host/Script.h"

namespace {

using host::ScriptCommand;

// One event as the parser should give it: absolute blank, command and button bits.
struct Expected {
    uint32_t vblank;
    ScriptCommand command;
    uint32_t buttons;
};

TEST(InputScript, ParsesLinesSectionsAndRuns) {
    // Times with + count from the previous line, so 10 then +5 gives 15. A tap presses at its time
    // and releases after its length (UP at 5 with length 3 gives 8) or after 6 by default (L R at
    // 7 gives 13), with events listed in blank order. Lines before any section and lines in [*]
    // apply to every module, and [NAME#2] applies only to run 2. Times are capped at blank
    // 100,000,000: +1 or more from there is an error, while +0 still lands on it.
    struct Case {
        const char *name;
        const char *text;
        const char *module;
        int run;
        int errors;
        std::vector<Expected> events;
    } cases[] = {
        {"press, relative time, release",
         "# comment\n\n10 press CROSS start\n+5 release cross   # trailing comment\n",
         "VOSH_FE",
         1,
         0,
         {{10, ScriptCommand::Press, host::kPadCross | host::kPadStart},
          {15, ScriptCommand::Release, host::kPadCross}}},
        {"tap with a length",
         "5 tap UP 3\n7 tap L R\n",
         "X",
         1,
         0,
         {{5, ScriptCommand::Press, host::kPadUp},
          {7, ScriptCommand::Press, host::kPadL | host::kPadR},
          {8, ScriptCommand::Release, host::kPadUp},
          {13, ScriptCommand::Release, host::kPadL | host::kPadR}}},
        {"sections by module",
         "1 plug\n[VOSH_FE]\n1 home\n[TALMOR]\n2 suspend\n[*]\n3 resume\n",
         "TALMOR",
         1,
         0,
         {{1, ScriptCommand::Plug, 0}, {2, ScriptCommand::Suspend, 0}, {3, ScriptCommand::Resume, 0}}},
        {"section for a later run only",
         "[VOSH_FE#2]\n4 disc-out\n[VOSH_FE]\n6 disc-in\n",
         "VOSH_FE",
         1,
         0,
         {{6, ScriptCommand::DiscIn, 0}}},
        {"the later run",
         "[VOSH_FE#2]\n4 disc-out\n[VOSH_FE]\n6 disc-in\n",
         "VOSH_FE",
         2,
         0,
         {{4, ScriptCommand::DiscOut, 0}, {6, ScriptCommand::DiscIn, 0}}},
        {"await a file",
         "2 await /tmp/go\n+3 tap CROSS 2\n4 await\n4 await a b\n",
         "M",
         1,
         2,
         {{2, ScriptCommand::Await, 0},
          {5, ScriptCommand::Press, host::kPadCross},
          {7, ScriptCommand::Release, host::kPadCross}}},
        {"the WLAN switch",
         "3 wlan-off\n+2 wlan-on\n4 wlan-on now\n",
         "M",
         1,
         1,
         {{3, ScriptCommand::WlanOff, 0}, {5, ScriptCommand::WlanOn, 0}}},
        {"malformed lines are skipped",
         "x press CROSS\n5 press FOO\n5 stick 300 1\n5 dialog maybe\n5 jump\n7 release ALL\n[\n[#3]\n5 home "
         "now\n6 press\n"
         "99999999999 home\n",
         "M",
         1,
         10,
         {{7, ScriptCommand::Release, 0xFFFFFFFFu}}},
        {"relative times stop at the last vertical blank",
         "99999990 press UP\n+10 press DOWN\n+1 press LEFT\n+100000000 press RIGHT\n+0 release UP\n",
         "M",
         1,
         2,
         {{99999990, ScriptCommand::Press, host::kPadUp},
          {100000000, ScriptCommand::Press, host::kPadDown},
          {100000000, ScriptCommand::Release, host::kPadUp}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the queue so each case sees only its own events.
        host::hostScriptClear();
        EXPECT_EQ(host::hostScriptLoadText(c.text, c.module, c.run), c.errors);
        std::vector<host::ScriptEvent> got = host::hostScriptPendingEvents();
        ASSERT_EQ(got.size(), c.events.size());
        for (size_t i = 0; i < got.size(); ++i) {
            EXPECT_EQ(got[i].vblank, c.events[i].vblank) << i;
            EXPECT_EQ(got[i].command, c.events[i].command) << i;
            EXPECT_EQ(got[i].buttons, c.events[i].buttons) << i;
        }
    }
    host::hostScriptClear();
}

TEST(InputScript, StickAndDialogArguments) {
    host::hostScriptClear();
    // The stick's x and y, the dialog answer and the await path are kept on the event.
    EXPECT_EQ(host::hostScriptLoadText("3 stick 0 255\n4 dialog no\n5 await /run/x/go\n", "M", 1), 0);
    std::vector<host::ScriptEvent> got = host::hostScriptPendingEvents();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].x, 0);
    EXPECT_EQ(got[0].y, 255);
    EXPECT_EQ(got[1].answer, host::DialogAnswer::No);
    EXPECT_EQ(got[2].path, "/run/x/go");
    host::hostScriptClear();
}

// The ordinary read path, paced by the sample taken at each vertical blank, with scripted input.
TEST(PadSampling, ScriptedSamplesReachThePadRecords) {
    // What the framework's pad record held after one read.
    struct Frame {
        bool complete;
        uint32_t raw;
        int y;
        bool connected;
    };
    std::vector<Frame> frames;
    RunOnUserMain([&] {
        ScriptedGame game;
        PSPFramework fw;
        // GetPadStates uses these globals; both are cleared before the lambda returns.
        gFramework = &fw;
        gGame = &game;
        host::hostPadResetForTest();
        host::hostPadSetSamplingMode(host::kPadModeAnalog);
        uint32_t base = host::hostVblankCount();
        // Queues one event at a blank counted from base, with the stick centred at 128 unless
        // given.
        auto at = [&](uint32_t v, ScriptCommand c, uint32_t buttons = 0, int x = 128, int y = 128) {
            host::ScriptEvent e;
            e.vblank = base + v;
            e.command = c;
            e.buttons = buttons;
            e.x = x;
            e.y = y;
            host::hostScriptQueue(e);
        };
        at(2, ScriptCommand::Press, host::kPadCross);
        at(3, ScriptCommand::Stick, 0, 128, 60);
        at(4, ScriptCommand::Release, host::kPadCross);
        at(5, ScriptCommand::Unplug);
        at(7, ScriptCommand::Plug);
        // Each GetPadStates waits one blank, so read i sees the events up to blank base + i + 1.
        // CROSS pressed at 2 shows in read 1, the stick at 60 in read 2, and the unplug at 5 in
        // read 4.
        for (int i = 0; i < 7; ++i) {
            bool complete = fw.GetPadStates();
            frames.push_back({complete, fw.input.current[0].rawButtons, fw.input.current[0].stick[0].y,
                              fw.input.current[0].connected != 0});
        }
        EXPECT_EQ(host::hostVblankCount(), base + 7);
        EXPECT_EQ(fw.input.current[0].stick[0].analog, 1);
        gFramework = nullptr;
        gGame = nullptr;
        host::hostPadResetForTest();
    });
    // Unplugged, the frame is still complete, with the pad disconnected and its stick centred.
    std::vector<Frame> expected = {
        {true, 0, 128, true},
        {true, kButtonCross, 128, true},
        {true, kButtonCross | kStickUp, 60, true},
        {true, kStickUp, 60, true},
        {true, kStickUp, 128, false},
        {true, kStickUp, 128, false},
        {true, kStickUp, 60, true},
    };
    ASSERT_EQ(frames.size(), expected.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].complete, expected[i].complete) << "frame " << i;
        EXPECT_EQ(frames[i].raw, expected[i].raw) << "frame " << i;
        EXPECT_EQ(frames[i].y, expected[i].y) << "frame " << i;
        EXPECT_EQ(frames[i].connected, expected[i].connected) << "frame " << i;
    }
}

// A busy machine runs several vertical blanks between two reads of the program. On the virtual clock a
// headless run never does, and taps are timed in blanks; paced by reads (as in real time), a tap stays
// down until the program has read it twice and up until read once, and the script's later lines keep
// their distances. Blanks run in bursts (time charged to the reading thread) between the reads.
TEST(PadSampling, PacedByReadsNoTapFallsBetweenReadsOfABusyProgram) {
    // reads holds the script's buttons seen at each of the seven reads.
    struct Case {
        const char *name;
        bool paced;
        int blanksPerRead;
        std::vector<uint32_t> reads; // the script's buttons in each read
    } cases[] = {
        {"virtual clock, a read every blank", false, 1, {0, host::kPadCross, 0, host::kPadSquare, 0, 0, 0}},
        {"virtual clock, busy: the taps fall between reads", false, 5, {0, 0, 0, 0, 0, 0, 0}},
        {"paced, a read every blank: a one-blank tap is read twice",
         true,
         1,
         {0, host::kPadCross, host::kPadCross, 0, host::kPadSquare, host::kPadSquare, 0}},
        {"paced, busy",
         true,
         5,
         {host::kPadCross, host::kPadCross, 0, host::kPadSquare, host::kPadSquare, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint32_t> reads;
        RunOnUserMain([&] {
            host::hostPadResetForTest();
            host::hostScriptPaceByReadsForTest(c.paced);
            host::hostPadSetSamplingCycle(0);
            host::hostWaitVblank(); // the clock stands on a blank: each charge below runs whole blanks
            const uint32_t base = host::hostVblankCount();
            host::hostScriptLoadText("2 tap CROSS 1\n4 tap SQUARE 1\n", "M", 1);
            const std::vector<host::ScriptEvent> events = host::hostScriptPendingEvents();
            // Loaded times count from 0; shifting each event by base puts it that many blanks
            // after the blank the clock stands on.
            host::hostScriptClear();
            for (host::ScriptEvent e : events) {
                e.vblank += base;
                host::hostScriptQueue(e);
            }
            host::PadSample sample;
            for (size_t i = 0; i < c.reads.size(); ++i) {
                // Charges just over the given number of blanks: 1 × 50,000 / 3 + 1 = 16,667 µs
                // against a 16,666.67 µs blank, and 5 gives 83,334 µs against 83,333.3, so exactly
                // that many blanks run before the read.
                host::hostChargeTime(uint64_t(c.blanksPerRead) * 50000 / 3 + 1);
                ASSERT_EQ(host::hostPadPeek(&sample), 1);
                reads.push_back(sample.buttons);
            }
            host::hostScriptPaceByReadsForTest(false);
            host::hostPadResetForTest();
        });
        // Paced by reads, a one-blank tap shows in two reads and the gap between taps in one,
        // whatever the blanks per read.
        EXPECT_EQ(reads, c.reads);
    }
}

// The script stands still at an await until its file exists; the lines after it keep their distance.
TEST(PadSampling, AwaitHoldsTheScriptUntilItsFileExists) {
    const std::string go = testing::TempDir() + "qvl-script-await-go";
    // Removed first so the await has to wait for the file written at read 4.
    std::remove(go.c_str());
    std::vector<uint32_t> reads;
    RunOnUserMain([&] {
        host::hostPadResetForTest();
        host::hostPadSetSamplingCycle(0);
        host::hostWaitVblank();
        const uint32_t base = host::hostVblankCount();
        host::hostScriptLoadText("1 await " + go + "\n+2 press CROSS\n", "M", 1);
        const std::vector<host::ScriptEvent> events = host::hostScriptPendingEvents();
        host::hostScriptClear();
        for (host::ScriptEvent e : events) {
            e.vblank += base;
            host::hostScriptQueue(e);
        }
        host::PadSample sample;
        // Read i follows blank base + i + 1. The await at blank 1 holds until the file exists at
        // read 4 (blank 5), so the press 2 blanks later falls on blank 7, which is read 6.
        for (int i = 0; i < 8; ++i) {
            if (i == 4)
                std::ofstream(go) << "go\n";
            host::hostWaitVblank();
            ASSERT_EQ(host::hostPadPeek(&sample), 1);
            reads.push_back(sample.buttons);
        }
        host::hostPadResetForTest();
    });
    // Removed again so a later run starts without the file.
    std::remove(go.c_str());
    EXPECT_EQ(reads, (std::vector<uint32_t>{0, 0, 0, 0, 0, 0, host::kPadCross, host::kPadCross}));
}

// Suspended: the framework is not awake and the read gives neutral input and no complete frame.
TEST(PadSampling, NotAwakeGivesNeutralInput) {
    std::vector<bool> complete;
    RunOnUserMain([&] {
        PSPFramework fw;
        gFramework = &fw;
        host::hostPadResetForTest();
        // A script press held on the pad, so reads while awake see CROSS.
        host::hostPadPress(host::PadSource::Script, host::kPadCross);
        complete.push_back(fw.GetPadStates());
        // While not awake, the read returns false and leaves the records from the previous read.
        fw.awake = 0;
        complete.push_back(fw.GetPadStates());
        EXPECT_EQ(fw.input.current[0].rawButtons, kButtonCross); // the incomplete frame keeps the records
        fw.awake = 1;
        complete.push_back(fw.GetPadStates());
        gFramework = nullptr;
        host::hostPadResetForTest();
    });
    EXPECT_EQ(complete, (std::vector<bool>{true, false, true}));
}

} // namespace

namespace {

// Games 1, 7 and 14 let the local controller drive another port; the byte comes from the persistent
// block, so a port outside 0..3 reads as port 0.
TEST(PadSampling, ConfiguredLocalPortIsRangeChecked) {
    // Each case writes one settings byte for a game, and the mask bit is 1 << port, so port 2
    // gives 0x4. Values 200 and 4 are out of range and game 3 does not use the byte, so those read
    // as port 0, mask 0x1.
    struct Case {
        int gameIndex, byteIndex, value;
        uint32_t connectedMask;
    } cases[] = {
        {7, 5, 2, 0x4}, {1, 4, 3, 0x8}, {14, 7, 1, 0x2}, {7, 5, 200, 0x1}, {7, 5, 4, 0x1}, {3, 5, 2, 0x1},
    };
    std::vector<uint32_t> masks;
    RunOnUserMain([&] {
        ScriptedGame game;
        PSPFramework fw;
        gFramework = &fw;
        gGame = &game;
        host::hostPadResetForTest();
        uint8_t *settings = UseGameSettings(fw, 5);
        for (const Case &c : cases) {
            fw.gameIndex = c.gameIndex;
            // Bytes 4, 5 and 7 are cleared in each case so an earlier case's value does not carry
            // over.
            settings[4] = settings[5] = settings[7] = 0;
            settings[c.byteIndex] = uint8_t(c.value);
            fw.GetPadStates();
            masks.push_back(fw.GetConnectedPadMask());
        }
        gFramework = nullptr;
        gGame = nullptr;
        host::hostPadResetForTest();
    });
    ASSERT_EQ(masks.size(), std::size(cases));
    for (size_t i = 0; i < masks.size(); ++i)
        EXPECT_EQ(masks[i], cases[i].connectedMask) << "case " << i;
}

} // namespace
