// The flag rules of the instruction set as a reference model for the tests, written with plain signed
// and unsigned integers rather than the bit tricks of the core's ALU.
#pragma once

#include <cstdint>

namespace t11ref {

// Each field holds 0 or 1, so the defaulted == lets tests compare a whole flag set member by
// member.
struct Flags {
    uint32_t n, z, v, c;
    bool operator==(const Flags &) const = default;
};

struct RefOut {
    uint32_t result;
    Flags f;
};

enum class Op {
    Mov,
    Cmp,
    Bit,
    Bic,
    Bis,
    Add,
    Sub,
    Xor,
    Clr,
    Com,
    Inc,
    Dec,
    Neg,
    Adc,
    Sbc,
    Tst,
    Ror,
    Rol,
    Asr,
    Asl,
    Swab,
    Sxt
};

// Callers use 8 or 16 bits. For 8 bits, Mask is 0xFF, Top reads bit 7, Signed maps 0x80 to 128-256
// = -128, and Fits accepts -128..127.
struct Width {
    int bits;
    uint32_t Mask() const { return (1u << bits) - 1; }
    uint32_t Top(uint32_t v) const { return (v >> (bits - 1)) & 1; }
    int Signed(uint32_t v) const { return Top(v) ? static_cast<int>(v) - (1 << bits) : static_cast<int>(v); }
    bool Fits(int v) const { return v >= -(1 << (bits - 1)) && v < (1 << (bits - 1)); }
};

// The flag rules of the instruction set, computed with plain signed and unsigned integers.
inline RefOut Reference(Op op, Width w, uint32_t src, uint32_t dst, Flags in) {
    uint32_t m = w.Mask();
    // Masks the raw result to the width. N comes from its top bit and Z from it being zero; V and
    // C are passed in by each case.
    auto nz = [&](uint32_t r, uint32_t v, uint32_t c) {
        return RefOut{r & m, {w.Top(r & m), (r & m) == 0, v, c}};
    };
    // Shifts and rotates set V to N xor C. For example, 8-bit ASL of 0x40 gives 0x80 with C=0, so
    // N=1 and V=1.
    auto shift = [&](uint32_t r, uint32_t c) {
        uint32_t n = w.Top(r & m);
        return RefOut{r & m, {n, (r & m) == 0, n ^ c, c}};
    };
    int sd = w.Signed(dst), ss = w.Signed(src);
    switch (op) {
    case Op::Mov:
        return nz(src, 0, in.c);
    case Op::Cmp:
        // CMP computes src minus dst, and C is the unsigned borrow. For 8 bits, src 0x80 and dst 1
        // give 0x7F; -128-1 = -129 does not fit, so V=1.
        return nz(src - dst, !w.Fits(ss - sd), src < dst);
    case Op::Bit:
        return nz(src & dst, 0, in.c);
    case Op::Bic:
        return nz(dst & ~src, 0, in.c);
    case Op::Bis:
        return nz(dst | src, 0, in.c);
    case Op::Xor:
        return nz(dst ^ src, 0, in.c);
    case Op::Add:
        // Carry is the unmasked sum exceeding the mask. For 8 bits, 0xFF+1 = 0x100 > 0xFF gives
        // C=1 and result 0.
        return nz(src + dst, !w.Fits(ss + sd), src + dst > m);
    case Op::Sub:
        return nz(dst - src, !w.Fits(sd - ss), dst < src);
    case Op::Clr:
        return nz(0, 0, 0);
    case Op::Com:
        return nz(~dst, 0, 1);
    case Op::Inc:
        return nz(dst + 1, !w.Fits(sd + 1), in.c);
    case Op::Dec:
        return nz(dst - 1, !w.Fits(sd - 1), in.c);
    case Op::Neg:
        // C is set for every nonzero result. V is set only when dst is the most negative value,
        // e.g. 16-bit 0x8000 gives -(-32768) = 32768, which does not fit.
        return nz(0 - dst, !w.Fits(-sd), ((0 - dst) & m) != 0);
    case Op::Adc:
        return nz(dst + in.c, !w.Fits(sd + static_cast<int>(in.c)), dst + in.c > m);
    case Op::Sbc:
        return nz(dst - in.c, !w.Fits(sd - static_cast<int>(in.c)), dst < in.c);
    case Op::Tst:
        return nz(dst, 0, 0);
    case Op::Ror:
        // The old carry enters at the top bit and bit 0 leaves into C.
        return shift(dst >> 1 | in.c << (w.bits - 1), dst & 1);
    case Op::Rol:
        return shift(dst << 1 | in.c, w.Top(dst));
    case Op::Asr:
        // The arithmetic shift of the signed value keeps the sign bit; the result is masked back
        // to the width inside shift.
        return shift(static_cast<uint32_t>(sd >> 1), dst & 1);
    case Op::Asl:
        return shift(dst << 1, w.Top(dst));
    // Always 16-bit. N and Z come from the new low byte only, and V and C are cleared.
    case Op::Swab: {
        uint32_t r = (dst >> 8 | dst << 8) & 0xFFFF;
        return RefOut{r, {(r >> 7) & 1, (r & 0xFF) == 0, 0, 0}};
    }
    case Op::Sxt:
        // The result is all ones when the incoming N is set and zero otherwise. Z is the inverse
        // of N; V and C are kept.
        return RefOut{in.n ? 0xFFFFu : 0u, {in.n, !in.n, in.v, in.c}};
    }
    // Reached only for a value outside the listed enumerators, and gives all-zero result and
    // flags.
    return {};
}

} // namespace t11ref
