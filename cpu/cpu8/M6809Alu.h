// Condition codes of the 6809 and 6800-family interpreters, held lazily.
//
// Instructions never assemble the CC byte: each producer stores raw intermediate values into five flag
// words and the byte is only built when the program stores, pushes or transfers it. Both interpreters use
// the same encoding, so this header is the single place where flag arithmetic lives.
#pragma once

#include <cstdint>

struct Cpu8Flags {
    int32_t c; // bit 8 = carry or borrow
    int32_t h; // bit 4 = half carry
    int32_t n; // bit 7 = sign
    int32_t z; // low 8 bits all 0 = zero
    int32_t v; // outside -32768..32767 = overflow
};

namespace cpu8 {

// Any value outside the signed 16-bit range reads as V set.
constexpr int32_t kOverflow = 0x10000;

constexpr uint8_t kCcC = 0x01, kCcV = 0x02, kCcZ = 0x04, kCcN = 0x08, kCcI = 0x10, kCcH = 0x20, kCcF = 0x40,
                  kCcE = 0x80;

inline int FlagC(const Cpu8Flags& f) { return (f.c >> 8) & 1; }
inline int FlagH(const Cpu8Flags& f) { return (f.h >> 4) & 1; }
inline int FlagN(const Cpu8Flags& f) { return (f.n >> 7) & 1; }
inline int FlagZ(const Cpu8Flags& f) { return (f.z & 0xFF) == 0; }
inline int FlagV(const Cpu8Flags& f) { return static_cast<uint32_t>(f.v + 32768) > 0xFFFFu; }

// Builds the CC byte; the bits the words do not hold (E, F, I on the 6809) come from the stored byte.
inline uint8_t RebuildCC(const Cpu8Flags& f, uint8_t stored) {
    return static_cast<uint8_t>((stored & 0xD0) | FlagH(f) << 5 | FlagN(f) << 3 | FlagZ(f) << 2 | FlagV(f) << 1 |
                                FlagC(f));
}

inline void DecomposeCC(Cpu8Flags& f, uint8_t cc) {
    f.c = cc << 8;
    f.h = cc >> 1;
    f.n = cc << 4;
    f.z = ~cc & 4;
    f.v = (cc & 2) << 24;
}

inline int32_t S8(uint8_t v) { return static_cast<int8_t>(v); }
inline int32_t S16(uint16_t v) { return static_cast<int16_t>(v); }

// Branch conditions by the low nibble of the branch opcode (BRA, BRN, BHI, BLS, ... BLE).
inline bool Condition(const Cpu8Flags& f, int code) {
    switch (code & 15) {
    case 0x0: return true;
    case 0x1: return false;
    case 0x2: return !FlagC(f) && !FlagZ(f);
    case 0x3: return FlagC(f) || FlagZ(f);
    case 0x4: return !FlagC(f);
    case 0x5: return FlagC(f);
    case 0x6: return !FlagZ(f);
    case 0x7: return FlagZ(f);
    case 0x8: return !FlagV(f);
    case 0x9: return FlagV(f);
    case 0xA: return !FlagN(f);
    case 0xB: return FlagN(f);
    case 0xC: return FlagN(f) == FlagV(f);
    case 0xD: return FlagN(f) != FlagV(f);
    case 0xE: return !FlagZ(f) && FlagN(f) == FlagV(f);
    default: return FlagZ(f) || FlagN(f) != FlagV(f);
    }
}

// ---- 8-bit arithmetic ------------------------------------------------------------------------------
// SetH: the 6800 leaves H alone on subtraction, the 6809 defines it as the borrow out of bit 3.

inline uint8_t Add8(Cpu8Flags& f, uint8_t a, uint8_t b, int carry) {
    int32_t r = a + b + carry;
    f.c = f.n = f.z = r;
    f.v = (S8(a) + S8(b) + carry) * 256;
    f.h = (a & 15) + (b & 15) + carry;
    return static_cast<uint8_t>(r);
}

template <bool SetH>
inline uint8_t Sub8(Cpu8Flags& f, uint8_t a, uint8_t b, int borrow) {
    int32_t r = a - b - borrow;
    f.c = f.n = f.z = r;
    f.v = (S8(a) - S8(b) - borrow) * 256;
    if constexpr (SetH) f.h = (a & 15) - (b & 15) - borrow;
    return static_cast<uint8_t>(r);
}

// AND, OR, EOR, loads, stores, TST: N and Z from the value, V cleared.
inline uint8_t Logic8(Cpu8Flags& f, uint8_t r) {
    f.n = f.z = r;
    f.v = 0;
    return r;
}

template <bool SetH>
inline uint8_t Neg8(Cpu8Flags& f, uint8_t m) {
    int32_t r = -m;
    f.c = f.n = f.z = r;
    f.v = 0; // cleared for 0x80 as well: the interpreter always behaved so
    if constexpr (SetH) f.h = -(m & 15);
    return static_cast<uint8_t>(r);
}

inline uint8_t Com8(Cpu8Flags& f, uint8_t m) {
    uint8_t r = static_cast<uint8_t>(~m);
    f.n = f.z = r;
    f.v = 0;
    f.c = 0x100;
    return r;
}

inline uint8_t Lsr8(Cpu8Flags& f, uint8_t m) {
    uint8_t r = m >> 1;
    f.n = 0;
    f.z = r;
    f.c = m << 8;
    return r;
}

inline uint8_t Ror8(Cpu8Flags& f, uint8_t m) {
    uint8_t r = static_cast<uint8_t>(FlagC(f) << 7 | m >> 1);
    f.n = f.z = r;
    f.c = m << 8;
    return r;
}

template <bool SetH>
inline uint8_t Asr8(Cpu8Flags& f, uint8_t m) {
    uint8_t r = static_cast<uint8_t>((m & 0x80) | m >> 1);
    f.n = f.z = r;
    f.c = m << 8;
    if constexpr (SetH) f.h = r;
    return r;
}

template <bool SetH>
inline uint8_t Rol8(Cpu8Flags& f, uint8_t m, int carryIn) {
    int32_t r = m << 1 | carryIn;
    f.c = f.n = f.z = r;
    f.v = ((m ^ (m << 1)) & 0x80) ? kOverflow : 0;
    if constexpr (SetH) f.h = r;
    return static_cast<uint8_t>(r);
}

inline uint8_t Dec8(Cpu8Flags& f, uint8_t m) {
    uint8_t r = static_cast<uint8_t>(m - 1);
    f.n = f.z = r;
    f.v = (S8(m) - 1) * 256;
    return r;
}

inline uint8_t Inc8(Cpu8Flags& f, uint8_t m) {
    uint8_t r = static_cast<uint8_t>(m + 1);
    f.n = f.z = r;
    f.v = (S8(m) + 1) * 256;
    return r;
}

inline uint8_t Clr8(Cpu8Flags& f) {
    f.n = f.z = f.v = f.c = 0;
    return 0;
}

// The 6800 shifts right set V = N XOR C after the shift.
inline void ShiftRightV(Cpu8Flags& f) { f.v = (FlagN(f) ^ FlagC(f)) ? kOverflow : 0; }

// Decimal adjust of A after an addition; V and H are left as they are.
inline uint8_t Daa(Cpu8Flags& f, uint8_t a) {
    unsigned r = a;
    if ((a & 0x0F) > 9 || FlagH(f)) r = (r + 0x06) & 0xFF;
    if (a >= 0xA0 || FlagC(f) || (a >= 0x90 && (a & 0x0F) > 9)) r = (r + 0x60) & 0xFF;
    if (r < a) f.c = 0x100;
    f.n = f.z = static_cast<int32_t>(r);
    return static_cast<uint8_t>(r);
}

// ---- 16-bit arithmetic -----------------------------------------------------------------------------

inline void Nz16(Cpu8Flags& f, uint32_t r) {
    f.n = static_cast<int32_t>(r >> 8);
    f.z = static_cast<int32_t>((r >> 8) | r);
}

inline uint16_t Add16(Cpu8Flags& f, uint16_t a, uint16_t b) {
    uint32_t r = static_cast<uint32_t>(a) + b;
    f.c = static_cast<int32_t>(r >> 8);
    Nz16(f, r & 0xFFFF);
    f.v = S16(a) + S16(b);
    return static_cast<uint16_t>(r);
}

inline uint16_t Sub16(Cpu8Flags& f, uint16_t a, uint16_t b) {
    int32_t r = static_cast<int32_t>(a) - b;
    f.c = r >> 8;
    Nz16(f, static_cast<uint32_t>(r) & 0xFFFF);
    f.v = S16(a) - S16(b);
    return static_cast<uint16_t>(r);
}

inline uint16_t Logic16(Cpu8Flags& f, uint16_t r) {
    Nz16(f, r);
    f.v = 0;
    return r;
}

} // namespace cpu8
