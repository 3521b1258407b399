// Flag arithmetic of the T-11: every handler computes N, Z, V and C here and nowhere else.
// Each operation takes its operands zero-extended, returns the result masked to its width and leaves
// the flag words at 0 or 1. Width is 16 for word forms and 8 for byte forms.
#pragma once

#include "T11State.h"

template <int Width> struct T11Bits {
    static constexpr uint32_t mask = Width == 16 ? 0xFFFFu : 0xFFu;
    static constexpr uint32_t sign = Width == 16 ? 0x8000u : 0x80u;
    static constexpr uint32_t signShift = Width - 1;
};

template <int Width> inline void t11SetNZ(T11State &s, uint32_t r) {
    s.flagN = (r >> T11Bits<Width>::signShift) & 1;
    s.flagZ = r == 0;
}

// MOV, BIT, BIC, BIS, XOR: N Z from the value, V = 0, C kept.
template <int Width> inline uint32_t t11AluLogic(T11State &s, uint32_t r) {
    t11SetNZ<Width>(s, r);
    s.flagV = 0;
    return r;
}

template <int Width> inline uint32_t t11AluAdd(T11State &s, uint32_t dst, uint32_t src) {
    using B = T11Bits<Width>;
    uint32_t sum = dst + src;
    uint32_t r = sum & B::mask;
    t11SetNZ<Width>(s, r);
    s.flagV = (((dst ^ r) & (src ^ r)) >> B::signShift) & 1;
    s.flagC = sum >> Width;
    return r;
}

// a - b; SUB passes (dst, src), CMP passes (src, dst). C is the borrow.
template <int Width> inline uint32_t t11AluSub(T11State &s, uint32_t a, uint32_t b) {
    using B = T11Bits<Width>;
    uint32_t r = (a - b) & B::mask;
    t11SetNZ<Width>(s, r);
    s.flagV = (((a ^ b) & (a ^ r)) >> B::signShift) & 1;
    s.flagC = a < b;
    return r;
}

template <int Width> inline uint32_t t11AluClr(T11State &s) {
    s.flagN = 0;
    s.flagZ = 1;
    s.flagV = 0;
    s.flagC = 0;
    return 0;
}

template <int Width> inline uint32_t t11AluCom(T11State &s, uint32_t d) {
    uint32_t r = ~d & T11Bits<Width>::mask;
    t11SetNZ<Width>(s, r);
    s.flagV = 0;
    s.flagC = 1;
    return r;
}

template <int Width> inline uint32_t t11AluInc(T11State &s, uint32_t d) {
    using B = T11Bits<Width>;
    uint32_t r = (d + 1) & B::mask;
    t11SetNZ<Width>(s, r);
    s.flagV = d == B::sign - 1;
    return r;
}

template <int Width> inline uint32_t t11AluDec(T11State &s, uint32_t d) {
    using B = T11Bits<Width>;
    uint32_t r = (d - 1) & B::mask;
    t11SetNZ<Width>(s, r);
    s.flagV = d == B::sign;
    return r;
}

template <int Width> inline uint32_t t11AluNeg(T11State &s, uint32_t d) {
    using B = T11Bits<Width>;
    uint32_t r = (0 - d) & B::mask;
    t11SetNZ<Width>(s, r);
    s.flagV = r == B::sign;
    s.flagC = r != 0;
    return r;
}

template <int Width> inline uint32_t t11AluAdc(T11State &s, uint32_t d) {
    using B = T11Bits<Width>;
    uint32_t c = s.flagC;
    uint32_t r = (d + c) & B::mask;
    t11SetNZ<Width>(s, r);
    s.flagV = c & (d == B::sign - 1);
    s.flagC = c & (d == B::mask);
    return r;
}

template <int Width> inline uint32_t t11AluSbc(T11State &s, uint32_t d) {
    using B = T11Bits<Width>;
    uint32_t c = s.flagC;
    uint32_t r = (d - c) & B::mask;
    t11SetNZ<Width>(s, r);
    s.flagV = c & (d == B::sign);
    s.flagC = c & (d == 0);
    return r;
}

template <int Width> inline uint32_t t11AluTst(T11State &s, uint32_t d) {
    t11SetNZ<Width>(s, d);
    s.flagV = 0;
    s.flagC = 0;
    return d;
}

// Shifts and rotates: V = N xor C after the operation.
template <int Width> inline uint32_t t11AluShiftFlags(T11State &s, uint32_t r, uint32_t carry) {
    t11SetNZ<Width>(s, r);
    s.flagC = carry;
    s.flagV = s.flagN ^ carry;
    return r;
}

template <int Width> inline uint32_t t11AluRor(T11State &s, uint32_t d) {
    using B = T11Bits<Width>;
    return t11AluShiftFlags<Width>(s, (d >> 1) | (s.flagC << B::signShift), d & 1);
}

template <int Width> inline uint32_t t11AluRol(T11State &s, uint32_t d) {
    using B = T11Bits<Width>;
    return t11AluShiftFlags<Width>(s, ((d << 1) | s.flagC) & B::mask, (d >> B::signShift) & 1);
}

template <int Width> inline uint32_t t11AluAsr(T11State &s, uint32_t d) {
    using B = T11Bits<Width>;
    return t11AluShiftFlags<Width>(s, (d >> 1) | (d & B::sign), d & 1);
}

template <int Width> inline uint32_t t11AluAsl(T11State &s, uint32_t d) {
    using B = T11Bits<Width>;
    return t11AluShiftFlags<Width>(s, (d << 1) & B::mask, (d >> B::signShift) & 1);
}

// Flags come from the new low byte.
inline uint32_t t11AluSwab(T11State &s, uint32_t d) {
    uint32_t r = ((d >> 8) | (d << 8)) & 0xFFFF;
    t11SetNZ<8>(s, r & 0xFF);
    s.flagV = 0;
    s.flagC = 0;
    return r;
}

// SXT: only Z follows (it becomes not N); N, V and C keep their values.
inline uint32_t t11AluSxt(T11State &s) {
    s.flagZ = s.flagN ^ 1;
    return s.flagN ? 0xFFFF : 0;
}

// The packed PSW as a program sees it; it is stored back so that psw is current at that moment.
inline uint16_t t11PackPsw(T11State &s) {
    s.psw = static_cast<uint16_t>((s.psw & 0xFFF0) | s.flagC | s.flagV << 1 | s.flagZ << 2 | s.flagN << 3);
    return s.psw;
}

inline void t11LoadPsw(T11State &s, uint16_t w) {
    s.psw = w;
    s.flagC = w & 1;
    s.flagV = (w >> 1) & 1;
    s.flagZ = (w >> 2) & 1;
    s.flagN = (w >> 3) & 1;
}
