// The run loops, path switching between the predecoded window and the table loop, reset, interrupts
// through the autovectors, the RTE rule of the vertical-blank slice, and the bus routing of the test
// build. Programs are built with the testkit's word encoder.
#include <algorithm>
#include <functional>

#include "M68kCaseRunner.h"
#include "testkit/cpu/m68k/M68kCode.h"

using namespace m68ktest;

namespace {

constexpr uint16_t kNop = 0x4E71;

void Load(const M68kCode& code) {
    code.PlaceInto([](uint32_t a, uint8_t v) { Board::StoreByte(a, v); });
}

// A slice driver that records where each slice ended and hands out fixed budgets.
struct SliceLog {
    std::vector<uint32_t> endPc;
    std::vector<int32_t> endClocks;
    int slicesPerFrame = 1;
    int32_t budget = 100;
    std::function<void(int)> atSliceEnd;
};

SliceLog* gLog = nullptr;

void InstallSliceLog(SliceLog& log) {
    gLog = &log;
    Board::nextSlice = [] {
        gLog->endPc.push_back(cpu68.pc);
        gLog->endClocks.push_back(cpu68.clocks);
        const int n = static_cast<int>(gLog->endPc.size());
        if (gLog->atSliceEnd) gLog->atSliceEnd(n);
        cpu68.clocks = gLog->budget;
        return n % gLog->slicesPerFrame == 0 ? 1 : 0;
    };
}

}  // namespace

TEST(M68kRun, ResetLoadsVectorsAndRunsOneInstructionFirst) {
    FreshMachine();
    M68kCode code;
    code.ResetVectors(0x8000, 0x400).Org(0x400).Words({kNop, kNop, kNop, kNop});
    Load(code);
    D(1) = 5;
    cpu68.usp = 0x1234;
    Board::Reset();
    EXPECT_EQ(cpu68.sr, 0xFFFF);
    EXPECT_EQ(PackedCcr(), 0x1Fu) << "all five flags are 1";
    EXPECT_EQ(cpu68.pc, 0x400u);
    EXPECT_EQ(A(7), 0x8000u);
    EXPECT_EQ(D(1), 0u);
    EXPECT_EQ(cpu68.usp, 0x1234u) << "usp keeps its value";
    EXPECT_EQ(cpu68.clocks, -15);

    SliceLog log;
    InstallSliceLog(log);
    Board::RunFrame();
    ASSERT_EQ(log.endPc.size(), 1u);
    EXPECT_EQ(log.endPc[0], 0x402u) << "exactly one instruction before the first slice end";
}

TEST(M68kRun, JumpsAcrossTheWindowKeepTheSliceBudget) {
    FreshMachine();
    M68kCode code;
    // ROM: JMP to RAM. RAM: a run of NOPs, then JMP back into the ROM, then NOPs there.
    code.ResetVectors(0x8000, 0x400).Org(0x400).Words({0x4EF9, 0x0020, 0x0000});
    code.Org(0x200000);
    for (int i = 0; i < 30; ++i) code.Word(kNop);
    code.Words({0x4EF9, 0x0000, 0x0500});
    code.Org(0x500);
    for (int i = 0; i < 200; ++i) code.Word(kNop);
    Load(code);
    Board::Reset();
    cpu68.clocks = 300;  // the first slice gets a real budget here
    SliceLog log;
    log.budget = 100;
    InstallSliceLog(log);
    Board::RunFrame();
    // 300 = 12 (JMP) + 30 x 4 (RAM NOPs) + 12 (JMP back) + 39 x 4 (ROM NOPs). The table loop finishes
    // its group of three after the jump back (two ROM NOPs on the parked budget), then the predecoded loop
    // runs the remaining 39.
    ASSERT_EQ(log.endPc.size(), 1u);
    EXPECT_EQ(log.endPc[0], 0x504u + 39 * 2);
    EXPECT_EQ(log.endClocks[0], 0);
}

TEST(M68kRun, TableLoopTestsTheBudgetEveryThirdInstruction) {
    FreshMachine();
    M68kCode code;
    code.Org(0x200000);
    for (int i = 0; i < 20; ++i) code.Word(kNop);
    Load(code);
    cpu68.pc = 0x200000;
    cpu68.clocks = 8;  // two NOPs' worth; the loop still completes its group of three
    cpu68.predecoded = 1;
    cpu68.pre_decode = Board::predecodeBlock.data();
    SliceLog log;
    InstallSliceLog(log);
    Board::RunFrame();
    ASSERT_EQ(log.endPc.size(), 1u);
    EXPECT_EQ(log.endPc[0], 0x200006u);
    EXPECT_EQ(log.endClocks[0], -4);
}

TEST(M68kRun, FallingOffThePredecodedWindowContinuesInTheTableLoop) {
    FreshMachine();
    M68kCode code;
    code.ResetVectors(0x8000, 0xFFFFA);
    code.Org(0xFFFFA).Words({kNop, kNop, kNop, kNop, kNop, 0x7007});  // MOVEQ #7,D0 at 0x100004
    Load(code);
    Board::Reset();
    cpu68.clocks = 24;
    SliceLog log;
    InstallSliceLog(log);
    Board::RunFrame();
    EXPECT_EQ(D(0), 7u);
    EXPECT_EQ(log.endPc[0], 0x100006u);
}

TEST(M68kRun, WithoutTheVolatileBlockTheFramePassesWithoutEmulation) {
    FreshMachine();
    M68kCode code;
    code.ResetVectors(0x8000, 0x400).Org(0x400).Words({0x7005, kNop});
    Load(code);
    Board::Reset();
    Board::volatileHeld = false;
    Board::RunFrame();
    EXPECT_EQ(D(0), 0u);
    EXPECT_EQ(cpu68.pc, 0x400u);

    Board::volatileHeld = true;
    Board::volatileNull = true;  // held but no address: reported, nothing predecoded, nothing run
    Board::RunFrame();
    EXPECT_NE(Board::printed.find("pre_decode == NULL! crash!"), std::string::npos);
    EXPECT_EQ(D(0), 0u);

    Board::volatileNull = false;
    SliceLog log;
    InstallSliceLog(log);
    Board::RunFrame();
    EXPECT_EQ(D(0), 5u);
}

TEST(M68kRun, PredecodeFollowsTheProgramAndIsRebuiltAfterReset) {
    FreshMachine();
    M68kCode code;
    code.ResetVectors(0x8000, 0x400).Org(0x400).Words({0x7005, 0x60FE});
    Load(code);
    Board::Reset();
    SliceLog log;
    InstallSliceLog(log);
    Board::RunFrame();
    EXPECT_EQ(D(0), 5u);
    Board::PokeWord(0x400, 0x7009);  // new program: only a reset makes the core predecode it again
    Board::Reset();
    Board::RunFrame();
    EXPECT_EQ(D(0), 9u);
}

TEST(M68kInterrupts, MaskPriorityAndAutovectors) {
    FreshMachine();
    M68kCode code;
    code.Autovector(2, 0x3000).Autovector(4, 0x4000).Autovector(5, 0x5000).Autovector(7, 0x7000);
    code.Org(0x1000).Words({0x46FC, 0x2000, kNop});  // MOVE #0x2000,SR
    Load(code);
    cpu68.pc = 0x1000;
    A(7) = 0x8000;
    cpu68.sr = 0x2700;
    cpu68.flagN = 1;

    Board::RequestInterrupt(7);  // level 7 at mask 7: no non-maskable level
    Board::RequestInterrupt(4);
    Board::RequestInterrupt(2);
    EXPECT_EQ(cpu68.pendingLevel[7], 1);
    EXPECT_EQ(cpu68.pc, 0x1000u);
    cpu68.pendingLevel[7] = 0;
    Board::RequestInterrupt(5);

    // Lowering the mask enters the highest pending level before the next instruction.
    const int cycles = Board::Step();
    EXPECT_EQ(cpu68.pc, 0x5000u);
    EXPECT_EQ((cpu68.sr >> 8) & 7, 5);
    EXPECT_EQ(cpu68.pendingLevel[5], 0);
    EXPECT_EQ(cpu68.pendingLevel[4], 1);
    EXPECT_EQ(A(7), 0x8000u - 6);
    EXPECT_EQ(Board::ReadWord(0x8000 - 6), 0x2000u) << "stacked SR has the new mask; S is not forced";
    EXPECT_EQ(Board::ReadLong(0x8000 - 4), 0x1004u) << "stacked PC is the next instruction";
    EXPECT_EQ(cycles, 16 + 46 + 8);

    // RTE back to mask 0: level 4 is still pending and is entered inside the same RTE.
    Board::PokeWord(0x5000, 0x4E73);
    Board::Step();
    EXPECT_EQ(cpu68.pc, 0x4000u);
    EXPECT_EQ(Board::ReadLong(0x8000 - 4), 0x1004u) << "the PC just popped is stacked again";
    EXPECT_EQ(cpu68.pendingLevel[2], 1) << "level 2 waits until the mask drops below it";
}

TEST(M68kInterrupts, RequestsBetweenSlicesArriveAtSliceEnds) {
    FreshMachine();
    M68kCode code;
    code.ResetVectors(0x8000, 0x400).Autovector(4, 0x600);
    code.Org(0x400).Words({0x46FC, 0x2000});  // MOVE #0x2000,SR
    code.Words({0x5281, 0x60FC});             // loop: ADDQ.L #1,D1; BRA loop
    code.Org(0x600).Words({0x5282, 0x4E73});  // ADDQ.L #1,D2; RTE
    Load(code);
    Board::Reset();
    SliceLog log;
    log.slicesPerFrame = 10;
    log.budget = 200;
    log.atSliceEnd = [](int) { Board::RequestInterrupt(4); };
    InstallSliceLog(log);
    Board::RunFrame();
    EXPECT_EQ(log.endPc.size(), 10u);
    // The first slice ran only the reset instruction at mask 7; its request waited for the mask to drop.
    EXPECT_EQ(D(2), 9u) << "one level-4 entry per slice end once the mask is 0";
    EXPECT_GT(D(1), 100u);
}

TEST(M68kInterrupts, RteEndsTheVblankSliceAtMaskFour) {
    struct Case {
        bool vblank;
        int mask;
        bool sliceEnds;
    };
    for (const Case& c : {Case{true, 4, true}, Case{false, 4, false}, Case{true, 3, false}}) {
        FreshMachine();
        M68kCode code;
        code.ResetVectors(0x8000, 0x400);
        code.Org(0x400).Words({0x4E73, kNop, kNop, kNop});
        code.Org(0x7FFA).Word(0x2000).Long(0x402);
        Load(code);
        Board::Reset();
        A(7) = 0x7FFA;
        cpu68.sr = static_cast<uint16_t>(0x2000 | (c.mask << 8));
        cpu68.clocks = 1000;
        Board::vblank = c.vblank;
        SliceLog log;
        InstallSliceLog(log);
        Board::RunFrame();
        ASSERT_EQ(log.endPc.size(), 1u);
        if (c.sliceEnds) {
            EXPECT_EQ(log.endPc[0], 0x402u) << "the slice ends right after RTE";
            EXPECT_EQ(log.endClocks[0], -3);
        } else {
            EXPECT_GT(log.endPc[0], 0x402u) << "mask " << c.mask << " vblank " << c.vblank;
        }
    }
}

TEST(M68kInterrupts, StopTakesAPendingInterruptAndContinuesAfterIt) {
    FreshMachine();
    M68kCode code;
    code.Autovector(4, 0x4000);
    code.Org(0x1000).Words({0x4E72, 0x2000, 0x7003});  // STOP #0x2000; MOVEQ #3,D0
    code.Org(0x4000).Word(0x4E73);
    Load(code);
    cpu68.pc = 0x1000;
    A(7) = 0x8000;
    Board::RequestInterrupt(4);
    Board::Step();
    EXPECT_EQ(cpu68.pc, 0x4000u);
    EXPECT_STREQ(cpu68.lastError, "STOP instruction");
    Board::Step();  // RTE
    Board::Step();
    EXPECT_EQ(D(0), 3u);
}

TEST(M68kBus, WritesOutsideStoredWindowsGoThroughTheBoard) {
    FreshMachine();
    Board::ioStart = 0x400000;
    Board::ioEnd = 0x500000;
    struct Case {
        std::vector<uint16_t> code;
        int store;
        uint32_t address;
        uint32_t value;
        int size;
        uint32_t readBack;
    };
    const Case cases[] = {
        {{0x23C0, 0x0046, 0x0000}, 0, 0x460000, 0x11223344, 4, 0},           // MOVE.L D0,abs.L, not stored
        {{0x23C0, 0x0046, 0x0000}, 1, 0x460000, 0x11223344, 4, 0x11223344},  // stored when WriteIo agrees
        {{0x4250}, 0, 0x400000, 0, 2, 0xABCD},                               // CLR.W (A0): a word write, no read
        {{0x13C0, 0x003F, 0xFFFF}, 0, 0x3FFFFF, 0x44, 1, 0x44},              // stored window: board not called
    };
    for (const Case& c : cases) {
        FreshMachine();
        Board::ioStart = 0x400000;
        Board::ioEnd = 0x500000;
        Board::ioStore = c.store;
        Board::PokeWord(0x400000, 0xABCD);
        uint32_t at = kCodeAddress;
        for (uint16_t w : c.code) {
            Board::PokeWord(at, w);
            at += 2;
        }
        cpu68.pc = kCodeAddress;
        D(0) = 0x11223344;
        A(0) = 0x400000;
        const int cycles = Board::Step();
        if (c.address >= 0x400000 && c.address < 0x500000) {
            ASSERT_EQ(Board::ioWrites.size(), 1u);
            EXPECT_EQ(Board::ioWrites[0].address, c.address);
            EXPECT_EQ(Board::ioWrites[0].value, c.value);
            EXPECT_EQ(Board::ioWrites[0].size, c.size);
        } else {
            EXPECT_TRUE(Board::ioWrites.empty());
        }
        EXPECT_EQ(ReadMem(c.address, c.size), c.readBack) << std::hex << c.address;
        if (c.code[0] == 0x4250) {
            EXPECT_EQ(cycles, 4) << "CLR reads nothing";
        }
    }
}

TEST(M68kBus, AccessesAtTheTopOfTheAddressSpaceWrapInsideTheImage) {
    FreshMachine();
    Board::PokeWord(0, 0x5678);
    Board::StoreByte(0xFFFFFF, 0x12);
    EXPECT_EQ(Board::ReadWord(0xFFFFFF), 0x1256u);
    Board::StoreByte(0xFFFFFE, 0xAB);
    EXPECT_EQ(Board::ReadLong(0xFFFFFE), 0xAB125678u);
    // A program counter taken from a return address beyond the image is masked into it.
    Board::PokeWord(kCodeAddress, 0x4E75);  // RTS
    A(7) = 0x8000;
    Board::PokeLong(0x8000, 0xFFFFFFFE);
    cpu68.pc = kCodeAddress;
    Board::Step();
    EXPECT_EQ(cpu68.pc, 0xFFFFFEu);
    Board::PokeWord(0xFFFFFE, kNop);
    Board::Step();  // the next fetch wraps to address 0 instead of leaving the image
    EXPECT_EQ(cpu68.pc, 0u);
}

TEST(M68kRun, CatchUpRunsSlicesThroughTheTable) {
    FreshMachine();
    M68kCode code;
    code.ResetVectors(0x8000, 0x400).Org(0x400).Words({0x5281, 0x60FC});
    Load(code);
    Board::Reset();
    SliceLog log;
    log.budget = 40;
    InstallSliceLog(log);
    Board::RunInstructions(3);
    EXPECT_EQ(log.endPc.size(), 3u);
    EXPECT_EQ(cpu68.predecoded, 0) << "the catch-up loop does not need the predecode";
    EXPECT_GT(D(1), 5u);

    const int32_t before = cpu68.clocks;
    Board::SetCycleTimer(12, 6);
    EXPECT_EQ(cpu68.clocks, 12);
    EXPECT_EQ(cpu68.timerLevel, 6);
    EXPECT_EQ(cpu68.timerClocks, before);
}

// A fault the processor cannot go past stops it where it is, on every path a program can take: the slice
// and the frame end, the stop is reported once, and later frames, catch-ups and interrupts run nothing
// until a reset. An image of 0xFF bytes sends even the reset into a bad word, which once restarted the
// processor into the same word for ever.
TEST(M68kRun, BadOpcodeHoldsTheProcessorOnEveryPathUntilReset) {
    struct Case {
        const char* what;
        uint32_t start;  // reset vector; 0: the whole image is 0xFF
        bool catchUp;    // run by the catch-up instead of frames
        uint32_t heldPc;
    } cases[] = {
        {"predecoded window", 0x400, false, 0x402},
        {"table loop in RAM", 0x200000, false, 0x200002},
        {"catch-up", 0x400, true, 0x402},
        {"catch-up in RAM", 0x200000, true, 0x200002},
        {"image of 0xFF bytes", 0, false, 0xFFFFFF},
        {"image of 0xFF bytes, catch-up", 0, true, 0xFFFFFF},
    };
    for (const Case& c : cases) {
        FreshMachine();
        if (c.start == 0) {
            std::fill(Board::image.begin(), Board::image.end(), uint8_t(0xFF));
        } else {
            M68kCode code;
            // MOVEQ #1,D0; ILLEGAL; MOVEQ #2,D0; the level-4 handler sets D5.
            code.ResetVectors(0x8000, c.start).Org(c.start).Words({0x7001, 0x4AFC, 0x7002, 0x60FE});
            code.Autovector(4, 0x600).Org(0x600).Words({0x7A01, 0x4E73});
            Load(code);
        }
        Board::Reset();
        SliceLog log;
        log.budget = 400;
        log.slicesPerFrame = 4;
        InstallSliceLog(log);
        for (int i = 0; i < 3; ++i) {
            if (c.catchUp) Board::RunInstructions(3);
            else Board::RunFrame();
        }
        EXPECT_EQ(Board::holds, 1) << c.what;
        EXPECT_TRUE(Board::IsHeld()) << c.what;
        EXPECT_EQ(cpu68.pc, c.heldPc) << c.what << ": stands on the bad word";
        if (c.start != 0) {
            EXPECT_EQ(D(0), 1u) << c.what << ": the word after it never ran";
        }
        const size_t slices = log.endPc.size();
        const uint32_t sp = A(7);
        cpu68.sr = 0x2000;
        Board::RequestInterrupt(4);
        Board::RunFrame();
        Board::RunInstructions(3);
        EXPECT_EQ(log.endPc.size(), slices) << c.what << ": no slice after the hold";
        EXPECT_EQ(cpu68.pc, c.heldPc) << c.what;
        EXPECT_EQ(A(7), sp) << c.what << ": no interrupt taken";
        EXPECT_EQ(D(5), 0u) << c.what;
        EXPECT_EQ(Board::holds, 1) << c.what << ": reported once";

        Board::Reset();
        EXPECT_FALSE(Board::IsHeld()) << c.what;
        EXPECT_EQ(Board::HoldReason(), nullptr) << c.what;
        Board::RunFrame();
        Board::RunFrame();
        EXPECT_EQ(Board::holds, 2) << c.what << ": after the reset the program runs into the word again";
    }
}
