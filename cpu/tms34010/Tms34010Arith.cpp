/*
 * Executors for the add, subtract, compare, logic, bit-test, field-extension, multiply and divide
 * instructions, each called from a pre-decoded slot with the two operands its paired pre-decoder
 * produced: register indices, constants rebuilt from bit fields, immediates already fetched, or
 * the raw word. Results go to the register file through Reg and RegNext, and flags go through the
 * Tms34010Alu.h helpers. Forms that carry extension words call emSkip with their count. Slower
 * ones add cycles with emCharge on top of the one per instruction the run loop takes.
 */
#include "Tms34010Exec.h"

#include <bit>

// ---- Add, subtract, compare ----

void em_op_add(uint32_t rd, uint32_t rs) { Reg(rd) = aluAdd(Reg(rd), Reg(rs), 0); }
// Carry in is the previous C, so ADD on the low words followed by ADDC on the high words adds a
// 64-bit pair.
void em_op_addc(uint32_t rd, uint32_t rs) { Reg(rd) = aluAdd(Reg(rd), Reg(rs), em_c); }
void em_op_sub(uint32_t rd, uint32_t rs) { Reg(rd) = aluSub(Reg(rd), Reg(rs), 0); }
void em_op_subb(uint32_t rd, uint32_t rs) { Reg(rd) = aluSub(Reg(rd), Reg(rs), em_c); }
// Operands arrive source first (em_dec_rs_rd); only the flags of Rd - Rs are kept and Rd is not
// written.
void em_op_cmp(uint32_t rs, uint32_t rd) { aluSub(Reg(rd), Reg(rs), 0); }
// k is 1-32: the pre-decoder turns a K field of 0 into 32.
void em_op_addk(uint32_t k, uint32_t rd) { Reg(rd) = aluAdd(Reg(rd), k, 0); }
void em_op_subk(uint32_t rd, uint32_t k) { Reg(rd) = aluSub(Reg(rd), k, 0); }

// imm is the sign-extended extension word fetched during pre-decode; emSkip(1) steps over that one
// word.
void em_op_addi_w(uint32_t rd, uint32_t imm) {
    emSkip(1);
    Reg(rd) = aluAdd(Reg(rd), imm, 0);
}

void em_op_addi_l(uint32_t rd, uint32_t imm) {
    emSkip(2);
    Reg(rd) = aluAdd(Reg(rd), imm, 0);
}

// The pre-decoder complements the constant (em_dec_rd_not_ext): extension 0xFFFA arrives as
// ~0xFFFFFFFA = 5 and Rd loses 5.
void em_op_subi_w(uint32_t rd, uint32_t imm) {
    emSkip(1);
    Reg(rd) = aluSub(Reg(rd), imm, 0);
}

void em_op_subi_l(uint32_t rd, uint32_t imm) {
    emSkip(2);
    Reg(rd) = aluSub(Reg(rd), imm, 0);
}

// Same complemented constant as SUBI; only the flags of Rd - imm are kept.
void em_op_cmpi_w(uint32_t rd, uint32_t imm) {
    emSkip(1);
    aluSub(Reg(rd), imm, 0);
}

void em_op_cmpi_l(uint32_t rd, uint32_t imm) {
    emSkip(2);
    aluSub(Reg(rd), imm, 0);
}

// 0 - Rd: C is set for any non-zero Rd, and V only for 0x80000000, whose negation is itself.
void em_op_neg(uint32_t rd, uint32_t) { Reg(rd) = aluSub(0, Reg(rd), 0); }
void em_op_negb(uint32_t rd, uint32_t) { Reg(rd) = aluSub(0, Reg(rd), em_c); }

// N and Z come from the negated value even when Rd is kept: Rd = 5 gives N = 1 and Rd stays 5.
void em_op_abs(uint32_t rd, uint32_t) {
    const uint32_t v = Reg(rd);
    const uint32_t negated = 0u - v;
    aluSetNZ(negated);
    em_v = v == 0x80000000u;
    if (int32_t(v) < 0) Reg(rd) = negated;
}

// ---- Logic ----

void em_op_and(uint32_t rs, uint32_t rd) { aluSetZ(Reg(rd) &= Reg(rs)); }
void em_op_andn(uint32_t rs, uint32_t rd) { aluSetZ(Reg(rd) &= ~Reg(rs)); }
// Operands arrive destination first here (em_dec_rd_rs), unlike AND, ANDN and XOR.
void em_op_or(uint32_t rd, uint32_t rs) { aluSetZ(Reg(rd) |= Reg(rs)); }
void em_op_xor(uint32_t rs, uint32_t rd) { aluSetZ(Reg(rd) ^= Reg(rs)); }
void em_op_not(uint32_t rd, uint32_t) { aluSetZ(Reg(rd) = ~Reg(rd)); }

// The constant arrives complemented by em_dec_rd_not_long, and emSkip(2) steps over its two
// extension words. Only Z changes.
void em_op_andi(uint32_t rd, uint32_t imm) {
    emSkip(2);
    aluSetZ(Reg(rd) &= imm);
}

void em_op_ori(uint32_t rd, uint32_t imm) {
    emSkip(2);
    aluSetZ(Reg(rd) |= imm);
}

void em_op_xori(uint32_t rd, uint32_t imm) {
    emSkip(2);
    aluSetZ(Reg(rd) ^= imm);
}

// ---- Bit tests, leftmost one, field extension ----

void em_op_btst_k(uint32_t rd, uint32_t bit) { em_z = ((Reg(rd) >> bit) & 1) == 0; }

void em_op_btst_r(uint32_t rd, uint32_t rs) {
    emCharge(1);
    em_z = ((Reg(rd) >> (Reg(rs) & 31)) & 1) == 0;
}

// Rd receives the count of leading zeros: 0x80000000 gives 0 and 1 gives 31.
void em_op_lmo(uint32_t rs, uint32_t rd) {
    const uint32_t v = Reg(rs);
    // A zero source has no leftmost one: the result is 0 with Z set.
    Reg(rd) = v == 0 ? 0 : uint32_t(std::countl_zero(v));
    em_z = v == 0;
}

// For field size 8, 0x000000F0 has sign bit 0x80 set and becomes 0xFFFFFFF0. A 32-bit field has
// mask all ones and sign bit 0, so the value passes unchanged.
template <int F> void em_op_sext(uint32_t rd, uint32_t) {
    const TmsFieldDescriptor& f = em_field[F];
    uint32_t v = Reg(rd);
    v = (v & f.signBit) ? (v | ~f.mask) : (v & f.mask);
    Reg(rd) = v;
    aluSetNZ(v);
}

template <int F> void em_op_zext(uint32_t rd, uint32_t) { aluSetZ(Reg(rd) &= em_field[F].mask); }

// The decode table takes the addresses of these instances, and the template bodies exist only in
// this file.
template void em_op_sext<0>(uint32_t, uint32_t);
template void em_op_sext<1>(uint32_t, uint32_t);
template void em_op_zext<0>(uint32_t, uint32_t);
template void em_op_zext<1>(uint32_t, uint32_t);

// ---- Multiply and divide ----
// An even Rd works on the pair Rd:Rd+1 (high:low); an odd Rd on Rd alone.

namespace {

// Total cycles per instruction; each is charged less one, the cycle the run loop already takes.
constexpr int64_t kMultiplyCycles = 21;
constexpr int64_t kDivideCycles = 41;
constexpr int64_t kModuloCycles = 39;
constexpr int64_t kModuloByZeroCycles = 7;

bool IsEven(uint32_t rd) { return (rd & 1) == 0; }

} // namespace

// The source is cut to field 1 and sign-extended from its sign bit: with size 16, 0x00018000
// becomes 0xFFFF8000. An even Rd gets the high half and Rd+1 the low half, with N and Z from the
// whole product. C and V are untouched.
void em_op_mpys(uint32_t rd, uint32_t word) {
    emCharge(kMultiplyCycles - 1);
    const TmsFieldDescriptor& f1 = em_field[1];
    uint32_t s = Reg(emSrcReg(word)) & f1.mask;
    if (s & f1.signBit) s |= ~f1.mask;
    const int64_t product = int64_t(int32_t(Reg(rd))) * int64_t(int32_t(s));
    if (IsEven(rd)) {
        Reg(rd) = uint32_t(uint64_t(product) >> 32);
        RegNext(rd) = uint32_t(product);
        em_n = product < 0;
        em_z = product == 0;
    } else {
        Reg(rd) = uint32_t(product);
        aluSetNZ(Reg(rd));
    }
}

void em_op_mpyu(uint32_t rd, uint32_t word) {
    emCharge(kMultiplyCycles - 1);
    const uint32_t s = Reg(emSrcReg(word)) & em_field[1].mask;
    const uint64_t product = uint64_t(Reg(rd)) * s;
    if (IsEven(rd)) {
        Reg(rd) = uint32_t(product >> 32);
        RegNext(rd) = uint32_t(product);
        em_z = product == 0;
    } else {
        Reg(rd) = uint32_t(product);
        em_z = Reg(rd) == 0;
    }
}

// A zero divisor sets V, clears N and Z, and leaves both registers as they were.
void em_op_divs(uint32_t rd, uint32_t word) {
    emCharge(kDivideCycles - 1);
    const int32_t divisor = int32_t(Reg(emSrcReg(word)));
    if (divisor == 0) {
        em_v = 1;
        em_n = 0;
        em_z = 0;
        return;
    }
    uint32_t quotient;
    // Rd+1 receives the remainder, which takes the dividend's sign, and Rd the low 32 bits of the
    // quotient.
    if (IsEven(rd)) {
        const int64_t dividend = int64_t((uint64_t(Reg(rd)) << 32) | RegNext(rd));
        // The one quotient that does not fit 64 bits: its low 32 bits are 0, the remainder 0.
        const bool overflow = dividend == INT64_MIN && divisor == -1;
        const int64_t q = overflow ? INT64_MIN : dividend / divisor;
        const int64_t r = overflow ? 0 : dividend % divisor;
        quotient = uint32_t(q);
        RegNext(rd) = uint32_t(r);
    } else {
        // 64-bit arithmetic: INT32_MIN / -1 gives 2^31, truncated like every wide quotient.
        quotient = uint32_t(int64_t(int32_t(Reg(rd))) / divisor);
    }
    Reg(rd) = quotient;
    aluSetNZV0(quotient);
}

// Same register layout as DIVS; N is never changed.
void em_op_divu(uint32_t rd, uint32_t word) {
    emCharge(kDivideCycles - 1);
    const uint32_t divisor = Reg(emSrcReg(word));
    if (divisor == 0) {
        em_v = 1;
        em_z = 0;
        return;
    }
    uint32_t quotient;
    if (IsEven(rd)) {
        const uint64_t dividend = (uint64_t(Reg(rd)) << 32) | RegNext(rd);
        quotient = uint32_t(dividend / divisor);
        RegNext(rd) = uint32_t(dividend % divisor);
    } else {
        quotient = Reg(rd) / divisor;
    }
    Reg(rd) = quotient;
    em_z = quotient == 0;
    em_v = 0;
}

// Operands arrive destination first (em_dec_rd_rs). A zero divisor costs 7 cycles instead of 39
// and leaves Rd unchanged with V set.
void em_op_modu(uint32_t rd, uint32_t rs) {
    const uint32_t divisor = Reg(rs);
    if (divisor == 0) {
        emCharge(kModuloByZeroCycles - 1);
        em_v = 1;
        em_z = 0;
        return;
    }
    emCharge(kModuloCycles - 1);
    Reg(rd) %= divisor;
    em_z = Reg(rd) == 0;
    em_v = 0;
}
