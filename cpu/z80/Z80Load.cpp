// Loads, exchanges and stack instructions. None of them touches F except POP AF and EX AF,AF'.
#include <utility>

#include "Z80Bus.h"
#include "Z80Core.h"

template <class B> void Z80LoadOps<B>::Nop(Z80State &s, uint8_t) {
    s.cycles -= 4;
}

template <class B> void Z80LoadOps<B>::LdRR(Z80State &s, uint8_t op) {
    // y (bits 5..3) is the destination and z the source, both indexed straight into s.reg.
    // Encoding 6 never reaches here, because the plain page sends it to the (HL) handlers.
    s.reg[(op >> 3) & 7] = s.reg[op & 7];
    s.cycles -= 4;
}

template <class B> void Z80LoadOps<B>::LdRHl(Z80State &s, uint8_t op) {
    s.reg[(op >> 3) & 7] = z80Read(s, s.HL());
    s.cycles -= 7;
}

template <class B> void Z80LoadOps<B>::LdHlR(Z80State &s, uint8_t op) {
    z80Write<B>(s, s.HL(), s.reg[op & 7]);
    s.cycles -= 7;
}

template <class B> void Z80LoadOps<B>::LdRN(Z80State &s, uint8_t op) {
    s.reg[(op >> 3) & 7] = z80Fetch(s);
    s.cycles -= 7;
}

template <class B> void Z80LoadOps<B>::LdHlN(Z80State &s, uint8_t) {
    uint8_t n = z80Fetch(s);
    z80Write<B>(s, s.HL(), n);
    s.cycles -= 10;
}

template <class B> void Z80LoadOps<B>::LdAInd(Z80State &s, uint8_t op) {
    // Bit 4 chooses the pair: 0A reads from (BC) and 1A from (DE).
    s.A() = z80Read(s, (op & 0x10) ? s.DE() : s.BC());
    s.cycles -= 7;
}

template <class B> void Z80LoadOps<B>::LdIndA(Z80State &s, uint8_t op) {
    z80Write<B>(s, (op & 0x10) ? s.DE() : s.BC(), s.A());
    s.cycles -= 7;
}

template <class B> void Z80LoadOps<B>::LdANn(Z80State &s, uint8_t) {
    s.A() = z80Read(s, z80Fetch16(s));
    s.cycles -= 13;
}

template <class B> void Z80LoadOps<B>::LdNnA(Z80State &s, uint8_t) {
    z80Write<B>(s, z80Fetch16(s), s.A());
    s.cycles -= 13;
}

template <class B> void Z80LoadOps<B>::LdRrNn(Z80State &s, uint8_t op) {
    // op >> 4 is 0 to 3 for 01, 11, 21 and 31.
    z80SetRR(s, op >> 4, z80Fetch16(s));
    s.cycles -= 10;
}

template <class B> void Z80LoadOps<B>::LdHlMem(Z80State &s, uint8_t) {
    s.SetHL(z80Read16(s, z80Fetch16(s)));
    s.cycles -= 16;
}

template <class B> void Z80LoadOps<B>::LdMemHl(Z80State &s, uint8_t) {
    z80Write16<B>(s, z80Fetch16(s), s.HL());
    s.cycles -= 16;
}

template <class B> void Z80LoadOps<B>::LdSpHl(Z80State &s, uint8_t) {
    s.sp = s.HL();
    s.cycles -= 6;
}

// qq: BC DE HL AF
template <class B> void Z80LoadOps<B>::Push(Z80State &s, uint8_t op) {
    const int qq = (op >> 4) & 3;
    // For AF, A goes in the high byte and F in the low one. POP AF splits it back the same way.
    z80Push<B>(s, qq == 3 ? uint16_t(s.A() << 8 | s.f) : z80GetRR(s, qq));
    s.cycles -= 11;
}

template <class B> void Z80LoadOps<B>::Pop(Z80State &s, uint8_t op) {
    const int qq = (op >> 4) & 3;
    uint16_t v = z80Pop(s);
    if (qq == 3) {
        s.A() = uint8_t(v >> 8);
        s.f = uint8_t(v) & kZ80FlagMask; // F has no bits 5 and 3
    } else {
        z80SetRR(s, qq, v);
    }
    s.cycles -= 10;
}

template <class B> void Z80LoadOps<B>::ExAf(Z80State &s, uint8_t) {
    // Only A and F are swapped; every other register stays.
    std::swap(s.reg[kZ80A], s.altReg[kZ80A]);
    std::swap(s.f, s.altF);
    s.cycles -= 4;
}

template <class B> void Z80LoadOps<B>::Exx(Z80State &s, uint8_t) {
    // Each index from kZ80B to kZ80L is swapped with altReg; F is not touched.
    for (int r = kZ80B; r <= kZ80L; ++r)
        std::swap(s.reg[r], s.altReg[r]);
    s.cycles -= 4;
}

template <class B> void Z80LoadOps<B>::ExDeHl(Z80State &s, uint8_t) {
    // Swapping D with H and E with L exchanges the whole DE and HL pairs.
    std::swap(s.reg[kZ80D], s.reg[kZ80H]);
    std::swap(s.reg[kZ80E], s.reg[kZ80L]);
    s.cycles -= 4;
}

template <class B> void Z80LoadOps<B>::ExSpHl(Z80State &s, uint8_t) {
    // The old top of stack is read before HL is written over it, so HL receives the value from
    // before the write.
    uint16_t v = z80Read16(s, s.sp);
    z80Write16<B>(s, s.sp, s.HL());
    s.SetHL(v);
    s.cycles -= 19;
}

template <class B> void Z80LoadOps<B>::EdLdMemRr(Z80State &s, uint8_t op) {
    z80Write16<B>(s, z80Fetch16(s), z80GetRR(s, op >> 4));
    s.cycles -= 20;
}

template <class B> void Z80LoadOps<B>::EdLdRrMem(Z80State &s, uint8_t op) {
    z80SetRR(s, op >> 4, z80Read16(s, z80Fetch16(s)));
    s.cycles -= 20;
}

// Each build type listed here gets its own instance of every load handler.
template struct Z80LoadOps<Z80MazeBuild>;
template struct Z80LoadOps<Z80MainBuild>;
template struct Z80LoadOps<Z80SoundBuild>;
template struct Z80LoadOps<Z80TestBuild>;
