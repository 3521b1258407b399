// The DD and FD pages (IX for X = 0, IY for X = 1) and their CB and ED pages. In a form with an (IX+d)
// operand the other register keeps its plain meaning; elsewhere H and L name IXh and IXl.
#include <utility>

#include "Z80Alu.h"
#include "Z80Bus.h"
#include "Z80Core.h"

using namespace z80alu;

namespace {
// rr of ADD/ADC/SBC IX,rr: BC, DE, IX, SP.
template <int X> uint16_t IndexRR(Z80State &s, int rr) {
    // rr comes from op >> 4, and its low two bits pick the pair, with 2 meaning the index register
    // instead of HL. Example: DD 29 gives rr 2, so ADD IX,IX doubles IX.
    return (rr & 3) == 2 ? z80Index<X>(s) : z80GetRR(s, rr);
}
} // namespace

template <class B, int X> void Z80IndexOps<B, X>::AddRr(Z80State &s, uint8_t op) {
    uint16_t &x = z80Index<X>(s);
    // The flags are updated in s.f, and the result goes back into the index register through the
    // reference x.
    x = Add16(s.f, x, IndexRR<X>(s, op >> 4));
    s.cycles -= 15;
}

template <class B, int X> void Z80IndexOps<B, X>::LdNn(Z80State &s, uint8_t) {
    z80Index<X>(s) = z80Fetch16(s);
    s.cycles -= 14;
}

template <class B, int X> void Z80IndexOps<B, X>::LdMemIdx(Z80State &s, uint8_t) {
    z80Write16<B>(s, z80Fetch16(s), z80Index<X>(s));
    s.cycles -= 20;
}

template <class B, int X> void Z80IndexOps<B, X>::LdIdxMem(Z80State &s, uint8_t) {
    z80Index<X>(s) = z80Read16(s, z80Fetch16(s));
    s.cycles -= 20;
}

template <class B, int X> void Z80IndexOps<B, X>::Inc(Z80State &s, uint8_t) {
    ++z80Index<X>(s);
    s.cycles -= 10;
}

template <class B, int X> void Z80IndexOps<B, X>::Dec(Z80State &s, uint8_t) {
    --z80Index<X>(s);
    s.cycles -= 10;
}

template <class B, int X> void Z80IndexOps<B, X>::IncHalf(Z80State &s, uint8_t op) {
    const int r = (op >> 3) & 7;
    // r is 4 for DD 24 and 5 for DD 2C. Both the read and the write use the index half-register
    // accessors.
    z80SetIndexReg<X>(s, r, Inc8(s.f, z80IndexReg<X>(s, r)));
    s.cycles -= 8;
}

template <class B, int X> void Z80IndexOps<B, X>::DecHalf(Z80State &s, uint8_t op) {
    const int r = (op >> 3) & 7;
    z80SetIndexReg<X>(s, r, Dec8(s.f, z80IndexReg<X>(s, r)));
    s.cycles -= 8;
}

template <class B, int X> void Z80IndexOps<B, X>::LdHalfN(Z80State &s, uint8_t op) {
    z80SetIndexReg<X>(s, (op >> 3) & 7, z80Fetch(s));
    s.cycles -= 11;
}

template <class B, int X> void Z80IndexOps<B, X>::IncMem(Z80State &s, uint8_t) {
    // The address is computed once, which consumes d, and the same address is used for both the
    // read and the write.
    const uint16_t a = z80IndexAddress<X>(s);
    z80Write<B>(s, a, Inc8(s.f, z80Read(s, a)));
    s.cycles -= 23;
}

template <class B, int X> void Z80IndexOps<B, X>::DecMem(Z80State &s, uint8_t) {
    const uint16_t a = z80IndexAddress<X>(s);
    z80Write<B>(s, a, Dec8(s.f, z80Read(s, a)));
    s.cycles -= 23;
}

template <class B, int X> void Z80IndexOps<B, X>::LdMemN(Z80State &s, uint8_t) {
    // a is taken before the fetch below, because DD 36 is followed by d and then n.
    const uint16_t a = z80IndexAddress<X>(s);
    z80Write<B>(s, a, z80Fetch(s));
    s.cycles -= 19;
}

template <class B, int X> void Z80IndexOps<B, X>::LdRR(Z80State &s, uint8_t op) {
    // Both operands go through the half-register accessors, so DD 44 is LD B,IXh and DD 65 is LD
    // IXh,IXl.
    z80SetIndexReg<X>(s, (op >> 3) & 7, z80IndexReg<X>(s, op & 7));
    s.cycles -= 8;
}

template <class B, int X> void Z80IndexOps<B, X>::LdRMem(Z80State &s, uint8_t op) {
    // Writes s.reg directly, because next to (IX+d) H and L keep their plain meaning. So DD 66
    // loads H.
    s.reg[(op >> 3) & 7] = z80Read(s, z80IndexAddress<X>(s));
    s.cycles -= 19;
}

template <class B, int X> void Z80IndexOps<B, X>::LdMemR(Z80State &s, uint8_t op) {
    z80Write<B>(s, z80IndexAddress<X>(s), s.reg[op & 7]);
    s.cycles -= 19;
}

template <class B, int X> void Z80IndexOps<B, X>::AluHalf(Z80State &s, uint8_t op) {
    // op >> 3 carries the ALU operation in its low three bits, the same selection the plain ALU
    // forms use.
    Alu(s.f, s.A(), op >> 3, z80IndexReg<X>(s, op & 7));
    s.cycles -= 8;
}

template <class B, int X> void Z80IndexOps<B, X>::AluMem(Z80State &s, uint8_t op) {
    Alu(s.f, s.A(), op >> 3, z80Read(s, z80IndexAddress<X>(s)));
    s.cycles -= 19;
}

template <class B, int X> void Z80IndexOps<B, X>::Pop(Z80State &s, uint8_t) {
    z80Index<X>(s) = z80Pop(s);
    s.cycles -= 14;
}

template <class B, int X> void Z80IndexOps<B, X>::Push(Z80State &s, uint8_t) {
    z80Push<B>(s, z80Index<X>(s));
    s.cycles -= 15;
}

template <class B, int X> void Z80IndexOps<B, X>::ExSp(Z80State &s, uint8_t) {
    // The old top of stack is read before the index register is written over it, then moved into
    // the index register.
    const uint16_t v = z80Read16(s, s.sp);
    z80Write16<B>(s, s.sp, z80Index<X>(s));
    z80Index<X>(s) = v;
    s.cycles -= 23;
}

template <class B, int X> void Z80IndexOps<B, X>::Jp(Z80State &s, uint8_t) {
    s.pc = z80Index<X>(s);
    s.cycles -= 8;
}

template <class B, int X> void Z80IndexOps<B, X>::ExDe(Z80State &s, uint8_t) {
    const uint16_t de = s.DE();
    s.SetDE(z80Index<X>(s));
    z80Index<X>(s) = de;
    s.cycles -= 8;
}

template <class B, int X> void Z80IndexOps<B, X>::LdSp(Z80State &s, uint8_t) {
    s.sp = z80Index<X>(s);
    s.cycles -= 10;
}

template <class B, int X> void Z80IndexOps<B, X>::CbShiftHalf(Z80State &s, uint8_t op) {
    const int r = op & 7;
    z80SetIndexReg<X>(s, r, Shift(s.f, op >> 3, z80IndexReg<X>(s, r)));
    s.cycles -= 12;
}

template <class B, int X> void Z80IndexOps<B, X>::CbBitHalf(Z80State &s, uint8_t op) {
    Bit(s.f, (op >> 3) & 7, z80IndexReg<X>(s, op & 7));
    s.cycles -= 12;
}

template <class B, int X> void Z80IndexOps<B, X>::CbResSetHalf(Z80State &s, uint8_t op) {
    const int r = op & 7;
    z80SetIndexReg<X>(s, r, ResSet(op, z80IndexReg<X>(s, r)));
    s.cycles -= 12;
}

template <class B, int X> void Z80IndexOps<B, X>::CbShiftMem(Z80State &s, uint8_t op) {
    // d has already been consumed by IndexCb, so the address is taken from s.indexAddress and not
    // computed again.
    const uint16_t a = s.indexAddress;
    z80Write<B>(s, a, Shift(s.f, op >> 3, z80Read(s, a)));
    s.cycles -= 23;
}

template <class B, int X> void Z80IndexOps<B, X>::CbBitMem(Z80State &s, uint8_t op) {
    Bit(s.f, (op >> 3) & 7, z80Read(s, s.indexAddress));
    // Only a read: nothing is written back, which is why this form is charged 20 T-states instead
    // of 23.
    s.cycles -= 20;
}

template <class B, int X> void Z80IndexOps<B, X>::CbResSetMem(Z80State &s, uint8_t op) {
    const uint16_t a = s.indexAddress;
    z80Write<B>(s, a, ResSet(op, z80Read(s, a)));
    s.cycles -= 23;
}

template <class B, int X> void Z80IndexOps<B, X>::EdInHalf(Z80State &s, uint8_t op) {
    // The port is the low byte from C. Opcodes 60 and 68 select IXh and IXl, and the flags come
    // from the value read.
    const uint8_t v = z80PortIn<B>(s, s.reg[kZ80C]);
    z80SetIndexReg<X>(s, (op >> 3) & 7, v);
    InFlags(s.f, v);
    s.cycles -= 16;
}

template <class B, int X> void Z80IndexOps<B, X>::EdOutHalf(Z80State &s, uint8_t op) {
    z80PortOut<B>(s, s.reg[kZ80C], z80IndexReg<X>(s, (op >> 3) & 7));
    s.cycles -= 16;
}

template <class B, int X> void Z80IndexOps<B, X>::EdSbc(Z80State &s, uint8_t op) {
    uint16_t &x = z80Index<X>(s);
    // The operand comes from IndexRR. DD ED 62 gives rr 2, so SBC IX,IX.
    x = Sbc16(s.f, x, IndexRR<X>(s, op >> 4));
    s.cycles -= 19;
}

template <class B, int X> void Z80IndexOps<B, X>::EdAdc(Z80State &s, uint8_t op) {
    uint16_t &x = z80Index<X>(s);
    x = Adc16(s.f, x, IndexRR<X>(s, op >> 4));
    s.cycles -= 19;
}

template <class B, int X> void Z80IndexOps<B, X>::EdLdMemIdx(Z80State &s, uint8_t) {
    // The four-byte ED form of the store. It is charged 4 T-states more than the DD 22 form, which
    // does the same work.
    z80Write16<B>(s, z80Fetch16(s), z80Index<X>(s));
    s.cycles -= 24;
}

template <class B, int X> void Z80IndexOps<B, X>::EdLdIdxMem(Z80State &s, uint8_t) {
    z80Index<X>(s) = z80Read16(s, z80Fetch16(s));
    s.cycles -= 24;
}

// Each build type gets both the IX (0) and IY (1) variants.
template struct Z80IndexOps<Z80MazeBuild, 0>;
template struct Z80IndexOps<Z80MazeBuild, 1>;
template struct Z80IndexOps<Z80MainBuild, 0>;
template struct Z80IndexOps<Z80MainBuild, 1>;
template struct Z80IndexOps<Z80SoundBuild, 0>;
template struct Z80IndexOps<Z80SoundBuild, 1>;
template struct Z80IndexOps<Z80TestBuild, 0>;
template struct Z80IndexOps<Z80TestBuild, 1>;
