// Branches, jumps, subroutines, the status word, interrupts, the run loops and the build-specific entries.
#include "T11TestMachine.h"

using namespace t11asm;

namespace {

constexpr uint16_t kCode = 0x0100;

TEST(T11Branches, EveryConditionUnderEveryFlagCombination) {
    struct Cond {
        const char *name;
        uint16_t pattern;
        bool (*taken)(bool n, bool z, bool v, bool c);
    };
    const Cond conds[] = {
        {"BR", 0x0100, [](bool, bool, bool, bool) { return true; }},
        {"BNE", 0x0200, [](bool, bool z, bool, bool) { return !z; }},
        {"BEQ", 0x0300, [](bool, bool z, bool, bool) { return z; }},
        {"BGE", 0x0400, [](bool n, bool, bool v, bool) { return n == v; }},
        {"BLT", 0x0500, [](bool n, bool, bool v, bool) { return n != v; }},
        {"BGT", 0x0600, [](bool n, bool z, bool v, bool) { return !z && n == v; }},
        {"BLE", 0x0700, [](bool n, bool z, bool v, bool) { return z || n != v; }},
        {"BPL", 0x8000, [](bool n, bool, bool, bool) { return !n; }},
        {"BMI", 0x8100, [](bool n, bool, bool, bool) { return n; }},
        {"BHI", 0x8200, [](bool, bool z, bool, bool c) { return !c && !z; }},
        {"BLOS", 0x8300, [](bool, bool z, bool, bool c) { return c || z; }},
        {"BVC", 0x8400, [](bool, bool, bool v, bool) { return !v; }},
        {"BVS", 0x8500, [](bool, bool, bool v, bool) { return v; }},
        {"BCC", 0x8600, [](bool, bool, bool, bool c) { return !c; }},
        {"BCS", 0x8700, [](bool, bool, bool, bool c) { return c; }},
    };
    for (const Cond &cond : conds)
        for (unsigned nzvc = 0; nzvc < 16; ++nzvc)
            for (int offset : {-128, -1, 0, 1, 127}) {
                T11TestMachine m;
                uint16_t at = 0x1000;
                m.Load(at, {static_cast<uint16_t>(cond.pattern | (offset & 0xFF))});
                m.s.r[7] = at;
                bool n = nzvc & 8, z = nzvc & 4, v = nzvc & 2, c = nzvc & 1;
                m.s.flagN = n, m.s.flagZ = z, m.s.flagV = v, m.s.flagC = c;
                m.Step();
                uint16_t want = static_cast<uint16_t>(at + 2 + (cond.taken(n, z, v, c) ? 2 * offset : 0));
                EXPECT_EQ(m.s.r[7], want) << cond.name << " nzvc=" << nzvc << " offset " << offset;
                EXPECT_EQ(m.s.flagN << 3 | m.s.flagZ << 2 | m.s.flagV << 1 | m.s.flagC, nzvc) << cond.name;
            }
}

TEST(T11Jumps, SubroutinesAndLoops) {
    // JSR with an extension word links past it; the first instruction at the target then runs from there.
    {
        T11TestMachine m;
        T11Assembler a(kCode);
        a.Jsr(PC, Abs("sub"));
        a.Label("back");
        a.Halt();
        a.Label("sub");
        a.Mov(Imm(7), R0);
        a.Rts(PC);
        m.Load(a);
        ASSERT_EQ(m.RunTo(a.Address("back")), 3);
        EXPECT_EQ(m.s.r[0], 7);
        EXPECT_EQ(m.s.r[6], 0x0800);
        EXPECT_EQ(m.Word(0x07FE), a.Address("back"));
    }
    // JSR R5 links through R5 and RTS R5 restores it; the argument after the call is read with (R5)+.
    {
        T11TestMachine m;
        T11Assembler a(kCode);
        a.Mov(Imm(0x5555), R5);
        a.Jsr(R5, Rel("sub"));
        a.Word(0x0042);
        a.Label("back");
        a.Halt();
        a.Label("sub");
        a.Mov(PostInc(R5), R0);
        a.Rts(R5);
        m.Load(a);
        ASSERT_GT(m.RunTo(a.Address("back")), 0);
        EXPECT_EQ(m.s.r[0], 0x0042);
        EXPECT_EQ(m.s.r[5], 0x5555);
        EXPECT_EQ(m.s.r[6], 0x0800);
    }
    // JSR PC, R2 jumps to R2 made even; JMP Rn does nothing; JMP (R1) jumps.
    {
        T11TestMachine m;
        m.Load(kCode, {004702, 000101, 000111});
        m.s.r[2] = 0x0201;
        m.s.r[1] = 0x0300;
        m.s.r[7] = kCode;
        m.Step();
        EXPECT_EQ(m.s.r[7], 0x0200);
        EXPECT_EQ(m.Word(0x07FE), kCode + 2);
        m.s.r[7] = kCode + 2;
        m.Step();
        EXPECT_EQ(m.s.r[7], kCode + 4);
        m.Step();
        EXPECT_EQ(m.s.r[7], 0x0300);
    }
    // SOB: R = 1 falls through to 0; R = 0 branches with 0xFFFF.
    for (auto [in, out, taken] :
         {std::tuple{1, 0, false}, std::tuple{0, 0xFFFF, true}, std::tuple{5, 4, true}}) {
        T11TestMachine m;
        m.Load(kCode + 6, {077203});
        m.s.r[2] = static_cast<uint16_t>(in);
        m.s.r[7] = kCode + 6;
        m.Step();
        EXPECT_EQ(m.s.r[2], out);
        EXPECT_EQ(m.s.r[7], taken ? kCode + 2 : kCode + 8);
    }
    // Writing PC or SP with any instruction takes effect at once: MOV (SP)+, PC returns.
    {
        T11TestMachine m;
        T11Assembler a(kCode);
        a.Mov(Imm("target"), PreDec(SP));
        a.Mov(PostInc(SP), PC);
        a.Halt();
        a.Label("target");
        a.Mov(Imm(1), R0);
        a.Label("end");
        m.Load(a);
        ASSERT_EQ(m.RunTo(a.Address("end")), 3);
        EXPECT_EQ(m.s.r[0], 1);
        EXPECT_EQ(m.s.r[6], 0x0800);
    }
    // ADD to SP, then a push lands at the new SP.
    {
        T11TestMachine m;
        m.Load(kCode, {062706, 0xFF00, 010046}); // ADD #-256, SP; MOV R0, -(SP)
        m.s.r[0] = 0xABCD;
        m.s.r[7] = kCode;
        m.Step();
        m.Step();
        EXPECT_EQ(m.s.r[6], 0x06FE);
        EXPECT_EQ(m.Word(0x06FE), 0xABCD);
    }
}

// Register destinations PC and SP through the arithmetic and move forms take effect at once.
TEST(T11Jumps, ArithmeticOnPcAndSp) {
    struct Case {
        const char *text;
        std::vector<uint16_t> code;
        uint16_t pc;
        uint16_t sp;
    };
    const Case cases[] = {
        {"ADD #0x20, PC", {062707, 0x0020}, kCode + 4 + 0x20, 0x0800},
        {"SUB #0x10, PC", {0162707, 0x0010}, kCode + 4 - 0x10, 0x0800},
        {"MOV #0x0300, PC", {012707, 0x0300}, 0x0300, 0x0800},
        {"SUB #6, SP", {0162706, 6}, kCode + 4, 0x07FA},
        {"MOV #0x0400, SP", {012706, 0x0400}, kCode + 4, 0x0400},
        {"INC SP (not one of the pointer forms)", {005206}, kCode + 2, 0x0801},
        {"MOVB #0x10, PC", {0112707, 0x0010}, 0x0010, 0x0800},
    };
    for (const Case &c : cases) {
        T11TestMachine m;
        m.Load(kCode, c.code);
        m.s.r[7] = kCode;
        m.Step();
        EXPECT_EQ(m.s.r[7], c.pc) << c.text;
        EXPECT_EQ(m.s.r[6], c.sp) << c.text;
    }
    // After INC SP a push lands at the odd SP's even word.
    T11TestMachine m;
    m.Load(kCode, {005206, 010046});
    m.s.r[0] = 0x4321;
    m.s.r[7] = kCode;
    m.Step();
    m.Step();
    EXPECT_EQ(m.s.r[6], 0x07FF);
    EXPECT_EQ(m.Word(0x07FE), 0x4321);
}

TEST(T11Jumps, FetchFollowsThePageMapAcrossAPageEnd) {
    T11TestMachine m;
    // Sequential code from the end of page 0 runs into page 1's memory, whatever is mapped there.
    std::array<uint8_t, 0x2000> other{};
    m.s.t11PageTable[1] = other.data();
    m.SetWord(0x1FFE, 005200); // INC R0
    other[0] = 0x81;           // 0x2000 in the other memory: INC R1 (005201)
    other[1] = 0x0A;
    m.s.r[7] = 0x1FFE;
    m.Step();
    m.Step();
    EXPECT_EQ(m.s.r[0], 1);
    EXPECT_EQ(m.s.r[1], 1);
    EXPECT_EQ(m.s.r[7], 0x2002);
    // The top of memory wraps to 0.
    m.SetWord(0xFFFE, 005202);
    m.s.r[7] = 0xFFFE;
    m.Step();
    EXPECT_EQ(m.s.r[2], 1);
    EXPECT_EQ(m.s.r[7], 0x0000);
}

TEST(T11Status, MfpsMtpsAndConditionCodes) {
    T11TestMachine m;
    m.Load(kCode, {0106427, 0x1230 | 0x000B, 0106700, 000257, 000262, 000277});
    m.s.r[7] = kCode;
    m.Step(); // MTPS #0x123B: all 16 bits, N V C from bits 3, 1, 0
    EXPECT_EQ(m.s.psw, 0x123B);
    EXPECT_EQ(m.s.flagN << 3 | m.s.flagZ << 2 | m.s.flagV << 1 | m.s.flagC, 0b1011u);
    m.s.flagZ = 1;
    m.s.flagN = 0;
    m.Step(); // MFPS R0: rebuilt status, low byte 0x37, sign-extended
    EXPECT_EQ(m.s.psw, 0x1237);
    EXPECT_EQ(m.s.r[0], 0x0037);
    EXPECT_EQ(m.s.flagN, 0u);
    EXPECT_EQ(m.s.flagZ, 0u);
    EXPECT_EQ(m.s.flagV, 0u);
    EXPECT_EQ(m.s.flagC, 1u);
    m.Step(); // CCC
    EXPECT_EQ(m.s.flagN | m.s.flagZ | m.s.flagV | m.s.flagC, 0u);
    m.Step(); // SEV
    EXPECT_EQ(m.s.flagV, 1u);
    EXPECT_EQ(m.s.flagN | m.s.flagZ | m.s.flagC, 0u);
    m.Step(); // SCC
    EXPECT_EQ(m.s.flagN & m.s.flagZ & m.s.flagV & m.s.flagC, 1u);
}

// An interrupt program: vectors, pending requests while masked, MTPS taking the highest level first,
// RTI restoring PC and the flags.
class T11Interrupts : public ::testing::Test {
protected:
    T11TestMachine m;
    void SetVector(int level, uint16_t pc, uint16_t psw) {
        m.SetWord(t11VectorAddress[level], pc);
        m.SetWord(t11VectorAddress[level] + 2, psw);
    }
};

TEST_F(T11Interrupts, MaskedRequestsWaitForThePriorityToDrop) {
    SetVector(1, 0x0400, 0x00E0);
    SetVector(2, 0x0500, 0x00E0);
    m.Load(0x0400, {005237, 0x0600, 000002}); // level 1: INC @#600; RTI
    m.Load(0x0500, {005237, 0x0602, 000002}); // level 2: INC @#602; RTI
    m.Load(kCode, {0106427, 0x0000, 000240}); // MTPS #0; NOP
    m.s.r[7] = kCode;
    m.s.flagC = 1;
    t11Interrupt(m.s, 1);
    t11Interrupt(m.s, 2);
    t11Interrupt(m.s, 2); // a level is remembered once
    EXPECT_EQ(m.s.r[7], kCode);
    EXPECT_EQ(m.s.pending[1], 1u);
    EXPECT_EQ(m.s.pending[2], 1u);

    m.Step(); // MTPS #0 takes level 2 first
    EXPECT_EQ(m.s.r[7], 0x0500);
    EXPECT_EQ(m.s.r[6], 0x07FC);
    EXPECT_EQ(m.Word(0x07FC), kCode + 4); // return address
    EXPECT_EQ(m.Word(0x07FE), 0x0000);    // PSW as MTPS left it
    EXPECT_EQ(m.s.pending[2], 0u);
    EXPECT_EQ(m.s.pending[1], 1u);
    m.Step();
    m.Step(); // RTI back to priority 0: level 1 is taken now
    EXPECT_EQ(m.s.r[7], 0x0400);
    EXPECT_EQ(m.s.r[6], 0x07FC);
    EXPECT_EQ(m.s.pending[1], 0u);
    m.Step();
    m.Step(); // RTI
    EXPECT_EQ(m.s.r[7], kCode + 4);
    EXPECT_EQ(m.s.r[6], 0x0800);
    EXPECT_EQ(m.Word(0x0600), 1);
    EXPECT_EQ(m.Word(0x0602), 1);
}

TEST_F(T11Interrupts, EntryPushesTheRebuiltStatusAndRtiRestoresTheFlags) {
    SetVector(2, 0x0500, 0x00E0);
    m.Load(0x0500, {000257, 000002}); // CCC; RTI
    m.s.psw = 0x0020;
    m.s.flagN = 1;
    m.s.flagC = 1;
    m.s.r[7] = 0x1234;
    t11Interrupt(m.s, 2);
    EXPECT_EQ(m.s.r[7], 0x0500);
    EXPECT_EQ(m.s.psw, 0x00E0);
    EXPECT_EQ(m.Word(0x07FE), 0x0029);
    EXPECT_EQ(m.Word(0x07FC), 0x1234);
    m.Step();
    m.Step();
    EXPECT_EQ(m.s.r[7], 0x1234);
    EXPECT_EQ(m.s.psw, 0x0029);
    EXPECT_EQ(m.s.flagN, 1u);
    EXPECT_EQ(m.s.flagC, 1u);
    EXPECT_EQ(m.s.flagZ | m.s.flagV, 0u);
}

TEST_F(T11Interrupts, AVectorThatLeavesThePriorityLowDoesNotRecurse) {
    SetVector(2, 0x0500, 0x0000); // the handler runs at priority 0
    SetVector(1, 0x0400, 0x0000);
    m.s.pending[2] = 1;
    m.s.pending[1] = 1;
    m.s.psw = 0;
    t11CheckInterrupts(m.s);
    // Level 2, then level 1 nested inside it, once each.
    EXPECT_EQ(m.s.r[7], 0x0400);
    EXPECT_EQ(m.s.r[6], 0x0800 - 8);
    EXPECT_EQ(m.s.pending[1] | m.s.pending[2], 0u);
    t11Interrupt(m.s, 2); // taken at once, and only once
    EXPECT_EQ(m.s.r[6], 0x0800 - 12);
    // Levels without a vector are ignored.
    t11Interrupt(m.s, 5);
    t11Interrupt(m.s, 9);
    EXPECT_EQ(m.s.r[6], 0x0800 - 12);
}

TEST(T11Reset, ProcessorState) {
    T11TestMachine m;
    m.s.r = {1, 2, 3, 4, 5, 6, 7, 8};
    m.s.pending[2] = 1;
    m.s.flagZ = 1;
    m.s.budgetReload = 1120;
    t11ResetCore(m.s);
    EXPECT_EQ(m.s.r, (std::array<uint16_t, 8>{0, 0, 0, 0, 0, 0, 0x0800, 0x8000}));
    EXPECT_EQ(m.s.psw, 0x00E0);
    EXPECT_EQ(m.s.budget, 1120);
    EXPECT_EQ(m.s.pending[2], 0u);
    EXPECT_EQ(m.s.flagN | m.s.flagZ | m.s.flagV | m.s.flagC, 0u);
}

// A loop of NOPs ending in BR back to itself: every word costs one unit of the budget.
void LoadSpin(T11TestMachine &m, uint16_t at) {
    T11Assembler a(at);
    a.Label("top");
    for (int i = 0; i < 10; ++i)
        a.Nop();
    a.Br("top");
    m.Load(a);
}

TEST(T11RunLoops, FrameFractionAndUsedUpBudgets) {
    T11TestMachine m;
    LoadSpin(m, 0x8000);
    m.s.r[7] = 0x8000;
    m.s.budget = 1200;
    t11RunFrame(m.s);
    EXPECT_EQ(m.board.slicesEnded, 7);
    EXPECT_EQ(m.s.budget, 1200);

    // A fifth of 1200 leaves 960; four fifths of 960 leave 192.
    t11RunFraction(m.s, 1);
    EXPECT_EQ(m.s.budget, 960);
    t11RunFraction(m.s, 4);
    EXPECT_EQ(m.s.budget, 192);

    // A used-up budget (a shortcut taken in a fraction) ends the slice at once and never runs away.
    for (int32_t left : {0, -5}) {
        m.s.budget = left;
        t11RunFraction(m.s, 2);
        EXPECT_EQ(m.s.budget, left);
        m.board.slicesEnded = 0;
        t11RunFrame(m.s);
        EXPECT_EQ(m.board.slicesEnded, 7);
        EXPECT_EQ(m.s.budget, 1200);
    }
}

// Every word costs one unit: a frame of 7 x 1200 units runs 8,400 instructions.
TEST(T11RunLoops, OneUnitPerInstruction) {
    T11TestMachine m;
    T11Assembler a(0x8000);
    a.Label("top");
    a.Inc(R0);
    a.Tst(R1);
    a.Mov(Imm(0x1234), R2); // an extension word does not cost extra
    a.Word(0xF000);         // an unregistered word costs one unit
    a.Br("top");
    m.Load(a);
    m.s.budget = 1200;
    t11RunFrame(m.s);
    EXPECT_EQ(m.s.r[0], 8400 / 5);
}

// The build-specific entries at their addresses, and the same words elsewhere or in other builds.
// A shortcut sets the budget to 1, so the run loop ends the slice right after that instruction.
TEST(T11Builds, IdleLoopShortcutsAndPatch) {
    struct Case {
        const char *text;
        const T11BuildConfig *build;
        uint16_t at;
        std::vector<uint16_t> code;
        uint32_t flagZ;
        uint16_t r3;
        bool endsSlice;
        uint16_t r3After;
    };
    const Case cases[] = {
        {"Brisko BR .-8 at 0x8D5C", &t11BuildBrisko, 0x8D5C, {0x01FB}, 0, 0, true, 0},
        {"Brisko BR .-8 elsewhere", &t11BuildBrisko, 0x8D60, {0x01FB}, 0, 0, false, 0},
        {"DELVIK BR .-8 at 0xF3E8", &t11BuildDelvik, 0xF3E8, {0x01FB}, 0, 0, true, 0},
        {"DELVIK BR .-8 at Brisko's place", &t11BuildDelvik, 0x8D5C, {0x01FB}, 0, 0, false, 0},
        {"ALD BR .-8 at 0x8D5C", &t11BuildAld, 0x8D5C, {0x01FB}, 0, 0, false, 0},
        {"Brisko BGT falling through to 0x8714", &t11BuildBrisko, 0x8712, {0x0605}, 1, 0, true, 0},
        {"Brisko BGT taken from 0x8712", &t11BuildBrisko, 0x8712, {0x0605}, 0, 0, false, 0},
        {"Brisko BGT landing at 0x8714", &t11BuildBrisko, 0x8700, {0x0609}, 0, 0, true, 0},
        {"Brisko BGT elsewhere", &t11BuildBrisko, 0x8800, {0x0605}, 1, 0, false, 0},
        {"DELVIK BGT at 0x8712", &t11BuildDelvik, 0x8712, {0x0605}, 1, 0, false, 0},
        {"DELVIK SUB #1, R3 at 0x8E6E with R3 = 0", &t11BuildDelvik, 0x8E6E, {0xE5C3, 1}, 0, 0, false, 1},
        {"DELVIK SUB #1, R3 at 0x8E6E with R3 = 1", &t11BuildDelvik, 0x8E6E, {0xE5C3, 1}, 0, 1, false, 1},
        {"DELVIK SUB #1, R3 at 0x8E6E with R3 = 5", &t11BuildDelvik, 0x8E6E, {0xE5C3, 1}, 0, 5, false, 4},
        {"DELVIK SUB #1, R3 elsewhere", &t11BuildDelvik, 0x8E00, {0xE5C3, 1}, 0, 0, false, 0xFFFF},
        {"Brisko SUB #1, R3 at 0x8E6E", &t11BuildBrisko, 0x8E6E, {0xE5C3, 1}, 0, 0, false, 0xFFFF},
    };
    for (const Case &c : cases) {
        T11TestMachine m(*c.build);
        m.Load(c.at, c.code);
        m.s.r[3] = c.r3;
        m.s.r[7] = c.at;
        m.s.flagZ = c.flagZ;
        m.s.budget = 100;
        m.Step();
        EXPECT_EQ(m.s.budget == 1, c.endsSlice) << c.text;
        if (c.code[0] == 0xE5C3) {
            EXPECT_EQ(m.s.r[3], c.r3After) << c.text;
        }
    }

    // In the run loop: four INC R0 then the idle BR end the slice after five instructions.
    T11TestMachine m(t11BuildBrisko);
    m.Load(0x8D54, {005200, 005200, 005200, 005200, 0x01FB});
    m.s.r[7] = 0x8D54;
    m.s.budget = 100;
    t11RunBudget(m.s);
    EXPECT_EQ(m.s.budget, 0);
    EXPECT_EQ(m.s.r[0], 4);
    EXPECT_EQ(m.s.r[7], 0x8D54);
}

// BISB @#0x1C00, Rn collects a fresh reply; plain reads see the last stored one.
TEST(T11Builds, ReplyHookOfTheSoundBoard) {
    T11TestMachine m;
    m.board.reply = 0x81;
    m.SetByte(0x1C00, 0xFF);
    m.Load(kCode, {0153700, 0x1C00, 0113701, 0x1C00, 0153702, 0x1C02});
    m.s.r[0] = 0x1202;
    m.s.r[2] = 0x0004;
    m.SetByte(0x1C02, 0x10);
    m.s.r[7] = kCode;
    m.s.flagC = 1;
    m.Step();
    EXPECT_EQ(m.s.r[0], 0x1283);
    EXPECT_EQ(m.board.replies, 1);
    EXPECT_EQ(m.s.flagN, 1u);
    EXPECT_EQ(m.s.flagC, 1u);
    m.board.reply = 0x22;
    m.Step(); // MOVB @#1C00, R1 reads the stored byte without asking
    EXPECT_EQ(m.s.r[1], 0xFF81);
    EXPECT_EQ(m.board.replies, 1);
    m.Step(); // the same handler on another address is a plain BISB
    EXPECT_EQ(m.s.r[2], 0x0014);
    EXPECT_EQ(m.board.replies, 1);
}

} // namespace
