// Flag arithmetic of the 68000 core in one place. Every function stores exactly 0 or 1 into the flag
// words it changes. Arithmetic is unsigned throughout (no signed overflow on the host).
#pragma once

#include "M68kState.h"

template <int Bytes>
struct Size68 {
    static constexpr int kBits = Bytes * 8;
    static constexpr uint32_t kMask = Bytes == 4 ? 0xFFFFFFFFu : (1u << (Bytes * 8)) - 1;
    static constexpr uint32_t kSign = 1u << (Bytes * 8 - 1);
};

template <int B>
inline uint32_t SignBit(uint32_t v) {
    return (v >> (Size68<B>::kBits - 1)) & 1;
}

// Replaces the low 8, 16 or all 32 bits of a data register.
template <int B>
inline void SetLow(uint32_t& reg, uint32_t v) {
    reg = (reg & ~Size68<B>::kMask) | (v & Size68<B>::kMask);
}

inline uint32_t SignExtend8(uint32_t v) { return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int8_t>(v))); }
inline uint32_t SignExtend16(uint32_t v) {
    return static_cast<uint32_t>(static_cast<int32_t>(static_cast<int16_t>(v)));
}
template <int B>
inline uint32_t SignExtend(uint32_t v) {
    if constexpr (B == 1) return SignExtend8(v);
    else if constexpr (B == 2) return SignExtend16(v);
    else return v;
}

// N and Z from a value; V = C = 0; X unchanged (moves, tests, logic).
template <int B>
inline void SetLogicFlags(uint32_t v) {
    v &= Size68<B>::kMask;
    cpu68.flagN = SignBit<B>(v);
    cpu68.flagZ = v == 0;
    cpu68.flagV = 0;
    cpu68.flagC = 0;
}

template <int B>
inline uint32_t AluAdd(uint32_t d, uint32_t s) {
    constexpr uint32_t m = Size68<B>::kMask;
    d &= m;
    s &= m;
    const uint32_t r = (d + s) & m;
    cpu68.flagC = cpu68.flagX = B == 4 ? (r < d) : ((d + s) >> Size68<B>::kBits) & 1;
    cpu68.flagV = SignBit<B>((d ^ r) & (s ^ r));
    cpu68.flagZ = r == 0;
    cpu68.flagN = SignBit<B>(r);
    return r;
}

// Compare: flags of d - s without X.
template <int B>
inline uint32_t AluCmp(uint32_t d, uint32_t s) {
    constexpr uint32_t m = Size68<B>::kMask;
    d &= m;
    s &= m;
    const uint32_t r = (d - s) & m;
    cpu68.flagC = d < s;
    cpu68.flagV = SignBit<B>((d ^ s) & (d ^ r));
    cpu68.flagZ = r == 0;
    cpu68.flagN = SignBit<B>(r);
    return r;
}

template <int B>
inline uint32_t AluSub(uint32_t d, uint32_t s) {
    const uint32_t r = AluCmp<B>(d, s);
    cpu68.flagX = cpu68.flagC;
    return r;
}

// ADDX register form. Z follows the result of this instruction alone (the core does not keep Z across a
// chain of ADDX).
template <int B>
inline uint32_t AluAddX(uint32_t d, uint32_t s) {
    constexpr uint32_t m = Size68<B>::kMask;
    d &= m;
    s &= m;
    const uint64_t wide = uint64_t{d} + s + cpu68.flagX;
    const uint32_t r = static_cast<uint32_t>(wide) & m;
    cpu68.flagC = cpu68.flagX = static_cast<uint32_t>(wide >> Size68<B>::kBits) & 1;
    cpu68.flagV = SignBit<B>((d ^ r) & (s ^ r));
    cpu68.flagZ = r == 0;
    cpu68.flagN = SignBit<B>(r);
    return r;
}

template <int B>
inline uint32_t AluNeg(uint32_t s) {
    return AluSub<B>(0, s);
}

// ABCD on two bytes: decimal carry into C and X, Z cleared for a non-zero byte, N and V untouched.
inline uint32_t AluAbcd(uint32_t d, uint32_t s) {
    d &= 0xFF;
    s &= 0xFF;
    const uint32_t low = (d & 0x0F) + (s & 0x0F) + cpu68.flagX;
    uint32_t sum = d + s + cpu68.flagX;
    if (low >= 10) sum += 6;
    uint32_t carry = 0;
    if (sum >= 0xA0) {
        sum -= 0xA0;
        carry = 1;
    }
    sum &= 0xFF;
    cpu68.flagC = cpu68.flagX = carry;
    if (sum != 0) cpu68.flagZ = 0;
    return sum;
}

// ---- Shifts and rotates by n (0-63). Results per the processor manual for every count. ----

template <int B>
inline uint32_t AluAsl(uint32_t v, uint32_t n) {
    constexpr uint32_t m = Size68<B>::kMask;
    constexpr uint32_t bits = Size68<B>::kBits;
    v &= m;
    uint32_t r;
    if (n == 0) {
        r = v;
        cpu68.flagC = 0;
        cpu68.flagV = 0;
    } else {
        // V: the most significant bit changed at some point, i.e. the top n + 1 bits were not all equal
        // (with n >= bits every bit passes through it and zeros follow).
        if (n >= bits) {
            cpu68.flagV = v != 0;
        } else {
            const uint32_t topMask = (m >> (bits - 1 - n)) << (bits - 1 - n);
            const uint32_t top = v & topMask;
            cpu68.flagV = (top != 0 && top != topMask) ? 1 : 0;
        }
        if (n <= bits) {
            cpu68.flagC = static_cast<uint32_t>(static_cast<uint64_t>(v) >> (bits - n)) & 1;
            r = static_cast<uint32_t>(static_cast<uint64_t>(v) << n) & m;
        } else {
            cpu68.flagC = 0;
            r = 0;
        }
        cpu68.flagX = cpu68.flagC;
    }
    cpu68.flagZ = r == 0;
    cpu68.flagN = SignBit<B>(r);
    return r;
}

template <int B>
inline uint32_t AluAsr(uint32_t v, uint32_t n) {
    constexpr uint32_t m = Size68<B>::kMask;
    constexpr uint32_t bits = Size68<B>::kBits;
    v &= m;
    const int64_t sv = static_cast<int32_t>(SignExtend<B>(v));
    uint32_t r;
    if (n == 0) {
        r = v;
        cpu68.flagC = 0;
    } else {
        const uint32_t k = n > bits ? bits : n;
        cpu68.flagC = static_cast<uint32_t>(sv >> (k - 1)) & 1;
        r = static_cast<uint32_t>(sv >> k) & m;
        cpu68.flagX = cpu68.flagC;
    }
    cpu68.flagV = 0;
    cpu68.flagZ = r == 0;
    cpu68.flagN = SignBit<B>(r);
    return r;
}

template <int B>
inline uint32_t AluLsl(uint32_t v, uint32_t n) {
    constexpr uint32_t m = Size68<B>::kMask;
    constexpr uint32_t bits = Size68<B>::kBits;
    v &= m;
    uint32_t r;
    if (n == 0) {
        r = v;
        cpu68.flagC = 0;
    } else if (n <= bits) {
        cpu68.flagC = static_cast<uint32_t>(static_cast<uint64_t>(v) >> (bits - n)) & 1;
        r = static_cast<uint32_t>(static_cast<uint64_t>(v) << n) & m;
        cpu68.flagX = cpu68.flagC;
    } else {
        cpu68.flagC = cpu68.flagX = 0;
        r = 0;
    }
    cpu68.flagV = 0;
    cpu68.flagZ = r == 0;
    cpu68.flagN = SignBit<B>(r);
    return r;
}

template <int B>
inline uint32_t AluLsr(uint32_t v, uint32_t n) {
    constexpr uint32_t m = Size68<B>::kMask;
    constexpr uint32_t bits = Size68<B>::kBits;
    v &= m;
    uint32_t r;
    if (n == 0) {
        r = v;
        cpu68.flagC = 0;
    } else if (n <= bits) {
        cpu68.flagC = static_cast<uint32_t>(static_cast<uint64_t>(v) >> (n - 1)) & 1;
        r = static_cast<uint32_t>(static_cast<uint64_t>(v) >> n);
        cpu68.flagX = cpu68.flagC;
    } else {
        cpu68.flagC = cpu68.flagX = 0;
        r = 0;
    }
    cpu68.flagV = 0;
    cpu68.flagZ = r == 0;
    cpu68.flagN = SignBit<B>(r);
    return r;
}

template <int B>
inline uint32_t RotateLeft(uint32_t v, uint32_t k) {
    constexpr uint32_t bits = Size68<B>::kBits;
    if (k == 0) return v;
    return ((v << k) | (v >> (bits - k))) & Size68<B>::kMask;
}

template <int B>
inline uint32_t AluRol(uint32_t v, uint32_t n) {
    v &= Size68<B>::kMask;
    const uint32_t r = RotateLeft<B>(v, n % Size68<B>::kBits);
    cpu68.flagC = n == 0 ? 0 : (r & 1);
    cpu68.flagV = 0;
    cpu68.flagZ = r == 0;
    cpu68.flagN = SignBit<B>(r);
    return r;
}

template <int B>
inline uint32_t AluRor(uint32_t v, uint32_t n) {
    constexpr uint32_t bits = Size68<B>::kBits;
    v &= Size68<B>::kMask;
    const uint32_t k = n % bits;
    const uint32_t r = RotateLeft<B>(v, k == 0 ? 0 : bits - k);
    cpu68.flagC = n == 0 ? 0 : SignBit<B>(r);
    cpu68.flagV = 0;
    cpu68.flagZ = r == 0;
    cpu68.flagN = SignBit<B>(r);
    return r;
}

// ROXL/ROXR rotate through X: a (bits + 1)-bit rotation, so the count is taken modulo bits + 1. With a
// count of 0 (or a multiple of bits + 1) C takes the value of X.
template <int B>
inline uint32_t AluRoxl(uint32_t v, uint32_t n) {
    constexpr uint32_t bits = Size68<B>::kBits;
    uint64_t wide = (uint64_t{cpu68.flagX} << bits) | (v & Size68<B>::kMask);
    const uint32_t k = n % (bits + 1);
    if (k != 0) {
        const uint64_t all = (uint64_t{1} << (bits + 1)) - 1;
        wide = ((wide << k) | (wide >> (bits + 1 - k))) & all;
    }
    const uint32_t r = static_cast<uint32_t>(wide) & Size68<B>::kMask;
    cpu68.flagX = cpu68.flagC = static_cast<uint32_t>(wide >> bits) & 1;
    cpu68.flagV = 0;
    cpu68.flagZ = r == 0;
    cpu68.flagN = SignBit<B>(r);
    return r;
}

template <int B>
inline uint32_t AluRoxr(uint32_t v, uint32_t n) {
    constexpr uint32_t bits = Size68<B>::kBits;
    const uint32_t k = n % (bits + 1);
    return AluRoxl<B>(v, k == 0 ? 0 : bits + 1 - k);
}

// ---- Multiply and divide ----

inline uint32_t AluMulu(uint32_t d, uint32_t s) {
    const uint32_t r = (d & 0xFFFF) * (s & 0xFFFF);
    SetLogicFlags<4>(r);
    return r;
}

inline uint32_t AluMuls(uint32_t d, uint32_t s) {
    const int32_t r = static_cast<int32_t>(static_cast<int16_t>(d)) * static_cast<int32_t>(static_cast<int16_t>(s));
    SetLogicFlags<4>(static_cast<uint32_t>(r));
    return static_cast<uint32_t>(r);
}

// Division of a whole register by a non-zero 16-bit divisor. Returns false on overflow (V = 1, C = 0,
// register and N, Z unchanged). Computed in 64 bits so 0x80000000 / -1 cannot trap the host.
inline bool AluDivu(uint32_t& dn, uint32_t divisor) {
    const uint32_t q = dn / divisor;
    const uint32_t rem = dn % divisor;
    if (q > 0xFFFF) {
        cpu68.flagV = 1;
        cpu68.flagC = 0;
        return false;
    }
    dn = (rem << 16) | q;
    cpu68.flagN = (q >> 15) & 1;
    cpu68.flagZ = q == 0;
    cpu68.flagV = 0;
    cpu68.flagC = 0;
    return true;
}

inline bool AluDivs(uint32_t& dn, uint32_t divisor) {
    const int64_t n = static_cast<int32_t>(dn);
    const int64_t s = static_cast<int16_t>(divisor);
    const int64_t q = n / s;
    const int64_t rem = n % s;
    if (q < -32768 || q > 32767) {
        cpu68.flagV = 1;
        cpu68.flagC = 0;
        return false;
    }
    const uint32_t qw = static_cast<uint32_t>(q) & 0xFFFF;
    dn = ((static_cast<uint32_t>(rem) & 0xFFFF) << 16) | qw;
    cpu68.flagN = (qw >> 15) & 1;
    cpu68.flagZ = qw == 0;
    cpu68.flagV = 0;
    cpu68.flagC = 0;
    return true;
}

// ---- Conditions on bit 0 of the flag words ----
template <int CC>
inline bool TestCondition() {
    const Cpu68State& s = cpu68;
    if constexpr (CC == 0) return true;
    else if constexpr (CC == 1) return false;
    else if constexpr (CC == 2) return !s.flagC && !s.flagZ;
    else if constexpr (CC == 3) return s.flagC || s.flagZ;
    else if constexpr (CC == 4) return !s.flagC;
    else if constexpr (CC == 5) return s.flagC;
    else if constexpr (CC == 6) return !s.flagZ;
    else if constexpr (CC == 7) return s.flagZ;
    else if constexpr (CC == 8) return !s.flagV;
    else if constexpr (CC == 9) return s.flagV;
    else if constexpr (CC == 10) return !s.flagN;
    else if constexpr (CC == 11) return s.flagN;
    else if constexpr (CC == 12) return s.flagN == s.flagV;
    else if constexpr (CC == 13) return s.flagN != s.flagV;
    else if constexpr (CC == 14) return !s.flagZ && s.flagN == s.flagV;
    else return s.flagZ || s.flagN != s.flagV;
}
