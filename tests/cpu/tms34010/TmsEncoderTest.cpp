// The test encoder, pinned by known instruction words, and each encoder form checked against the
// executor and operands the pre-decode gives it.
#include "TmsHarness.h"

using namespace tms;

namespace {

using Emit = void (*)(TmsAssembler&);

// Each case assembles one instruction at 0xFF800000 and checks its first word. The words are the
// ones NamedWords in the decode-table test routes, so encoder and tables are pinned to the same
// encodings.
TEST(TmsEncoder, KnownWords) {
    struct Case {
        const char* text;
        Emit emit;
        uint16_t word;
    };
    // Jump displacements come from label distance: a label right after JRUC long gives 0 and the
    // word 0xC000, and 0x12 NOPs between JRUC short and its label give 0xC012.
    const Case cases[] = {
        {"JAUC", [](TmsAssembler& a) { a.Ja(UC, 0xFF800000u); }, 0xC080},
        {"JRUC long", [](TmsAssembler& a) { a.JrLong(UC, "t"); a.Label("t"); }, 0xC000},
        {"JRUC short +0x12", [](TmsAssembler& a) { a.JrShort(UC, "t"); for (int i = 0; i < 0x12; ++i) a.Nop(); a.Label("t"); }, 0xC012},
        {"MOVE A1,B5", [](TmsAssembler& a) { a.Move(A1, B5); }, 0x4E25},
        {"MOVE A1,A5", [](TmsAssembler& a) { a.Move(A1, A5); }, 0x4C25},
        {"SETF 1,0,0", [](TmsAssembler& a) { a.Setf(1, 0, 0); }, 0x0541},
        {"SETF 16,0,0", [](TmsAssembler& a) { a.Setf(16, 0, 0); }, 0x0550},
        {"SETF 16,1,0", [](TmsAssembler& a) { a.Setf(16, 1, 0); }, 0x0570},
        {"SETF 2,0,0", [](TmsAssembler& a) { a.Setf(2, 0, 0); }, 0x0542},
        {"CPW A1,A5", [](TmsAssembler& a) { a.Cpw(A1, A5); }, 0xE625},
    };
    for (const Case& c : cases) {
        TmsAssembler a(0xFF800000);
        c.emit(a);
        // Finish comes before the words are read so that forward labels in the jump cases are
        // resolved.
        a.Finish();
        // at(0) throws instead of reading past an empty word list if nothing was emitted.
        EXPECT_EQ(a.Words().at(0), c.word) << c.text;
    }
}

// Errors surface at two stages: an operand pair the encoder refuses throws invalid_argument at the
// call, while a label out of reach or never defined throws runtime_error only from Finish.
TEST(TmsEncoder, RejectsWhatTheProcessorCannotEncode) {
    TmsAssembler a(0xFF800000);
    // ADD with A1 and B2 is refused when it is emitted.
    EXPECT_THROW(a.Add(A1, B2), std::invalid_argument);
    TmsAssembler far(0xFF800000);
    far.Label("back");
    for (int i = 0; i < 40; ++i) far.Nop();
    // The label lies behind 40 NOPs plus the DSJS itself, farther back than the DSJS offset can
    // hold, so Finish throws.
    far.Dsjs(A0, "back");
    EXPECT_THROW(far.Finish(), std::runtime_error);
    TmsAssembler missing(0xFF800000);
    missing.Callr("nowhere");
    // "nowhere" is never defined as a label.
    EXPECT_THROW(missing.Finish(), std::runtime_error);
}

// Every executor reached from the encoder's words, with the operand words its pre-decoder must give.
TEST(TmsEncoder, FormsReachTheirExecutors) {
    // An operand left at kAny is not compared.
    constexpr int64_t kAny = -1;
    // The encoder picks word or long immediates from the value: -5 and 0xFFFF8000 fit a
    // sign-extended 16-bit word and reach the _w executors, while 0x10000 and 0x12345678 need the
    // long form and reach the _l executors.
    struct Case {
        const char* text;
        Emit emit;
        // MODS and EMU expect em_default_op, and their operands are left unchecked.
        EmExecutor exec;
        // PC-relative op1 is a word displacement from the end of the instruction: JRLE long to a
        // label right after it gives 0, CALLR over one NOP gives 1, and DSJ back to its own start
        // gives -2 for its two words. RETS 3 gives 48, three 16-bit words counted in bits.
        int64_t op1 = kAny;
        // Immediates and displacements are expected as the 32-bit value the executor gets: MOVE
        // Rs,*Rd(d) with -8 gives 0xFFFFFFF8, and two displacements pack the source low and the
        // destination high, so 2 and -1 give 0xFFFF0002 and MOVB's 1 and 2 give 0x00020001.
        int64_t op2 = kAny;
    };
    // Register numbers as the pre-decoder stores them, taken from Index so no case spells them
    // out.
    const uint32_t a1 = Index(A1), a2 = Index(A2), b3 = Index(B3), b4 = Index(B4), sp = Index(SP);
    // op1 and op2 follow each row's pre-decoder: rd_rs rows such as ADD put the destination A2
    // first, and rs_rd rows such as CMP put the source A1 first. Some pre-decoders pass the whole
    // instruction word instead, as DIVS does with 0x5822 and the general SETF row with 0x0765.
    const Case cases[] = {
        {"ADD", [](TmsAssembler& a) { a.Add(A1, A2); }, em_op_add, a2, a1},
        {"ADDC", [](TmsAssembler& a) { a.Addc(B4, B3); }, em_op_addc, b3, b4},
        {"SUB", [](TmsAssembler& a) { a.Sub(A1, A2); }, em_op_sub, a2, a1},
        {"SUBB", [](TmsAssembler& a) { a.Subb(A1, A2); }, em_op_subb, a2, a1},
        {"CMP", [](TmsAssembler& a) { a.Cmp(A1, A2); }, em_op_cmp, a1, a2},
        {"AND", [](TmsAssembler& a) { a.And(A1, A2); }, em_op_and, a1, a2},
        {"ANDN", [](TmsAssembler& a) { a.Andn(A1, A2); }, em_op_andn, a1, a2},
        {"OR", [](TmsAssembler& a) { a.Or(A1, A2); }, em_op_or, a2, a1},
        {"XOR", [](TmsAssembler& a) { a.Xor(A1, A2); }, em_op_xor, a1, a2},
        {"BTST Rs", [](TmsAssembler& a) { a.Btst(A1, A2); }, em_op_btst_r, a2, a1},
        {"LMO", [](TmsAssembler& a) { a.Lmo(A1, A2); }, em_op_lmo, a1, a2},
        {"MODU", [](TmsAssembler& a) { a.Modu(A1, A2); }, em_op_modu, a2, a1},
        {"MODS", [](TmsAssembler& a) { a.Mods(A1, A2); }, em_default_op},
        {"DIVS", [](TmsAssembler& a) { a.Divs(A1, A2); }, em_op_divs, a2, 0x5822},
        {"DIVU", [](TmsAssembler& a) { a.Divu(A1, A2); }, em_op_divu, a2},
        {"MPYS", [](TmsAssembler& a) { a.Mpys(A1, A2); }, em_op_mpys, a2},
        {"MPYU", [](TmsAssembler& a) { a.Mpyu(A1, A2); }, em_op_mpyu, a2},
        {"SLA Rs", [](TmsAssembler& a) { a.Sla(A1, A2); }, em_op_sla_r, a2, a1},
        {"SLL Rs", [](TmsAssembler& a) { a.Sll(A1, A2); }, em_op_sll_r, a2, a1},
        {"SRA Rs", [](TmsAssembler& a) { a.Sra(A1, A2); }, em_op_sra_r, a2, a1},
        {"SRL Rs", [](TmsAssembler& a) { a.Srl(A1, A2); }, em_op_srl_r, a2, a1},
        {"RL Rs", [](TmsAssembler& a) { a.Rl(A1, A2); }, em_op_rl_r, a2, a1},
        {"ADDK 32", [](TmsAssembler& a) { a.Addk(32, A2); }, em_op_addk, 32, a2},
        {"SUBK 5", [](TmsAssembler& a) { a.Subk(5, A2); }, em_op_subk, a2, 5},
        {"MOVK 32", [](TmsAssembler& a) { a.Movk(32, A2); }, em_op_movk, a2, 32},
        {"BTST 7", [](TmsAssembler& a) { a.Btst(7u, A2); }, em_op_btst_k, a2, 7},
        {"SLA 3", [](TmsAssembler& a) { a.Sla(3u, A2); }, em_op_sla_k, 3, a2},
        {"SLL 0", [](TmsAssembler& a) { a.Sll(0u, A2); }, em_op_sll_k, 0, a2},
        {"SRA 32", [](TmsAssembler& a) { a.Sra(32u, A2); }, em_op_sra_k, 32, a2},
        {"SRL 5", [](TmsAssembler& a) { a.Srl(5u, A2); }, em_op_srl_k, 5, a2},
        {"RL 32", [](TmsAssembler& a) { a.Rl(32u, A2); }, em_op_rl_k, a2, 32},
        {"MOVE A1,B3", [](TmsAssembler& a) { a.Move(A1, B3); }, em_op_move_rr, a1, b3},
        {"MOVE SP,B3", [](TmsAssembler& a) { a.Move(SP, B3); }, em_op_move_rr, sp, b3},
        {"MOVX", [](TmsAssembler& a) { a.Movx(A1, A2); }, em_op_movx, a2, a1},
        {"MOVY", [](TmsAssembler& a) { a.Movy(A1, A2); }, em_op_movy, a2, a1},
        {"ABS", [](TmsAssembler& a) { a.Abs(A2); }, em_op_abs, a2},
        {"NEG", [](TmsAssembler& a) { a.Neg(A2); }, em_op_neg, a2},
        {"NEGB", [](TmsAssembler& a) { a.Negb(A2); }, em_op_negb, a2},
        {"NOT", [](TmsAssembler& a) { a.Not(SP); }, em_op_not, sp},
        {"EXGPC", [](TmsAssembler& a) { a.Exgpc(A2); }, em_op_exgpc, a2},
        {"GETPC", [](TmsAssembler& a) { a.Getpc(A2); }, em_op_getpc, a2},
        {"GETST", [](TmsAssembler& a) { a.Getst(A2); }, em_op_getst, a2},
        {"PUTST", [](TmsAssembler& a) { a.Putst(A2); }, em_op_putst, a2},
        {"REV", [](TmsAssembler& a) { a.Rev(A2); }, em_op_rev, a2},
        {"JUMP", [](TmsAssembler& a) { a.Jump(B3); }, em_op_jump, b3},
        {"CALL", [](TmsAssembler& a) { a.Call(B3); }, em_op_call, b3},
        {"SEXT 0", [](TmsAssembler& a) { a.Sext(A2, 0); }, em_op_sext<0>, a2},
        {"SEXT 1", [](TmsAssembler& a) { a.Sext(A2, 1); }, em_op_sext<1>, a2},
        {"ZEXT 0", [](TmsAssembler& a) { a.Zext(A2, 0); }, em_op_zext<0>, a2},
        {"ZEXT 1", [](TmsAssembler& a) { a.Zext(A2, 1); }, em_op_zext<1>, a2},
        {"EXGF 1", [](TmsAssembler& a) { a.Exgf(A2, 1); }, em_op_exgf, a2, 0x200},
        {"MOVI IW", [](TmsAssembler& a) { a.Movi(0xFFFF8000u, A2); }, em_op_movi_w, a2, 0xFFFF8000u},
        {"MOVI IL", [](TmsAssembler& a) { a.Movi(0x12345678u, A2); }, em_op_movi_l, a2, 0x12345678u},
        {"ADDI IW", [](TmsAssembler& a) { a.Addi(-5, A2); }, em_op_addi_w, a2, 0xFFFFFFFBu},
        {"ADDI IL", [](TmsAssembler& a) { a.Addi(0x10000, A2); }, em_op_addi_l, a2, 0x10000},
        {"SUBI IW", [](TmsAssembler& a) { a.Subi(300, A2); }, em_op_subi_w, a2, 300},
        {"SUBI IL", [](TmsAssembler& a) { a.Subi(0x87654321u, A2); }, em_op_subi_l, a2, 0x87654321u},
        {"CMPI IW", [](TmsAssembler& a) { a.Cmpi(-2, A2); }, em_op_cmpi_w, a2, 0xFFFFFFFEu},
        {"CMPI IL", [](TmsAssembler& a) { a.Cmpi(0x40000, A2); }, em_op_cmpi_l, a2, 0x40000},
        {"ANDI", [](TmsAssembler& a) { a.Andi(0xFF00FF00u, A2); }, em_op_andi, a2, 0xFF00FF00u},
        {"ORI", [](TmsAssembler& a) { a.Ori(0x00F0u, A2); }, em_op_ori, a2, 0xF0},
        {"XORI", [](TmsAssembler& a) { a.Xori(0x80000001u, A2); }, em_op_xori, a2, 0x80000001u},
        {"SETF 5,1,1", [](TmsAssembler& a) { a.Setf(5, 1, 1); }, em_op_setf, 0x0765},
        {"SETF 1,0,0", [](TmsAssembler& a) { a.Setf(1, 0, 0); }, em_op_setf_1_0_0},
        {"SETF 16,0,0", [](TmsAssembler& a) { a.Setf(16, 0, 0); }, em_op_setf_16_0_0},
        {"SETF 16,1,0", [](TmsAssembler& a) { a.Setf(16, 1, 0); }, em_op_setf_16_1_0},
        {"JRGT short", [](TmsAssembler& a) { a.Label("s"); a.JrShort(GT, "s"); }, em_op_jr_short[GT], -1},
        {"JRLE long", [](TmsAssembler& a) { a.JrLong(LE, "t"); a.Label("t"); }, em_op_jr_long[LE], 0},
        {"JANN", [](TmsAssembler& a) { a.Ja(NN, 0xFF801230u); }, em_op_ja[NN], 0xFF801230u},
        {"DSJ", [](TmsAssembler& a) { a.Label("s"); a.Dsj(B3, "s"); }, em_op_dsj, -2, b3},
        {"DSJEQ", [](TmsAssembler& a) { a.Label("s"); a.Dsjeq(A2, "s"); }, em_op_dsjeq, -2, a2},
        {"DSJNE", [](TmsAssembler& a) { a.Label("s"); a.Dsjne(A2, "s"); }, em_op_dsjne, -2, a2},
        {"DSJS back 1", [](TmsAssembler& a) { a.Label("s"); a.Dsjs(A2, "s"); }, em_op_dsjs, 0x3C22, a2},
        {"CALLA", [](TmsAssembler& a) { a.Calla(0xFF812340u); }, em_op_calla, 0xFF812340u},
        {"CALLR", [](TmsAssembler& a) { a.Callr("t"); a.Nop(); a.Label("t"); }, em_op_callr, 1},
        {"RETS 3", [](TmsAssembler& a) { a.Rets(3); }, em_op_rets, 48},
        {"RETI", [](TmsAssembler& a) { a.Reti(); }, em_op_reti},
        {"TRAP 7", [](TmsAssembler& a) { a.Trap(7); }, em_op_trap, 7},
        {"PUSHST", [](TmsAssembler& a) { a.Pushst(); }, em_op_pushst},
        {"POPST", [](TmsAssembler& a) { a.Popst(); }, em_op_popst},
        {"DINT", [](TmsAssembler& a) { a.Dint(); }, em_op_dint},
        {"EINT", [](TmsAssembler& a) { a.Eint(); }, em_op_eint},
        {"SETC", [](TmsAssembler& a) { a.Setc(); }, em_op_setc},
        {"CLRC", [](TmsAssembler& a) { a.Clrc(); }, em_op_clrc},
        {"NOP", [](TmsAssembler& a) { a.Nop(); }, em_op_nop},
        {"EMU", [](TmsAssembler& a) { a.Emu(); }, em_default_op},
        {"MMTM", [](TmsAssembler& a) { a.Mmtm(SP, {A0, A1, SP}); }, em_op_mmtm, 0xC001, 0x098F},
        {"MMFM", [](TmsAssembler& a) { a.Mmfm(B3, {B0, B1, B14}); }, em_op_mmfm, 0x4003, 0x09B3},
        {"MOVE Rs,*Rd 1", [](TmsAssembler& a) { a.MoveRsInd(A1, A2, 1); }, em_op_move_rs_ind<1>, a2, a1},
        {"MOVE Rs,-*Rd", [](TmsAssembler& a) { a.MoveRsPredec(A1, A2, 0); }, em_op_move_rs_predec<0>, a2, a1},
        {"MOVE Rs,*Rd+", [](TmsAssembler& a) { a.MoveRsPostinc(A1, A2, 0); }, em_op_move_rs_postinc<0>, a2, a1},
        {"MOVE *Rs,Rd", [](TmsAssembler& a) { a.MoveIndRd(A1, A2, 0); }, em_op_move_ind_rd<0>, a2, a1},
        {"MOVE -*Rs,Rd", [](TmsAssembler& a) { a.MovePredecRd(A1, A2, 1); }, em_op_move_predec_rd<1>, a2, a1},
        {"MOVE *Rs+,Rd", [](TmsAssembler& a) { a.MovePostincRd(A1, A2, 0); }, em_op_move_postinc_rd<0>, a2, a1},
        {"MOVE *Rs,*Rd", [](TmsAssembler& a) { a.MoveIndInd(A1, A2, 0); }, em_op_move_ind_ind<0>, a2, a1},
        {"MOVE -*Rs,-*Rd", [](TmsAssembler& a) { a.MovePredecPredec(A1, A2, 0); }, em_op_move_predec_predec<0>, a2, a1},
        {"MOVE *Rs+,*Rd+", [](TmsAssembler& a) { a.MovePostincPostinc(A1, A2, 1); }, em_op_move_postinc_postinc<1>, a2, a1},
        {"MOVE Rs,*Rd(d)", [](TmsAssembler& a) { a.MoveRsDisp(A1, A2, -8, 0); }, em_op_move_rs_disp<0>, 0xB022, 0xFFFFFFF8u},
        {"MOVE *Rs(d),Rd", [](TmsAssembler& a) { a.MoveDispRd(A1, 8, A2, 1); }, em_op_move_disp_rd<1>, 0xB622, 8},
        {"MOVE *Rs(d),*Rd+", [](TmsAssembler& a) { a.MoveDispPostinc(A1, 8, A2, 0); }, em_op_move_disp_postinc<0>, 0xD022, 8},
        {"MOVE *Rs(d),*Rd(d)", [](TmsAssembler& a) { a.MoveDispDisp(A1, 2, A2, -1, 0); }, em_op_move_disp_disp<0>, 0xB822, 0xFFFF0002u},
        {"MOVE @A,Rd", [](TmsAssembler& a) { a.MoveAbsRd(0x01000020, A2, 1); }, em_op_move_abs_rd<1>, a2, 0x01000020},
        {"MOVE Rs,@A", [](TmsAssembler& a) { a.MoveRsAbs(B3, 0x01000020, 0); }, em_op_move_rs_abs<0>, b3, 0x01000020},
        {"MOVE @A,*Rd+", [](TmsAssembler& a) { a.MoveAbsPostinc(0x01000020, A2, 1); }, em_op_move_abs_postinc<1>, a2, 0x01000020},
        {"MOVE @A,@A", [](TmsAssembler& a) { a.MoveAbsAbs(0x01000020, 0x01000040, 1); }, em_op_move_abs_abs<1>, 0x01000020, 0x01000040},
        {"MOVB Rs,*Rd", [](TmsAssembler& a) { a.MovbRsInd(A1, A2); }, em_op_movb_rs_ind, a2, a1},
        {"MOVB *Rs,Rd", [](TmsAssembler& a) { a.MovbIndRd(A1, A2); }, em_op_movb_ind_rd, a1, a2},
        {"MOVB *Rs,*Rd", [](TmsAssembler& a) { a.MovbIndInd(A1, A2); }, em_op_movb_ind_ind, a1, a2},
        {"MOVB Rs,*Rd(d)", [](TmsAssembler& a) { a.MovbRsDisp(A1, A2, 16); }, em_op_movb_rs_disp, 16, 0xAC22},
        {"MOVB *Rs(d),Rd", [](TmsAssembler& a) { a.MovbDispRd(A1, -16, A2); }, em_op_movb_disp_rd, 0xFFFFFFF0u, 0xAE22},
        {"MOVB *Rs(d),*Rd(d)", [](TmsAssembler& a) { a.MovbDispDisp(A1, 1, A2, 2); }, em_op_movb_disp_disp, 0xBC22, 0x00020001},
        {"MOVB @A,Rd", [](TmsAssembler& a) { a.MovbAbsRd(0x01000008, A2); }, em_op_movb_abs_rd, a2, 0x01000008},
        {"MOVB Rs,@A", [](TmsAssembler& a) { a.MovbRsAbs(A2, 0x01000008); }, em_op_movb_rs_abs, 0x01000008, a2},
        {"MOVB @A,@A", [](TmsAssembler& a) { a.MovbAbsAbs(0x01000008, 0x01000010); }, em_op_movb_abs_abs, 0x01000008, 0x01000010},
        {"ADDXY", [](TmsAssembler& a) { a.Addxy(A1, A2); }, em_op_addxy, a1, a2},
        {"SUBXY", [](TmsAssembler& a) { a.Subxy(A1, A2); }, em_op_subxy, a1, a2},
        {"CMPXY", [](TmsAssembler& a) { a.Cmpxy(A1, A2); }, em_op_cmpxy, a1, a2},
        {"CPW", [](TmsAssembler& a) { a.Cpw(A1, A2); }, em_op_cpw, a1, a2},
        {"CVXYL", [](TmsAssembler& a) { a.Cvxyl(A1, A2); }, em_op_cvxyl, a1, a2},
        {"DRAV", [](TmsAssembler& a) { a.Drav(A1, A2); }, em_op_drav, a1, a2},
        {"PIXT Rs,*Rd", [](TmsAssembler& a) { a.PixtRsInd(A1, A2); }, em_op_pixt_rs_ind, a1, a2},
        {"PIXT Rs,*Rd.XY", [](TmsAssembler& a) { a.PixtRsIndXY(A1, A2); }, em_op_pixt_rs_indxy, a1, a2},
        {"PIXT *Rs,Rd", [](TmsAssembler& a) { a.PixtIndRd(A1, A2); }, em_op_pixt_ind_rd, a1, a2},
        {"PIXT *Rs,*Rd", [](TmsAssembler& a) { a.PixtIndInd(A1, A2); }, em_op_pixt_ind_ind, a1, a2},
        {"PIXT *Rs.XY,Rd", [](TmsAssembler& a) { a.PixtIndXYRd(A1, A2); }, em_op_pixt_indxy_rd, a1, a2},
        {"PIXT *Rs.XY,*Rd.XY", [](TmsAssembler& a) { a.PixtIndXYIndXY(A1, A2); }, em_op_pixt_indxy_indxy, a1, a2},
        {"PIXBLT B,XY", [](TmsAssembler& a) { a.PixbltBXY(); }, em_op_pixblt_bxy},
        {"FILL XY", [](TmsAssembler& a) { a.FillXY(); }, em_op_fill_xy},
    };
    for (const Case& c : cases) {
        // A fresh harness per case, so em_slots[0] always holds this case's first instruction.
        TmsHarness h;
        c.emit(h.a);
        // Load runs the pre-decode that fills em_slots.
        h.Load();
        const EmSlot& s = em_slots[0];
        // The executor is compared for every case, even those with both operands at kAny.
        EXPECT_EQ(s.exec, c.exec) << c.text << ": " << h.Here();
        if (c.op1 != kAny) {
            // Negative expectations compare as their 32-bit two's-complement pattern, so DSJ's -2
            // must be 0xFFFFFFFE.
            EXPECT_EQ(s.op1, uint32_t(c.op1)) << c.text;
        }
        if (c.op2 != kAny) {
            EXPECT_EQ(s.op2, uint32_t(c.op2)) << c.text;
        }
    }
}

} // namespace
