// The shapes the instruction families share: read-only, read-modify-write and register forms over an
// ALU operation. A family file instantiates these with its ALU operation, so no handler body is copied.
//
// Read-modify-write forms read the destination through the page table and store the result straight
// back into that page memory; board registers never see them. Only MOV(B), CLR(B), SXT and MFPS go
// through the write map.
#pragma once

#include "T11Alu.h"
#include "T11Operand.h"

using T11BinaryOp = uint32_t (*)(T11State &, uint32_t dst, uint32_t src);
using T11UnaryOp = uint32_t (*)(T11State &, uint32_t dst);

inline unsigned t11DstReg(uint16_t word) {
    return word & 7;
}
inline uint16_t t11SetLowByte(uint16_t reg, uint32_t byte) {
    return static_cast<uint16_t>((reg & 0xFF00) | (byte & 0xFF));
}

// Two operands, destination only read (CMP, BIT). The source is complete before the destination.
template <T11BinaryOp Op> void t11TestWord(T11State &s, uint16_t w) {
    uint32_t src = t11ReadSrcWord(s, w);
    uint32_t dst = t11ReadDstWord(s, w);
    Op(s, dst, src);
}
template <T11BinaryOp Op> void t11TestWordReg(T11State &s, uint16_t w) {
    uint32_t src = t11ReadSrcWord(s, w);
    Op(s, s.r[t11DstReg(w)], src);
}
template <T11BinaryOp Op> void t11TestByte(T11State &s, uint16_t w) {
    uint32_t src = t11ReadSrcByte(s, w) & 0xFF;
    uint32_t dst = t11ReadDstByte(s, w) & 0xFF;
    Op(s, dst, src);
}
template <T11BinaryOp Op> void t11TestByteReg(T11State &s, uint16_t w) {
    uint32_t src = t11ReadSrcByte(s, w) & 0xFF;
    Op(s, s.r[t11DstReg(w)] & 0xFF, src);
}

// Two operands, destination rewritten in place (ADD, SUB, BIC, BIS).
template <T11BinaryOp Op> void t11ModifyWord(T11State &s, uint16_t w) {
    uint32_t src = t11ReadSrcWord(s, w);
    uint8_t *p = t11HostWord(s, t11DstWordAddress(s, w));
    t11StoreWord(p, static_cast<uint16_t>(Op(s, t11LoadWord(p), src)));
}
template <T11BinaryOp Op> void t11ModifyWordReg(T11State &s, uint16_t w) {
    uint32_t src = t11ReadSrcWord(s, w);
    uint16_t &d = s.r[t11DstReg(w)];
    d = static_cast<uint16_t>(Op(s, d, src));
}
template <T11BinaryOp Op> void t11ModifyByte(T11State &s, uint16_t w) {
    uint32_t src = t11ReadSrcByte(s, w) & 0xFF;
    uint8_t *p = t11HostByte(s, t11DstByteAddress(s, w));
    *p = static_cast<uint8_t>(Op(s, *p, src));
}
template <T11BinaryOp Op> void t11ModifyByteReg(T11State &s, uint16_t w) {
    uint32_t src = t11ReadSrcByte(s, w) & 0xFF;
    uint16_t &d = s.r[t11DstReg(w)];
    d = t11SetLowByte(d, Op(s, d & 0xFF, src));
}

// One operand, rewritten in place (INC, NEG, ROL, ...).
template <T11UnaryOp Op> void t11UnaryWord(T11State &s, uint16_t w) {
    uint8_t *p = t11HostWord(s, t11DstWordAddress(s, w));
    t11StoreWord(p, static_cast<uint16_t>(Op(s, t11LoadWord(p))));
}
template <T11UnaryOp Op> void t11UnaryWordReg(T11State &s, uint16_t w) {
    uint16_t &d = s.r[t11DstReg(w)];
    d = static_cast<uint16_t>(Op(s, d));
}
template <T11UnaryOp Op> void t11UnaryByte(T11State &s, uint16_t w) {
    uint8_t *p = t11HostByte(s, t11DstByteAddress(s, w));
    *p = static_cast<uint8_t>(Op(s, *p));
}
template <T11UnaryOp Op> void t11UnaryByteReg(T11State &s, uint16_t w) {
    uint16_t &d = s.r[t11DstReg(w)];
    d = t11SetLowByte(d, Op(s, d & 0xFF));
}

// One operand, only read (TST).
template <T11UnaryOp Op> void t11ProbeWord(T11State &s, uint16_t w) {
    Op(s, t11ReadDstWord(s, w));
}
template <T11UnaryOp Op> void t11ProbeByte(T11State &s, uint16_t w) {
    Op(s, t11ReadDstByte(s, w) & 0xFF);
}
