// ADD, SUB, CMP(B) and the one-operand arithmetic (INC, DEC, NEG, ADC, SBC, TST and byte forms).
#include "T11Core.h"
#include "T11Forms.h"
#include "T11Handlers.h"

namespace {

template <int W> uint32_t Add(T11State &s, uint32_t d, uint32_t src) {
    return t11AluAdd<W>(s, d, src);
}
template <int W> uint32_t Sub(T11State &s, uint32_t d, uint32_t src) {
    return t11AluSub<W>(s, d, src);
}
// CMP subtracts the other way round: src - dst.
template <int W> uint32_t Cmp(T11State &s, uint32_t d, uint32_t src) {
    // CMP subtracts the destination from the source. With src 3 and dst 5 in a word: r = 0xFFFE, N
    // = 1, Z = 0, C = 1 (3 < 5), and V = 0 because (3^5) & (3^0xFFFE) = 4 has bit 15 clear.
    return t11AluSub<W>(s, src, d);
}

template <int W> uint32_t Inc(T11State &s, uint32_t d) {
    return t11AluInc<W>(s, d);
}
template <int W> uint32_t Dec(T11State &s, uint32_t d) {
    return t11AluDec<W>(s, d);
}
template <int W> uint32_t Neg(T11State &s, uint32_t d) {
    return t11AluNeg<W>(s, d);
}
template <int W> uint32_t Adc(T11State &s, uint32_t d) {
    return t11AluAdc<W>(s, d);
}
template <int W> uint32_t Sbc(T11State &s, uint32_t d) {
    return t11AluSbc<W>(s, d);
}
template <int W> uint32_t Tst(T11State &s, uint32_t d) {
    return t11AluTst<W>(s, d);
}

// TST on a register reads r directly and drops the result, so nothing is written back. The byte
// form masks to the low 8 bits, so N comes from bit 7.
void TstWordReg(T11State &s, uint16_t w) {
    t11AluTst<16>(s, s.r[t11DstReg(w)]);
}
void TstByteReg(T11State &s, uint16_t w) {
    t11AluTst<8>(s, s.r[t11DstReg(w)] & 0xFF);
}

} // namespace

// Each family pairs the handler for every destination mode with the register-form handler. The
// table build registers the register form after the general one, so the register form wins.
const T11Family t11Add{t11ModifyWord<Add<16>>, t11ModifyWordReg<Add<16>>};
const T11Family t11Sub{t11ModifyWord<Sub<16>>, t11ModifyWordReg<Sub<16>>};
const T11Family t11Cmp{t11TestWord<Cmp<16>>, t11TestWordReg<Cmp<16>>};
const T11Family t11Cmpb{t11TestByte<Cmp<8>>, t11TestByteReg<Cmp<8>>};
const T11Family t11Inc{t11UnaryWord<Inc<16>>, t11UnaryWordReg<Inc<16>>};
const T11Family t11Incb{t11UnaryByte<Inc<8>>, t11UnaryByteReg<Inc<8>>};
const T11Family t11Dec{t11UnaryWord<Dec<16>>, t11UnaryWordReg<Dec<16>>};
const T11Family t11Decb{t11UnaryByte<Dec<8>>, t11UnaryByteReg<Dec<8>>};
const T11Family t11Neg{t11UnaryWord<Neg<16>>, t11UnaryWordReg<Neg<16>>};
const T11Family t11Negb{t11UnaryByte<Neg<8>>, t11UnaryByteReg<Neg<8>>};
const T11Family t11Adc{t11UnaryWord<Adc<16>>, t11UnaryWordReg<Adc<16>>};
const T11Family t11Adcb{t11UnaryByte<Adc<8>>, t11UnaryByteReg<Adc<8>>};
const T11Family t11Sbc{t11UnaryWord<Sbc<16>>, t11UnaryWordReg<Sbc<16>>};
const T11Family t11Sbcb{t11UnaryByte<Sbc<8>>, t11UnaryByteReg<Sbc<8>>};
// TST passes its own register handlers rather than a generic register form.
const T11Family t11Tst{t11ProbeWord<Tst<16>>, TstWordReg};
const T11Family t11Tstb{t11ProbeByte<Tst<8>>, TstByteReg};

// DELVIK's program reaches a SUB #n, R3 at one address with R3 below 2 and expects at least 2 there.
void t11SubPatch(T11State &s, uint16_t w) {
    // The handler is dispatched after R7 has already moved past the opcode word, so subPatchPc is
    // compared with that advanced address. R3 is raised before the subtraction: with R3 = 1 and
    // SUB #1, R3 ends at 1, not 0.
    if (s.r[7] == s.t11OpcodeTable->build.subPatchPc && s.r[3] < 2)
        s.r[3] = 2;
    t11ModifyWordReg<Sub<16>>(s, w);
}
