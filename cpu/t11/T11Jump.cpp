// Branches, the idle-loop shortcuts, JMP, JSR, RTS, SOB and RTI. Every transfer just sets R7: fetches
// go through the page table, so there is no host pointer to re-point.
#include "T11Core.h"
#include "T11Forms.h"
#include "T11Handlers.h"

namespace {

inline void Take(T11State &s, uint16_t w) {
    s.r[7] = static_cast<uint16_t>(s.r[7] + 2 * static_cast<int8_t>(w & 0xFF));
}

// Conditions in the order of their patterns 0x0100-0x0700, 0x8000-0x8700.
enum Cond { Br, Bne, Beq, Bge, Blt, Bgt, Ble, Bpl, Bmi, Bhi, Blos, Bvc, Bvs, Bcc, Bcs };

template <Cond C> inline bool Holds(const T11State &s) {
    uint32_t nv = s.flagN ^ s.flagV;
    switch (C) {
    case Br:
        return true;
    case Bne:
        return !s.flagZ;
    case Beq:
        return s.flagZ;
    case Bge:
        return !nv;
    case Blt:
        return nv;
    case Bgt:
        return !s.flagZ && !nv;
    case Ble:
        return s.flagZ || nv;
    case Bpl:
        return !s.flagN;
    case Bmi:
        return s.flagN;
    case Bhi:
        return !s.flagC && !s.flagZ;
    case Blos:
        return s.flagC || s.flagZ;
    case Bvc:
        return !s.flagV;
    case Bvs:
        return s.flagV;
    case Bcc:
        return !s.flagC;
    default:
        return s.flagC;
    }
}

template <Cond C> void Branch(T11State &s, uint16_t w) {
    if (Holds<C>(s))
        Take(s, w);
}

inline uint16_t Pop(T11State &s) {
    uint16_t v = t11PeekWord(s, s.r[6]);
    s.r[6] = static_cast<uint16_t>(s.r[6] + 2);
    return v;
}

} // namespace

const T11Handler t11Branches[15] = {Branch<Br>,   Branch<Bne>, Branch<Beq>, Branch<Bge>, Branch<Blt>,
                                    Branch<Bgt>,  Branch<Ble>, Branch<Bpl>, Branch<Bmi>, Branch<Bhi>,
                                    Branch<Blos>, Branch<Bvc>, Branch<Bvs>, Branch<Bcc>, Branch<Bcs>};

// The game waits for the next interrupt in a known BR .-8 loop; ending the slice there saves the
// instructions the loop would burn.
void t11BranchIdle(T11State &s, uint16_t w) {
    if (s.r[7] == s.t11OpcodeTable->build.idleBranchPc)
        s.budget = 1;
    Take(s, w);
}

void t11BgtIdle(T11State &s, uint16_t w) {
    Branch<Bgt>(s, w);
    if (s.r[7] == s.t11OpcodeTable->build.idleBgtPc)
        s.budget = 1;
}

void t11Jmp(T11State &s, uint16_t w) {
    s.r[7] = t11DstWordAddress(s, w);
}

// The destination (with its extension word) comes first, so the pushed link points past it.
// A register destination jumps to the register's value.
void t11Jsr(T11State &s, uint16_t w) {
    uint16_t target = t11DstWordAddress(s, w);
    unsigned link = (w >> 6) & 7;
    s.r[6] = static_cast<uint16_t>(s.r[6] - 2); // JSR SP, ... links the lowered SP
    t11PokeWord(s, s.r[6], s.r[link]);
    s.r[link] = s.r[7];
    s.r[7] = target;
}

void t11Rts(T11State &s, uint16_t w) {
    unsigned link = w & 7;
    s.r[7] = s.r[link];
    s.r[link] = Pop(s);
}

void t11RtsPc(T11State &s, uint16_t) {
    s.r[7] = Pop(s);
}

void t11Sob(T11State &s, uint16_t w) {
    uint16_t &r = s.r[(w >> 6) & 7];
    r = static_cast<uint16_t>(r - 1);
    if (r != 0)
        s.r[7] = static_cast<uint16_t>(s.r[7] - 2 * (w & 63));
}

void t11Rti(T11State &s, uint16_t) {
    uint16_t pc = Pop(s);
    uint16_t psw = Pop(s);
    s.r[7] = pc;
    t11LoadPsw(s, psw);
    t11CheckInterrupts(s);
}
