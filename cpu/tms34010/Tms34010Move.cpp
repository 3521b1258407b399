/*
 * Executors for MOVE, MOVB and the register and immediate moves. Each one takes the two operand
 * words its pre-decoder prepared, reaches registers by index through Reg, and reaches memory
 * through emFieldRead/emFieldWrite or the byte paths. Forms with extension words pass their count
 * to emSkip: 1 for a 16-bit word, 2 for a 32-bit value or address, and 4 for two addresses.
 * Pointer steps are ordered so that a register used as both pointer and data ends with a fixed
 * result.
 */
#include "Tms34010Exec.h"

// ---- Register moves and immediates ----

void em_op_move_rr(uint32_t rs, uint32_t rd) { aluSetNZV0(Reg(rd) = Reg(rs)); }
// MOVK leaves the flags unchanged, unlike MOVE Rs,Rd and MOVI.
void em_op_movk(uint32_t rd, uint32_t k) { Reg(rd) = k; }

void em_op_movi_w(uint32_t rd, uint32_t imm) {
    emSkip(1);
    aluSetNZV0(Reg(rd) = imm);
}

void em_op_movi_l(uint32_t rd, uint32_t imm) {
    emSkip(2);
    aluSetNZV0(Reg(rd) = imm);
}

// MOVX replaces only the low 16 bits and MOVY only the high 16 bits; neither one changes the
// flags.
void em_op_movx(uint32_t rd, uint32_t rs) { Reg(rd) = (Reg(rd) & 0xFFFF0000u) | (Reg(rs) & 0xFFFF); }
void em_op_movy(uint32_t rd, uint32_t rs) { Reg(rd) = (Reg(rd) & 0xFFFF) | (Reg(rs) & 0xFFFF0000u); }

// ---- Field moves ----
// Loads into a register set N and Z from the extended field and clear V. A pointer that is also the
// loaded register ends with the loaded value.

namespace {

template <int F> void LoadRegister(uint32_t rd, uint32_t addr) { aluSetNZV0(Reg(rd) = emFieldRead<F>(addr)); }

// Takes the low 16 bits as signed, so 0xFFFE gives -2 and a displacement can point backwards.
int16_t DisplacementOf(uint32_t value) { return int16_t(value & 0xFFFF); }

} // namespace

template <int F> void em_op_move_rs_ind(uint32_t rd, uint32_t rs) { emFieldWrite<F>(Reg(rd), Reg(rs)); }

template <int F> void em_op_move_rs_predec(uint32_t rd, uint32_t rs) {
    // The value is taken before the decrement, so with Rs equal to Rd the register's old value is
    // stored at the decremented address.
    const uint32_t value = Reg(rs);
    emFieldWrite<F>(Reg(rd) -= emFieldSize<F>(), value);
}

template <int F> void em_op_move_rs_postinc(uint32_t rd, uint32_t rs) {
    const uint32_t addr = Reg(rd);
    const uint32_t value = Reg(rs);
    Reg(rd) = addr + emFieldSize<F>();
    emFieldWrite<F>(addr, value);
}

template <int F> void em_op_move_ind_rd(uint32_t rd, uint32_t rs) { LoadRegister<F>(rd, Reg(rs)); }

template <int F> void em_op_move_predec_rd(uint32_t rd, uint32_t rs) {
    // The pointer steps first and the load reads from the new address; if rd equals rs, the loaded
    // value then replaces the stepped pointer.
    LoadRegister<F>(rd, Reg(rs) -= emFieldSize<F>());
}

template <int F> void em_op_move_postinc_rd(uint32_t rd, uint32_t rs) {
    const uint32_t addr = Reg(rs);
    Reg(rs) = addr + emFieldSize<F>();
    LoadRegister<F>(rd, addr);
}

template <int F> void em_op_move_ind_ind(uint32_t rd, uint32_t rs) {
    emFieldWrite<F>(Reg(rd), emFieldRead<F>(Reg(rs)));
}

template <int F> void em_op_move_predec_predec(uint32_t rd, uint32_t rs) {
    // The source steps and is read before the destination steps. With the same register at 0x100
    // and size 16, the read is at 0xF0 and the write at 0xE0.
    const uint32_t value = emFieldRead<F>(Reg(rs) -= emFieldSize<F>());
    emFieldWrite<F>(Reg(rd) -= emFieldSize<F>(), value);
}

// If rd equals rs, the read is at the start and the write one field further on, and the register
// ends two fields on, because dst is read after Reg(rs) was stepped.
template <int F> void em_op_move_postinc_postinc(uint32_t rd, uint32_t rs) {
    const uint32_t src = Reg(rs);
    Reg(rs) = src + emFieldSize<F>();
    const uint32_t value = emFieldRead<F>(src);
    const uint32_t dst = Reg(rd);
    Reg(rd) = dst + emFieldSize<F>();
    emFieldWrite<F>(dst, value);
}

template <int F> void em_op_move_rs_disp(uint32_t word, uint32_t disp) {
    emSkip(1);
    // Here op2 is added as a whole 32-bit word; only disp_disp, which packs two displacements into
    // one operand word, sign-extends 16-bit halves itself.
    emFieldWrite<F>(Reg(emDstReg(word)) + disp, Reg(emSrcReg(word)));
}

template <int F> void em_op_move_disp_rd(uint32_t word, uint32_t disp) {
    emSkip(1);
    LoadRegister<F>(emDstReg(word), Reg(emSrcReg(word)) + disp);
}

template <int F> void em_op_move_disp_postinc(uint32_t word, uint32_t disp) {
    emSkip(1);
    const uint32_t value = emFieldRead<F>(Reg(emSrcReg(word)) + disp);
    uint32_t& rd = Reg(emDstReg(word));
    const uint32_t dst = rd;
    rd = dst + emFieldSize<F>();
    emFieldWrite<F>(dst, value);
}

template <int F> void em_op_move_disp_disp(uint32_t word, uint32_t disps) {
    emSkip(2);
    // The low half of disps is the source displacement and the high half the destination. For
    // example, 0xFFF00010 adds +16 to the source and -16 to the destination.
    const uint32_t src = Reg(emSrcReg(word)) + uint32_t(int32_t(DisplacementOf(disps)));
    const uint32_t dst = Reg(emDstReg(word)) + uint32_t(int32_t(DisplacementOf(disps >> 16)));
    emFieldWrite<F>(dst, emFieldRead<F>(src));
}

template <int F> void em_op_move_abs_rd(uint32_t rd, uint32_t addr) {
    emSkip(2);
    LoadRegister<F>(rd, addr);
}

template <int F> void em_op_move_rs_abs(uint32_t rs, uint32_t addr) {
    emSkip(2);
    emFieldWrite<F>(addr, Reg(rs));
}

template <int F> void em_op_move_abs_postinc(uint32_t rd, uint32_t addr) {
    emSkip(2);
    const uint32_t value = emFieldRead<F>(addr);
    const uint32_t dst = Reg(rd);
    Reg(rd) = dst + emFieldSize<F>();
    emFieldWrite<F>(dst, value);
}

template <int F> void em_op_move_abs_abs(uint32_t src, uint32_t dst) {
    emSkip(4);
    emFieldWrite<F>(dst, emFieldRead<F>(src));
}

// The template definitions exist only in this file, so each field op is explicitly instantiated
// for field 0 and field 1 for other files to link against.
#define EM_INSTANTIATE_FIELD_OP(name)                                                                        \
    template void name<0>(uint32_t, uint32_t);                                                               \
    template void name<1>(uint32_t, uint32_t);

EM_INSTANTIATE_FIELD_OP(em_op_move_rs_ind)
EM_INSTANTIATE_FIELD_OP(em_op_move_rs_predec)
EM_INSTANTIATE_FIELD_OP(em_op_move_rs_postinc)
EM_INSTANTIATE_FIELD_OP(em_op_move_ind_rd)
EM_INSTANTIATE_FIELD_OP(em_op_move_predec_rd)
EM_INSTANTIATE_FIELD_OP(em_op_move_postinc_rd)
EM_INSTANTIATE_FIELD_OP(em_op_move_ind_ind)
EM_INSTANTIATE_FIELD_OP(em_op_move_predec_predec)
EM_INSTANTIATE_FIELD_OP(em_op_move_postinc_postinc)
EM_INSTANTIATE_FIELD_OP(em_op_move_rs_disp)
EM_INSTANTIATE_FIELD_OP(em_op_move_disp_rd)
EM_INSTANTIATE_FIELD_OP(em_op_move_disp_postinc)
EM_INSTANTIATE_FIELD_OP(em_op_move_disp_disp)
EM_INSTANTIATE_FIELD_OP(em_op_move_abs_rd)
EM_INSTANTIATE_FIELD_OP(em_op_move_rs_abs)
EM_INSTANTIATE_FIELD_OP(em_op_move_abs_postinc)
EM_INSTANTIATE_FIELD_OP(em_op_move_abs_abs)

// ---- Byte moves: byte write path, sign-extending byte read ----

void em_op_movb_rs_ind(uint32_t rd, uint32_t rs) { emByteWrite(Reg(rd), Reg(rs)); }
// The operand order here is (rs, rd), the reverse of movb_rs_ind, so the pre-decoder's operand
// words must follow each signature.
void em_op_movb_ind_rd(uint32_t rs, uint32_t rd) { aluSetNZV0(Reg(rd) = emByteRead(Reg(rs))); }
void em_op_movb_ind_ind(uint32_t rs, uint32_t rd) { emByteWrite(Reg(rd), emByteRead(Reg(rs))); }

// Takes (disp, word), the reverse order of the field MOVE displacement forms.
void em_op_movb_rs_disp(uint32_t disp, uint32_t word) {
    emSkip(1);
    emByteWrite(Reg(emDstReg(word)) + disp, Reg(emSrcReg(word)));
}

void em_op_movb_disp_rd(uint32_t disp, uint32_t word) {
    emSkip(1);
    aluSetNZV0(Reg(emDstReg(word)) = emByteRead(Reg(emSrcReg(word)) + disp));
}

void em_op_movb_disp_disp(uint32_t word, uint32_t disps) {
    emSkip(2);
    const uint32_t src = Reg(emSrcReg(word)) + uint32_t(int32_t(DisplacementOf(disps)));
    const uint32_t dst = Reg(emDstReg(word)) + uint32_t(int32_t(DisplacementOf(disps >> 16)));
    emByteWrite(dst, emByteRead(src));
}

void em_op_movb_abs_rd(uint32_t rd, uint32_t addr) {
    emSkip(2);
    aluSetNZV0(Reg(rd) = emByteRead(addr));
}

// Takes (addr, rs), unlike the (rs, addr) order of em_op_move_rs_abs.
void em_op_movb_rs_abs(uint32_t addr, uint32_t rs) {
    emSkip(2);
    emByteWrite(addr, Reg(rs));
}

void em_op_movb_abs_abs(uint32_t src, uint32_t dst) {
    emSkip(4);
    emByteWrite(dst, emByteRead(src));
}
