// Helpers shared by the 6809 instruction families: memory access, operand forms, stack and CC handling.
#pragma once

#include "M6809State.h"

namespace m6809 {

using Handler = void (*)();

inline M6809State& S = m6809State;

// ---- memory ---------------------------------------------------------------------------------------

inline uint8_t Read8(uint16_t a) { return m6809ReadPages[a >> 11][a]; }
inline uint16_t Read16(uint16_t a) { return static_cast<uint16_t>(Read8(a) << 8 | Read8(uint16_t(a + 1))); }

inline void Write8(uint16_t a, uint8_t v) {
    if (a < 0xC000)
        m6809Image[a] = v;
    else
        m6809WriteHandlers[a - 0xC000](a, v);
}

// Decided on the first address alone: a store at 0xBFFF puts both bytes into the image.
inline void Write16(uint16_t a, uint16_t v) {
    if (a < 0xC000) {
        m6809Image[a] = static_cast<uint8_t>(v >> 8);
        m6809Image[a + 1] = static_cast<uint8_t>(v);
    } else {
        m6809WriteHandlers[a - 0xC000](a, static_cast<uint8_t>(v >> 8));
        Write8(static_cast<uint16_t>(a + 1), static_cast<uint8_t>(v)); // 0xFFFF wraps to 0x0000
    }
}

inline uint8_t Fetch8() { return Read8(S.pc++); }
inline uint16_t Fetch16() {
    uint16_t v = Read16(S.pc);
    S.pc = static_cast<uint16_t>(S.pc + 2);
    return v;
}

inline uint8_t A() { return static_cast<uint8_t>(S.d >> 8); }
inline uint8_t B() { return static_cast<uint8_t>(S.d); }
inline void SetA(uint8_t v) { S.d = static_cast<uint16_t>(v << 8 | (S.d & 0xFF)); }
inline void SetB(uint8_t v) { S.d = static_cast<uint16_t>((S.d & 0xFF00) | v); }

// ---- condition codes ------------------------------------------------------------------------------

inline uint8_t CurrentCC() { return S.cc = cpu8::RebuildCC(S.flags, S.cc); }
inline void SetCC(uint8_t cc) {
    S.cc = cc;
    cpu8::DecomposeCC(S.flags, cc);
}

// ---- operand forms --------------------------------------------------------------------------------

enum class Mode { Imm, Dir, Idx, Ext };

template <Mode M>
inline uint16_t Ea() {
    if constexpr (M == Mode::Dir) return static_cast<uint16_t>(S.dp << 8 | Fetch8());
    else if constexpr (M == Mode::Idx) return m6809DecodeIndexed();
    else return Fetch16();
}

template <Mode M>
inline uint8_t Operand8() {
    if constexpr (M == Mode::Imm) return Fetch8();
    else return Read8(Ea<M>());
}

template <Mode M>
inline uint16_t Operand16() {
    if constexpr (M == Mode::Imm) return Fetch16();
    else return Read16(Ea<M>());
}

// Cycles of an instruction by operand form; the indexed form adds the postbyte's extra.
struct Costs {
    int imm, dir, idx, ext;
};

template <Mode M>
inline void Charge(const Costs& cost) {
    if constexpr (M == Mode::Imm) S.cycles -= cost.imm;
    else if constexpr (M == Mode::Dir) S.cycles -= cost.dir;
    else if constexpr (M == Mode::Idx) S.cycles -= cost.idx + S.indexedExtra;
    else S.cycles -= cost.ext;
}

// ---- stack ----------------------------------------------------------------------------------------

inline void Push16(uint16_t& sp, uint16_t v) {
    sp = static_cast<uint16_t>(sp - 2);
    Write16(sp, v);
}
inline void Push8(uint16_t& sp, uint8_t v) { Write8(--sp, v); }
inline uint16_t Pull16(uint16_t& sp) {
    uint16_t v = Read16(sp);
    sp = static_cast<uint16_t>(sp + 2);
    return v;
}
inline uint8_t Pull8(uint16_t& sp) { return Read8(sp++); }

// ---- shared by several families -------------------------------------------------------------------

// Pushes the whole register set with E set (IRQ entry, SWI): frame CC A B DP X Y U PC from the bottom.
void PushEntireState();
// Enters the IRQ now (CC.I clear) or marks it pending.
void RaiseIrq();
// After ANDCC, PULS, PULU and RTI: takes a pending IRQ once CC.I is clear.
void CheckPendingIrq();
// Counts a zero-cost instruction; past a bound it starts charging a cycle so slices still end.
void ChargeZeroCost();
void Undefined();

// ---- table installers, one per family file ---------------------------------------------------------

struct Tables {
    Handler main[256];
    Handler page10[256];
    Handler page11[256];
};
extern Tables gTables;

void InstallRmw(Tables& t);
void InstallAccum(Tables& t);
void InstallBranch(Tables& t);
void InstallSystem(Tables& t);
void InstallCore(Tables& t); // patch hook, prefixes

} // namespace m6809
