// The ULTHANE board: timer chip, bus split, frame slicing of both titles, reset, DIP bytes, program hooks
// and Dravenhall's native routines.
#include <gtest/gtest.h>

#include "UlthaneFixture.h"

namespace {

constexpr uint32_t T = kUlthaneTimerChip;

// A program that masks interrupts and spins, for frames whose timing alone is under test.
void startSpinning(int title) {
    startUlthane(title, nullptr);
    M68kCode code;
    code.ResetVectors(0x070000, 0x400).Org(0x400).Words({0x46FC, 0x2700, 0x60FE});
    code.PlaceInto([](uint32_t a, uint8_t v) { gUlthaneImage[a] = v; });
    ulthanePredecodeAndReset();
}

// Timer 0 with interrupts enabled (control register 1 through the select), loaded high then low (the low
// byte written lowWrites times).
void programTimer0(uint8_t control, uint8_t high, uint8_t low, int lowWrites = 1) {
    ulthaneIoWrite(T + 2, 0x01);
    ulthaneIoWrite(T + 0, control);
    ulthaneIoWrite(T + 4, high);
    for (int i = 0; i < lowWrites; ++i)
        ulthaneIoWrite(T + 6, low);
}

TEST(UlthaneTimerChip, PeriodsOvershootOneShotAndDualMode) {
    struct Case {
        const char *what;
        uint8_t control, high, low;
        int32_t period; // cycles to the first time-out
        bool runsOn;
        int lowWrites = 1;
    } cases[] = {
        {"x10", 0x42, 0x12, 0x34, 46600, true},
        {"plain", 0x40, 0x12, 0x34, 4660, true},
        {"one-shot", 0x60, 0x01, 0x00, 256, false},
        // The counters are 16 bits wide: a x10 period past 0xFFFF wraps.
        {"x10 of 0x2000", 0x42, 0x20, 0x00, 16384, true},
        {"x10 of 0x1A00", 0x42, 0x1A, 0x00, 1024, true},
        {"x10 of 0xFF00, then 0xFF eight times", 0x42, 0xFF, 0xFF, 23098, true, 8},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        startSpinning(kUlthaneTitle);
        programTimer0(c.control, c.high, c.low, c.lowWrites);
        const UlthaneTimer &t0 = gUlthaneBoard.chip.timer[0];
        EXPECT_TRUE(t0.running);
        EXPECT_EQ(t0.latch, c.period);
        ulthaneTimersAdvance(c.period - 1);
        EXPECT_FALSE(t0.pending);
        ulthaneTimersAdvance(21); // 20 past the time-out
        EXPECT_TRUE(t0.pending);
        EXPECT_EQ(gUlthaneBoard.chip.status & 0x81, 0x81);
        EXPECT_EQ(t0.running, c.runsOn);
        if (c.runsOn) {
            EXPECT_EQ(t0.counter, c.period - 20); // the overshoot carries into the next period
        }
    }
    // Dual 8-bit mode: the low counter (10) counts cycles, the high one (2) counts low periods.
    startSpinning(kUlthaneTitle);
    programTimer0(0x44, 0x02, 0x0A);
    const UlthaneTimer &t0 = gUlthaneBoard.chip.timer[0];
    ulthaneTimersAdvance(10);
    EXPECT_FALSE(t0.pending);
    EXPECT_EQ(t0.highCounter, 1);
    ulthaneTimersAdvance(10);
    EXPECT_TRUE(t0.pending);
    EXPECT_EQ(t0.highCounter, 2);
    EXPECT_EQ(t0.lowCounter, 10);
}

TEST(UlthaneTimerChip, StatusClearsOnlyOnStatusReadThenCounterRead) {
    struct Case {
        const char *what;
        bool readStatus, writeBetween;
        uint8_t after;
    } cases[] = {
        {"status then counter", true, false, 0x80},
        {"counter alone", false, false, 0x82},
        {"a chip write between", true, true, 0x82},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        startSpinning(kUlthaneTitle);
        gUlthaneBoard.chip.status = 0x82; // timer 1 timed out
        if (c.readStatus) {
            EXPECT_EQ(UlthaneCpu::ReadByte(T + 2), 0x82);
        }
        if (c.writeBetween)
            ulthaneIoWrite(T + 0xA, 0); // timer 1 low: leaves bit 1 as it is
        gUlthaneBoard.chip.status |= c.writeBetween ? 0x82 : 0;
        UlthaneCpu::ReadByte(T + 8);
        EXPECT_EQ(gUlthaneBoard.chip.status, c.after);
    }
    // Internal reset: control register 1 with bit 0 clears the status and reloads timer 0's high counter.
    startSpinning(kUlthaneTitle);
    programTimer0(0x44, 0x05, 0x03);
    gUlthaneBoard.chip.timer[0].highCounter = 1;
    gUlthaneBoard.chip.status = 0x85;
    ulthaneIoWrite(T, 0x41);
    EXPECT_EQ(gUlthaneBoard.chip.status, 0);
    EXPECT_EQ(gUlthaneBoard.chip.timer[0].highCounter, 5);
    EXPECT_EQ(gUlthaneBoard.chip.timer[0].lowLatch, 0);
}

TEST(UlthaneBus, SplitAtTheIoBoundaryAndRomWrites) {
    startSpinning(kUlthaneTitle);
    gUlthaneImage[0x0A0000] = 0x5A;
    gUlthaneImage[0x09FFFF] = 0x12;
    gUlthaneBoard.chip.status = 0x81;
    // Above the split but not the chip itself: the image byte, and the status-read flags stay clear.
    EXPECT_EQ(UlthaneCpu::ReadByte(0x1A0002), gUlthaneImage[0x0A0002]);
    EXPECT_FALSE(gUlthaneBoard.chip.statusRead[0]);
    EXPECT_EQ(UlthaneCpu::ReadByte(0x1A0000), 0x5A);
    // A word at 0x09FFFF is split by its first address: both bytes from the image, no chip read.
    EXPECT_EQ(UlthaneCpu::ReadWord(0x09FFFF), 0x125Au);
    EXPECT_EQ(UlthaneCpu::ReadWord(0x0A0002) >> 8, 0x81u);
    EXPECT_TRUE(gUlthaneBoard.chip.statusRead[0]);
    // The top of the image: multi-byte accesses wrap inside it.
    gUlthaneImage[0xFFFFF] = 0xAB;
    gUlthaneImage[0] = 0x00;
    EXPECT_EQ(UlthaneCpu::ReadWord(0x0FFFFF), 0xAB00u);
    UlthaneCpu::WriteLong(0x0FFFFE, 0x11223344);
    EXPECT_EQ(gUlthaneImage[0xFFFFE], 0x11);
    EXPECT_EQ(gUlthaneImage[0xFFFFF], 0x22);
    EXPECT_EQ(gUlthaneImage[0x00000], 0x33);
    // ROM writes change the image, not the handlers predecoded from it.
    const OpcodeHandler before = cpu68.pre_decode[0x402 >> 1];
    UlthaneCpu::WriteWord(0x402, 0x4E71);
    EXPECT_EQ(gUlthaneImage[0x402], 0x4E);
    EXPECT_EQ(cpu68.pre_decode[0x402 >> 1], before);
    // Word writes to the chip go high byte first: select, then control register 1 of timer 0.
    UlthaneCpu::WriteWord(T + 2, 0x0101);
    EXPECT_EQ(gUlthaneBoard.chip.select, 1);
}

TEST(UlthaneBoard, ResetLoadsStackAndProgramCounterAndDipBytes) {
    startSpinning(kUlthaneTitle);
    EXPECT_EQ(A(7), 0x070000u);
    EXPECT_EQ(cpu68.pc, 0x400u);
    struct Case {
        int title;
        uint8_t option3, option4;
        uint8_t dip0, dip1;
    } cases[] = {
        {kUlthaneTitle, 0, 0, 0, 0x40 | 0x10 | 0x28}, {kUlthaneTitle, 1, 1, 0, 0x28},
        {kUlthaneTitle, 2, 1, 0, 0x80 | 0x28},        {kUlthaneTitle, 7, 0, 0, 0x28 | 0x10},
        {kDravenhallTitle, 0, 0, 0xFB, 0x63},         {kDravenhallTitle, 1, 0, 0xFB, 0x43},
    };
    for (const Case &c : cases) {
        std::memset(gUlthaneImage + kUlthaneDip, 0, 2);
        const uint8_t record[8] = {0, 0, 0, c.option3, c.option4};
        ulthaneSetDipBytes(c.title, record);
        EXPECT_EQ(gUlthaneImage[kUlthaneDip], c.dip0) << c.title << " " << int(c.option3);
        EXPECT_EQ(gUlthaneImage[kUlthaneDip + 1], c.dip1) << c.title << " " << int(c.option3);
    }
}

TEST(UlthaneBoard, UlthaneFrameEndsWhenItsCyclesAreSpent) {
    startSpinning(kUlthaneTitle);
    ulthaneRunCpuFrame();
    EXPECT_EQ(gUlthaneBoard.level1Requests, 1);
    EXPECT_EQ(gUlthaneBoard.level2Requests, 0);
    EXPECT_LE(gUlthaneBoard.remaining, 0);
    EXPECT_GT(gUlthaneBoard.remaining, -kUlthaneSliceCycles);
    // Level 1 stays pending under the mask, and a later SR change does not take it until the frame's
    // cycles are spent again.
    EXPECT_EQ(cpu68.pendingLevel[1], 1);
    gUlthaneBoard.remaining = 1000;
    UlthaneCpu::WriteSr(0x2000);
    EXPECT_EQ(cpu68.pendingLevel[1], 1);
    gUlthaneBoard.remaining = 0;
    UlthaneCpu::WriteSr(0x2000);
    EXPECT_EQ(cpu68.pendingLevel[1], 0);
}

TEST(UlthaneBoard, DemoProgramsTakeThePredictedInterrupts) {
    startUlthane(kUlthaneTitle, ULTHANE_PROGRAM);
    ulthaneBoardFrame(kUlthaneTitle); // the program sets up its timer in the first frame
    const int level2Before = gUlthaneBoard.level2Requests;
    for (int f = 0; f < 10; ++f)
        ulthaneBoardFrame(kUlthaneTitle);
    EXPECT_EQ(gUlthaneBoard.level1Requests, 11);
    EXPECT_EQ(imageLong(0x061000), 10u); // each level 1 runs its handler in the next frame
    // Timer 0 runs 0x3000 cycles a period: 10 frames of 257,460 cycles hold 209 or 210 periods.
    const int level2 = gUlthaneBoard.level2Requests - level2Before;
    EXPECT_GE(level2, 209);
    EXPECT_LE(level2, 210);
    EXPECT_EQ(imageLong(0x061004), uint32_t(gUlthaneBoard.level2Requests));
}

TEST(UlthaneBoard, DravenhallScheduleAndItsLastEntry) {
    startSpinning(kDravenhallTitle);
    ulthaneRunCpuFrame();
    // Nothing pending: nine polling slices after each of the first six entries.
    EXPECT_EQ(gUlthaneBoard.slices, 7 + 6 * 9);
    EXPECT_EQ(gUlthaneBoard.level1Requests, 1);
    // A timer that fires in the last entry ends the frame with its level 2 and no level 1. No 16-bit
    // period outlasts six entries, so a dual-mode timer counts the slices instead: with its low latch 0
    // every slice takes one off the high counter, and the last entry's slice is the 61st.
    startSpinning(kDravenhallTitle);
    UlthaneTimer &t0 = gUlthaneBoard.chip.timer[0];
    t0.control = 0x44;
    t0.dual = true;
    t0.running = true;
    t0.highCounter = t0.highLatch = 7 + 6 * 9;
    ulthaneRunCpuFrame();
    EXPECT_EQ(gUlthaneBoard.level1Requests, 0);
    EXPECT_EQ(gUlthaneBoard.level2Requests, 1);
}

TEST(UlthaneHooks, SliceEndAndSoundCommandOnlyAtTheirAddresses) {
    struct Case {
        int title;
        uint32_t at;
        bool ends;
    } cases[] = {
        {kUlthaneTitle, 0xC792, true},    {kUlthaneTitle, 0xC800, true},    {kUlthaneTitle, 0x2000, false},
        {kDravenhallTitle, 0xC102, true}, {kDravenhallTitle, 0x3518, true}, {kDravenhallTitle, 0xC792, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.at);
        startSpinning(c.title);
        M68kCode code;
        code.Org(c.at).Words({0x08B9, 0x0003}).Long(0x061000); // BCLR #3,(0x061000).L
        code.PlaceInto([](uint32_t a, uint8_t v) { gUlthaneImage[a] = v; });
        gUlthaneImage[0x061000] = 0x0F;
        UlthaneCpu::SetPC(c.at);
        cpu68.clocks = 500;
        UlthaneCpu::Step();
        EXPECT_EQ(gUlthaneImage[0x061000], 0x07);
        EXPECT_EQ(cpu68.flagZ, 0u);
        EXPECT_EQ(cpu68.pc, c.at + 8);
        EXPECT_EQ(cpu68.clocks == -1, c.ends);
    }
    struct Sound {
        int title;
        uint32_t at;
        uint8_t byte;
        std::vector<int> calls;
    } sounds[] = {
        {kUlthaneTitle, 0xA52E, 2, {2}},
        {kUlthaneTitle, 0xA530, 2, {}},
        {kDravenhallTitle, 0xBB74, 63, {63}},
        {kDravenhallTitle, 0xBB74, 0, {0}}, // call 0 has no list entry: it sounds nothing
        {kDravenhallTitle, 0xBB74, 9, {}},
    };
    for (const Sound &s : sounds) {
        SCOPED_TRACE(s.at);
        startSpinning(s.title);
        M68kCode code;
        code.Org(s.at).Word(0x1E39).Long(0x061000); // MOVE.B (0x061000).L,D7
        code.PlaceInto([](uint32_t a, uint8_t v) { gUlthaneImage[a] = v; });
        gUlthaneImage[0x061000] = s.byte;
        D(7) = 0x12345678;
        UlthaneCpu::SetPC(s.at);
        cpu68.clocks = 500;
        UlthaneCpu::Step();
        EXPECT_EQ(D(7), 0x12345600u | s.byte);
        EXPECT_EQ(cpu68.flagZ, s.byte == 0 ? 1u : 0u);
        EXPECT_EQ(gUlthaneCalls, s.calls);
    }
}

TEST(UlthaneHooks, UlthaneLoopingGroups) {
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
        std::vector<int> calls;
        int groupA, groupB;
    } cases[] = {
        {"group A replaced, then stopped", {1, 30, 7}, {1, 257, 30, 286}, 0, 0},
        {"silent with nothing sounding", {7}, {}, 0, 0},
        {"group B leaves group A", {1, 176, 177}, {1, 176, 432, 177}, 1, 177},
        {"silent stops only group A", {176, 1, 13}, {176, 1, 257}, 0, 176},
        {"play-once", {2, 3}, {2, 3}, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        startSpinning(kUlthaneTitle);
        for (uint8_t b : c.bytes)
            ulthaneSoundCommand(b);
        EXPECT_EQ(gUlthaneCalls, c.calls);
        EXPECT_EQ(gUlthaneSoundState.groupA, c.groupA);
        EXPECT_EQ(gUlthaneSoundState.groupB, c.groupB);
    }
}

TEST(UlthaneHooks, DravenhallNativeRoutines) {
    startUlthane(kDravenhallTitle, DRAVENHALL_PROGRAM);
    // The program's one-shot timer fires once a frame, early: one level 2 and one level 1 each frame.
    gUlthaneImage[0x080219 + 6] = 1;
    gUlthaneImage[0x080038 + 7] = 77; // an X byte the second routine leaves alone
    for (int f = 0; f < 4; ++f)
        ulthaneBoardFrame(kDravenhallTitle);
    EXPECT_EQ(gUlthaneBoard.level1Requests, 4);
    EXPECT_EQ(gUlthaneBoard.level2Requests, 3);
    const uint16_t continuedA = uint16_t(gUlthaneImage[0x06100E] << 8 | gUlthaneImage[0x06100F]);
    const uint16_t continuedB = uint16_t(gUlthaneImage[0x061010] << 8 | gUlthaneImage[0x061011]);
    const uint16_t asWritten = uint16_t(gUlthaneImage[0x061012] << 8 | gUlthaneImage[0x061013]);
    EXPECT_GE(continuedA, 2);
    EXPECT_EQ(continuedA, continuedB);
    EXPECT_EQ(asWritten, 0);
    EXPECT_EQ(gUlthaneImage[0x080219 + 6], 240);
    EXPECT_EQ(gUlthaneImage[0x080219 + 14], 240);
    EXPECT_EQ(gUlthaneImage[0x080219 + 4], 0);
    EXPECT_EQ(gUlthaneImage[0x080039], 248);
    EXPECT_EQ(gUlthaneImage[0x080038 + 7], 77);
    // The program's MOVEQ #99,D6 at 0x193F0 and 0x193F2 ran as NOPs after the routine set D6.
    EXPECT_EQ(D(6), 0xFFFFFFFFu);
    EXPECT_EQ(A(6), 0x080198u);
}

} // namespace
