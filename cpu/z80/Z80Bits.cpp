// The CB page: rotates and shifts, BIT, RES and SET. The register forms also serve DD CB / FD CB on
// B, C, D, E and A, which act on the register alone.
#include "Z80Alu.h"
#include "Z80Bus.h"
#include "Z80Core.h"

using namespace z80alu;

template <class B> void Z80BitOps<B>::ShiftR(Z80State &s, uint8_t op) {
    uint8_t &r = s.reg[op & 7];
    r = Shift(s.f, op >> 3, r);
    s.cycles -= 8;
}

template <class B> void Z80BitOps<B>::ShiftHl(Z80State &s, uint8_t op) {
    const uint16_t a = s.HL();
    z80Write<B>(s, a, Shift(s.f, op >> 3, z80Read(s, a)));
    s.cycles -= 15;
}

template <class B> void Z80BitOps<B>::BitR(Z80State &s, uint8_t op) {
    Bit(s.f, (op >> 3) & 7, s.reg[op & 7]);
    s.cycles -= 8;
}

template <class B> void Z80BitOps<B>::BitHl(Z80State &s, uint8_t op) {
    Bit(s.f, (op >> 3) & 7, z80Read(s, s.HL()));
    s.cycles -= 12;
}

template <class B> void Z80BitOps<B>::ResSetR(Z80State &s, uint8_t op) {
    uint8_t &r = s.reg[op & 7];
    r = ResSet(op, r);
    s.cycles -= 8;
}

template <class B> void Z80BitOps<B>::ResSetHl(Z80State &s, uint8_t op) {
    const uint16_t a = s.HL();
    z80Write<B>(s, a, ResSet(op, z80Read(s, a)));
    s.cycles -= 15;
}

template struct Z80BitOps<Z80MazeBuild>;
template struct Z80BitOps<Z80MainBuild>;
template struct Z80BitOps<Z80SoundBuild>;
template struct Z80BitOps<Z80TestBuild>;
