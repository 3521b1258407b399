// The opcode tables against the decode rows, over all 65,536 words: each word must reach the executor
// and pre-decoder of the last row that claims it, and unclaimed words the defaults.
#include "TmsHarness.h"

#include <bit>
#include <vector>

namespace {

// One decode row: a word w belongs to the row when (w & mask) == value, and the row names the
// executor and pre-decoder the tables must hold for that word.
struct Row {
    uint16_t value, mask;
    EmExecutor exec;
    EmDecoder decode;
};

// The rows in their application order, written as the row list gives them (groups sharing a mask).
std::vector<Row> DecodeRows() {
    std::vector<Row> rows;
    // Every pair in a group gets the same mask, and rows are appended in call order; the tests
    // treat that as the application order, so a later row overrides an earlier one on the words
    // both match.
    auto add = [&](uint16_t mask, std::initializer_list<std::pair<uint16_t, std::pair<EmExecutor, EmDecoder>>> g) {
        for (const auto& [value, r] : g) rows.push_back({value, mask, r.first, r.second});
    };
    // Mask 0xFC00 leaves 10 bits free, so each row in this group claims 1024 words.
    add(0xFC00, {{0x2000, {em_op_sla_k, em_dec_shift_left_k}},
                 {0x2400, {em_op_sll_k, em_dec_shift_left_k}},
                 {0x2800, {em_op_sra_k, em_dec_shift_right_k}},
                 {0x2C00, {em_op_srl_k, em_dec_shift_right_k}},
                 {0x1000, {em_op_addk, em_dec_k_rd}},
                 {0x1C00, {em_op_btst_k, em_dec_bit_number}},
                 {0x1400, {em_op_subk, em_dec_rd_k}},
                 {0x1800, {em_op_movk, em_dec_rd_k}},
                 {0x3000, {em_op_rl_k, em_dec_rd_k}}});
    add(0xFDC0, {{0x0540, {em_op_setf, em_dec_word}}});
    add(0xFE00, {{0x8C00, {em_op_movb_rs_ind, em_dec_rd_rs}},
                 {0x8E00, {em_op_movb_ind_rd, em_dec_rs_rd}},
                 {0x9C00, {em_op_movb_ind_ind, em_dec_rs_rd}}});
    // For each of the 16 conditions: a short jump row claiming 256 words, then two exact rows that
    // take 0xC080 + c*0x100 and 0xC000 + c*0x100 back from it. Under the last-row-wins rule the
    // exact rows only win because they come after the short row.
    for (uint16_t c = 0; c < 16; ++c) {
        add(0xFF00, {{uint16_t(0xC000 + c * 0x100), {em_op_jr_short[c], em_dec_short_disp}}});
        add(0xFFFF, {{uint16_t(0xC080 + c * 0x100), {em_op_ja[c], em_dec_address}},
                     {uint16_t(0xC000 + c * 0x100), {em_op_jr_long[c], em_dec_long_disp}}});
    }
    add(0xFFE0, {{0x0D80, {em_op_dsj, em_dec_dsj}}, {0x0DA0, {em_op_dsjeq, em_dec_dsj}}, {0x0DC0, {em_op_dsjne, em_dec_dsj}}});
    add(0xF800, {{0x3800, {em_op_dsjs, em_dec_dsjs}}});
    add(0xFFFF, {{0x0D5F, {em_op_calla, em_dec_address}}, {0x0D3F, {em_op_callr, em_dec_long_disp}}});
    add(0xFFE0, {{0x0920, {em_op_call, em_dec_rd}}});
    // The 0x0100 and 0x0FC0 entries name em_default_op, the executor of unclaimed words, but with
    // em_dec_word rather than em_default_decode, so both tables are checked for them.
    add(0xFFFF, {{0x0940, {em_op_reti, em_dec_none}},   {0x01E0, {em_op_pushst, em_dec_none}},
                 {0x01C0, {em_op_popst, em_dec_none}},  {0x0100, {em_default_op, em_dec_word}},
                 {0x0360, {em_op_dint, em_dec_none}},   {0x0DE0, {em_op_setc, em_dec_none}},
                 {0x0320, {em_op_clrc, em_dec_none}},   {0x0D60, {em_op_eint, em_dec_none}},
                 {0x0300, {em_op_nop, em_dec_none}},    {0x0F00, {em_op_pixblt_ll, em_dec_none}},
                 {0x0F20, {em_op_pixblt_lxy, em_dec_none}}, {0x0F40, {em_op_pixblt_xyl, em_dec_none}},
                 {0x0F60, {em_op_pixblt_xyxy, em_dec_none}}, {0x0F80, {em_op_pixblt_bl, em_dec_none}},
                 {0x0FA0, {em_op_pixblt_bxy, em_dec_none}}, {0x0FC0, {em_default_op, em_dec_word}},
                 {0x0FE0, {em_op_fill_xy, em_dec_none}}});
    add(0xFE00, {{0x5600, {em_op_xor, em_dec_rs_rd}}});
    // Mask 0xFC00 leaves bit 9 free, so 0x4C00 and 0x4E00 words both reach em_op_move_rr.
    add(0xFC00, {{0x4C00, {em_op_move_rr, em_dec_move_rr}}});
    add(0xFFE0, {{0x07E0, {em_op_movb_abs_rd, em_dec_rd_long}}, {0x05E0, {em_op_movb_rs_abs, em_dec_address_rs}}});
    add(0xFFFF, {{0x0340, {em_op_movb_abs_abs, em_dec_two_addresses}}});
    add(0xFE00, {{0xAC00, {em_op_movb_rs_disp, em_dec_disp_word}},
                 {0xAE00, {em_op_movb_disp_rd, em_dec_disp_word}},
                 {0xBC00, {em_op_movb_disp_disp, em_dec_word_two_disp}}});
    add(0xFFE0, {{0x0380, {em_op_abs, em_dec_rd}},   {0x03A0, {em_op_neg, em_dec_rd}},
                 {0x03C0, {em_op_negb, em_dec_rd}},  {0x03E0, {em_op_not, em_dec_rd}},
                 {0x0120, {em_op_exgpc, em_dec_rd}}, {0x0140, {em_op_getpc, em_dec_rd}},
                 {0x0180, {em_op_getst, em_dec_rd}}, {0x01A0, {em_op_putst, em_dec_rd}},
                 {0x0020, {em_op_rev, em_dec_rd}},   {0x0160, {em_op_jump, em_dec_rd}},
                 {0x0520, {em_op_zext<0>, em_dec_rd}}, {0x0720, {em_op_zext<1>, em_dec_rd}},
                 {0x0500, {em_op_sext<0>, em_dec_rd}}, {0x0700, {em_op_sext<1>, em_dec_rd}},
                 {0xD500, {em_op_exgf, em_dec_exgf}}, {0xD700, {em_op_exgf, em_dec_exgf}},
                 {0x0B80, {em_op_andi, em_dec_rd_not_long}}, {0x0BA0, {em_op_ori, em_dec_rd_long}},
                 {0x0BC0, {em_op_xori, em_dec_rd_long}},    {0x0B40, {em_op_cmpi_w, em_dec_rd_not_ext}},
                 {0x0B60, {em_op_cmpi_l, em_dec_rd_not_long}}, {0x09C0, {em_op_movi_w, em_dec_rd_ext}},
                 {0x09E0, {em_op_movi_l, em_dec_rd_long}},  {0x0B00, {em_op_addi_w, em_dec_rd_ext}},
                 {0x0B20, {em_op_addi_l, em_dec_rd_long}},  {0x0BE0, {em_op_subi_w, em_dec_rd_not_ext}},
                 {0x0D00, {em_op_subi_l, em_dec_rd_not_long}}});
    // Field moves: each form with F = 0, then F = 1.
    const std::pair<uint16_t, std::pair<EmExecutor, EmExecutor>> moves[] = {
        {0x8000, {em_op_move_rs_ind<0>, em_op_move_rs_ind<1>}},
        {0xA000, {em_op_move_rs_predec<0>, em_op_move_rs_predec<1>}},
        {0x9000, {em_op_move_rs_postinc<0>, em_op_move_rs_postinc<1>}},
        {0x8400, {em_op_move_ind_rd<0>, em_op_move_ind_rd<1>}},
        {0xA400, {em_op_move_predec_rd<0>, em_op_move_predec_rd<1>}},
        {0x9400, {em_op_move_postinc_rd<0>, em_op_move_postinc_rd<1>}},
        {0x8800, {em_op_move_ind_ind<0>, em_op_move_ind_ind<1>}},
        {0xA800, {em_op_move_predec_predec<0>, em_op_move_predec_predec<1>}},
        {0x9800, {em_op_move_postinc_postinc<0>, em_op_move_postinc_postinc<1>}},
    };
    // Each field move adds two rows: v for F = 0 and v + 0x200 for F = 1, e.g. 0x8000 and 0x8200
    // for Rs,*Rd. Each row claims 512 words under mask 0xFE00.
    for (const auto& [v, e] : moves) add(0xFE00, {{v, {e.first, em_dec_rd_rs}}, {uint16_t(v + 0x200), {e.second, em_dec_rd_rs}}});
    add(0xFE00, {{0xB000, {em_op_move_rs_disp<0>, em_dec_word_disp}}, {0xB200, {em_op_move_rs_disp<1>, em_dec_word_disp}},
                 {0xB400, {em_op_move_disp_rd<0>, em_dec_word_disp}}, {0xB600, {em_op_move_disp_rd<1>, em_dec_word_disp}},
                 {0xD000, {em_op_move_disp_postinc<0>, em_dec_word_disp}},
                 {0xD200, {em_op_move_disp_postinc<1>, em_dec_word_disp}},
                 {0xB800, {em_op_move_disp_disp<0>, em_dec_word_two_disp}},
                 {0xBA00, {em_op_move_disp_disp<1>, em_dec_word_two_disp}}});
    add(0xFFE0, {{0x05A0, {em_op_move_abs_rd<0>, em_dec_rd_long}}, {0x07A0, {em_op_move_abs_rd<1>, em_dec_rd_long}},
                 {0x0580, {em_op_move_rs_abs<0>, em_dec_rd_long}}, {0xD400, {em_op_move_abs_postinc<0>, em_dec_rd_long}}});
    add(0xFFFF, {{0x05C0, {em_op_move_abs_abs<0>, em_dec_two_addresses}}});
    add(0xFFE0, {{0x0780, {em_op_move_rs_abs<1>, em_dec_rd_long}}, {0xD600, {em_op_move_abs_postinc<1>, em_dec_rd_long}}});
    add(0xFFFF, {{0x07C0, {em_op_move_abs_abs<1>, em_dec_two_addresses}}});
    add(0xFFE0, {{0x0960, {em_op_rets, em_dec_rets}}, {0x0900, {em_op_trap, em_dec_trap}}});
    add(0xFE00, {{0x4000, {em_op_add, em_dec_rd_rs}},    {0x4200, {em_op_addc, em_dec_rd_rs}},
                 {0x5000, {em_op_and, em_dec_rs_rd}},    {0x5200, {em_op_andn, em_dec_rs_rd}},
                 {0x4A00, {em_op_btst_r, em_dec_rd_rs}}, {0x4800, {em_op_cmp, em_dec_rs_rd}},
                 {0x5800, {em_op_divs, em_dec_mul_div}}, {0x5A00, {em_op_divu, em_dec_mul_div}},
                 {0x6A00, {em_op_lmo, em_dec_rs_rd}},    {0x6C00, {em_default_op, em_dec_word}},
                 {0x6E00, {em_op_modu, em_dec_rd_rs}},   {0x5C00, {em_op_mpys, em_dec_mul_div}},
                 {0x5E00, {em_op_mpyu, em_dec_mul_div}}, {0x5400, {em_op_or, em_dec_rd_rs}},
                 {0x6800, {em_op_rl_r, em_dec_rd_rs}},   {0x6000, {em_op_sla_r, em_dec_rd_rs}},
                 {0x6200, {em_op_sll_r, em_dec_rd_rs}},  {0x6400, {em_op_sra_r, em_dec_rd_rs}},
                 {0x6600, {em_op_srl_r, em_dec_rd_rs}},  {0x4400, {em_op_sub, em_dec_rd_rs}},
                 {0x4600, {em_op_subb, em_dec_rd_rs}},   {0xEE00, {em_op_movy, em_dec_rd_rs}},
                 {0xEC00, {em_op_movx, em_dec_rd_rs}},   {0xE000, {em_op_addxy, em_dec_rs_rd}},
                 {0xE200, {em_op_subxy, em_dec_rs_rd}},  {0xE400, {em_op_cmpxy, em_dec_rs_rd}},
                 {0xE600, {em_op_cpw, em_dec_rs_rd}},    {0xE800, {em_op_cvxyl, em_dec_rs_rd}},
                 {0xF600, {em_op_drav, em_dec_rs_rd}}});
    add(0xFFE0, {{0x09A0, {em_op_mmfm, em_dec_reg_list}}, {0x0980, {em_op_mmtm, em_dec_reg_list}}});
    add(0xFE00, {{0xF800, {em_op_pixt_rs_ind, em_dec_rs_rd}},   {0xF000, {em_op_pixt_rs_indxy, em_dec_rs_rd}},
                 {0xFA00, {em_op_pixt_ind_rd, em_dec_rs_rd}},   {0xFC00, {em_op_pixt_ind_ind, em_dec_rs_rd}},
                 {0xF200, {em_op_pixt_indxy_rd, em_dec_rs_rd}}, {0xF400, {em_op_pixt_indxy_indxy, em_dec_rs_rd}}});
    // The general SETF row (0x0540 under 0xFDC0) matches all three of these words, so these rows
    // must stay after it.
    add(0xFFFF, {{0x0541, {em_op_setf_1_0_0, em_dec_none}}, {0x0550, {em_op_setf_16_0_0, em_dec_none}},
                 {0x0570, {em_op_setf_16_1_0, em_dec_none}}});
    return rows;
}

class TmsDecodeTable : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        // em_optable doubles as the built flag: the tables are built once for the suite, or reused
        // if already built.
        if (!em_optable) em_build_tables();
    }
};

// 196 is the length of the row list; a dropped or doubled entry changes it before any word is
// checked.
TEST_F(TmsDecodeTable, EveryWordReachesTheLastRowThatClaimsIt) {
    const std::vector<Row> rows = DecodeRows();
    ASSERT_EQ(rows.size(), 196u);
    int mismatches = 0;
    // w is 32-bit so the loop can end at 0x10000, which a uint16_t counter would never reach; it
    // stops after 10 mismatches to keep the output short.
    for (uint32_t w = 0; w < 0x10000 && mismatches < 10; ++w) {
        // Words no row claims must hold em_default_op and em_default_decode.
        EmExecutor exec = em_default_op;
        EmDecoder decode = em_default_decode;
        // Every row is scanned and each match overwrites, so the last matching row wins: 0xC000
        // first matches condition 0's JR short row, then the exact JR long row, and must reach
        // em_op_jr_long[0].
        for (const Row& r : rows)
            if ((w & r.mask) == r.value) {
                exec = r.exec;
                decode = r.decode;
            }
        // Function pointers are compared, so each table must hold exactly the executor and
        // pre-decoder of the winning row.
        const bool ok = em_optable[w] == exec && em_decodetable[w] == decode;
        if (!ok) {
            ++mismatches;
            const uint16_t word = uint16_t(w);
            // The disassembly gets only this one word, at address 0.
            ADD_FAILURE() << std::hex << "word 0x" << w << " (" << emDisassemble(&word, 1, 0)
                          << ") reaches the wrong executor or pre-decoder";
        }
    }
}

// Each row still owns the words no later row takes: catches a row applied out of order.
TEST_F(TmsDecodeTable, EachRowKeepsItsWords) {
    const std::vector<Row> rows = DecodeRows();
    // -1 marks a word that no row claims.
    std::vector<int> owner(0x10000, -1);
    // Rows are visited in order and overwrite owner, the same last-wins rule as the exhaustive
    // test.
    for (size_t i = 0; i < rows.size(); ++i)
        for (uint32_t w = 0; w < 0x10000; ++w)
            if ((w & rows[i].mask) == rows[i].value) owner[w] = int(i);
    std::vector<int> owned(rows.size(), 0);
    for (uint32_t w = 0; w < 0x10000; ++w)
        if (owner[w] >= 0) ++owned[size_t(owner[w])];
    for (size_t i = 0; i < rows.size(); ++i) {
        // A mask with k set bits claims 2^(16 - k) words; 0xFDC0 has 9 set bits, so the SETF row
        // claims 1 << 7 = 128.
        const int claimed = 1 << (16 - std::popcount(rows[i].mask));
        // Row numbers in the message count from 1.
        EXPECT_GT(owned[i], 0) << "row " << i + 1 << " lost all its words";
        EXPECT_LE(owned[i], claimed);
    }
    // The exact jump rows take one word each from their condition's short row; the exact SETF rows
    // take three words from the general SETF row.
    EXPECT_EQ(owned[9], 128 - 3);
    // Index 13 is condition 0's JR short row, which follows the 9 short-constant rows, the SETF
    // row and the three MOVB rows. Its 256 words lose 0xC000 and 0xC080 to the exact rows.
    EXPECT_EQ(owned[13], 256 - 2);
}

TEST_F(TmsDecodeTable, NamedWords) {
    struct Case {
        uint16_t word;
        EmExecutor exec;
    };
    // 0x4E25 and 0x4C25 differ only in bit 9, which 0xFC00 ignores; 0x0542 is not one of the exact
    // SETF words and falls to the general row; 0xDF1A and 0x0000 match no row at all, while
    // 0x6C21, 0x0FC0 and 0x0100 reach em_default_op through rows of their own.
    const Case cases[] = {
        {0xC080, em_op_ja[0]},       {0xC000, em_op_jr_long[0]},  {0xC012, em_op_jr_short[0]},
        {0x4E25, em_op_move_rr},     {0x4C25, em_op_move_rr},     {0x0541, em_op_setf_1_0_0},
        {0x0550, em_op_setf_16_0_0}, {0x0570, em_op_setf_16_1_0}, {0x0542, em_op_setf},
        {0xE625, em_op_cpw},         {0xDF1A, em_default_op},     {0x6C21, em_default_op},
        {0x0FC0, em_default_op},     {0x0100, em_default_op},     {0x0000, em_default_op},
    };
    // Only the executor is compared here.
    for (const Case& c : cases) EXPECT_EQ(em_optable[c.word], c.exec) << std::hex << c.word;
}

// ANDI, SUBI and CMPI use the _not_ pre-decoders; whatever the encoder writes into the extension
// words, op2 must come out as the value passed to the assembler.
TEST_F(TmsDecodeTable, ComplementedImmediatesComeOutTrue) {
    TmsHarness h;
    h.a.Andi(0x0000FFFF, tms::A1);
    h.a.Subi(7, tms::A2);
    h.a.Subi(0x12345678, tms::A3);
    h.a.Cmpi(-9, tms::A4);
    h.a.Cmpi(0x80000000u, tms::A5);
    // Slots follow word offsets: ANDI's long form uses words 0-2, SUBI 7 words 3-4, the long SUBI
    // 5-7 and CMPI -9 words 8-9, so the last CMPI starts at slot 10.
    h.Load();
    EXPECT_EQ(em_slots[0].op2, 0x0000FFFFu);
    EXPECT_EQ(em_slots[3].op2, 7u);
    EXPECT_EQ(em_slots[5].op2, 0x12345678u);
    // -9 as a 32-bit value is 0xFFFFFFF7.
    EXPECT_EQ(em_slots[8].op2, 0xFFFFFFF7u);
    EXPECT_EQ(em_slots[10].op2, 0x80000000u);
}

} // namespace

namespace {

// The failure-message disassembler names every word without reading past what it is given.
TEST(TmsDisassembler, EveryWordAndSomeTexts) {
    // Every word gets four arbitrary extension words at 0xFF800000; the text must not be empty,
    // and the reported length must lie between 1 and the 5 words given.
    for (uint32_t w = 0; w < 0x10000; ++w) {
        const uint16_t words[5] = {uint16_t(w), 0x1234, 0x5678, 0x9ABC, 0xDEF0};
        int length = 0;
        const std::string text = emDisassemble(words, 5, 0xFF800000, &length);
        ASSERT_FALSE(text.empty()) << std::hex << w;
        ASSERT_TRUE(length >= 1 && length <= 5) << std::hex << w;
        const uint16_t alone = uint16_t(w);
        emDisassemble(&alone, 1, 0xFF800000); // extension words missing: read as 0
    }
    struct Case {
        std::vector<uint16_t> words;
        const char* text;
    };
    // At 0xFF800000, 0xC012 jumps 0x12 words past the next word, in bit addresses 0xFF800000 +
    // 0x10 + 0x12 * 0x10 = 0xFF800130. Extension words come low half first: 0x0000, 0x0110 reads
    // as 0x01100000, and 0x0010, 0xFF80 as 0xFF800010.
    const Case cases[] = {
        {{0x4E25}, "MOVE A1,B5"},
        {{0xC012}, "JRUC 0xFF800130"},
        {{0x09EF, 0x0000, 0x0110}, "MOVI 0x1100000,SP"},
        {{0x9622}, "MOVE *A1+,A2,1"},
        {{0x0D5F, 0x0010, 0xFF80}, "CALLA 0xFF800010"},
    };
    for (const Case& c : cases) EXPECT_EQ(emDisassemble(c.words.data(), int(c.words.size()), 0xFF800000), c.text);
}

} // namespace
