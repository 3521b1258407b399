// Flag arithmetic of the TMS34010 executors. Every flag an executor defines is computed here.
// C after a subtraction is the borrow; V is signed overflow.
#pragma once

#include "Tms34010State.h"

#include <bit>
#include <cstdint>

inline void aluSetNZ(uint32_t r) {
    em_n = uint8_t(r >> 31);
    em_z = r == 0;
}

inline void aluSetNZV0(uint32_t r) {
    aluSetNZ(r);
    em_v = 0;
}

inline void aluSetZ(uint32_t r) { em_z = r == 0; }

// d + s + carryIn with N C Z V.
inline uint32_t aluAdd(uint32_t d, uint32_t s, uint32_t carryIn) {
    const uint64_t wide = uint64_t(d) + s + carryIn;
    const uint32_t r = uint32_t(wide);
    em_c = uint8_t(wide >> 32);
    em_v = uint8_t(((~(d ^ s) & (d ^ r)) >> 31) & 1);
    aluSetNZ(r);
    return r;
}

// d - s - borrowIn with N C Z V.
inline uint32_t aluSub(uint32_t d, uint32_t s, uint32_t borrowIn) {
    const uint64_t wide = uint64_t(d) - s - borrowIn;
    const uint32_t r = uint32_t(wide);
    em_c = uint8_t((wide >> 32) & 1);
    em_v = uint8_t((((d ^ s) & (d ^ r)) >> 31) & 1);
    aluSetNZ(r);
    return r;
}

// Shifts: C is the last bit shifted out, 0 for a count of 0. Counts run 0..32 and are all defined.
inline uint32_t aluShiftLeft(uint32_t v, uint32_t count) {
    if (count == 0) {
        em_c = 0;
        return v;
    }
    em_c = uint8_t((uint64_t(v) >> (32 - count)) & 1);
    return uint32_t(uint64_t(v) << count);
}

// Arithmetic left shift: V when the value does not fit 32 signed bits after the shift.
inline uint32_t aluShiftLeftArith(uint32_t v, uint32_t count) {
    const int64_t wide = int64_t(int32_t(v)) * (int64_t(1) << count);
    const uint32_t r = aluShiftLeft(v, count);
    // Compare with the 64-bit product: overflow when bits above 31 disagree with the sign of r.
    em_v = wide != int64_t(int32_t(r)) && count != 0;
    aluSetNZ(r);
    return r;
}

inline uint32_t aluShiftRightLogical(uint32_t v, uint32_t count) {
    if (count == 0) {
        em_c = 0;
        return v;
    }
    em_c = uint8_t((uint64_t(v) >> (count - 1)) & 1);
    return uint32_t(uint64_t(v) >> count);
}

inline uint32_t aluShiftRightArith(uint32_t v, uint32_t count) {
    if (count == 0) {
        em_c = 0;
        return v;
    }
    const int64_t s = int64_t(int32_t(v));
    em_c = uint8_t((s >> (count - 1)) & 1);
    return uint32_t(s >> count);
}

inline uint32_t aluRotateLeft(uint32_t v, uint32_t count) {
    if (count == 0) {
        em_c = 0;
        return v;
    }
    em_c = uint8_t((uint64_t(v) >> (32 - count)) & 1);
    return std::rotl(v, int(count & 31));
}

// The four flag bytes merged into ST's bits 31..28.
inline uint32_t aluMergedStatus() {
    return (em_st & 0x0FFFFFFFu) | (uint32_t(em_n) << 31) | (uint32_t(em_c) << 30) | (uint32_t(em_z) << 29) |
           (uint32_t(em_v) << 28);
}

inline void aluSplitStatus(uint32_t st) {
    em_n = (st >> 31) & 1;
    em_c = (st >> 30) & 1;
    em_z = (st >> 29) & 1;
    em_v = (st >> 28) & 1;
}

// XY arithmetic flags: N when X is 0, V when X is negative, Z when Y is 0, C when Y is negative.
inline void aluSetXYFlags(uint16_t x, uint16_t y) {
    em_n = x == 0;
    em_v = x >> 15;
    em_z = y == 0;
    em_c = y >> 15;
}

// The sixteen jump conditions in encoding order.
template <int CC> inline bool aluCondition() {
    if constexpr (CC == 0) return true;                          // UC
    if constexpr (CC == 1) return !em_n && !em_z;                // P
    if constexpr (CC == 2) return em_c || em_z;                  // LS
    if constexpr (CC == 3) return !em_c && !em_z;                // HI
    if constexpr (CC == 4) return (em_n ^ em_v) != 0;            // LT
    if constexpr (CC == 5) return (em_n ^ em_v) == 0;            // GE
    if constexpr (CC == 6) return (em_n ^ em_v) != 0 || em_z;    // LE
    if constexpr (CC == 7) return (em_n ^ em_v) == 0 && !em_z;   // GT
    if constexpr (CC == 8) return em_c != 0;                     // C
    if constexpr (CC == 9) return em_c == 0;                     // NC
    if constexpr (CC == 10) return em_z != 0;                    // EQ
    if constexpr (CC == 11) return em_z == 0;                    // NE
    if constexpr (CC == 12) return em_v != 0;                    // V
    if constexpr (CC == 13) return em_v == 0;                    // NV
    if constexpr (CC == 14) return em_n != 0;                    // N
    if constexpr (CC == 15) return em_n == 0;                    // NN
    return false;
}
