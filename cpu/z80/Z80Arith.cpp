// 8-bit ALU, INC/DEC, 16-bit arithmetic and the accumulator operations. Flags come from Z80Alu.h.
#include "Z80Alu.h"
#include "Z80Bus.h"
#include "Z80Core.h"

using namespace z80alu;

// The operand register index is the opcode's low three bits. For example, 0x83 gives index 3. Op
// is fixed when the template is instantiated, so Alu never branches on the operation at run time.
template <class B, int Op> void Z80AluOps<B, Op>::R(Z80State &s, uint8_t op) {
    Alu(s.f, s.A(), Op, s.reg[op & 7]);
    s.cycles -= 4;
}

// The operand is read straight from the image at HL. Reads bypass the build's write policy.
template <class B, int Op> void Z80AluOps<B, Op>::Hl(Z80State &s, uint8_t) {
    Alu(s.f, s.A(), Op, z80Read(s, s.HL()));
    s.cycles -= 7;
}

// z80Fetch returns the byte after the opcode and advances PC past it.
template <class B, int Op> void Z80AluOps<B, Op>::N(Z80State &s, uint8_t) {
    Alu(s.f, s.A(), Op, z80Fetch(s));
    s.cycles -= 7;
}

// The target register index comes from bits 3–5 of the opcode. For example, 0x3C gives (0x3C >> 3)
// & 7 = 7. The register is updated in place through the reference.
template <class B> void Z80ArithOps<B>::IncR(Z80State &s, uint8_t op) {
    uint8_t &r = s.reg[(op >> 3) & 7];
    r = Inc8(s.f, r);
    s.cycles -= 4;
}

template <class B> void Z80ArithOps<B>::DecR(Z80State &s, uint8_t op) {
    uint8_t &r = s.reg[(op >> 3) & 7];
    r = Dec8(s.f, r);
    s.cycles -= 4;
}

// This is a read-modify-write. Inc8 sets the flags from the byte read, but the store obeys the
// build's write policy, so the main build leaves memory below romTop unchanged.
template <class B> void Z80ArithOps<B>::IncHl(Z80State &s, uint8_t) {
    const uint16_t a = s.HL();
    z80Write<B>(s, a, Inc8(s.f, z80Read(s, a)));
    s.cycles -= 11;
}

template <class B> void Z80ArithOps<B>::DecHl(Z80State &s, uint8_t) {
    const uint16_t a = s.HL();
    z80Write<B>(s, a, Dec8(s.f, z80Read(s, a)));
    s.cycles -= 11;
}

// The pair comes from bits 4–5, so 0x23 gives 2, which is HL. The result wraps from 0xFFFF to 0,
// and the flags are not touched.
template <class B> void Z80ArithOps<B>::IncRr(Z80State &s, uint8_t op) {
    z80SetRR(s, op >> 4, uint16_t(z80GetRR(s, op >> 4) + 1));
    s.cycles -= 6;
}

template <class B> void Z80ArithOps<B>::DecRr(Z80State &s, uint8_t op) {
    z80SetRR(s, op >> 4, uint16_t(z80GetRR(s, op >> 4) - 1));
    s.cycles -= 6;
}

template <class B> void Z80ArithOps<B>::AddHlRr(Z80State &s, uint8_t op) {
    s.SetHL(Add16(s.f, s.HL(), z80GetRR(s, op >> 4)));
    s.cycles -= 11;
}

// op >> 3 gives 0, 1, 2 and 3 for 0x07, 0x0F, 0x17 and 0x1F.
template <class B> void Z80ArithOps<B>::RotateA(Z80State &s, uint8_t op) {
    s.A() = z80alu::RotateA(s.f, s.A(), op >> 3);
    s.cycles -= 4;
}

template <class B> void Z80ArithOps<B>::Daa(Z80State &s, uint8_t) {
    s.A() = z80alu::Daa(s.f, s.A());
    s.cycles -= 4;
}

template <class B> void Z80ArithOps<B>::Cpl(Z80State &s, uint8_t) {
    s.A() = z80alu::Cpl(s.f, s.A());
    s.cycles -= 4;
}

template <class B> void Z80ArithOps<B>::Scf(Z80State &s, uint8_t) {
    z80alu::Scf(s.f);
    s.cycles -= 4;
}

template <class B> void Z80ArithOps<B>::Ccf(Z80State &s, uint8_t) {
    z80alu::Ccf(s.f);
    s.cycles -= 4;
}

// NEG is computed as 0 − A with carry-in 0, so its flags follow subtraction. For example, A = 0x01
// gives 0xFF.
template <class B> void Z80ArithOps<B>::Neg(Z80State &s, uint8_t) {
    s.A() = Sub8(s.f, 0, s.A(), 0);
    s.cycles -= 8;
}

// ED opcodes keep the pair in bits 4–5. For ED 4A, 0x4A >> 4 is 4, and z80GetRR masks that to 0,
// which is BC.
template <class B> void Z80ArithOps<B>::AdcHlRr(Z80State &s, uint8_t op) {
    s.SetHL(Adc16(s.f, s.HL(), z80GetRR(s, op >> 4)));
    s.cycles -= 15;
}

template <class B> void Z80ArithOps<B>::SbcHlRr(Z80State &s, uint8_t op) {
    s.SetHL(Sbc16(s.f, s.HL(), z80GetRR(s, op >> 4)));
    s.cycles -= 15;
}

// RRD: the low nibble of (HL) goes to A, A's low nibble to the high nibble of (HL).
template <class B> void Z80ArithOps<B>::Rrd(Z80State &s, uint8_t) {
    // Both old values are captured before the store. For example, A = 0x12 and (HL) = 0x34 give
    // memory 0x23 and A = 0x14.
    const uint16_t a = s.HL();
    const uint8_t m = z80Read(s, a), acc = s.A();
    z80Write<B>(s, a, uint8_t((acc << 4) | (m >> 4)));
    s.A() = uint8_t((acc & 0xF0) | (m & 0x0F));
    InFlags(s.f, s.A());
    s.cycles -= 18;
}

// The same inputs, A = 0x12 and (HL) = 0x34, give memory 0x42 (the uint8_t cast drops 0x300) and A
// = 0x13.
template <class B> void Z80ArithOps<B>::Rld(Z80State &s, uint8_t) {
    const uint16_t a = s.HL();
    const uint8_t m = z80Read(s, a), acc = s.A();
    z80Write<B>(s, a, uint8_t((m << 4) | (acc & 0x0F)));
    s.A() = uint8_t((acc & 0xF0) | (m >> 4));
    InFlags(s.f, s.A());
    s.cycles -= 18;
}

// Ops 0–7 follow the header's order: ADD ADC SUB SBC AND XOR OR CP.
#define Z80_INSTANTIATE_ALU(B)                                                                               \
    template struct Z80AluOps<B, 0>;                                                                         \
    template struct Z80AluOps<B, 1>;                                                                         \
    template struct Z80AluOps<B, 2>;                                                                         \
    template struct Z80AluOps<B, 3>;                                                                         \
    template struct Z80AluOps<B, 4>;                                                                         \
    template struct Z80AluOps<B, 5>;                                                                         \
    template struct Z80AluOps<B, 6>;                                                                         \
    template struct Z80AluOps<B, 7>;
// The handlers are defined in this source file, so every build's instances must be emitted here
// for the dispatch tables to link.
Z80_INSTANTIATE_ALU(Z80MazeBuild)
Z80_INSTANTIATE_ALU(Z80MainBuild)
Z80_INSTANTIATE_ALU(Z80SoundBuild)
Z80_INSTANTIATE_ALU(Z80TestBuild)

template struct Z80ArithOps<Z80MazeBuild>;
template struct Z80ArithOps<Z80MainBuild>;
template struct Z80ArithOps<Z80SoundBuild>;
template struct Z80ArithOps<Z80TestBuild>;
