// The TMS34010 core of the fighting-game board. The program is pre-decoded once into one slot per
// program word; running is a walk over the slots, one indirect call per instruction. This header is the
// map of the core: its operations grouped by the file that holds them.
#pragma once

#include "Tms34010Memory.h"
#include "Tms34010State.h"

#include <cstdint>
#include <memory>
#include <string>

// ---- Tms34010Core.cpp: pre-decode, run loop, slices, control transfers, status, interrupts, reset ----
void em_predecode_program();   // builds the tables when needed and fills em_slots from program memory
void em_release_program();     // machine shutdown: frees the slots
void em_run();                 // runs slices until the board reports the frame complete
int em_slice_end();            // new budget, scanline tick; non-zero when the frame is complete
void em_default_op(uint32_t op1, uint32_t op2); // unclaimed words: skipped, slice ended
void em_guard_op(uint32_t op1, uint32_t op2);   // halt slot after the extent and before any reset
void em_reset();               // processor part of the board reset: registers, vector, ST

// Slot i stands for the word at programStart + 16 i.
inline uint32_t em_slot_address(const EmSlot* slot) {
    return em_config.programStart + uint32_t(slot - em_slots.get()) * 16;
}

// The program counter the instructions see: the address of the slot em_slot points to.
inline uint32_t em_get_pc() { return em_slot_address(em_slot); }

// nullptr outside the extent. An address below the start wraps to an offset past the extent.
inline EmSlot* em_slot_of(uint32_t addr) {
    const uint32_t index = (addr - em_config.programStart) >> 4;
    return index < em_slot_count ? &em_slots[index] : nullptr;
}

// Control transfer: a target outside the pre-decoded extent is not taken.
inline void em_jump_to(uint32_t addr) {
    const uint32_t index = (addr - em_config.programStart) >> 4;
    if (index < em_slot_count) em_slot = &em_slots[index];
}

void tmsWriteStatus(uint32_t value);
void tmsCheckInterrupts();
void tmsTakeInterrupt(int n);
void tmsRaiseInterrupt(int n);
void tmsSetFieldSize0(uint32_t fs); // 6 bits: size in 0-4 (0 = 32), sign-extend in bit 5
void tmsSetFieldSize1(uint32_t fs);

// ---- Tms34010Decode.cpp: opcode tables and pre-decoders ----
inline std::unique_ptr<EmExecutor[]> em_optable;  // 65,536 entries while the machine is initialised
inline std::unique_ptr<EmDecoder[]> em_decodetable;
void em_build_tables();
void em_release_tables();
void em_install(uint32_t word, EmExecutor exec, EmDecoder decode);
void em_install_masked(uint32_t value, uint32_t mask, EmExecutor exec, EmDecoder decode);
uint32_t em_fetch_word();          // pre-decoders: next extension word at em_fetch
uint32_t emDstReg(uint32_t word);  // register index of bits 0-4
uint32_t emSrcReg(uint32_t word);  // register index of bits 5-8 in the file of bit 4

void em_default_decode(uint32_t word, uint32_t* ops);
void em_dec_none(uint32_t word, uint32_t* ops);
void em_dec_word(uint32_t word, uint32_t* ops);
void em_dec_rd(uint32_t word, uint32_t* ops);
void em_dec_rd_rs(uint32_t word, uint32_t* ops);
void em_dec_rs_rd(uint32_t word, uint32_t* ops);
void em_dec_move_rr(uint32_t word, uint32_t* ops);
void em_dec_rd_ext(uint32_t word, uint32_t* ops);
void em_dec_rd_not_ext(uint32_t word, uint32_t* ops);
void em_dec_rd_long(uint32_t word, uint32_t* ops);
void em_dec_rd_not_long(uint32_t word, uint32_t* ops);
void em_dec_k_rd(uint32_t word, uint32_t* ops);
void em_dec_rd_k(uint32_t word, uint32_t* ops);
void em_dec_shift_left_k(uint32_t word, uint32_t* ops);
void em_dec_shift_right_k(uint32_t word, uint32_t* ops);
void em_dec_bit_number(uint32_t word, uint32_t* ops);
void em_dec_short_disp(uint32_t word, uint32_t* ops);
void em_dec_long_disp(uint32_t word, uint32_t* ops);
void em_dec_address(uint32_t word, uint32_t* ops);
void em_dec_dsj(uint32_t word, uint32_t* ops);
void em_dec_dsjs(uint32_t word, uint32_t* ops);
void em_dec_exgf(uint32_t word, uint32_t* ops);
void em_dec_mul_div(uint32_t word, uint32_t* ops);
void em_dec_reg_list(uint32_t word, uint32_t* ops);
void em_dec_disp_word(uint32_t word, uint32_t* ops);
void em_dec_word_disp(uint32_t word, uint32_t* ops);
void em_dec_word_two_disp(uint32_t word, uint32_t* ops);
void em_dec_address_rs(uint32_t word, uint32_t* ops);
void em_dec_two_addresses(uint32_t word, uint32_t* ops);
void em_dec_rets(uint32_t word, uint32_t* ops);
void em_dec_trap(uint32_t word, uint32_t* ops);

#define EM_OP(name) void name(uint32_t op1, uint32_t op2)
#define EM_FIELD_OP(name) template <int F> void name(uint32_t op1, uint32_t op2)

// ---- Tms34010Arith.cpp: add/subtract/compare, logic, bit tests, extension, multiply and divide ----
EM_OP(em_op_add); EM_OP(em_op_addc); EM_OP(em_op_sub); EM_OP(em_op_subb); EM_OP(em_op_cmp);
EM_OP(em_op_addk); EM_OP(em_op_subk);
EM_OP(em_op_addi_w); EM_OP(em_op_addi_l); EM_OP(em_op_subi_w); EM_OP(em_op_subi_l);
EM_OP(em_op_cmpi_w); EM_OP(em_op_cmpi_l);
EM_OP(em_op_and); EM_OP(em_op_andn); EM_OP(em_op_or); EM_OP(em_op_xor);
EM_OP(em_op_andi); EM_OP(em_op_ori); EM_OP(em_op_xori);
EM_OP(em_op_not); EM_OP(em_op_neg); EM_OP(em_op_negb); EM_OP(em_op_abs);
EM_OP(em_op_btst_k); EM_OP(em_op_btst_r); EM_OP(em_op_lmo);
EM_FIELD_OP(em_op_sext); EM_FIELD_OP(em_op_zext);
EM_OP(em_op_mpys); EM_OP(em_op_mpyu); EM_OP(em_op_divs); EM_OP(em_op_divu); EM_OP(em_op_modu);

// ---- Tms34010Shift.cpp: shifts and rotates by constant and by register ----
EM_OP(em_op_sla_k); EM_OP(em_op_sll_k); EM_OP(em_op_sra_k); EM_OP(em_op_srl_k); EM_OP(em_op_rl_k);
EM_OP(em_op_sla_r); EM_OP(em_op_sll_r); EM_OP(em_op_sra_r); EM_OP(em_op_srl_r); EM_OP(em_op_rl_r);

// ---- Tms34010Move.cpp: register moves, immediates, field moves, byte moves ----
EM_OP(em_op_move_rr); EM_OP(em_op_movk); EM_OP(em_op_movi_w); EM_OP(em_op_movi_l);
EM_OP(em_op_movx); EM_OP(em_op_movy);
EM_FIELD_OP(em_op_move_rs_ind); EM_FIELD_OP(em_op_move_rs_predec); EM_FIELD_OP(em_op_move_rs_postinc);
EM_FIELD_OP(em_op_move_ind_rd); EM_FIELD_OP(em_op_move_predec_rd); EM_FIELD_OP(em_op_move_postinc_rd);
EM_FIELD_OP(em_op_move_ind_ind); EM_FIELD_OP(em_op_move_predec_predec);
EM_FIELD_OP(em_op_move_postinc_postinc);
EM_FIELD_OP(em_op_move_rs_disp); EM_FIELD_OP(em_op_move_disp_rd); EM_FIELD_OP(em_op_move_disp_postinc);
EM_FIELD_OP(em_op_move_disp_disp);
EM_FIELD_OP(em_op_move_abs_rd); EM_FIELD_OP(em_op_move_rs_abs); EM_FIELD_OP(em_op_move_abs_postinc);
EM_FIELD_OP(em_op_move_abs_abs);
EM_OP(em_op_movb_rs_ind); EM_OP(em_op_movb_ind_rd); EM_OP(em_op_movb_ind_ind);
EM_OP(em_op_movb_rs_disp); EM_OP(em_op_movb_disp_rd); EM_OP(em_op_movb_disp_disp);
EM_OP(em_op_movb_abs_rd); EM_OP(em_op_movb_rs_abs); EM_OP(em_op_movb_abs_abs);

// ---- Tms34010Jump.cpp: jumps, delay loops, calls, returns, traps ----
extern const EmExecutor em_op_jr_short[16]; // by condition code, encoding order UC..NN
extern const EmExecutor em_op_jr_long[16];
extern const EmExecutor em_op_ja[16];
EM_OP(em_op_dsj); EM_OP(em_op_dsjeq); EM_OP(em_op_dsjne); EM_OP(em_op_dsjs);
EM_OP(em_op_jump); EM_OP(em_op_call); EM_OP(em_op_callr); EM_OP(em_op_calla);
EM_OP(em_op_rets); EM_OP(em_op_reti); EM_OP(em_op_trap); EM_OP(em_op_exgpc); EM_OP(em_op_getpc);

// ---- Tms34010Status.cpp: status word, fields, interrupt enable, flags ----
EM_OP(em_op_getst); EM_OP(em_op_putst);
EM_OP(em_op_setf); EM_OP(em_op_setf_1_0_0); EM_OP(em_op_setf_16_0_0); EM_OP(em_op_setf_16_1_0);
EM_OP(em_op_exgf); EM_OP(em_op_dint); EM_OP(em_op_eint); EM_OP(em_op_setc); EM_OP(em_op_clrc);
EM_OP(em_op_nop); EM_OP(em_op_rev);

// ---- Tms34010Stack.cpp: stack and register-list transfers ----
EM_OP(em_op_pushst); EM_OP(em_op_popst); EM_OP(em_op_mmtm); EM_OP(em_op_mmfm);

// ---- Tms34010Graphics.cpp: XY arithmetic, window codes, pixel transfers, blocks and fills ----
EM_OP(em_op_addxy); EM_OP(em_op_subxy); EM_OP(em_op_cmpxy); EM_OP(em_op_cpw); EM_OP(em_op_cvxyl);
EM_OP(em_op_drav);
EM_OP(em_op_pixt_rs_ind); EM_OP(em_op_pixt_rs_indxy); EM_OP(em_op_pixt_ind_rd); EM_OP(em_op_pixt_ind_ind);
EM_OP(em_op_pixt_indxy_rd); EM_OP(em_op_pixt_indxy_indxy);
EM_OP(em_op_pixblt_ll); EM_OP(em_op_pixblt_lxy); EM_OP(em_op_pixblt_xyl); EM_OP(em_op_pixblt_xyxy);
EM_OP(em_op_pixblt_bl); EM_OP(em_op_pixblt_bxy); EM_OP(em_op_fill_xy);

// ---- Tms34010Disasm.cpp: text for failure messages and traces ----
// Disassembles the instruction starting at words[0] (up to `count` words available) at address pc;
// *length receives the number of words it takes.
std::string emDisassemble(const uint16_t* words, int count, uint32_t pc, int* length = nullptr);

#undef EM_OP
#undef EM_FIELD_OP
