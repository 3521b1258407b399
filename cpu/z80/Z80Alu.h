// Flag arithmetic of the Z80 core: every handler that changes F goes through here.
// F is kept composed with bits 5 and 3 clear; the tables give S, Z and parity of a result byte.
#pragma once

#include <array>
#include <cstdint>

#include "Z80State.h"

namespace z80alu {

constexpr uint8_t kS = kZ80FlagS, kZ = kZ80FlagZ, kH = kZ80FlagH, kPV = kZ80FlagPV, kN = kZ80FlagN,
                  kC = kZ80FlagC;

// Entry v is 4 when v has an even number of set bits, else 0: the P/V bit of a parity result.
constexpr std::array<uint8_t, 256> kParity = [] {
    std::array<uint8_t, 256> t{};
    for (int v = 0; v < 256; ++v) {
        int bits = 0;
        for (int b = 0; b < 8; ++b)
            bits += (v >> b) & 1;
        t[v] = (bits & 1) ? 0 : kPV;
    }
    return t;
}();

constexpr std::array<uint8_t, 256> kSZ = [] {
    std::array<uint8_t, 256> t{};
    for (int v = 0; v < 256; ++v)
        t[v] = uint8_t((v & 0x80) | (v == 0 ? kZ : 0));
    return t;
}();

constexpr std::array<uint8_t, 256> kSZP = [] {
    std::array<uint8_t, 256> t{};
    for (int v = 0; v < 256; ++v)
        t[v] = uint8_t(kSZ[v] | kParity[v]);
    return t;
}();

// 8-bit add with carry in; H = carry out of bit 3, V = signed overflow, C = carry out of bit 7.
inline uint8_t Add8(uint8_t &f, uint8_t a, uint8_t v, unsigned carry) {
    unsigned r = unsigned(a) + v + carry;
    f = uint8_t(kSZ[r & 0xFF] | ((a ^ v ^ r) & kH) | (((a ^ ~v) & (a ^ r) & 0x80) >> 5) | (r >> 8));
    return uint8_t(r);
}

// 8-bit subtract with borrow in (SUB, SBC, CP, NEG); H = borrow from bit 4, C = borrow.
inline uint8_t Sub8(uint8_t &f, uint8_t a, uint8_t v, unsigned borrow) {
    unsigned r = unsigned(a) - v - borrow;
    f = uint8_t(kSZ[r & 0xFF] | ((a ^ v ^ r) & kH) | (((a ^ v) & (a ^ r) & 0x80) >> 5) | kN | ((r >> 8) & 1));
    return uint8_t(r);
}

inline uint8_t And8(uint8_t &f, uint8_t a, uint8_t v) {
    uint8_t r = a & v;
    f = kSZP[r] | kH;
    return r;
}
inline uint8_t Or8(uint8_t &f, uint8_t a, uint8_t v) {
    uint8_t r = a | v;
    f = kSZP[r];
    return r;
}
inline uint8_t Xor8(uint8_t &f, uint8_t a, uint8_t v) {
    uint8_t r = a ^ v;
    f = kSZP[r];
    return r;
}

// ALU operation number op (ADD ADC SUB SBC AND XOR OR CP) on A; CP leaves A.
inline void Alu(uint8_t &f, uint8_t &a, int op, uint8_t v) {
    switch (op & 7) {
    case 0:
        a = Add8(f, a, v, 0);
        break;
    case 1:
        a = Add8(f, a, v, f & kC);
        break;
    case 2:
        a = Sub8(f, a, v, 0);
        break;
    case 3:
        a = Sub8(f, a, v, f & kC);
        break;
    case 4:
        a = And8(f, a, v);
        break;
    case 5:
        a = Xor8(f, a, v);
        break;
    case 6:
        a = Or8(f, a, v);
        break;
    default:
        Sub8(f, a, v, 0);
        break;
    }
}

inline uint8_t Inc8(uint8_t &f, uint8_t v) {
    uint8_t r = uint8_t(v + 1);
    f = uint8_t((f & kC) | kSZ[r] | ((r & 0x0F) == 0 ? kH : 0) | (r == 0x80 ? kPV : 0));
    return r;
}
inline uint8_t Dec8(uint8_t &f, uint8_t v) {
    uint8_t r = uint8_t(v - 1);
    f = uint8_t((f & kC) | kSZ[r] | kN | ((r & 0x0F) == 0x0F ? kH : 0) | (r == 0x7F ? kPV : 0));
    return r;
}

// ADD HL/IX/IY,rr: S, Z and P/V kept; H = carry out of bit 11.
inline uint16_t Add16(uint8_t &f, uint16_t a, uint16_t v) {
    unsigned r = unsigned(a) + v;
    f = uint8_t((f & (kS | kZ | kPV)) | (((a ^ v ^ r) >> 8) & kH) | (r >> 16));
    return uint16_t(r);
}
inline uint16_t Adc16(uint8_t &f, uint16_t a, uint16_t v) {
    unsigned r = unsigned(a) + v + (f & kC);
    f = uint8_t(((r >> 8) & kS) | ((r & 0xFFFF) == 0 ? kZ : 0) | (((a ^ v ^ r) >> 8) & kH) |
                (((a ^ ~v) & (a ^ r) & 0x8000) >> 13) | ((r >> 16) & 1));
    return uint16_t(r);
}
inline uint16_t Sbc16(uint8_t &f, uint16_t a, uint16_t v) {
    unsigned r = unsigned(a) - v - (f & kC);
    f = uint8_t(((r >> 8) & kS) | ((r & 0xFFFF) == 0 ? kZ : 0) | (((a ^ v ^ r) >> 8) & kH) |
                (((a ^ v) & (a ^ r) & 0x8000) >> 13) | kN | ((r >> 16) & 1));
    return uint16_t(r);
}

// RLCA RRCA RLA RRA (op 0-3): S, Z, P/V kept, H = N = 0.
inline uint8_t RotateA(uint8_t &f, uint8_t a, int op) {
    uint8_t r, c;
    switch (op & 3) {
    case 0:
        c = a >> 7, r = uint8_t(a << 1 | c);
        break;
    case 1:
        c = a & 1, r = uint8_t(a >> 1 | c << 7);
        break;
    case 2:
        c = a >> 7, r = uint8_t(a << 1 | (f & kC));
        break;
    default:
        c = a & 1, r = uint8_t(a >> 1 | (f & kC) << 7);
        break;
    }
    f = uint8_t((f & (kS | kZ | kPV)) | c);
    return r;
}

// CB rotates and shifts, op 0-7: RLC RRC RL RR SLA SRA SLL SRL. The carry-through forms use C as it was.
// Computed without branching on op: the eight forms differ only in the direction and the bit shifted in.
inline uint8_t Shift(uint8_t &f, int op, uint8_t v) {
    const bool right = op & 1;
    const uint8_t out = right ? (v & 1) : (v >> 7);
    // bit shifted in by op >> 1: rotate, through carry, SLA/SRA, SLL/SRL
    const uint8_t in[4] = {out, uint8_t(f & kC), uint8_t(right ? v >> 7 : 0), uint8_t(right ? 0 : 1)};
    const uint8_t fill = in[(op >> 1) & 3];
    const uint8_t r = right ? uint8_t(v >> 1 | fill << 7) : uint8_t(v << 1 | fill);
    f = kSZP[r] | out;
    return r;
}

// BIT b: only Z (the tested bit is 0), H = 1 and N = 0 change; S and P/V are kept.
inline void Bit(uint8_t &f, int b, uint8_t v) {
    f = uint8_t((f & (kS | kPV | kC)) | kH | ((v >> b) & 1 ? 0 : kZ));
}

// RES b (opcodes 0x80-0xBF) and SET b (0xC0-0xFF); no flags.
inline uint8_t ResSet(uint8_t op, uint8_t v) {
    const uint8_t mask = uint8_t(1 << ((op >> 3) & 7));
    return (op & 0x40) ? uint8_t(v | mask) : uint8_t(v & ~mask);
}

inline uint8_t Daa(uint8_t &f, uint8_t a) {
    const bool lowOver = (a & 0x0F) > 9;
    unsigned r = a;
    uint8_t c = f & kC, h;
    if (!(f & kN)) {
        if (lowOver || (f & kH))
            r += 6;
        if (r >= 0xA0 || c)
            r += 0x60;
        if (r >= 0x100)
            c = kC;
        h = lowOver ? kH : 0;
    } else {
        if (lowOver || (f & kH))
            r -= 6;
        if (a >= 0x9A || c)
            r -= 0x60;
        if (a >= 0x9A)
            c = kC;
        h = (f & kH) && (a & 0x0F) < 6 ? kH : 0;
    }
    uint8_t res = uint8_t(r);
    f = uint8_t(kSZP[res] | h | (f & kN) | c);
    return res;
}

inline uint8_t Cpl(uint8_t &f, uint8_t a) {
    f |= kH | kN;
    return uint8_t(~a);
}
inline void Scf(uint8_t &f) {
    f = uint8_t((f & (kS | kZ | kPV)) | kC);
}
inline void Ccf(uint8_t &f) {
    f = uint8_t((f & (kS | kZ | kPV)) | ((f & kC) ? kH : kC));
}

// IN r,(C), RLD/RRD: S, Z, P of the value; H = N = 0; C kept.
inline void InFlags(uint8_t &f, uint8_t v) {
    f = uint8_t((f & kC) | kSZP[v]);
}

// LD A,I and LD A,R: P/V copies IFF1.
inline void LoadIrFlags(uint8_t &f, uint8_t v, bool iff1) {
    f = uint8_t((f & kC) | kSZ[v] | (iff1 ? kPV : 0));
}

// LDI/LDD and the end of LDIR/LDDR: H = N = 0, P/V = BC not zero.
inline void BlockLoadFlags(uint8_t &f, uint16_t bc) {
    f = uint8_t((f & (kS | kZ | kC)) | (bc ? kPV : 0));
}

// CPI/CPD and their repeats: compare A with the byte; C kept.
inline void BlockCompareFlags(uint8_t &f, uint8_t a, uint8_t v, uint16_t bc) {
    uint8_t r = uint8_t(a - v);
    f = uint8_t((f & kC) | kSZ[r] | ((a ^ v ^ r) & kH) | (bc ? kPV : 0) | kN);
}

// INI/IND/OUTI/OUTD and repeats: only Z (B reached 0) and N = 1.
inline void BlockIoFlags(uint8_t &f, uint8_t b) {
    f = uint8_t((f & (kS | kH | kPV | kC)) | kN | (b == 0 ? kZ : 0));
}

} // namespace z80alu
