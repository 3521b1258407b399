// Whole programs in a generated 1 MB image started from the reset vector, run by the real run loop in
// scanline slices; and the slice accounting itself.
#include "TmsHarness.h"

#include <algorithm>

using namespace tms;

namespace {

constexpr uint32_t kOrigin = TmsTestMachine::kProgramStart;
constexpr uint32_t kRam = TmsTestMachine::kRamStart;
constexpr uint32_t kStackTop = kRam + 0x40000;
constexpr uint32_t kResult = kRam + 0x1000;

// Assembles at the program start, sets the reset vector there and starts the machine on the full range.
void Boot(TmsTestMachine& m, TmsAssembler& a, int32_t cyclesPerScanline = 361) {
    a.Finish();
    m.Place(a);
    m.SetVector(0, kOrigin);
    m.Start(cyclesPerScanline);
}

// Runs frames until the program reaches `done` (a jump to itself).
void RunUntil(uint32_t done, int maxFrames = 200) {
    for (int i = 0; i < maxFrames && em_get_pc() != done; ++i) em_run();
    ASSERT_EQ(em_get_pc(), done) << "program did not finish";
}

TEST(TmsProgram, Crc32OfTheCheckString) {
    TmsTestMachine m;
    TmsAssembler a(kOrigin);
    const uint32_t data = kOrigin + 0x10000;
    a.MoviL(data, A0);
    a.Movk(9, A1);
    a.MoviL(0xFFFFFFFF, A2);
    a.MoviL(0xEDB88320, A4);
    a.Label("byte");
    a.MovbIndRd(A0, A3);
    a.Andi(0xFF, A3);
    a.Xor(A3, A2);
    a.Addk(8, A0);
    a.Movk(8, A5);
    a.Label("bit");
    a.Srl(1u, A2);
    a.JrShort(NC, "skip");
    a.Xor(A4, A2);
    a.Label("skip");
    a.Dsjs(A5, "bit");
    a.Dsj(A1, "byte");
    a.Not(A2);
    a.MoveRsAbs(A2, kResult, 1);
    a.Label("done");
    a.JrShort(UC, "done");
    const char text[] = "123456789";
    for (int i = 0; i < 9; ++i) m.Image()[(data - kOrigin) / 8 + size_t(i)] = uint8_t(text[i]);
    Boot(m, a);
    RunUntil(a.AddressOf("done"));
    EXPECT_EQ(m.Read(kResult, 32), 0xCBF43926u);
}

TEST(TmsProgram, BubbleSortOfSignedWords) {
    TmsTestMachine m;
    TmsAssembler a(kOrigin);
    constexpr int kCount = 24;
    const uint32_t array = kRam + 0x2000;
    a.Setf(16, 1, 0);
    a.Movi(kCount - 1, A0);
    a.Label("outer");
    a.MoviL(array, A1);
    a.Move(A0, A2);
    a.Label("inner");
    a.MovePostincRd(A1, A3, 0);
    a.MoveIndRd(A1, A4, 0);
    a.Cmp(A3, A4);
    a.JrShort(GE, "noswap");
    a.MoveRsInd(A3, A1, 0);
    a.MoveRsDisp(A4, A1, -16, 0);
    a.Label("noswap");
    a.Dsjs(A2, "inner");
    a.Dsj(A0, "outer");
    a.Label("done");
    a.JrShort(UC, "done");
    Boot(m, a);
    std::vector<int16_t> values;
    uint32_t x = 99;
    for (int i = 0; i < kCount; ++i) {
        x = x * 1103515245u + 12345u;
        values.push_back(int16_t(x >> 12));
        m.Write(array + 16 * uint32_t(i), 16, uint16_t(values.back()));
    }
    values.push_back(-32768); // a sentinel just past the array stays put
    m.Write(array + 16 * kCount, 16, 0x8000);
    RunUntil(a.AddressOf("done"));
    std::sort(values.begin(), values.end() - 1);
    for (int i = 0; i <= kCount; ++i)
        EXPECT_EQ(int16_t(m.Read(array + 16 * uint32_t(i), 16)), values[size_t(i)]) << "element " << i;
}

TEST(TmsProgram, RecursiveFibonacci) {
    TmsTestMachine m;
    TmsAssembler a(kOrigin);
    a.MoviL(kStackTop, SP);
    a.Movk(20, A0);
    a.Callr("fib");
    a.MoveRsAbs(A1, kResult, 1);
    a.Label("done");
    a.JrShort(UC, "done");
    // fib(A0) into A1; A0 and A2 preserved.
    a.Label("fib");
    a.Cmpi(2, A0);
    a.JrShort(GE, "recurse");
    a.Move(A0, A1);
    a.Rets();
    a.Label("recurse");
    a.Mmtm(SP, {A0, A2});
    a.Subk(1, A0);
    a.Callr("fib");
    a.Move(A1, A2);
    a.Subk(1, A0);
    a.Callr("fib");
    a.Add(A2, A1);
    a.Mmfm(SP, {A0, A2});
    a.Rets();
    Boot(m, a);
    RunUntil(a.AddressOf("done"), 2000);
    EXPECT_EQ(m.Read(kResult, 32), 6765u);
    EXPECT_EQ(em_regs[kRegSP], kStackTop);
}

// The display interrupt, raised by the scanline tick once a frame, counts frames in RAM.
TEST(TmsProgram, DisplayInterruptCountsFrames) {
    TmsTestMachine m;
    m.linesPerFrame = 8;
    m.displayLine = 0;
    TmsAssembler a(kOrigin);
    a.MoviL(kStackTop, SP);
    a.Movi(1 << 10, A0);
    a.MoveRsAbs(A0, TmsTestMachine::kIoStart + 0x10 * kIoINTENB, 0);
    a.Getst(A1);
    a.Ori(kStIE, A1);
    a.Putst(A1);
    a.Label("loop");
    a.Addk(1, A5);
    a.JrShort(UC, "loop");
    a.Label("handler");
    a.MoveAbsRd(kResult, A6, 1);
    a.Addk(1, A6);
    a.MoveRsAbs(A6, kResult, 1);
    a.Clrc(); // clear the display bit: INTPEND = 0
    a.Movk(32, A7);
    a.Subk(32, A7);
    a.MoveRsAbs(A7, TmsTestMachine::kIoStart + 0x10 * kIoINTPEND, 0);
    a.Reti();
    a.Finish();
    m.SetVector(10, a.AddressOf("handler"));
    Boot(m, a, 100);
    for (int frame = 1; frame <= 30; ++frame) {
        em_run();
        EXPECT_EQ(m.Read(kResult, 32), uint32_t(frame));
    }
    EXPECT_EQ(m.ticks, 30 * 8);
    EXPECT_GT(em_regs[5], 0u);
}

// A sled of NOPs shows the slice accounting: the budget is tested after each group of four.
struct SliceCase {
    const char* text;
    int32_t budget;
    int lines;
    uint32_t slotsAfterFirstRun;
};

TEST(TmsSlices, BudgetTestedPerGroupOfFour) {
    // After reset the budget is 1: the first slice is one group; each later slice runs groups of four
    // until its budget is spent.
    const SliceCase cases[] = {
        {"budget a multiple of 4", 40, 3, 4 + 40 + 40},
        {"budget overrun by up to three", 42, 2, 4 + 44},
        {"budget of 1", 1, 3, 12},
    };
    for (const SliceCase& c : cases) {
        TmsTestMachine m;
        m.linesPerFrame = c.lines;
        TmsAssembler a(kOrigin);
        for (int i = 0; i < 1000; ++i) a.Nop();
        Boot(m, a, c.budget);
        em_run();
        EXPECT_EQ(em_get_pc(), kOrigin + 16 * c.slotsAfterFirstRun) << c.text;
        EXPECT_EQ(m.ticks, c.lines) << c.text;
        EXPECT_EQ(em_cycles, c.budget) << c.text;
    }
}

TEST(TmsSlices, UndefinedWordEndsItsSlice) {
    TmsTestMachine m;
    m.linesPerFrame = 1;
    TmsAssembler a(kOrigin);
    for (int i = 0; i < 9; ++i) a.Nop();
    a.Word(0xDF1A); // LINE: not implemented, the default executor
    for (int i = 0; i < 100; ++i) a.Nop();
    Boot(m, a, 40);
    em_run(); // the first slice after reset: one group
    EXPECT_EQ(em_get_pc(), kOrigin + 16 * 4);
    em_run(); // the LINE word lies in the second group of this slice: it ends after that group
    EXPECT_EQ(em_get_pc(), kOrigin + 16 * 12);
    em_run(); // a full slice from the word after the group
    EXPECT_EQ(em_get_pc(), kOrigin + 16 * 52);
}

TEST(TmsSlices, LongInstructionOverrunIsForgotten) {
    TmsTestMachine m;
    m.linesPerFrame = 1;
    TmsAssembler a(kOrigin);
    for (int i = 0; i < 3; ++i) a.Nop();
    a.Divs(A1, A0); // 41 cycles as the last of the first group
    for (int i = 0; i < 100; ++i) a.Nop();
    Boot(m, a, 40);
    em_run();
    EXPECT_EQ(em_get_pc(), kOrigin + 16 * 4);
    em_run(); // the new slice has the full budget
    EXPECT_EQ(em_get_pc(), kOrigin + 16 * (4 + 40));
}

// A board that never reports the frame complete cannot hang the caller.
TEST(TmsSlices, RunEndsAfterTheSliceCap) {
    TmsTestMachine m;
    m.linesPerFrame = 1 << 30;
    TmsAssembler a(kOrigin);
    a.Label("loop");
    a.JrShort(UC, "loop");
    Boot(m, a, 100);
    em_run();
    EXPECT_EQ(uint32_t(m.ticks), kEmMaxSlicesPerRun);
}

// A reset vector outside the program leaves the processor on its halt slot: nothing runs, nothing breaks.
TEST(TmsSlices, NoProgramAndBadVector) {
    TmsTestMachine m;
    m.linesPerFrame = 2;
    em_run(); // nothing pre-decoded yet
    EXPECT_EQ(m.ticks, 0);
    m.SetVector(0, 0x01000000);
    m.Start(100);
    const uint32_t halt = em_get_pc();
    EXPECT_EQ(halt, kOrigin + 16 * em_slot_count);
    em_run();
    EXPECT_EQ(em_get_pc(), halt);
    EXPECT_EQ(m.ticks, 2);
    EXPECT_EQ(em_regs[kRegSP], 0u);
}

TEST(TmsPredecode, ExtentAndTop) {
    TmsTestMachine m;
    m.Start();
    EXPECT_EQ(em_slot_count, 524288u);
    m.Start(361, 0xFFB0E000);
    EXPECT_EQ(em_slot_count, 200193u);
    EXPECT_EQ(em_slot_address(&em_slots[em_slot_count - 1]), 0xFFB0E000u);
    EXPECT_EQ(em_slot_of(0xFFB0E010), nullptr);
}

// Writes into program memory after the pre-decode do not change what runs.
TEST(TmsPredecode, ProgramIsDecodedOnce) {
    TmsTestMachine m;
    TmsAssembler a(kOrigin);
    a.Addk(1, A0);
    Boot(m, a);
    m.Write(kOrigin, 16, 0x1022); // ADDK 1,A2
    m.Step();
    EXPECT_EQ(em_regs[0], 1u);
    EXPECT_EQ(em_regs[2], 0u);
}

} // namespace
