// Interrupt control and the I and R registers. EI and DI act at the next slice end: interrupts are only
// looked at there, so there is no EI delay to model.
#include "Z80Alu.h"
#include "Z80Bus.h"
#include "Z80Core.h"

// DI clears IFF1 only: IFF2 keeps saying that EI has run since the last reset.
template <class B> void Z80ControlOps<B>::Di(Z80State &s, uint8_t) {
    s.iff &= uint8_t(~1);
    s.cycles -= 4;
}

template <class B> void Z80ControlOps<B>::Ei(Z80State &s, uint8_t) {
    s.iff |= 3;
    s.cycles -= 4;
}

// ED 46 / 56 / 5E: IM 0 / 1 / 2.
template <class B> void Z80ControlOps<B>::Im(Z80State &s, uint8_t op) {
    s.im = op == 0x46 ? 0 : op == 0x56 ? 1 : 2;
    s.cycles -= 8;
}

template <class B> void Z80ControlOps<B>::LdIA(Z80State &s, uint8_t) {
    s.i = s.A();
    s.cycles -= 9;
}

// Only bit 7 of R is stored; the rest of R follows the cycle counter.
template <class B> void Z80ControlOps<B>::LdRA(Z80State &s, uint8_t) {
    s.r7 = s.A() & 0x80;
    s.cycles -= 9;
}

template <class B> void Z80ControlOps<B>::LdAI(Z80State &s, uint8_t) {
    s.A() = s.i;
    z80alu::LoadIrFlags(s.f, s.A(), s.Iff1());
    s.cycles -= 9;
}

// The counter is sampled before this instruction's own T-states are charged.
template <class B> void Z80ControlOps<B>::LdAR(Z80State &s, uint8_t) {
    s.A() = uint8_t(s.r7 | (s.cycles & 0x7F));
    z80alu::LoadIrFlags(s.f, s.A(), s.Iff1());
    s.cycles -= 9;
}

template struct Z80ControlOps<Z80MazeBuild>;
template struct Z80ControlOps<Z80MainBuild>;
template struct Z80ControlOps<Z80SoundBuild>;
template struct Z80ControlOps<Z80TestBuild>;
