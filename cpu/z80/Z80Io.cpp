// Port instructions. Handlers get the low port byte only (n, or C); the build decides where it goes.
#include "Z80Alu.h"
#include "Z80Bus.h"
#include "Z80Core.h"

// The position after the instruction is recorded before the handler runs: the main-CPU board tells its
// OUT (n),A sites apart by it.
template <class B> void Z80IoOps<B>::OutNA(Z80State &s, uint8_t) {
    const uint8_t port = z80Fetch(s);
    s.outAddress = s.pc;
    z80PortOut<B>(s, port, s.A());
    s.cycles -= 11;
}

// IN A,(n) leaves the flags alone.
template <class B> void Z80IoOps<B>::InAN(Z80State &s, uint8_t) {
    const uint8_t port = z80Fetch(s);
    s.A() = z80PortIn<B>(s, port);
    s.cycles -= 11;
}

template <class B> void Z80IoOps<B>::InRC(Z80State &s, uint8_t op) {
    const uint8_t v = z80PortIn<B>(s, s.reg[kZ80C]);
    s.reg[(op >> 3) & 7] = v;
    z80alu::InFlags(s.f, v);
    s.cycles -= 12;
}

template <class B> void Z80IoOps<B>::OutCR(Z80State &s, uint8_t op) {
    z80PortOut<B>(s, s.reg[kZ80C], s.reg[(op >> 3) & 7]);
    s.cycles -= 12;
}

template struct Z80IoOps<Z80MazeBuild>;
template struct Z80IoOps<Z80MainBuild>;
template struct Z80IoOps<Z80SoundBuild>;
template struct Z80IoOps<Z80TestBuild>;
