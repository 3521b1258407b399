// The opcode table of the 6800-family sound interpreter and every instruction it runs. Costs are in
// eighths of a cycle. Opcodes the table does not name are no-ops that cost nothing.
#include <utility>

#include "M6800Ops.h"

namespace m6800 {

// Holds the 256-slot dispatch table and every instruction handler. During static initialization
// the constructor of a namespace-scope builder fills the table. It first points every slot at a
// do-nothing handler, then installs each instruction at its opcode, mostly through templates that
// make one handler per register and addressing mode. Each handler works on the shared state S: it
// fetches its operands through pc, updates the lazy flag words and subtracts its cost from
// S.cycles. The CC byte is only built by TPA, and TAP and RTI split it back into flag words.
Handler gTable[256];

namespace {

using cpu8::FlagC;

// The scale of every charge: Charge(2) takes 16 from the budget.
constexpr int kCycle = 8;

inline uint8_t A() { return static_cast<uint8_t>(S.d >> 8); }
inline uint8_t B() { return static_cast<uint8_t>(S.d); }
inline void SetA(uint8_t v) { S.d = static_cast<uint16_t>(v << 8 | (S.d & 0xFF)); }
inline void SetB(uint8_t v) { S.d = static_cast<uint16_t>((S.d & 0xFF00) | v); }
inline void Charge(int cycles) { S.cycles -= cycles * kCycle; }
// Z looks only at the low 8 bits, so the high byte is ORed in. For 0x0100 that gives 0x0101, which
// is not zero, and Z is clear.
inline void Zero16(uint16_t v) { S.flags.z = (v >> 8) | v; }

enum class Mode { Imm, Dir, Idx, Ext };
struct Costs {
    int imm, dir, idx, ext;
};

// Each mode uses up its operand bytes through pc, so the address must be formed before anything
// else is fetched. Direct gives 0-255. Indexed adds an unsigned byte to X, wrapping at 64 KB.
// Extended reads a big-endian word.
template <Mode M>
uint16_t Ea() {
    if constexpr (M == Mode::Dir) return Fetch8();
    else if constexpr (M == Mode::Idx) return static_cast<uint16_t>(S.x + Fetch8());
    else return Fetch16();
}

template <Mode M>
void ChargeForm(const Costs& c) {
    Charge(M == Mode::Imm ? c.imm : M == Mode::Dir ? c.dir : M == Mode::Idx ? c.idx : c.ext);
}

// ---- inherent ------------------------------------------------------------------------------------

void Nop() { Charge(2); }
// Bit 0 moves into bit 8 of the carry word. N is forced to 0, so the rule V = N XOR C comes down
// to V = C.
void Lsrd() {
    const int carry = S.d & 1;
    S.d = static_cast<uint16_t>(S.d >> 1);
    S.flags.n = 0;
    Zero16(S.d);
    S.flags.c = carry << 8;
    S.flags.v = carry ? cpu8::kOverflow : 0;
}
void Tap() {
    S.cc = A();
    cpu8::DecomposeCC(S.flags, S.cc);
    Charge(2);
}
void Tpa() {
    SetA(S.cc = cpu8::RebuildCC(S.flags, S.cc));
    Charge(2);
}
void Inx() {
    Zero16(++S.x);
    Charge(4);
}
void Dex() {
    Zero16(--S.x);
    Charge(4);
}
void Clv() { S.flags.v = 0, Charge(2); }
void Sev() { S.flags.v = cpu8::kOverflow, Charge(2); }
void Clc() { S.flags.c = 0, Charge(2); }
// 0x100 is bit 8, the only bit FlagC reads.
void Sec() { S.flags.c = 0x100, Charge(2); }
void Cli() { S.cc &= ~cpu8::kCcI, Charge(2); }
void Sei() { S.cc |= cpu8::kCcI, Charge(2); }
void Sba() { SetA(cpu8::Sub8<false>(S.flags, A(), B(), 0)), Charge(2); }
void Cba() { cpu8::Sub8<false>(S.flags, A(), B(), 0), Charge(2); }
void Tab() { SetB(cpu8::Logic8(S.flags, A())), Charge(2); }
void Tba() { SetA(cpu8::Logic8(S.flags, B())), Charge(2); }
void Daa() { SetA(cpu8::Daa(S.flags, A())), Charge(2); }
void Aba() { SetA(cpu8::Add8(S.flags, A(), B(), 0)), Charge(2); }

// The offset is fetched before the test, so pc is already past both bytes and the target is
// counted from the next instruction. Taken or not, a branch costs 4 cycles.
template <int CODE>
void Branch() {
    const int32_t offset = cpu8::S8(Fetch8());
    if (cpu8::Condition(S.flags, CODE)) S.pc = static_cast<uint16_t>(S.pc + offset);
    Charge(4);
}

// sp points at the next free byte, so X gets the address of the top byte; Txs undoes the +1.
void Tsx() { S.x = static_cast<uint16_t>(S.sp + 1), Charge(4); }
void Txs() { S.sp = static_cast<uint16_t>(S.x - 1), Charge(4); }
void Ins() { ++S.sp, Charge(4); }
void Des() { --S.sp, Charge(4); }
// Pulls pre-increment and pushes post-decrement, which keeps sp on the next free byte.
void Pula() { SetA(Read8(++S.sp)), Charge(4); }
void Pulb() { SetB(Read8(++S.sp)), Charge(4); }
void Psha() { Write8(S.sp--, A()), Charge(4); }
void Pshb() { Write8(S.sp--, B()), Charge(4); }
// The word sits high byte first at sp+1, the same layout Pshx writes at sp-1 and sp.
void Pulx() {
    S.x = Read16(static_cast<uint16_t>(S.sp + 1));
    S.sp = static_cast<uint16_t>(S.sp + 2);
}
void Pshx() {
    Write16(static_cast<uint16_t>(S.sp - 1), S.x);
    S.sp = static_cast<uint16_t>(S.sp - 2);
}
void Abx() { S.x = static_cast<uint16_t>(S.x + B()); }

// Subroutine calls stack straight into the image, low byte first.
void PushReturn() {
    m6800Image[S.sp--] = static_cast<uint8_t>(S.pc);
    m6800Image[S.sp--] = static_cast<uint8_t>(S.pc >> 8);
}
void Rts() {
    S.pc = Read16(static_cast<uint16_t>(S.sp + 1));
    S.sp = static_cast<uint16_t>(S.sp + 2);
    Charge(5);
}
// The frame, from sp+1 upward: CC, B, A, X high and low, PC high and low, 7 bytes in all.
void Rti() {
    S.cc = Read8(static_cast<uint16_t>(S.sp + 1));
    cpu8::DecomposeCC(S.flags, S.cc);
    SetB(Read8(static_cast<uint16_t>(S.sp + 2)));
    SetA(Read8(static_cast<uint16_t>(S.sp + 3)));
    S.x = Read16(static_cast<uint16_t>(S.sp + 4));
    S.pc = Read16(static_cast<uint16_t>(S.sp + 6));
    S.sp = static_cast<uint16_t>(S.sp + 7);
    Charge(10);
}
// The offset is fetched before the push, so the return address is the byte after BSR and the
// target is counted from it.
void Bsr() {
    const int32_t offset = cpu8::S8(Fetch8());
    PushReturn();
    S.pc = static_cast<uint16_t>(S.pc + offset);
    Charge(8);
}
template <Mode M>
void Jsr() {
    const uint16_t target = Ea<M>();
    PushReturn();
    S.pc = target;
    Charge(M == Mode::Idx ? 8 : 9);
}
template <Mode M>
void Jmp() {
    S.pc = Ea<M>();
    Charge(M == Mode::Idx ? 4 : 3);
}

// ---- read-modify-write ---------------------------------------------------------------------------

enum class Rmw { Neg, Com, Lsr, Ror, Asr, Asl, Rol, Dec, Inc, Tst, Clr };

// ASL is ROL with carry-in 0. TST clears C after setting N and Z. The three right shifts then set
// V = N XOR C. For example, LSR on 0x01 gives 0, C set, N clear, so V is set.
template <Rmw OP>
uint8_t Apply(uint8_t m) {
    Cpu8Flags& f = S.flags;
    uint8_t r;
    if constexpr (OP == Rmw::Neg) r = cpu8::Neg8<false>(f, m);
    else if constexpr (OP == Rmw::Com) r = cpu8::Com8(f, m);
    else if constexpr (OP == Rmw::Lsr) r = cpu8::Lsr8(f, m);
    else if constexpr (OP == Rmw::Ror) r = cpu8::Ror8(f, m);
    else if constexpr (OP == Rmw::Asr) r = cpu8::Asr8<false>(f, m);
    else if constexpr (OP == Rmw::Asl) r = cpu8::Rol8<false>(f, m, 0);
    else if constexpr (OP == Rmw::Rol) r = cpu8::Rol8<false>(f, m, FlagC(f));
    else if constexpr (OP == Rmw::Dec) r = cpu8::Dec8(f, m);
    else if constexpr (OP == Rmw::Inc) r = cpu8::Inc8(f, m);
    else if constexpr (OP == Rmw::Tst) r = cpu8::Logic8(f, m), f.c = 0;
    else r = cpu8::Clr8(f);
    if constexpr (OP == Rmw::Lsr || OP == Rmw::Ror || OP == Rmw::Asr) cpu8::ShiftRightV(f);
    return r;
}

// The address is formed once, so read and write share the same operand. TST only reads and writes
// nothing back.
template <Rmw OP, Mode M>
void RmwMemory() {
    const uint16_t ea = Ea<M>();
    const uint8_t r = Apply<OP>(Read8(ea));
    if constexpr (OP != Rmw::Tst) Write8(ea, r);
    Charge(M == Mode::Idx ? 7 : 6);
}

template <Rmw OP, bool OnA>
void RmwRegister() {
    if constexpr (OnA) SetA(Apply<OP>(A()));
    else SetB(Apply<OP>(B()));
    Charge(2);
}

// Rows 0x40 and 0x50 act on A and B, and rows 0x60 and 0x70 on indexed and extended memory. Nibble
// E is left for JMP.
template <Rmw OP>
void InstallRmw(int nibble) {
    gTable[0x40 + nibble] = RmwRegister<OP, true>;
    gTable[0x50 + nibble] = RmwRegister<OP, false>;
    gTable[0x60 + nibble] = RmwMemory<OP, Mode::Idx>;
    gTable[0x70 + nibble] = RmwMemory<OP, Mode::Ext>;
}

// ---- accumulator family --------------------------------------------------------------------------

enum class Op8 { Sub, Cmp, Sbc, And, Bit, Ld, Eor, Adc, Or, Add };
// The columns are immediate, direct, indexed and extended. The store tables have no immediate
// form, so their first column is never charged.
constexpr Costs k8{2, 3, 5, 4};
constexpr Costs kStore8{0, 4, 6, 5};
constexpr Costs kWide{3, 4, 6, 5};
constexpr Costs kStoreWide{0, 5, 7, 6};

// CMP and BIT share SUB's and AND's flag work but drop the result. An immediate operand is the one
// byte after the opcode.
template <Op8 OP, bool OnA, Mode M>
void Acc8() {
    const uint8_t m = M == Mode::Imm ? Fetch8() : Read8(Ea<M>());
    Cpu8Flags& f = S.flags;
    const uint8_t r0 = OnA ? A() : B();
    uint8_t r;
    if constexpr (OP == Op8::Sub || OP == Op8::Cmp) r = cpu8::Sub8<false>(f, r0, m, 0);
    else if constexpr (OP == Op8::Sbc) r = cpu8::Sub8<false>(f, r0, m, FlagC(f));
    else if constexpr (OP == Op8::And || OP == Op8::Bit) r = cpu8::Logic8(f, r0 & m);
    else if constexpr (OP == Op8::Ld) r = cpu8::Logic8(f, m);
    else if constexpr (OP == Op8::Eor) r = cpu8::Logic8(f, r0 ^ m);
    else if constexpr (OP == Op8::Adc) r = cpu8::Add8(f, r0, m, FlagC(f));
    else if constexpr (OP == Op8::Or) r = cpu8::Logic8(f, r0 | m);
    else r = cpu8::Add8(f, r0, m, 0);
    if constexpr (OP != Op8::Cmp && OP != Op8::Bit) {
        if constexpr (OnA) SetA(r);
        else SetB(r);
    }
    ChargeForm<M>(k8);
}

// N and Z are set and V cleared from the stored value. Write8 drops writes at 0xB000 and above,
// but the flags are still set.
template <bool OnA, Mode M>
void Store8() {
    const uint16_t ea = Ea<M>();
    Write8(ea, cpu8::Logic8(S.flags, OnA ? A() : B()));
    ChargeForm<M>(kStore8);
}

// Fills the eight slots of one low nibble: 0x80-0xB0 on A and 0xC0-0xF0 on B, each row being
// immediate, direct, indexed and extended.
template <Op8 OP>
void InstallAcc8(int nibble) {
    gTable[0x80 + nibble] = Acc8<OP, true, Mode::Imm>;
    gTable[0x90 + nibble] = Acc8<OP, true, Mode::Dir>;
    gTable[0xA0 + nibble] = Acc8<OP, true, Mode::Idx>;
    gTable[0xB0 + nibble] = Acc8<OP, true, Mode::Ext>;
    gTable[0xC0 + nibble] = Acc8<OP, false, Mode::Imm>;
    gTable[0xD0 + nibble] = Acc8<OP, false, Mode::Dir>;
    gTable[0xE0 + nibble] = Acc8<OP, false, Mode::Idx>;
    gTable[0xF0 + nibble] = Acc8<OP, false, Mode::Ext>;
}

// The carry word is saved and put back, so the compare sets only N, Z and V.
template <Mode M>
void Cpx() {
    const uint16_t m = M == Mode::Imm ? Fetch16() : Read16(Ea<M>());
    const int32_t carry = S.flags.c;
    cpu8::Sub16(S.flags, S.x, m);
    S.flags.c = carry;
    ChargeForm<M>(kWide);
}

// The member pointer picks sp or x, so one template serves LDS and LDX.
template <uint16_t M6800State::*R, Mode M>
void Load16() {
    const uint16_t m = M == Mode::Imm ? Fetch16() : Read16(Ea<M>());
    S.*R = cpu8::Logic16(S.flags, m);
    ChargeForm<M>(kWide);
}

template <uint16_t M6800State::*R, Mode M>
void Store16() {
    const uint16_t ea = Ea<M>();
    Write16(ea, cpu8::Logic16(S.flags, S.*R));
    ChargeForm<M>(kStoreWide);
}

// The 6801 forms LDD and STD (direct only) cost nothing.
void Ldd() { S.d = cpu8::Logic16(S.flags, Read16(Fetch8())); }
// The one operand byte is a direct address from 0 to 255.
void Std() { Write16(Fetch8(), cpu8::Logic16(S.flags, S.d)); }

// Takes no operand and charges nothing; the per-call instruction cap ends a run of these.
void Undefined() {}

// The order of steps matters: every slot is reset to Undefined first. BRN is overwritten after the
// branch row is installed. JMP goes into the E slots that InstallRmw leaves empty.
struct TableBuilder {
    TableBuilder() {
        for (Handler& h : gTable) h = Undefined;
        gTable[0x01] = Nop;
        gTable[0x04] = Lsrd;
        gTable[0x06] = Tap;
        gTable[0x07] = Tpa;
        gTable[0x08] = Inx;
        gTable[0x09] = Dex;
        gTable[0x0A] = Clv;
        gTable[0x0B] = Sev;
        gTable[0x0C] = Clc;
        gTable[0x0D] = Sec;
        gTable[0x0E] = Cli;
        gTable[0x0F] = Sei;
        gTable[0x10] = Sba;
        gTable[0x11] = Cba;
        gTable[0x16] = Tab;
        gTable[0x17] = Tba;
        gTable[0x19] = Daa;
        gTable[0x1B] = Aba;
        // Installs Branch<code> at 0x20 + code for all 16 condition codes.
        InstallBranches(std::make_integer_sequence<int, 16>{});
        gTable[0x21] = Undefined; // no BRN
        gTable[0x30] = Tsx;
        gTable[0x31] = Ins;
        gTable[0x32] = Pula;
        gTable[0x33] = Pulb;
        gTable[0x34] = Des;
        gTable[0x35] = Txs;
        gTable[0x36] = Psha;
        gTable[0x37] = Pshb;
        gTable[0x38] = Pulx;
        gTable[0x39] = Rts;
        gTable[0x3A] = Abx;
        gTable[0x3B] = Rti;
        gTable[0x3C] = Pshx;

        InstallRmw<Rmw::Neg>(0x0);
        InstallRmw<Rmw::Com>(0x3);
        InstallRmw<Rmw::Lsr>(0x4);
        InstallRmw<Rmw::Ror>(0x6);
        InstallRmw<Rmw::Asr>(0x7);
        InstallRmw<Rmw::Asl>(0x8);
        InstallRmw<Rmw::Rol>(0x9);
        InstallRmw<Rmw::Dec>(0xA);
        InstallRmw<Rmw::Inc>(0xC);
        InstallRmw<Rmw::Tst>(0xD);
        InstallRmw<Rmw::Clr>(0xF);
        gTable[0x6E] = Jmp<Mode::Idx>;
        gTable[0x7E] = Jmp<Mode::Ext>;

        InstallAcc8<Op8::Sub>(0x0);
        InstallAcc8<Op8::Cmp>(0x1);
        InstallAcc8<Op8::Sbc>(0x2);
        InstallAcc8<Op8::And>(0x4);
        InstallAcc8<Op8::Bit>(0x5);
        InstallAcc8<Op8::Ld>(0x6);
        InstallAcc8<Op8::Eor>(0x8);
        InstallAcc8<Op8::Adc>(0x9);
        InstallAcc8<Op8::Or>(0xA);
        InstallAcc8<Op8::Add>(0xB);
        // The store handlers go into the x7 slots, which no Acc8 install writes. 0x87 and 0xC7
        // stay Undefined.
        gTable[0x97] = Store8<true, Mode::Dir>;
        gTable[0xA7] = Store8<true, Mode::Idx>;
        gTable[0xB7] = Store8<true, Mode::Ext>;
        gTable[0xD7] = Store8<false, Mode::Dir>;
        gTable[0xE7] = Store8<false, Mode::Idx>;
        gTable[0xF7] = Store8<false, Mode::Ext>;

        gTable[0x8C] = Cpx<Mode::Imm>;
        gTable[0x9C] = Cpx<Mode::Dir>;
        gTable[0xAC] = Cpx<Mode::Idx>;
        gTable[0xBC] = Cpx<Mode::Ext>;
        gTable[0x8D] = Bsr;
        gTable[0xAD] = Jsr<Mode::Idx>;
        gTable[0xBD] = Jsr<Mode::Ext>;
        gTable[0x8E] = Load16<&M6800State::sp, Mode::Imm>;
        gTable[0x9E] = Load16<&M6800State::sp, Mode::Dir>;
        gTable[0xAE] = Load16<&M6800State::sp, Mode::Idx>;
        gTable[0xBE] = Load16<&M6800State::sp, Mode::Ext>;
        gTable[0xCE] = Load16<&M6800State::x, Mode::Imm>;
        gTable[0xDE] = Load16<&M6800State::x, Mode::Dir>;
        gTable[0xEE] = Load16<&M6800State::x, Mode::Idx>;
        gTable[0xFE] = Load16<&M6800State::x, Mode::Ext>;
        gTable[0x9F] = Store16<&M6800State::sp, Mode::Dir>;
        gTable[0xAF] = Store16<&M6800State::sp, Mode::Idx>;
        gTable[0xBF] = Store16<&M6800State::sp, Mode::Ext>;
        gTable[0xDF] = Store16<&M6800State::x, Mode::Dir>;
        gTable[0xEF] = Store16<&M6800State::x, Mode::Idx>;
        gTable[0xFF] = Store16<&M6800State::x, Mode::Ext>;
        gTable[0xDC] = Ldd;
        gTable[0xDD] = Std;
    }

    // A fold expression runs one assignment per code in the sequence.
    template <int... CODES>
    static void InstallBranches(std::integer_sequence<int, CODES...>) {
        ((gTable[0x20 + CODES] = Branch<CODES>), ...);
    }
};
// Constructing this object during dynamic initialization fills gTable.
const TableBuilder gBuilder;

} // namespace
} // namespace m6800
