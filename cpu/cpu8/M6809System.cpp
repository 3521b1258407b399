// Register transfers, stack instructions, interrupts and waits, and the single-byte arithmetic helpers
// (DAA, MUL, SEX, ABX), LEA and the CC masks.
#include <bit>

#include "M6809Ops.h"

namespace m6809 {
namespace {

// ---- TFR and EXG ---------------------------------------------------------------------------------
// Register codes: 0 D, 1 X, 2 Y, 3 U, 4 S, 5 PC, 8 A, 9 B, 0xA CC, 0xB DP. Only two different
// registers of the same width form a defined pair; every other postbyte costs its cycles and does nothing.

bool DefinedPair(uint8_t post) {
    const int first = post >> 4, second = post & 15;
    if (first == second) return false;
    return (first <= 5 && second <= 5) || (first >= 8 && first <= 0xB && second >= 8 && second <= 0xB);
}

uint16_t GetRegister(int code) {
    switch (code) {
    case 0x0: return S.d;
    case 0x1: return S.x;
    case 0x2: return S.y;
    case 0x3: return S.u;
    case 0x4: return S.s;
    case 0x5: return S.pc;
    case 0x8: return A();
    case 0x9: return B();
    case 0xA: return CurrentCC();
    default: return S.dp;
    }
}

void SetRegister(int code, uint16_t v) {
    switch (code) {
    case 0x0: S.d = v; break;
    case 0x1: S.x = v; break;
    case 0x2: S.y = v; break;
    case 0x3: S.u = v; break;
    case 0x4: S.s = v; break;
    case 0x5: S.pc = v; break;
    case 0x8: SetA(static_cast<uint8_t>(v)); break;
    case 0x9: SetB(static_cast<uint8_t>(v)); break;
    case 0xA: SetCC(static_cast<uint8_t>(v)); break;
    default: S.dp = static_cast<uint8_t>(v); break;
    }
}

void Tfr() {
    const uint8_t post = Fetch8();
    if (DefinedPair(post)) SetRegister(post & 15, GetRegister(post >> 4));
    S.cycles -= 7;
}

void Exg() {
    const uint8_t post = Fetch8();
    if (DefinedPair(post)) {
        const uint16_t first = GetRegister(post >> 4);
        const uint16_t second = GetRegister(post & 15);
        SetRegister(post >> 4, second);
        SetRegister(post & 15, first);
    }
    S.cycles -= 8;
}

// ---- PSH and PUL ----------------------------------------------------------------------------------
// System = true: PSHS/PULS on S with U as the other stack; false: PSHU/PULU on U with S.

template <bool System>
void Push() {
    const uint8_t post = Fetch8();
    uint16_t& sp = System ? S.s : S.u;
    const uint16_t other = System ? S.u : S.s;
    if (post & 0x80) Push16(sp, S.pc);
    if (post & 0x40) Push16(sp, other);
    if (post & 0x20) Push16(sp, S.y);
    if (post & 0x10) Push16(sp, S.x);
    if (post & 0x08) Push8(sp, S.dp);
    if (post & 0x04) Push8(sp, B());
    if (post & 0x02) Push8(sp, A());
    if (post & 0x01) Push8(sp, CurrentCC());
    S.cycles -= 5 + std::popcount(post);
}

template <bool System>
void Pull() {
    const uint8_t post = Fetch8();
    uint16_t& sp = System ? S.s : S.u;
    if (post & 0x01) SetCC(Pull8(sp));
    if (post & 0x02) SetA(Pull8(sp));
    if (post & 0x04) SetB(Pull8(sp));
    if (post & 0x08) S.dp = Pull8(sp);
    if (post & 0x10) S.x = Pull16(sp);
    if (post & 0x20) S.y = Pull16(sp);
    if (post & 0x40) {
        const uint16_t v = Pull16(sp);
        if (System) S.u = v;
        else S.s = v;
    }
    if (post & 0x80) S.pc = Pull16(sp);
    S.cycles -= 5 + std::popcount(post);
    // Talmor's task switch must not be interrupted right after this PULU.
    if (!System && S.machineType == 3 && S.pc == 0xE482) return;
    CheckPendingIrq();
}

// ---- interrupts and waits -------------------------------------------------------------------------

void Rti() {
    SetCC(Pull8(S.s));
    if (S.cc & cpu8::kCcE) {
        SetA(Pull8(S.s));
        SetB(Pull8(S.s));
        S.dp = Pull8(S.s);
        S.x = Pull16(S.s);
        S.y = Pull16(S.s);
        S.u = Pull16(S.s);
        S.cycles -= 15;
    } else {
        S.cycles -= 6;
    }
    S.pc = Pull16(S.s);
    // An interrupt taken while SYNC or CWAI waited returns past the waiting instruction.
    const uint8_t next = Read8(S.pc);
    if (next == 0x13) S.pc = static_cast<uint16_t>(S.pc + 1);
    else if (next == 0x3C) S.pc = static_cast<uint16_t>(S.pc + 2);
    CheckPendingIrq();
}

template <uint16_t Vector, bool MaskInterrupts, int Cost>
void SoftwareInterrupt() {
    PushEntireState();
    if (MaskInterrupts) S.cc |= cpu8::kCcI | cpu8::kCcF;
    S.pc = Read16(Vector);
    S.cycles -= Cost;
}

void Cwai() {
    const uint8_t mask = Fetch8();
    SetCC(static_cast<uint8_t>((CurrentCC() & mask) | cpu8::kCcE));
    S.pc = static_cast<uint16_t>(S.pc - 2); // wait on the CWAI until an IRQ is entered
    S.cycles -= 20;
}

void Sync() {
    S.pc = static_cast<uint16_t>(S.pc - 1);
    S.cycles -= 13;
}

void Andcc() {
    SetCC(CurrentCC() & Fetch8());
    S.cycles -= 3;
    CheckPendingIrq();
}

void Orcc() {
    SetCC(CurrentCC() | Fetch8());
    S.cycles -= 3;
}

// ---- arithmetic helpers ---------------------------------------------------------------------------

void Nop() { S.cycles -= 2; }

void Daa() {
    SetA(cpu8::Daa(S.flags, A()));
    S.cycles -= 2;
}

void Mul() {
    S.d = static_cast<uint16_t>(A() * B());
    S.flags.z = (S.d >> 8) | S.d;
    S.flags.c = (S.d & 0x80) << 1;
    S.cycles -= 11;
}

void Sex() {
    const uint8_t b = B();
    SetA((b & 0x80) ? 0xFF : 0x00);
    S.flags.n = S.flags.z = b;
    S.cycles -= 2;
}

void Abx() {
    S.x = static_cast<uint16_t>(S.x + B());
    S.cycles -= 3;
}

template <uint16_t M6809State::*R, bool SetsZ>
void Lea() {
    const uint16_t ea = m6809DecodeIndexed();
    S.*R = ea;
    if constexpr (SetsZ) S.flags.z = (ea >> 8) | ea;
    S.cycles -= 4 + S.indexedExtra;
}

} // namespace

void InstallSystem(Tables& t) {
    t.main[0x12] = Nop;
    t.main[0x13] = Sync;
    t.main[0x19] = Daa;
    t.main[0x1A] = Orcc;
    t.main[0x1C] = Andcc;
    t.main[0x1D] = Sex;
    t.main[0x1E] = Exg;
    t.main[0x1F] = Tfr;
    t.main[0x30] = Lea<&M6809State::x, true>;
    t.main[0x31] = Lea<&M6809State::y, true>;
    t.main[0x32] = Lea<&M6809State::s, false>;
    t.main[0x33] = Lea<&M6809State::u, false>;
    t.main[0x34] = Push<true>;
    t.main[0x35] = Pull<true>;
    t.main[0x36] = Push<false>;
    t.main[0x37] = Pull<false>;
    t.main[0x3A] = Abx;
    t.main[0x3B] = Rti;
    t.main[0x3C] = Cwai;
    t.main[0x3D] = Mul;
    t.main[0x3F] = SoftwareInterrupt<0xFFFA, true, 19>;
    t.page10[0x3F] = SoftwareInterrupt<0xFFF4, false, 20>;
    t.page11[0x3F] = SoftwareInterrupt<0xFFF2, false, 20>;
}

} // namespace m6809
