// Results, flags and cycle charges of the data families: moves, status register, quick and address
// arithmetic, compares, CLR/TST, logic and arithmetic with register, memory and immediate operands,
// multiply and divide. Cycle numbers are this core's own model (opcode fetch included).
#include "M68kCaseRunner.h"

using namespace m68ktest;

// Move cases fix the stack-pointer rule and address masking. Byte accesses through A7 step it by
// 2, while A6 steps by 1. Absolute long 0x01FF0000 is cut to the 24-bit address 0xFF0000, yet
// LEA's sum 0xFFFFFC + 8 = 0x1000004 is stored whole.
TEST(M68kMove, ResultsFlagsAndCycles) {
    // MOVE.B (A0)+,-(A0) reads 0x3000 and leaves A0 at 0x3001, then the predecrement brings A0
    // back to 0x3000, so the byte lands where it came from. With index D0 = 0x1FFFF, the low word
    // 0xFFFF counts as -1, so base 0x3001 reads 0x3000. MOVEA.W keeps all five incoming flags, and
    // MOVE.B to a data register keeps X and the upper 24 bits.
    RunCases({
        {"MOVE.B #imm,Dn keeps the upper bits, X unchanged", {0x123C, 0x0080}, {{D1, 0x345678}}, X, {},
         {{D1, 0x345680}}, X | N, {}, 8},
        {"MOVEA.W sign-extends and leaves flags", {0x307C, 0x8000}, {}, X | N | Z | V | C, {}, {{A0, 0xFFFF8000}},
         X | N | Z | V | C, {}, 8},
        {"MOVEQ #-1", {0x74FF}, {}, 0, {}, {{D2, 0xFFFFFFFF}}, N, {}, 4},
        {"MOVE.W D0,(A7)+ moves A7 by 2", {0x3EC0}, {{D0, 0x1234}, {A7, 0x2000}}, 0, {}, {{A7, 0x2002}}, 0,
         {{0x2000, 0x1234, 2}}, 4},
        {"MOVE.B D0,-(A7) moves A7 by 2 and stores at the even address", {0x1F00}, {{D0, 0xAB}, {A7, 0x2000}}, 0,
         {}, {{A7, 0x1FFE}}, N, {{0x1FFE, 0xAB, 1}, {0x1FFF, 0, 1}}, 4},
        {"MOVE.B (A6)+ moves A6 by 1", {0x101E}, {{A6, 0x3000}}, 0, {{0x3000, 0x42, 1}}, {{A6, 0x3001}, {D0, 0x42}},
         0, {}, 8},
        {"MOVE.B (A7)+ moves A7 by 2", {0x101F}, {{A7, 0x3000}}, 0, {{0x3000, 0x42, 1}}, {{A7, 0x3002}}, 0, {}, 8},
        {"LEA result is not masked", {0x41E8, 0x0008}, {{A0, 0xFFFFFC}}, 0, {}, {{A0, 0x1000004}}, 0, {}, 8},
        {"MOVE.L d16(A0),(A1) costs 16", {0x22A8, 0x0010}, {{A0, 0x3000}, {A1, 0x4000}}, 0,
         {{0x3010, 0x80000001, 4}}, {}, N, {{0x4000, 0x80000001, 4}}, 16},
        {"MOVE.B (A0)+,-(A0) writes back to the same byte", {0x1118}, {{A0, 0x3000}}, 0, {{0x3000, 0x55, 1}},
         {{A0, 0x3000}}, 0, {{0x3000, 0x55, 1}}, 8},
        {"word index register contributes its low word sign-extended", {0x3230, 0x0000},
         {{A0, 0x3001}, {D0, 0x1FFFF}}, 0, {{0x3000, 0x7777, 2}}, {{D1, 0x7777}}, 0, {}, 14},
        {"absolute long drops the bits above the address mask", {0x3239, 0x01FF, 0x0000}, {}, 0,
         {{0xFF0000, 0x1234, 2}}, {{D1, 0x1234}}, 0, {}, 16},
        {"MOVE.W D0,abs.L has its own handler", {0x33C0, 0x0003, 0x0000}, {{D0, 0xFFFF0000}}, X, {}, {}, X | Z,
         {{0x30000, 0, 2}}, 12},
        {"MOVE.B to An goes to address 0", {0x1240}, {{D0, 0x99}, {A1, 0x5000}}, 0, {}, {{A1, 0x5000}}, N,
         {{0, 0x99, 1}}, 4},
        {"MOVE.L (An),Dn through the table", {0x2215}, {{A5, 0x3000}}, 0, {{0x3000, 0, 4}}, {{D1, 0}}, Z, {}, 12},
        {"MOVE.W -(A1) charges no extra cycles", {0x3021}, {{A1, 0x3002}}, 0, {{0x3000, 0x8000, 2}},
         {{A1, 0x3000}, {D0, 0x8000}}, N, {}, 8},
        {"MOVE.W d8(A0,Xn) through the general reader costs 14", {0x3230, 0x1802}, {{A0, 0x3000}, {D1, 0x10}}, 0,
         {{0x3012, 0x1111, 2}}, {{D1, 0x1111}}, 0, {}, 14},
    });
}

// The immediate CCR forms change only the low five bits. Reading SR packs the flags first: N and C
// give 0x2700 | 8 | 1 = 0x2709, which goes into D0's low word while the upper word 0xABCD stays.
TEST(M68kStatus, PackUnpackAndImmediates) {
    // MOVE A3,USP writes USP without touching A7, so A7 stays at the zero a fresh machine leaves.
    RunCases({
        {"ANDI #0,CCR clears all flags, keeps the mask", {0x023C, 0x0000}, {}, 0x1F, {}, {}, 0, {}, 16},
        {"EORI #4,CCR toggles Z only", {0x0A3C, 0x0004}, {}, N | C, {}, {}, N | Z | C, {}, 16},
        {"ORI #0x11,CCR", {0x003C, 0x0011}, {}, 0, {}, {}, X | C, {}, 16},
        {"MOVE SR,D0 packs the flags and keeps D0's upper word", {0x40C0}, {{D0, 0xABCD0000}}, N | C, {},
         {{D0, 0xABCD2709}}, N | C, {}, 4},
        {"MOVE SR,(A0)", {0x40D0}, {{A0, 0x3000}}, Z, {}, {}, Z, {{0x3000, 0x2704, 2}}, 4},
        {"MOVE #imm,CCR", {0x44FC, 0x001F}, {}, 0, {}, {}, 0x1F, {}, 16},
        {"MOVE A3,USP", {0x4E63}, {{A3, 0x123456}}, 0, {}, {{A7, 0}}, 0, {}, 6},
    });
    // Run alone with no registers out, MOVE USP,A4 is checked only for its cost of 6 and the
    // absence of an error.
    RunCase({"MOVE USP,A4", {0x4E6C}, {}, 0, {}, {}, 0, {}, 6});
}

// This test steps outside RunCase. MOVE #0,SR clears the supervisor bit, and the following MOVE
// USP,A4 shows that USP and A7 stay apart. The order matters: had the SR write exchanged the stack
// pointers, A7 would read 0x5555 after the first step.
TEST(M68kStatus, SrWritesKeepTheUpperBitsAndNoStackSwap) {
    FreshMachine();
    Board::PokeWord(kCodeAddress, 0x46FC);  // MOVE #0x0000,SR leaves supervisor state
    Board::PokeWord(kCodeAddress + 2, 0x0000);
    Board::PokeWord(kCodeAddress + 4, 0x4E6C);  // MOVE USP,A4
    cpu68.pc = kCodeAddress;
    // Distinct values let any exchange of USP and A7 show up in the checks after each step.
    cpu68.usp = 0x5555;
    A(7) = 0x7777;
    // MOVE to SR costs 16, like the immediate CCR forms, and SR then holds exactly the immediate
    // 0x0000.
    EXPECT_EQ(Board::Step(), 16);
    EXPECT_EQ(cpu68.sr, 0x0000);
    EXPECT_EQ(A(7), 0x7777u) << "changing S never exchanges the stack pointers";
    // With S now clear, MOVE USP,A4 still copies USP rather than A7.
    Board::Step();
    EXPECT_EQ(A(4), 0x5555u);
    EXPECT_EQ(A(7), 0x7777u);
}

// Quick forms encode 8 as field 0, so 0x5080 adds 8 to D0 = 1, giving 9. Address-register
// destinations take the full 32 bits and leave flags alone. ADDQ.W #1 on A0 = 0xFFFF gives 0x10000
// with Z kept. ADDA.W sign-extends D1 = 0xFFFF to -1, so 0x10 becomes 0xF.
TEST(M68kArith, QuickAddressCompareClearTest) {
    // SUBQ.W #1 on 0x10000 borrows inside the low word only: 0 becomes 0xFFFF with X, N and C, so
    // D0 ends 0x1FFFF. CMPM.B through A7 reads 0x3000 and 0x3002 because each A7 postincrement
    // steps 2, leaving 0x3004. CMPA.W 0xFFFF sign-extends to 0xFFFFFFFF, equals A0 and sets Z.
    RunCases({
        {"ADDQ.L #8 (field 0)", {0x5080}, {{D0, 1}}, 0, {}, {{D0, 9}}, 0, {}, 4},
        {"SUBQ.W #1 wraps the low word only", {0x5340}, {{D0, 0x10000}}, 0, {}, {{D0, 0x1FFFF}}, X | N | C, {}, 4},
        {"ADDQ.W #1,A0 is a 32-bit add without flags", {0x5248}, {{A0, 0xFFFF}}, Z, {}, {{A0, 0x10000}}, Z, {}, 4},
        {"SUBQ.L #2,A1", {0x5589}, {{A1, 1}}, 0, {}, {{A1, 0xFFFFFFFF}}, 0, {}, 4},
        {"ADDQ.B #1,(A0) read-modify-write", {0x5210}, {{A0, 0x3000}}, 0, {{0x3000, 0x7F, 1}}, {}, N | V,
         {{0x3000, 0x80, 1}}, 8},
        {"ADDX.B with X carries", {0xD101}, {{D0, 0x123456FF}, {D1, 0}}, X, {}, {{D0, 0x12345600}}, X | Z | C, {}, 4},
        {"ADDX.W overflow", {0xD141}, {{D0, 0x7FFF}, {D1, 0}}, X, {}, {{D0, 0x8000}}, N | V, {}, 4},
        {"ADDX.L sets Z from its own result", {0xD181}, {{D0, 0xFFFFFFFF}, {D1, 0}}, X, {}, {{D0, 0}}, X | Z | C, {}, 6},
        {"CMP.W keeps X", {0xB041}, {{D0, 1}, {D1, 2}}, X, {}, {{D0, 1}}, X | N | C, {}, 4},
        {"CMP.L overflow", {0xB081}, {{D0, 0x80000000}, {D1, 1}}, 0, {}, {}, V, {}, 4},
        {"CMPA.W sign-extends", {0xB0FC, 0xFFFF}, {{A0, 0xFFFFFFFF}}, 0, {}, {}, Z, {}, 8},
        {"CMPA.L", {0xB3C8}, {{A0, 5}, {A1, 3}}, 0, {}, {}, N | C, {}, 4},
        {"CMPI.B reads the immediate first", {0x0C10, 0x0080}, {{A0, 0x3000}}, 0, {{0x3000, 0x80, 1}}, {}, Z, {},
         12},
        {"CMPI.L on Dn", {0x0C80, 0x0000, 0x0001}, {{D0, 0}}, X, {}, {}, X | N | C, {}, 12},
        {"CMPM.L (A0)+,(A0)+ compares successive longs", {0xB188}, {{A0, 0x3000}}, 0,
         {{0x3000, 5, 4}, {0x3004, 5, 4}}, {{A0, 0x3008}}, Z, {}, 20},
        {"CMPM.B (A7)+ moves A7 by 2", {0xBF0F}, {{A7, 0x3000}}, 0, {{0x3000, 1, 1}, {0x3002, 1, 1}},
         {{A7, 0x3004}}, Z, {}, 12},
        {"CLR.L Dn keeps X", {0x4280}, {{D0, 0xFFFFFFFF}}, X | N | V | C, {}, {{D0, 0}}, X | Z, {}, 4},
        {"CLR.B Dn keeps upper bits", {0x4201}, {{D1, 0x12345678}}, 0, {}, {{D1, 0x12345600}}, Z, {}, 4},
        {"CLR.W (A0) writes without reading", {0x4250}, {{A0, 0x3000}}, 0, {{0x3000, 0xFFFF, 2}}, {}, Z,
         {{0x3000, 0, 2}}, 4},
        {"TST.L only bit 31", {0x4A83}, {{D3, 0x80000000}}, X | V | C, {}, {}, X | N, {}, 4},
        {"TST.B abs.L", {0x4A39, 0x0000, 0x3000}, {}, 0, {{0x3000, 0, 1}}, {}, Z, {}, 16},
        {"ADDA.W sign-extends, 4 extra", {0xD0C1}, {{A0, 0x10}, {D1, 0xFFFF}}, 0, {}, {{A0, 0xF}}, 0, {}, 8},
        {"ADDA.L 2 extra", {0xD1C1}, {{A0, 0x10}, {D1, 0x10}}, 0, {}, {{A0, 0x20}}, 0, {}, 6},
        {"SUBA.W", {0x90C1}, {{A0, 0x10}, {D1, 0x8000}}, 0, {}, {{A0, 0x8010}}, 0, {}, 8},
    });
}

// ORI.L ORs 0x0F0000F0 into 0x10000001, giving 0x1F0000F1. ABCD adds packed decimal plus X. 0x45 +
// 0x55 = 100 wraps to 0x00 with X and C, and the zero result leaves Z as it was. 0x12 + 0x34 =
// 0x46 clears Z and keeps N and V as they came in.
TEST(M68kLogic, RegisterMemoryImmediateForms) {
    // SUB.W D1,(A0) takes the register from memory, so 0 - 1 gives 0xFFFF with borrow. NEG.B of
    // 0x80 yields 0x80 again with V set. NEG.W of 0 clears X and C and sets Z. An address register
    // used as a byte source gives its low byte: 0x1FF contributes 0xFF, and 0xFF + 1 wraps to 0
    // with carry.
    RunCases({
        {"SUBI.B #1 borrow", {0x0400, 0x0001}, {{D0, 0x12345600}}, 0, {}, {{D0, 0x123456FF}}, X | N | C, {}, 8},
        {"ADDI.W overflow", {0x0640, 0x7FFF}, {{D0, 1}}, X, {}, {{D0, 0x8000}}, N | V, {}, 8},
        {"ORI.L #imm,(A0) reads the immediate first", {0x0090, 0x0F00, 0x00F0}, {{A0, 0x3000}}, 0,
         {{0x3000, 0x10000001, 4}}, {}, 0, {{0x3000, 0x1F0000F1, 4}}, 20},
        {"ANDI.L #imm,Dn 10 extra", {0x0280, 0xFFFF, 0x0000}, {{D0, 0x12345678}}, 0, {}, {{D0, 0x12340000}}, 0, {},
         14},
        {"EORI.W #imm,(A0)", {0x0A50, 0xFFFF}, {{A0, 0x3000}}, X, {{0x3000, 0x00FF, 2}}, {}, X | N,
         {{0x3000, 0xFF00, 2}}, 12},
        {"AND.L D0,D1", {0xC280}, {{D0, 0xF0F0F0F0}, {D1, 0xFFFF0000}}, 0, {}, {{D1, 0xF0F00000}}, N, {}, 6},
        {"AND.L (A0),D1", {0xC290}, {{A0, 0x3000}, {D1, 0xFF}}, 0, {{0x3000, 0x0F, 4}}, {{D1, 0x0F}}, 0, {}, 14},
        {"AND.W (A0),D1", {0xC250}, {{A0, 0x3000}, {D1, 0x1234FFFF}}, 0, {{0x3000, 0, 2}}, {{D1, 0x12340000}}, Z, {},
         8},
        {"OR.B D1,(A0)", {0x8310}, {{A0, 0x3000}, {D1, 0x80}}, 0, {{0x3000, 0x01, 1}}, {}, N, {{0x3000, 0x81, 1}},
         8},
        {"SUB.W D1,(A0) is memory minus register", {0x9350}, {{A0, 0x3000}, {D1, 1}}, 0, {{0x3000, 0, 2}}, {},
         X | N | C, {{0x3000, 0xFFFF, 2}}, 8},
        {"ADD.L D0,(A0) costs 12", {0xD190}, {{A0, 0x3000}, {D0, 0x80000000}}, 0, {{0x3000, 0x80000000, 4}}, {},
         X | Z | V | C, {{0x3000, 0, 4}}, 12},
        {"ADD.L D1,D0 costs 6", {0xD081}, {{D0, 1}, {D1, 2}}, 0, {}, {{D0, 3}}, 0, {}, 6},
        {"ADD.B with an address register source takes its low byte", {0xD009}, {{A1, 0x1FF}, {D0, 1}}, 0, {},
         {{D0, 0}}, X | Z | C, {}, 4},
        {"NEG.B of 0x80", {0x4400}, {{D0, 0x80}}, 0, {}, {{D0, 0x80}}, X | N | V | C, {}, 4},
        {"NEG.W of 0", {0x4440}, {{D0, 0xABCD0000}}, X | C, {}, {{D0, 0xABCD0000}}, Z, {}, 4},
        {"NEG.L Dn 2 extra", {0x4480}, {{D0, 1}}, 0, {}, {{D0, 0xFFFFFFFF}}, X | N | C, {}, 6},
        {"NEG.W (A0)", {0x4450}, {{A0, 0x3000}}, 0, {{0x3000, 0x8000, 2}}, {}, X | N | V | C, {{0x3000, 0x8000, 2}},
         8},
        {"NOT.L keeps X, clears V and C", {0x4680}, {{D0, 0}}, X | V | C, {}, {{D0, 0xFFFFFFFF}}, X | N, {}, 6},
        {"NOT.B (A0)", {0x4610}, {{A0, 0x3000}}, 0, {{0x3000, 0xFF, 1}}, {}, Z, {{0x3000, 0, 1}}, 8},
        {"ABCD 45+55 carries, Z unchanged", {0xC101}, {{D0, 0xFF45}, {D1, 0x55}}, Z, {}, {{D0, 0xFF00}}, X | Z | C,
         {}, 6},
        {"ABCD 12+34 clears Z", {0xC101}, {{D0, 0x12}, {D1, 0x34}}, Z | N | V, {}, {{D0, 0x46}}, N | V, {}, 6},
        {"ABCD with X", {0xC101}, {{D0, 0x09}, {D1, 0x00}}, X, {}, {{D0, 0x10}}, 0, {}, 6},
        {"ABCD 99+01 wraps with carry", {0xC101}, {{D0, 0x99}, {D1, 0x01}}, 0, {}, {{D0, 0x00}}, X | C, {}, 6},
        {"EOR.B equal bytes", {0xB300}, {{D0, 0x1234}, {D1, 0x34}}, X, {}, {{D0, 0x1200}}, X | Z, {}, 4},
        {"EOR.L Dn,Dn 2 extra", {0xB380}, {{D0, 0xFF}, {D1, 0xF0}}, 0, {}, {{D0, 0x0F}}, 0, {}, 6},
    });
}

// Division puts the remainder in D0's upper word and the quotient in its lower word. 100 / 7 is 14
// rem 2, giving 0x0002000E. -7 / 2 is -3 rem -1, giving 0xFFFFFFFD, and 7 / -2 is -3 rem 1, giving
// 0x0001FFFD. A quotient that does not fit 16 bits, as 0x10000 / 1 or 80000 / 2 = 40000, sets V,
// clears C and keeps D0, N and Z.
TEST(M68kMulDiv, ResultsOverflowAndDivideByZero) {
    // Only the divisor's low word counts, so D1 = 0x10000 divides by 0. That case expects the
    // report, every register and flag kept, and the full charge of 108 still returned. MULU 0xFFFF
    // * 0xFFFF uses D0's low word only, giving 0xFFFE0001. A memory source adds 4 to the 40 of the
    // register form.
    RunCases({
        {"DIVU 100/7", {0x80C1}, {{D0, 100}, {D1, 7}}, X, {}, {{D0, 0x0002000E}}, X, {}, 108},
        {"DIVU overflow keeps D0", {0x80C1}, {{D0, 0x10000}, {D1, 1}}, N | Z | C, {}, {{D0, 0x10000}}, N | Z | V, {},
         108},
        {"DIVS -7/2", {0x81C1}, {{D0, 0xFFFFFFF9}, {D1, 2}}, 0, {}, {{D0, 0xFFFFFFFD}}, N, {}, 122},
        {"DIVS 7/-2", {0x81C1}, {{D0, 7}, {D1, 0xFFFE}}, 0, {}, {{D0, 0x0001FFFD}}, N, {}, 122},
        {"DIVS 80000/2 overflows", {0x81C1}, {{D0, 80000}, {D1, 2}}, 0, {}, {{D0, 80000}}, V, {}, 122},
        {"DIVS -80000/2 overflows", {0x81C1}, {{D0, 0xFFFEC780}, {D1, 2}}, 0, {}, {{D0, 0xFFFEC780}}, V, {}, 122},
        {"DIVS most negative by -1 overflows without a host trap", {0x81C1}, {{D0, 0x80000000}, {D1, 0xFFFF}}, C,
         {}, {{D0, 0x80000000}}, V, {}, 122},
        {"DIVU by 0 reports and keeps everything", {0x80C1}, {{D0, 1234}, {D1, 0x10000}}, N | C, {},
         {{D0, 1234}}, N | C, {}, 108, "div by 0"},
        {"DIVS by 0", {0x81C1}, {{D0, 1234}, {D1, 0}}, 0, {}, {{D0, 1234}}, 0, {}, 122, "div by 0"},
        {"DIVU zero quotient", {0x80C1}, {{D0, 3}, {D1, 7}}, 0, {}, {{D0, 0x00030000}}, Z, {}, 108},
        {"MULU 0xFFFF * 0xFFFF ignores the upper word", {0xC0C1}, {{D0, 0x1234FFFF}, {D1, 0xFFFF}}, X, {},
         {{D0, 0xFFFE0001}}, X | N, {}, 40},
        {"MULS -1 * 2", {0xC1C1}, {{D0, 0xFFFF}, {D1, 2}}, 0, {}, {{D0, 0xFFFFFFFE}}, N, {}, 42},
        {"MULU from memory adds the read", {0xC0D0}, {{A0, 0x3000}, {D0, 3}}, 0, {{0x3000, 5, 2}}, {{D0, 15}}, 0, {},
         44},
    });
}
