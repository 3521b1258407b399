// The test assembler against encodings known from the processor's manuals (octal, as they are written).
#include <functional>
#include <stdexcept>

#include "T11TestMachine.h"

using namespace t11asm;

namespace {

// Each case emits code through the lambda into a fresh assembler and lists the words Finish must
// return.
struct EncodingCase {
    const char *text;
    std::function<void(T11Assembler &)> emit;
    std::vector<uint16_t> words;
};

TEST(T11Assembler, KnownEncodings) {
    // Extension words follow the instruction word, the source's before the destination's. The -2
    // in MOV 4(R2),@-2(R3) is stored as 0177776, and Rel(0x1010) taken from the instruction's end
    // at 0x1004 gives 0x000C.
    const EncodingCase cases[] = {
        {"MOV R0,R1", [](T11Assembler &a) { a.Mov(R0, R1); }, {010001}},
        {"MOV #5,R0", [](T11Assembler &a) { a.Mov(Imm(5), R0); }, {012700, 5}},
        {"MOVB (R0)+,(R1)+", [](T11Assembler &a) { a.Movb(PostInc(R0), PostInc(R1)); }, {0112021}},
        {"MOV @#1400,-(SP)", [](T11Assembler &a) { a.Mov(Abs(0x1400), PreDec(SP)); }, {013746, 0x1400}},
        {"MOV 4(R2),@-2(R3)",
         [](T11Assembler &a) { a.Mov(Idx(4, R2), IdxDef(-2, R3)); },
         {016273, 4, 0177776}},
        {"ADD @(R4)+,@-(R5)", [](T11Assembler &a) { a.Add(PostIncDef(R4), PreDecDef(R5)); }, {063455}},
        {"SUB (R1),R2", [](T11Assembler &a) { a.Sub(Ind(R1), R2); }, {0161102}},
        {"CMPB #200,R0", [](T11Assembler &a) { a.Cmpb(Imm(0x80), R0); }, {0122700, 0x80}},
        {"BIS #4,@#1600", [](T11Assembler &a) { a.Bis(Imm(4), Abs(0x1600)); }, {052737, 4, 0x1600}},
        {"BIC R1,R2", [](T11Assembler &a) { a.Bic(R1, R2); }, {040102}},
        {"BITB R3,(R4)", [](T11Assembler &a) { a.Bitb(R3, Ind(R4)); }, {0130314}},
        {"BISB @#1C00,R0", [](T11Assembler &a) { a.Bisb(Abs(0x1C00), R0); }, {0153700, 0x1C00}},
        {"XOR R2,(R3)", [](T11Assembler &a) { a.Xor(R2, Ind(R3)); }, {074213}},
        {"CLR R0", [](T11Assembler &a) { a.Clr(R0); }, {005000}},
        {"CLRB (R1)", [](T11Assembler &a) { a.Clrb(Ind(R1)); }, {0105011}},
        {"COM R1", [](T11Assembler &a) { a.Com(R1); }, {005101}},
        {"INC R2", [](T11Assembler &a) { a.Inc(R2); }, {005202}},
        {"DECB R3", [](T11Assembler &a) { a.Decb(R3); }, {0105303}},
        {"NEG R4", [](T11Assembler &a) { a.Neg(R4); }, {005404}},
        {"ADC R5", [](T11Assembler &a) { a.Adc(R5); }, {005505}},
        {"SBCB R0", [](T11Assembler &a) { a.Sbcb(R0); }, {0105600}},
        {"TST (SP)+", [](T11Assembler &a) { a.Tst(PostInc(SP)); }, {005726}},
        {"RORB (R2)+", [](T11Assembler &a) { a.Rorb(PostInc(R2)); }, {0106022}},
        {"ROL R1", [](T11Assembler &a) { a.Rol(R1); }, {006101}},
        {"ASR R2", [](T11Assembler &a) { a.Asr(R2); }, {006202}},
        {"ASL R3", [](T11Assembler &a) { a.Asl(R3); }, {006303}},
        {"SWAB R1", [](T11Assembler &a) { a.Swab(R1); }, {000301}},
        {"SXT R4", [](T11Assembler &a) { a.Sxt(R4); }, {006704}},
        {"MFPS R0", [](T11Assembler &a) { a.Mfps(R0); }, {0106700}},
        {"MTPS #0", [](T11Assembler &a) { a.Mtps(Imm(0)); }, {0106427, 0}},
        {"JMP (R1)", [](T11Assembler &a) { a.Jmp(Ind(R1)); }, {000111}},
        {"JSR PC,@#8100", [](T11Assembler &a) { a.Jsr(PC, Abs(0x8100)); }, {004737, 0x8100}},
        {"JSR R5,@(SP)+", [](T11Assembler &a) { a.Jsr(R5, PostIncDef(SP)); }, {004536}},
        {"RTS PC", [](T11Assembler &a) { a.Rts(PC); }, {000207}},
        {"RTS R5", [](T11Assembler &a) { a.Rts(R5); }, {000205}},
        {"HALT/WAIT/RTI/NOP",
         [](T11Assembler &a) {
             a.Halt();
             a.Wait();
             a.Rti();
             a.Nop();
         },
         {0, 1, 2, 000240}},
        {"CLC/SEC/CCC/SCC",
         [](T11Assembler &a) {
             a.Clc();
             a.Sec();
             a.Ccc(15);
             a.Scc(15);
         },
         {000241, 000261, 000257, 000277}},
        {"EMT 5/TRAP 1",
         [](T11Assembler &a) {
             a.Emt(5);
             a.Trap(1);
         },
         {0104005, 0104401}},
        {"BR .",
         [](T11Assembler &a) {
             // BR to itself is offset -1, whose low byte 0377 gives 000777.
             a.Label("top");
             a.Br("top");
         },
         {000777}},
        {"BNE .+2",
         [](T11Assembler &a) {
             // A branch to the very next word has offset 0.
             a.Bne("next");
             a.Label("next");
         },
         {001000}},
        {"BCS .+4 / BHI back",
         [](T11Assembler &a) {
             a.Label("b");
             // Offsets count words from the address after the branch. BCS at 0x1000 to 0x1004 is
             // +1; BHI at 0x1002 back to 0x1000 is -2, which is octal 376.
             a.Bcs("f");
             a.Bhi("b");
             a.Label("f");
         },
         {0103401, 0101376}},
        {"SOB R2,.",
         [](T11Assembler &a) {
             a.Label("l");
             // SOB counts backwards from the word after it: 0x1002 back to 0x1000 is 1, with R2 in
             // bits 8-6.
             a.Sob(R2, "l");
         },
         {077201}},
        {"MOV data,R0 (relative)",
         [](T11Assembler &a) {
             // The offset runs from the end of the instruction at 0x1004 to data at 0x1006, giving
             // 2.
             a.Mov(Rel("data"), R0);
             a.Halt();
             a.Label("data");
             a.Word(0x1234);
         },
         {016700, 2, 0, 0x1234}},
        {"MOV @data,R0",
         [](T11Assembler &a) {
             // Here data follows at once at 0x1004, which is also where the instruction ends, so
             // the offset is 0.
             a.Mov(RelDef("data"), R0);
             a.Label("data");
         },
         {017700, 0}},
        {"MOV #data,R1",
         [](T11Assembler &a) {
             // An immediate label is stored as the absolute address 0x1004, not as an offset.
             a.Mov(Imm("data"), R1);
             a.Label("data");
         },
         {012701, 0x1004}},
        {"MOV R1,1010 (relative to a number)",
         [](T11Assembler &a) { a.Mov(R1, Rel(0x1010)); },
         {010167, 0x000C}},
        {"table(R0) by label",
         [](T11Assembler &a) {
             // An index by label also stores the absolute address 0x1004.
             a.Clr(Idx("t", R0));
             a.Label("t");
         },
         {005060, 0x1004}},
    };
    // Every case starts at 0x1000, which is the base for the label addresses and offsets worked
    // out above.
    for (const EncodingCase &c : cases) {
        T11Assembler a(0x1000);
        c.emit(a);
        EXPECT_EQ(a.Finish(), c.words) << c.text;
    }
}

TEST(T11Assembler, ErrorsAreReported) {
    T11Assembler unknown(0x1000);
    // A branch to a label that is never defined throws only when Finish resolves it.
    unknown.Br("nowhere");
    EXPECT_THROW(unknown.Finish(), std::runtime_error);

    T11Assembler far(0x1000);
    far.Br("far");
    // The label lands 0x400 bytes past the BR, an offset of 511 words, which is beyond the signed
    // 8-bit range.
    far.FillTo(0x1400);
    far.Label("far");
    EXPECT_THROW(far.Finish(), std::runtime_error);

    T11Assembler sobForward(0x1000);
    // SOB can only go backwards, so a forward target is an error.
    sobForward.Sob(R0, "ahead");
    sobForward.Nop();
    sobForward.Label("ahead");
    sobForward.Nop();
    EXPECT_THROW(sobForward.Finish(), std::runtime_error);

    T11Assembler twice(0x1000);
    twice.Label("x");
    // A duplicate label throws from Label itself, before Finish is reached.
    EXPECT_THROW(twice.Label("x"), std::runtime_error);
}

TEST(T11Assembler, DisassemblerReadsTheEncodingsBack) {
    struct Case {
        std::vector<uint16_t> words;
        const char *text;
    };
    // Decoding works at 0x1000 and prints numbers in hex. Branch and relative operands print as
    // resolved addresses, so 0x1004 + 2 gives 0x1006. A negative index prints as 0xFFFE, 000257
    // prints its combined clear bits, and an unknown word prints as .WORD.
    const Case cases[] = {
        {{012700, 5}, "MOV #0x5, R0"},
        {{0112021}, "MOVB (R0)+, (R1)+"},
        {{016273, 4, 0177776}, "MOV 0x4(R2), @0xFFFE(R3)"},
        {{004737, 0x8100}, "JSR PC, @#0x8100"},
        {{000777}, "BR 0x1000"},
        {{016700, 2}, "MOV 0x1006, R0"},
        {{0161102}, "SUB (R1), R2"},
        {{074213}, "XOR R2, (R3)"},
        {{0106427, 0}, "MTPS #0x0"},
        {{000257}, "CLC|CLV|CLZ|CLN"},
        {{0170000}, ".WORD 0xF000"},
    };
    for (const Case &c : cases) {
        int used = 0;
        // used must match each case's word count, which checks that extension words are consumed
        // together with their instruction.
        EXPECT_EQ(t11Disassemble(c.words.data(), static_cast<int>(c.words.size()), 0x1000, &used), c.text);
        EXPECT_EQ(used, static_cast<int>(c.words.size())) << c.text;
    }
}

} // namespace
