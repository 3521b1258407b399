/*
 * Builds the two 65,536-entry tables that give each instruction word an executor and a
 * pre-decoder, and holds the pre-decoders themselves. em_build_tables first points every word at
 * em_default_op, then applies mask rows in order, so later rows, including the per-condition jump
 * entries, overwrite earlier ones. During em_predecode_program each pre-decoder turns a word into
 * the slot's two operands: register indices, constants rebuilt from bit fields, or extension words
 * read through em_fetch, which the caller points at the following word. Each executor's parameter
 * order is set by the pre-decoder its row pairs it with.
 */
#include "Tms34010.h"

#include <cstdio>

// ---- Register operands ----

uint32_t emDstReg(uint32_t word) {
    // 0-15 is one file and 16-31 the other; 31 is turned into kRegSP so that encoding reaches the
    // stack register.
    const uint32_t index = word & 0x1F; // file bit R and DDDD
    return index == 31 ? kRegSP : index;
}

// Word 0x4072 has R = 1, SSSS = 3 and DDDD = 2, so the source is 19 and the destination 18.
uint32_t emSrcReg(uint32_t word) {
    // Bits 4-8 hold R and SSSS: the source lies in the destination's file.
    const uint32_t index = ((word & 0x10) | ((word >> 5) & 0xF));
    return index == 31 ? kRegSP : index;
}

// em_fetch counts bits, so the next word is 16 further on.
uint32_t em_fetch_word() {
    const uint32_t w = tmsDirectRead16(em_fetch);
    em_fetch += 16;
    return w;
}

namespace {

// Sign-extends one extension word: 0xFFFE becomes 0xFFFFFFFE.
uint32_t FetchExt() { return uint32_t(int32_t(int16_t(em_fetch_word()))); }

// Low word first. The two reads are separate statements because the order of two calls inside one
// expression is unspecified.
uint32_t FetchLong() {
    const uint32_t low = em_fetch_word();
    return low | (em_fetch_word() << 16);
}

// K sits in bits 5-9, and 0 stands for 32.
uint32_t KOrThirtyTwo(uint32_t word) {
    const uint32_t k = (word >> 5) & 0x1F;
    return k == 0 ? 32 : k;
}

} // namespace

// ---- Pre-decoders ----

void em_default_decode(uint32_t word, uint32_t* ops) { ops[0] = word; }
void em_dec_none(uint32_t, uint32_t*) {}
void em_dec_word(uint32_t word, uint32_t* ops) { ops[0] = word; }
void em_dec_rd(uint32_t word, uint32_t* ops) { ops[0] = emDstReg(word); }

void em_dec_rd_rs(uint32_t word, uint32_t* ops) {
    ops[0] = emDstReg(word);
    ops[1] = emSrcReg(word);
}

void em_dec_rs_rd(uint32_t word, uint32_t* ops) {
    ops[0] = emSrcReg(word);
    ops[1] = emDstReg(word);
}

// Bit 9, moved down to bit 4 and XORed in, flips the destination file. In 0x4E22 the source is 1,
// and destination 2 becomes 18.
void em_dec_move_rr(uint32_t word, uint32_t* ops) {
    ops[0] = emSrcReg(word);
    ops[1] = emDstReg(word ^ ((word >> 5) & 0x10)); // bit 9: destination in the other file
}

// One extension word, sign-extended, for the word forms of MOVI and ADDI.
void em_dec_rd_ext(uint32_t word, uint32_t* ops) {
    ops[0] = emDstReg(word);
    ops[1] = FetchExt();
}

// The constant reaches the executor complemented: extension 0xFFFA gives 5.
void em_dec_rd_not_ext(uint32_t word, uint32_t* ops) {
    ops[0] = emDstReg(word);
    ops[1] = ~FetchExt();
}

void em_dec_rd_long(uint32_t word, uint32_t* ops) {
    ops[0] = emDstReg(word);
    ops[1] = FetchLong();
}

// Complemented like em_dec_rd_not_ext, for ANDI and the long CMPI and SUBI.
void em_dec_rd_not_long(uint32_t word, uint32_t* ops) {
    ops[0] = emDstReg(word);
    ops[1] = ~FetchLong();
}

// K first, then Rd, the order em_op_addk takes.
void em_dec_k_rd(uint32_t word, uint32_t* ops) {
    ops[0] = KOrThirtyTwo(word);
    ops[1] = emDstReg(word);
}

void em_dec_rd_k(uint32_t word, uint32_t* ops) {
    ops[0] = emDstReg(word);
    ops[1] = KOrThirtyTwo(word);
}

// Unlike KOrThirtyTwo, a field of 0 stays a shift by 0.
void em_dec_shift_left_k(uint32_t word, uint32_t* ops) {
    ops[0] = (word >> 5) & 0x1F;
    ops[1] = emDstReg(word);
}

// The field holds the count's complement to 32: K = 31 gives 1, K = 1 gives 31 and K = 0 gives 32.
void em_dec_shift_right_k(uint32_t word, uint32_t* ops) {
    ops[0] = 32 - ((word >> 5) & 0x1F);
    ops[1] = emDstReg(word);
}

// The field holds 31 minus the bit number: field 0 tests bit 31 and field 31 tests bit 0.
void em_dec_bit_number(uint32_t word, uint32_t* ops) {
    ops[0] = emDstReg(word);
    ops[1] = 31 - ((word >> 5) & 0x1F);
}

// The low byte is a signed displacement: 0xFE gives -2 as 0xFFFFFFFE.
void em_dec_short_disp(uint32_t word, uint32_t* ops) { ops[0] = uint32_t(int32_t(int8_t(word & 0xFF))); }
void em_dec_long_disp(uint32_t, uint32_t* ops) { ops[0] = FetchExt(); }
void em_dec_address(uint32_t, uint32_t* ops) { ops[0] = FetchLong(); }

// Displacement first, register second. DSJS instead passes the raw word and leaves its fields to
// the executor.
void em_dec_dsj(uint32_t word, uint32_t* ops) {
    ops[0] = FetchExt();
    ops[1] = emDstReg(word);
}

void em_dec_dsjs(uint32_t word, uint32_t* ops) {
    ops[0] = word;
    ops[1] = emDstReg(word);
}

// ops[1] is 0 or 0x200, bit 9 where it stands, not 0 or 1.
void em_dec_exgf(uint32_t word, uint32_t* ops) {
    ops[0] = emDstReg(word);
    ops[1] = word & 0x200;
}

// The whole word goes along because the multiply and divide executors find their source with
// emSrcReg.
void em_dec_mul_div(uint32_t word, uint32_t* ops) {
    ops[0] = emDstReg(word);
    ops[1] = word;
}

// The register list is the extension word; the raw word goes along for the executor's own fields.
void em_dec_reg_list(uint32_t word, uint32_t* ops) {
    ops[0] = em_fetch_word();
    ops[1] = word;
}

void em_dec_disp_word(uint32_t word, uint32_t* ops) {
    ops[0] = FetchExt();
    ops[1] = word;
}

void em_dec_word_disp(uint32_t word, uint32_t* ops) {
    ops[0] = word;
    ops[1] = FetchExt();
}

// Both extension words in one value, the first in the low half; neither is sign-extended here.
void em_dec_word_two_disp(uint32_t word, uint32_t* ops) {
    ops[0] = word;
    ops[1] = FetchLong();
}

// Address first, register second, the reverse of em_dec_rd_long.
void em_dec_address_rs(uint32_t word, uint32_t* ops) {
    ops[0] = FetchLong();
    ops[1] = emDstReg(word);
}

// The first extension pair becomes ops[0] and the second ops[1].
void em_dec_two_addresses(uint32_t, uint32_t* ops) {
    ops[0] = FetchLong();
    ops[1] = FetchLong();
}

// The 5-bit word count becomes a bit count, since addresses count bits: 2 gives 32.
void em_dec_rets(uint32_t word, uint32_t* ops) { ops[0] = 16 * (word & 0x1F); }
void em_dec_trap(uint32_t word, uint32_t* ops) { ops[0] = word & 0x1F; }

// ---- Tables ----

void em_install(uint32_t word, EmExecutor exec, EmDecoder decode) {
    // Words are cut to 16 bits, so a value above 0xFFFF lands on its low half.
    em_optable[word & 0xFFFF] = exec;
    em_decodetable[word & 0xFFFF] = decode;
}

// Each row scans all 65,536 words: value 0x4000 with mask 0xFE00 installs the 512 words
// 0x4000-0x41FF.
void em_install_masked(uint32_t value, uint32_t mask, EmExecutor exec, EmDecoder decode) {
    for (uint32_t w = 0; w < 0x10000; ++w)
        if ((w & mask) == value) em_install(w, exec, decode);
}

namespace {

// One mask rule: every word w with (w & mask) == value gets exec and decode.
struct Row {
    uint16_t value;
    uint16_t mask;
    EmExecutor exec;
    EmDecoder decode;
};

// Applied in order; a later row overwrites an earlier one for the same word. The jump rows are
// generated per condition between rows 13 and 62.
const Row kRowsBeforeJumps[] = {
    {0x2000, 0xFC00, em_op_sla_k, em_dec_shift_left_k},
    {0x2400, 0xFC00, em_op_sll_k, em_dec_shift_left_k},
    {0x2800, 0xFC00, em_op_sra_k, em_dec_shift_right_k},
    {0x2C00, 0xFC00, em_op_srl_k, em_dec_shift_right_k},
    {0x1000, 0xFC00, em_op_addk, em_dec_k_rd},
    {0x1C00, 0xFC00, em_op_btst_k, em_dec_bit_number},
    {0x1400, 0xFC00, em_op_subk, em_dec_rd_k},
    {0x1800, 0xFC00, em_op_movk, em_dec_rd_k},
    {0x3000, 0xFC00, em_op_rl_k, em_dec_rd_k},
    {0x0540, 0xFDC0, em_op_setf, em_dec_word},
    {0x8C00, 0xFE00, em_op_movb_rs_ind, em_dec_rd_rs},
    {0x8E00, 0xFE00, em_op_movb_ind_rd, em_dec_rs_rd},
    {0x9C00, 0xFE00, em_op_movb_ind_ind, em_dec_rs_rd},
};

// Exact-word rows near the end override parts of earlier masked rows, for example 0x0541, 0x0550
// and 0x0570 over the masked SETF row of the first list. EMU, FILL L and MODS are routed to
// em_default_op with the raw word, like unclaimed words. SUBI, CMPI and ANDI pair with the
// complementing pre-decoders.
const Row kRowsAfterJumps[] = {
    {0x0D80, 0xFFE0, em_op_dsj, em_dec_dsj},
    {0x0DA0, 0xFFE0, em_op_dsjeq, em_dec_dsj},
    {0x0DC0, 0xFFE0, em_op_dsjne, em_dec_dsj},
    {0x3800, 0xF800, em_op_dsjs, em_dec_dsjs},
    {0x0D5F, 0xFFFF, em_op_calla, em_dec_address},
    {0x0D3F, 0xFFFF, em_op_callr, em_dec_long_disp},
    {0x0920, 0xFFE0, em_op_call, em_dec_rd},
    {0x0940, 0xFFFF, em_op_reti, em_dec_none},
    {0x01E0, 0xFFFF, em_op_pushst, em_dec_none},
    {0x01C0, 0xFFFF, em_op_popst, em_dec_none},
    {0x0100, 0xFFFF, em_default_op, em_dec_word}, // EMU
    {0x0360, 0xFFFF, em_op_dint, em_dec_none},
    {0x0DE0, 0xFFFF, em_op_setc, em_dec_none},
    {0x0320, 0xFFFF, em_op_clrc, em_dec_none},
    {0x0D60, 0xFFFF, em_op_eint, em_dec_none},
    {0x0300, 0xFFFF, em_op_nop, em_dec_none},
    {0x0F00, 0xFFFF, em_op_pixblt_ll, em_dec_none},
    {0x0F20, 0xFFFF, em_op_pixblt_lxy, em_dec_none},
    {0x0F40, 0xFFFF, em_op_pixblt_xyl, em_dec_none},
    {0x0F60, 0xFFFF, em_op_pixblt_xyxy, em_dec_none},
    {0x0F80, 0xFFFF, em_op_pixblt_bl, em_dec_none},
    {0x0FA0, 0xFFFF, em_op_pixblt_bxy, em_dec_none},
    {0x0FC0, 0xFFFF, em_default_op, em_dec_word}, // FILL L
    {0x0FE0, 0xFFFF, em_op_fill_xy, em_dec_none},
    {0x5600, 0xFE00, em_op_xor, em_dec_rs_rd},
    {0x4C00, 0xFC00, em_op_move_rr, em_dec_move_rr},
    {0x07E0, 0xFFE0, em_op_movb_abs_rd, em_dec_rd_long},
    {0x05E0, 0xFFE0, em_op_movb_rs_abs, em_dec_address_rs},
    {0x0340, 0xFFFF, em_op_movb_abs_abs, em_dec_two_addresses},
    {0xAC00, 0xFE00, em_op_movb_rs_disp, em_dec_disp_word},
    {0xAE00, 0xFE00, em_op_movb_disp_rd, em_dec_disp_word},
    {0xBC00, 0xFE00, em_op_movb_disp_disp, em_dec_word_two_disp},
    {0x0380, 0xFFE0, em_op_abs, em_dec_rd},
    {0x03A0, 0xFFE0, em_op_neg, em_dec_rd},
    {0x03C0, 0xFFE0, em_op_negb, em_dec_rd},
    {0x03E0, 0xFFE0, em_op_not, em_dec_rd},
    {0x0120, 0xFFE0, em_op_exgpc, em_dec_rd},
    {0x0140, 0xFFE0, em_op_getpc, em_dec_rd},
    {0x0180, 0xFFE0, em_op_getst, em_dec_rd},
    {0x01A0, 0xFFE0, em_op_putst, em_dec_rd},
    {0x0020, 0xFFE0, em_op_rev, em_dec_rd},
    {0x0160, 0xFFE0, em_op_jump, em_dec_rd},
    {0x0520, 0xFFE0, em_op_zext<0>, em_dec_rd},
    {0x0720, 0xFFE0, em_op_zext<1>, em_dec_rd},
    {0x0500, 0xFFE0, em_op_sext<0>, em_dec_rd},
    {0x0700, 0xFFE0, em_op_sext<1>, em_dec_rd},
    {0xD500, 0xFFE0, em_op_exgf, em_dec_exgf},
    {0xD700, 0xFFE0, em_op_exgf, em_dec_exgf},
    {0x0B80, 0xFFE0, em_op_andi, em_dec_rd_not_long},
    {0x0BA0, 0xFFE0, em_op_ori, em_dec_rd_long},
    {0x0BC0, 0xFFE0, em_op_xori, em_dec_rd_long},
    {0x0B40, 0xFFE0, em_op_cmpi_w, em_dec_rd_not_ext},
    {0x0B60, 0xFFE0, em_op_cmpi_l, em_dec_rd_not_long},
    {0x09C0, 0xFFE0, em_op_movi_w, em_dec_rd_ext},
    {0x09E0, 0xFFE0, em_op_movi_l, em_dec_rd_long},
    {0x0B00, 0xFFE0, em_op_addi_w, em_dec_rd_ext},
    {0x0B20, 0xFFE0, em_op_addi_l, em_dec_rd_long},
    {0x0BE0, 0xFFE0, em_op_subi_w, em_dec_rd_not_ext},
    {0x0D00, 0xFFE0, em_op_subi_l, em_dec_rd_not_long},
    {0x8000, 0xFE00, em_op_move_rs_ind<0>, em_dec_rd_rs},
    {0x8200, 0xFE00, em_op_move_rs_ind<1>, em_dec_rd_rs},
    {0xA000, 0xFE00, em_op_move_rs_predec<0>, em_dec_rd_rs},
    {0xA200, 0xFE00, em_op_move_rs_predec<1>, em_dec_rd_rs},
    {0x9000, 0xFE00, em_op_move_rs_postinc<0>, em_dec_rd_rs},
    {0x9200, 0xFE00, em_op_move_rs_postinc<1>, em_dec_rd_rs},
    {0x8400, 0xFE00, em_op_move_ind_rd<0>, em_dec_rd_rs},
    {0x8600, 0xFE00, em_op_move_ind_rd<1>, em_dec_rd_rs},
    {0xA400, 0xFE00, em_op_move_predec_rd<0>, em_dec_rd_rs},
    {0xA600, 0xFE00, em_op_move_predec_rd<1>, em_dec_rd_rs},
    {0x9400, 0xFE00, em_op_move_postinc_rd<0>, em_dec_rd_rs},
    {0x9600, 0xFE00, em_op_move_postinc_rd<1>, em_dec_rd_rs},
    {0x8800, 0xFE00, em_op_move_ind_ind<0>, em_dec_rd_rs},
    {0x8A00, 0xFE00, em_op_move_ind_ind<1>, em_dec_rd_rs},
    {0xA800, 0xFE00, em_op_move_predec_predec<0>, em_dec_rd_rs},
    {0xAA00, 0xFE00, em_op_move_predec_predec<1>, em_dec_rd_rs},
    {0x9800, 0xFE00, em_op_move_postinc_postinc<0>, em_dec_rd_rs},
    {0x9A00, 0xFE00, em_op_move_postinc_postinc<1>, em_dec_rd_rs},
    {0xB000, 0xFE00, em_op_move_rs_disp<0>, em_dec_word_disp},
    {0xB200, 0xFE00, em_op_move_rs_disp<1>, em_dec_word_disp},
    {0xB400, 0xFE00, em_op_move_disp_rd<0>, em_dec_word_disp},
    {0xB600, 0xFE00, em_op_move_disp_rd<1>, em_dec_word_disp},
    {0xD000, 0xFE00, em_op_move_disp_postinc<0>, em_dec_word_disp},
    {0xD200, 0xFE00, em_op_move_disp_postinc<1>, em_dec_word_disp},
    {0xB800, 0xFE00, em_op_move_disp_disp<0>, em_dec_word_two_disp},
    {0xBA00, 0xFE00, em_op_move_disp_disp<1>, em_dec_word_two_disp},
    {0x05A0, 0xFFE0, em_op_move_abs_rd<0>, em_dec_rd_long},
    {0x07A0, 0xFFE0, em_op_move_abs_rd<1>, em_dec_rd_long},
    {0x0580, 0xFFE0, em_op_move_rs_abs<0>, em_dec_rd_long},
    {0xD400, 0xFFE0, em_op_move_abs_postinc<0>, em_dec_rd_long},
    {0x05C0, 0xFFFF, em_op_move_abs_abs<0>, em_dec_two_addresses},
    {0x0780, 0xFFE0, em_op_move_rs_abs<1>, em_dec_rd_long},
    {0xD600, 0xFFE0, em_op_move_abs_postinc<1>, em_dec_rd_long},
    {0x07C0, 0xFFFF, em_op_move_abs_abs<1>, em_dec_two_addresses},
    {0x0960, 0xFFE0, em_op_rets, em_dec_rets},
    {0x0900, 0xFFE0, em_op_trap, em_dec_trap},
    {0x4000, 0xFE00, em_op_add, em_dec_rd_rs},
    {0x4200, 0xFE00, em_op_addc, em_dec_rd_rs},
    {0x5000, 0xFE00, em_op_and, em_dec_rs_rd},
    {0x5200, 0xFE00, em_op_andn, em_dec_rs_rd},
    {0x4A00, 0xFE00, em_op_btst_r, em_dec_rd_rs},
    {0x4800, 0xFE00, em_op_cmp, em_dec_rs_rd},
    {0x5800, 0xFE00, em_op_divs, em_dec_mul_div},
    {0x5A00, 0xFE00, em_op_divu, em_dec_mul_div},
    {0x6A00, 0xFE00, em_op_lmo, em_dec_rs_rd},
    {0x6C00, 0xFE00, em_default_op, em_dec_word}, // MODS
    {0x6E00, 0xFE00, em_op_modu, em_dec_rd_rs},
    {0x5C00, 0xFE00, em_op_mpys, em_dec_mul_div},
    {0x5E00, 0xFE00, em_op_mpyu, em_dec_mul_div},
    {0x5400, 0xFE00, em_op_or, em_dec_rd_rs},
    {0x6800, 0xFE00, em_op_rl_r, em_dec_rd_rs},
    {0x6000, 0xFE00, em_op_sla_r, em_dec_rd_rs},
    {0x6200, 0xFE00, em_op_sll_r, em_dec_rd_rs},
    {0x6400, 0xFE00, em_op_sra_r, em_dec_rd_rs},
    {0x6600, 0xFE00, em_op_srl_r, em_dec_rd_rs},
    {0x4400, 0xFE00, em_op_sub, em_dec_rd_rs},
    {0x4600, 0xFE00, em_op_subb, em_dec_rd_rs},
    {0xEE00, 0xFE00, em_op_movy, em_dec_rd_rs},
    {0xEC00, 0xFE00, em_op_movx, em_dec_rd_rs},
    {0xE000, 0xFE00, em_op_addxy, em_dec_rs_rd},
    {0xE200, 0xFE00, em_op_subxy, em_dec_rs_rd},
    {0xE400, 0xFE00, em_op_cmpxy, em_dec_rs_rd},
    {0xE600, 0xFE00, em_op_cpw, em_dec_rs_rd},
    {0xE800, 0xFE00, em_op_cvxyl, em_dec_rs_rd},
    {0xF600, 0xFE00, em_op_drav, em_dec_rs_rd},
    {0x09A0, 0xFFE0, em_op_mmfm, em_dec_reg_list},
    {0x0980, 0xFFE0, em_op_mmtm, em_dec_reg_list},
    {0xF800, 0xFE00, em_op_pixt_rs_ind, em_dec_rs_rd},
    {0xF000, 0xFE00, em_op_pixt_rs_indxy, em_dec_rs_rd},
    {0xFA00, 0xFE00, em_op_pixt_ind_rd, em_dec_rs_rd},
    {0xFC00, 0xFE00, em_op_pixt_ind_ind, em_dec_rs_rd},
    {0xF200, 0xFE00, em_op_pixt_indxy_rd, em_dec_rs_rd},
    {0xF400, 0xFE00, em_op_pixt_indxy_indxy, em_dec_rs_rd},
    {0x0541, 0xFFFF, em_op_setf_1_0_0, em_dec_none},
    {0x0550, 0xFFFF, em_op_setf_16_0_0, em_dec_none},
    {0x0570, 0xFFFF, em_op_setf_16_1_0, em_dec_none},
};

void ApplyRows(const Row* rows, size_t count) {
    for (size_t i = 0; i < count; ++i)
        em_install_masked(rows[i].value, rows[i].mask, rows[i].exec, rows[i].decode);
}

} // namespace

// The tables stay until em_release_tables; em_predecode_program calls this only when em_optable is
// empty.
void em_build_tables() {
    std::printf("Allocating opcode tables...");
    em_optable = std::make_unique<EmExecutor[]>(0x10000);
    em_decodetable = std::make_unique<EmDecoder[]>(0x10000);
    std::printf("done. em_optable = 0x%08x, em_decodetable = 0x%08x\n",
                unsigned(reinterpret_cast<uintptr_t>(em_optable.get())),
                unsigned(reinterpret_cast<uintptr_t>(em_decodetable.get())));
    // Every word starts unclaimed, so a word that no row matches runs em_default_op.
    for (uint32_t w = 0; w < 0x10000; ++w) em_install(w, em_default_op, em_default_decode);

    ApplyRows(kRowsBeforeJumps, std::size(kRowsBeforeJumps));
    // For condition c, all 256 words at 0xC000 + 0x100c first become short jumps. Then the
    // absolute form (low byte 0x80) and the long form (low byte 0x00, extension displacement)
    // override two of them. For EQ (c = 10), 0xCA00 is long, 0xCA80 absolute and 0xCA05 a short
    // jump by 5.
    for (uint32_t c = 0; c < 16; ++c) {
        const uint32_t base = 0xC000 + c * 0x100;
        em_install_masked(base, 0xFF00, em_op_jr_short[c], em_dec_short_disp);
        em_install(base + 0x80, em_op_ja[c], em_dec_address);
        em_install(base, em_op_jr_long[c], em_dec_long_disp);
    }
    // Applied after the jumps, so any overlap goes to these rows.
    ApplyRows(kRowsAfterJumps, std::size(kRowsAfterJumps));
}

// Slots already built keep the executor pointers they copied; only the tables are freed.
void em_release_tables() {
    em_optable.reset();
    em_decodetable.reset();
}
