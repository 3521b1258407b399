/*
 * Executors for the status word, the field size settings, interrupt enable and the carry flag.
 * Field changes go through tmsSetFieldSize0 or tmsSetFieldSize1 rather than editing em_st
 * directly.
 */
#include "Tms34010Exec.h"

// ---- Status word ----

void em_op_getst(uint32_t rd, uint32_t) { Reg(rd) = em_st = aluMergedStatus(); }

void em_op_putst(uint32_t rs, uint32_t) {
    emCharge(2);
    tmsWriteStatus(Reg(rs));
}

// ---- Fields ----

namespace {

void SetFieldBits(int field, uint32_t fs) {
    if (field == 0)
        tmsSetFieldSize0(fs);
    else
        tmsSetFieldSize1(fs);
}

// Field 0's size and extend bits are em_st bits 0..5; field 1's are bits 6..11.
uint32_t FieldBits(int field) { return field == 0 ? em_st & 0x3F : (em_st >> 6) & 0x3F; }

} // namespace

// Bit 9 of the instruction word selects the field, and its low 6 bits are the new size and extend
// bits.
void em_op_setf(uint32_t word, uint32_t) { SetFieldBits((word >> 9) & 1, word & 0x3F); }
void em_op_setf_1_0_0(uint32_t, uint32_t) { tmsSetFieldSize0(1); }
void em_op_setf_16_0_0(uint32_t, uint32_t) { tmsSetFieldSize0(16); }
// 0x20 is the extend bit, which sits above the 5 size bits.
void em_op_setf_16_1_0(uint32_t, uint32_t) { tmsSetFieldSize0(16 | 0x20); }

void em_op_exgf(uint32_t rd, uint32_t fieldBit) {
    const int field = fieldBit ? 1 : 0;
    // The old bits are read before the set, so Rd receives the previous value.
    const uint32_t old = FieldBits(field);
    SetFieldBits(field, Reg(rd) & 0x3F);
    Reg(rd) = old;
}

// ---- Interrupt enable and flags ----
// EINT does not look for a pending interrupt; the next status write or raise does.

void em_op_dint(uint32_t, uint32_t) {
    emCharge(2);
    em_st &= ~kStIE;
}

void em_op_eint(uint32_t, uint32_t) {
    emCharge(2);
    em_st |= kStIE;
}

void em_op_setc(uint32_t, uint32_t) { em_c = 1; }
void em_op_clrc(uint32_t, uint32_t) { em_c = 0; }
void em_op_nop(uint32_t, uint32_t) {}
void em_op_rev(uint32_t rd, uint32_t) { Reg(rd) = 8; }
