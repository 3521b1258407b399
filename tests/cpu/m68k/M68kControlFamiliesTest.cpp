// Results, flags and cycle charges of branches, DBcc and Scc, JMP/JSR, bit operations, MOVEP and MOVES,
// shifts and rotates, the fixed system words, register lists and stack frames, and the single-form
// handlers with their program hooks.
#include "M68kCaseRunner.h"

using namespace m68ktest;

// Each branch case states its PC through pcAfter, and cases that leave it kAny expect the PC just
// past their code words, as RunCase computes it. In this model a taken Bcc costs 10 in both the
// byte and the word form. A Bcc.S that is not taken costs 4, while a Bcc.W that is not taken still
// costs 10.
TEST(M68kBranch, BranchesDbccSccJumps) {
    // Targets are counted from the opcode address plus 2, the base each displacement is added to.
    // BNE.S with byte 0xFE adds -2, so 0x1002 - 2 lands back on 0x1000. BEQ.W with 0x0100, when
    // taken, ends at 0x1102.
    constexpr int at = kCodeAddress;
    // Fields are positional: name, code words, registers in, CCR in, memory in, registers out, CCR
    // out, memory out, cycles, then the expected error text and PC. DBF 0x51C8/0xFFFE decrements
    // only D0's low word. With 0x10000 that low word is 0 and becomes 0xFFFF, so the loop ends, D0
    // reads 0x1FFFF, the cost is 16 and the PC falls through to 0x1004.
    RunCases({
        {"BNE.S to itself costs 10", {0x66FE}, {}, 0, {}, {}, 0, {}, 10, nullptr, at},
        {"BNE.S not taken costs 4", {0x66FE}, {}, Z, {}, {}, Z, {}, 4},
        {"BRA.S -1 is the 8-bit form, odd target not trapped", {0x60FF}, {}, 0, {}, {}, 0, {}, 10, nullptr, at + 1},
        {"BRA.W +2 goes past the extension word", {0x6000, 0x0002}, {}, 0, {}, {}, 0, {}, 10, nullptr, at + 4},
        {"BEQ.W not taken also costs 10", {0x6700, 0x0100}, {}, 0, {}, {}, 0, {}, 10},
        {"BEQ.W taken", {0x6700, 0x0100}, {}, Z, {}, {}, Z, {}, 10, nullptr, at + 2 + 0x100},
        {"BGT.S taken with N = V", {0x6E10}, {}, N | V, {}, {}, N | V, {}, 10, nullptr, at + 2 + 0x10},
        {"BLE.S taken with N != V", {0x6F10}, {}, N, {}, {}, N, {}, 10, nullptr, at + 2 + 0x10},
        {"BHI.S not taken with C", {0x6210}, {}, C, {}, {}, C, {}, 4},
        {"BSR.S pushes the next address", {0x6102}, {{A7, 0x8000}}, 0, {}, {{A7, 0x7FFC}}, 0, {{0x7FFC, at + 2, 4}},
         4, nullptr, at + 4},
        {"BSR.W pushes the address after the extension word", {0x6100, 0x0010}, {{A7, 0x8000}}, 0, {},
         {{A7, 0x7FFC}}, 0, {{0x7FFC, at + 4, 4}}, 10, nullptr, at + 2 + 0x10},
        {"DBF with counter 0x10000 runs out", {0x51C8, 0xFFFE}, {{D0, 0x10000}}, 0, {}, {{D0, 0x1FFFF}}, 0, {}, 16},
        {"DBF with counter 5 branches", {0x51C8, 0xFFFE}, {{D0, 5}}, 0, {}, {{D0, 4}}, 0, {}, 10, nullptr, at},
        {"DBNE with Z = 0 leaves the counter", {0x56C8, 0xFFFE}, {{D0, 5}}, 0, {}, {{D0, 5}}, 0, {}, 16},
        {"DBT never branches", {0x50C8, 0xFFFE}, {{D0, 0}}, 0, {}, {{D0, 0}}, 0, {}, 16},
        {"SEQ with Z sets the low byte only", {0x57C0}, {{D0, 0x12345600}}, Z, {}, {{D0, 0x123456FF}}, Z, {}, 4},
        {"SNE with Z clears it", {0x56C0}, {{D0, 0x123456AA}}, Z, {}, {{D0, 0x12345600}}, Z, {}, 4},
        {"JMP (A0)", {0x4ED0}, {{A0, 0x4000}}, 0, {}, {}, 0, {}, 4, nullptr, 0x4000},
        {"JMP target is masked to the address space", {0x4EF9, 0xFF00, 0x4000}, {}, 0, {}, {}, 0, {}, 12, nullptr,
         0x4000},
        {"JSR 4(A0) pushes the address after the extension word", {0x4EA8, 0x0004}, {{A0, 0x4000}, {A7, 0x8000}}, 0,
         {}, {{A7, 0x7FFC}}, 0, {{0x7FFC, at + 4, 4}}, 8, nullptr, 0x4004},
        {"JSR abs.L", {0x4EB9, 0x0000, 0x5000}, {{A7, 0x8000}}, 0, {}, {{A7, 0x7FFC}}, 0, {{0x7FFC, at + 6, 4}}, 12,
         nullptr, 0x5000},
        {"JMP d16(PC)", {0x4EFA, 0x0100}, {}, 0, {}, {}, 0, {}, 8, nullptr, at + 2 + 0x100},
    });
}

// Bit numbers wrap by operand size. BTST with D1 = 33 on a register tests bit 33 mod 32 = 1. With
// D1 = 9 on a byte in memory it tests bit 9 mod 8 = 1. Both find a set bit, leave Z clear and keep
// the other flags as they came in.
TEST(M68kBit, RegisterAndMemoryBitOperations) {
    // MOVEP.L from D0 = 0x11223344 writes its bytes high byte first to 0x3000, 0x3002, 0x3004 and
    // 0x3006, so the 0xEE fill survives in the odd bytes between them. The MOVES case expects the
    // handler's report with the PC stopped at 0x1002, on the extension word.
    RunCases({
        {"BTST D1,D0 counts modulo 32", {0x0300}, {{D0, 2}, {D1, 33}}, N | V | C | X, {}, {}, N | V | C | X, {}, 6},
        {"BTST D1,(A0) counts modulo 8", {0x0310}, {{D1, 9}, {A0, 0x3000}}, 0, {{0x3000, 0x02, 1}}, {}, 0, {}, 8},
        {"BSET #31,D2 on 0", {0x08C2, 0x001F}, {{D2, 0}}, 0, {}, {{D2, 0x80000000}}, Z, {}, 12},
        {"BSET #31,D2 on a set bit", {0x08C2, 0x001F}, {{D2, 0x80000000}}, Z, {}, {{D2, 0x80000000}}, 0, {}, 12},
        {"BCLR D3,D4 leaves N V C X", {0x0784}, {{D3, 4}, {D4, 0x10}}, N | V | C | X, {}, {{D4, 0}},
         N | V | C | X, {}, 10},
        {"BCHG D3,D4", {0x0744}, {{D3, 0}, {D4, 0}}, 0, {}, {{D4, 1}}, Z, {}, 8},
        {"BTST #n,Dn", {0x0800, 0x0003}, {{D0, 8}}, 0, {}, {}, 0, {}, 10},
        {"BCLR #n,Dn", {0x0880, 0x0003}, {{D0, 8}}, 0, {}, {{D0, 0}}, 0, {}, 14},
        {"BSET D3,(A0) bit 9 is bit 1", {0x07D0}, {{D3, 9}, {A0, 0x3000}}, 0, {{0x3000, 0, 1}}, {}, Z,
         {{0x3000, 2, 1}}, 8},
        {"BCLR #7,(A0) on 0xFF", {0x0890, 0x0007}, {{A0, 0x3000}}, 0, {{0x3000, 0xFF, 1}}, {}, 0, {{0x3000, 0x7F, 1}},
         12},
        {"BCLR #7,(A0) on 0x7F", {0x0890, 0x0007}, {{A0, 0x3000}}, 0, {{0x3000, 0x7F, 1}}, {}, Z,
         {{0x3000, 0x7F, 1}}, 12},
        {"BCHG #8,(A0) toggles bit 0", {0x0850, 0x0008}, {{A0, 0x3000}}, 0, {{0x3000, 0x01, 1}}, {}, 0,
         {{0x3000, 0x00, 1}}, 12},
        {"BSET #0,(A0)+ advances by 1", {0x08D8, 0x0000}, {{A0, 0x3000}}, 0, {}, {{A0, 0x3001}}, Z,
         {{0x3000, 1, 1}}, 12},
        {"BSET #0,(A7)+ advances by 2", {0x08DF, 0x0000}, {{A7, 0x3000}}, 0, {}, {{A7, 0x3002}}, Z,
         {{0x3000, 1, 1}}, 12},
        {"MOVEP.L D0 writes alternate bytes only", {0x01C8, 0x0000}, {{D0, 0x11223344}, {A0, 0x3000}}, 0,
         {{0x3000, 0xEEEEEEEE, 4}, {0x3004, 0xEEEEEEEE, 4}}, {}, 0,
         {{0x3000, 0x11EE22EE, 4}, {0x3004, 0x33EE44EE, 4}}, 8},
        {"MOVEP.W reads into the low word only", {0x0108, 0x0002}, {{D0, 0xAAAABBBB}, {A0, 0x3000}}, 0,
         {{0x3002, 0x12FF34FF, 4}}, {{D0, 0xAAAA1234}}, 0, {}, 16},
        {"MOVES reports and leaves its extension word", {0x0E50, 0x4E71}, {}, 0, {}, {}, 0, {}, 4, "moves!",
         kCodeAddress + 2},
    });
}

// Register shifts cost 6 + 2n for byte and word and 8 + 2n for long, where n is the count after
// reduction modulo 64. LSR.L by 32 costs 8 + 64 = 72, and ROL.B by 9 costs 6 + 18 = 24. LSL.B by
// 64 shifts 64 mod 64 = 0 places and costs 6. A zero count clears C and keeps X.
TEST(M68kShift, RegisterAndMemoryForms) {
    // ROR.B #2 on 0x7F moves the two low ones to the top, giving 0xDF with C taken from bit 7.
    // Rotates through X reduce a byte count modulo 9, so ROXR.B by 10 becomes one step: 0x02 with
    // X = 0 yields 0x01 and C = 0, yet the charge still uses 10. Cases that name an error expect
    // the shown result and flags together with that exact report text.
    RunCases({
        {"LSR.L by 32 in a register", {0xE2A8}, {{D0, 0x80000000}, {D1, 32}}, 0, {}, {{D0, 0}}, X | Z | C, {}, 72},
        {"LSL.B by 64 is by 0", {0xE328}, {{D0, 0x1234}, {D1, 0x40}}, X | C, {}, {{D0, 0x1234}}, X, {}, 6},
        {"ASL.B #1 overflow", {0xE300}, {{D0, 0xFFFFFF40}}, X, {}, {{D0, 0xFFFFFF80}}, N | V, {}, 8},
        {"ASL.W by 17 shifts everything out", {0xE360}, {{D0, 0x1}, {D1, 17}}, 0, {}, {{D0, 0}}, Z | V, {}, 40},
        {"ASR.B by 9 fills with the sign", {0xE220}, {{D0, 0x80}, {D1, 9}}, 0, {}, {{D0, 0xFF}}, X | N | C, {}, 24},
        {"LSL.W by 17", {0xE368}, {{D0, 0xFFFF}, {D1, 17}}, X | C, {}, {{D0, 0}}, Z, {}, 40},
        {"ROR.B #2", {0xE418}, {{D0, 0x7F}}, 0, {}, {{D0, 0xDF}}, N | C, {}, 10},
        {"ROL.B by 9 rotates by 1", {0xE338}, {{D0, 0x81}, {D1, 9}}, X, {}, {{D0, 0x03}}, X | C, {}, 24},
        {"ROL.B by 8 leaves the byte, C = bit 0", {0xE338}, {{D0, 0x81}, {D1, 8}}, 0, {}, {{D0, 0x81}}, N | C, {},
         22},
        {"ROL.L by 0 clears C", {0xE3B8}, {{D0, 0x81}, {D1, 0}}, C, {}, {{D0, 0x81}}, 0, {}, 8},
        {"ROXL.L #1 with X = 0", {0xE390}, {{D0, 1}}, 0, {}, {{D0, 2}}, 0, {}, 10},
        {"ROXR.W #1 shifts X in", {0xE250}, {{D0, 0}}, X, {}, {{D0, 0x8000}}, N, {}, 8},
        {"ROR.W by 0 is reported and leaves the word", {0xE278}, {{D0, 0x8001}, {D1, 0}}, C | X, {}, {{D0, 0x8001}},
         X | N, {}, 6, "ROR_WORD"},
        {"ROR.L by 33 is reported and rotates by 1", {0xE2B8}, {{D0, 3}, {D1, 33}}, 0, {}, {{D0, 0x80000001}}, N | C,
         {}, 74, "ROR_DWORD"},
        {"ROXL.B by 9 is reported; C takes X", {0xE330}, {{D0, 0x55}, {D1, 9}}, X, {}, {{D0, 0x55}}, X | C, {}, 24,
         "RCL_BYTE"},
        {"ROXR.B by 0 is reported; C takes X", {0xE230}, {{D0, 0x80}, {D1, 0}}, X, {}, {{D0, 0x80}}, X | N | C, {}, 6,
         "RCR_BYTE"},
        {"ROXR.B by 10 is reported; modulo 9", {0xE230}, {{D0, 0x02}, {D1, 10}}, 0, {}, {{D0, 0x01}}, 0, {}, 26,
         "RCR_BYTE"},
        {"ROR.B by 8 is accepted in range", {0xE238}, {{D0, 0x80}, {D1, 8}}, 0, {}, {{D0, 0x80}}, N | C, {}, 22},
        {"ASL.L #8 overflow, last bit out 0", {0xE180}, {{D0, 0x00FFFFFF}}, 0, {}, {{D0, 0xFFFFFF00}}, N | V, {}, 24},
        {"LSR.W (A0) by one", {0xE2D0}, {{A0, 0x200000}}, 0, {{0x200000, 0x8001, 2}}, {}, X | C,
         {{0x200000, 0x4000, 2}}, 8},
        {"ROXL.W (A0)", {0xE5D0}, {{A0, 0x3000}}, X, {{0x3000, 0x8000, 2}}, {}, X | C, {{0x3000, 0x0001, 2}}, 8},
    });
}

// These words have no effective-address field, so each case supplies only the stack contents it
// pops. RTD #8 pops the return address, moving A7 from 0x7FF0 to 0x7FF4, then adds 8 to reach
// 0x7FFC. RTE pops SR 0x2715, whose low five bits 0x15 are X, Z and C, then the long PC, leaving
// A7 6 higher at 0x8000.
TEST(M68kSystem, FixedWords) {
    // TRAPV, RTR and STOP are expected to report their text. STOP still loads 0x2704 into SR, so
    // the packed flags come out as Z alone and the PC ends past the immediate word.
    RunCases({
        {"NOP", {0x4E71}, {}, 0x1F, {}, {}, 0x1F, {}, 4},
        {"RESET leaves everything", {0x4E70}, {{D0, 7}}, 0, {}, {{D0, 7}}, 0, {}, 4},
        {"RTS", {0x4E75}, {{A7, 0x7FFC}}, 0, {{0x7FFC, 0x4000, 4}}, {{A7, 0x8000}}, 0, {}, 16, nullptr, 0x4000},
        {"RTS masks the popped address", {0x4E75}, {{A7, 0x7FFC}}, 0, {{0x7FFC, 0xFF004000, 4}}, {{A7, 0x8000}}, 0,
         {}, 16, nullptr, 0x4000},
        {"RTD #8 leaves A7 12 higher", {0x4E74, 0x0008}, {{A7, 0x7FF0}}, 0, {{0x7FF0, 0x4000, 4}}, {{A7, 0x7FFC}}, 0,
         {}, 16, nullptr, 0x4000},
        {"RTE restores SR and PC", {0x4E73}, {{A7, 0x7FFA}}, 0, {{0x7FFA, 0x2715, 2}, {0x7FFC, 0x4000, 4}},
         {{A7, 0x8000}}, X | Z | C, {}, 20, nullptr, 0x4000},
        {"TRAPV only reports", {0x4E76}, {}, V, {}, {}, V, {}, 4, "TRAPV instruction"},
        {"RTR only reports", {0x4E77}, {{A7, 0x7000}}, 0, {}, {{A7, 0x7000}}, 0, {}, 4, "RTR instruction"},
        {"STOP loads SR and goes on", {0x4E72, 0x2704}, {}, 0, {}, {}, Z, {}, 8, "STOP instruction"},
    });
}

// The predecrement MOVEM mask is read in reverse: 0xC021 has bits 15, 14, 5 and 0 set, meaning D0,
// D1, A2 and A7. Storing runs downward from A7. A7 lands at 0x300E, A2's value before the
// decrement (0x3010) at 0x300C, then D1 and D0, and A2 ends 8 lower at 0x3008.
TEST(M68kRegList, MovemExgLinkPea) {
    // In the control and postincrement forms the mask is read forward, so 0x8203 stores D0, D1, A1
    // and A7 upward from 0x3000. Word loads sign-extend into data registers too, so 0x8001 becomes
    // 0xFFFF8001 in D0. With A2 both the base and in the list (mask 0x0401), the case expects the
    // report and A2 still advanced by two longs to 0x3008.
    RunCases({
        {"MOVEM.L D0/D1/A1/A7,(A2) in list order", {0x48D2, 0x8203},
         {{D0, 0x10}, {D1, 0x11}, {A1, 0x21}, {A7, 0x27}, {A2, 0x3000}}, 0, {}, {{A2, 0x3000}}, 0,
         {{0x3000, 0x10, 4}, {0x3004, 0x11, 4}, {0x3008, 0x21, 4}, {0x300C, 0x27, 4}}, 8},
        {"MOVEM.W to -(A2) stores A2's old value", {0x48A2, 0xC021},
         {{D0, 0xD0}, {D1, 0xD1}, {A2, 0x3010}, {A7, 0xA7}}, 0, {}, {{A2, 0x3008}}, 0,
         {{0x300E, 0xA7, 2}, {0x300C, 0x3010, 2}, {0x300A, 0xD1, 2}, {0x3008, 0xD0, 2}}, 8},
        {"MOVEM.W (A2)+ sign-extends into data registers too", {0x4C9A, 0x0209}, {{A2, 0x3000}}, 0,
         {{0x3000, 0x8001, 2}, {0x3002, 0xFFF0, 2}, {0x3004, 0x1234, 2}},
         {{D0, 0xFFFF8001}, {D3, 0xFFFFFFF0}, {A1, 0x1234}, {A2, 0x3006}}, 0, {}, 24},
        {"MOVEM.L (A2)+ with A2 listed is reported, A2 still advances", {0x4CDA, 0x0401}, {{A2, 0x3000}}, 0,
         {{0x3000, 0x11111111, 4}, {0x3004, 0x22222222, 4}}, {{D0, 0x11111111}, {A2, 0x3008}}, 0, {}, 28,
         "strange movem"},
        {"MOVEM.L d16(A0),D0-D1", {0x4CE8, 0x0003, 0x0010}, {{A0, 0x3000}}, 0, {{0x3010, 1, 4}, {0x3014, 2, 4}},
         {{D0, 1}, {D1, 2}}, 0, {}, 32},
        {"SWAP", {0x4842}, {{D2, 0x12345678}}, X, {}, {{D2, 0x56781234}}, X, {}, 4},
        {"EXT.W keeps the upper word", {0x4882}, {{D2, 0x12340080}}, 0, {}, {{D2, 0x1234FF80}}, N, {}, 4},
        {"EXT.L", {0x48C2}, {{D2, 0x8000}}, 0, {}, {{D2, 0xFFFF8000}}, N, {}, 4},
        {"EXG D0,D1", {0xC141}, {{D0, 1}, {D1, 2}}, 0, {}, {{D0, 2}, {D1, 1}}, 0, {}, 4},
        {"EXG A0,A1", {0xC149}, {{A0, 1}, {A1, 2}}, 0, {}, {{A0, 2}, {A1, 1}}, 0, {}, 6},
        {"EXG D0,A1", {0xC189}, {{D0, 1}, {A1, 2}}, 0, {}, {{D0, 2}, {A1, 1}}, 0, {}, 6},
        {"LINK A6,#-8", {0x4E56, 0xFFF8}, {{A6, 0x1234}, {A7, 0x8000}}, 0, {}, {{A6, 0x7FFC}, {A7, 0x7FF4}}, 0,
         {{0x7FFC, 0x1234, 4}}, 8},
        {"UNLK A6", {0x4E5E}, {{A6, 0x7FFC}, {A7, 0x7FF4}}, 0, {{0x7FFC, 0x1234, 4}}, {{A6, 0x1234}, {A7, 0x8000}}, 0,
         {}, 12},
        {"PEA 16(A0) is not masked", {0x4868, 0x0010}, {{A0, 0xFFFFFFF8}, {A7, 0x8000}}, 0, {}, {{A7, 0x7FFC}}, 0,
         {{0x7FFC, 0x8, 4}}, 8},
    });
}

// These opcodes reach dedicated handlers, and the cases hold them to the same flags as the general
// forms. The indexed source 0x3030/0x1002 uses D1.W as index with displacement 2, so it reads
// 0x3000 + 2 + 2 = 0x3004. It costs 8, where the general reader charges 14.
TEST(M68kFast, SingleFormHandlersAndHooks) {
    // MOVE.W (A1),(A2) reads 0 from the cleared image, so Z is set and the incoming N, V and C are
    // dropped, even though 0xFFFF sat at the destination.
    RunCases({
        {"MOVE.W (A3),D0", {0x3013}, {{A3, 0x3000}, {D0, 0xAAAA0000}}, X, {{0x3000, 0x8000, 2}}, {{D0, 0xAAAA8000}},
         X | N, {}, 8},
        {"MOVE.W (A1),(A2) of 0", {0x3491}, {{A1, 0x3000}, {A2, 0x4000}}, N | V | C, {{0x4000, 0xFFFF, 2}}, {}, Z,
         {{0x4000, 0, 2}}, 8},
        {"MOVE.W (A0),(A1)", {0x3290}, {{A0, 0x3000}, {A1, 0x4000}}, 0, {{0x3000, 0x1234, 2}}, {}, 0,
         {{0x4000, 0x1234, 2}}, 8},
        {"MOVE.L (A0),D5", {0x2A10}, {{A0, 0x3000}}, 0, {{0x3000, 0x80000000, 4}}, {{D5, 0x80000000}}, N, {}, 12},
        {"MOVE.B (A0),D0", {0x1010}, {{A0, 0x3000}, {D0, 0x1234}}, 0, {{0x3000, 0, 1}}, {{D0, 0x1200}}, Z, {}, 8},
        {"MOVE.B (A1),D0", {0x1011}, {{A1, 0x3000}}, 0, {{0x3000, 0x80, 1}}, {{D0, 0x80}}, N, {}, 8},
        {"MOVE.W abs.L,D3", {0x3639, 0x0000, 0x3000}, {}, 0, {{0x3000, 5, 2}}, {{D3, 5}}, 0, {}, 16},
        {"MOVE.W d8(A0,Xn),D0 is 6 cheaper", {0x3030, 0x1002}, {{A0, 0x3000}, {D1, 2}}, 0, {{0x3004, 9, 2}},
         {{D0, 9}}, 0, {}, 8},
        {"MOVEQ #0,D0", {0x7000}, {{D0, 5}}, X | N | C, {}, {{D0, 0}}, X | Z, {}, 4},
        {"TST.W abs.L", {0x4A79, 0x0000, 0x3000}, {}, X, {{0x3000, 0x8000, 2}}, {}, X | N, {}, 16},
        {"TST.L abs.L", {0x4AB9, 0x0000, 0x3000}, {}, X | C, {{0x3000, 0, 4}}, {}, X | Z, {{0x3000, 0, 4}}, 20},
    });
}

// The same branch word is placed at different addresses to show that the extra charge depends on
// one address and one D0 value together. At 0x1A3AE the step costs 10 with D0 = 0 and 14 with D0 =
// 1. At 0x1A3B0 with D0 = 1 it stays at 10.
TEST(M68kFast, ProgramHooksActAtTheirAddressOnly) {
    // One placement of the branch: its address, the D0 it starts with and the cycles Step must
    // return.
    struct HookCase {
        uint32_t address;
        uint32_t d0;
        int cycles;
    };
    for (const HookCase& c : {HookCase{0x1A3AE, 0, 10}, HookCase{0x1A3AE, 1, 14}, HookCase{0x1A3B0, 1, 10}}) {
        // FreshMachine leaves ImageClean false, so the next FreshMachine clears the whole image
        // again and these pokes cannot reach later cases.
        FreshMachine();
        // 0x60F6 is BRA.S with displacement 0xF6, which is -10, so the target is the word's
        // address + 2 - 10 in every run, as the PC check expects.
        Board::PokeWord(c.address, 0x60F6);
        cpu68.pc = c.address;
        D(0) = c.d0;
        EXPECT_EQ(Board::Step(), c.cycles) << std::hex << c.address << " D0=" << c.d0;
        EXPECT_EQ(cpu68.pc, c.address + 2 - 10);
    }
    // The same PC-relative load at two neighbouring addresses: both cost 14 and load the same
    // word, but only one of them records a sound call.
    for (uint32_t address : {0x1A1FCu, 0x1A200u}) {
        FreshMachine();
        // The extension 0x1004 selects D1.W as index and 4 as displacement. With PC base address +
        // 2 and D1 = 2, the source is address + 8, where 0x4321 is placed.
        Board::PokeWord(address, 0x303B);  // MOVE.W 4(PC,D1.W),D0
        Board::PokeWord(address + 2, 0x1004);
        Board::PokeWord(address + 2 + 4 + 2, 0x4321);
        cpu68.pc = address;
        D(1) = 2;
        D(2) = 0x0105;
        EXPECT_EQ(Board::Step(), 14);
        EXPECT_EQ(D(0) & 0xFFFF, 0x4321u);
        // With D2 = 0x0105, the run at 0x1A1FC must record exactly one call, with value 5, and the
        // run at 0x1A200 none.
        const std::vector<uint32_t> expected = address == 0x1A1FC ? std::vector<uint32_t>{5} : std::vector<uint32_t>{};
        EXPECT_EQ(Board::soundCalls, expected);
    }
}
