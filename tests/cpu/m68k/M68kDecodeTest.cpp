// Which handler each opcode word reaches, the unregistered words and the bad-opcode stop.
#include "M68kCaseRunner.h"

using namespace m68ktest;

// Where opcode ranges overlap, the later registration must win. Each entry names the handler one
// word must reach: for example, 0x6002 and 0x60FF land on the byte-displacement branch while
// 0x6000 takes the word form.
TEST(M68kDecode, RegistrationOrderSettlesOverlaps) {
    FreshMachine();
    // The table is indexed by the full 16-bit opcode word, so each check below is a direct read.
    const OpcodeHandler* t = cpu68.opcodeTable;
    struct Entry {
        uint32_t opcode;
        OpcodeHandler handler;
    };
    const Entry entries[] = {
        {0x4E68, &Board::OpMoveFromUsp},
        {0x4E60, &Board::OpMoveToUsp},
        {0x023C, &Board::OpImmediateToSr<1, false>},
        {0x0A3C, &Board::OpImmediateToSr<2, false>},
        {0x003C, &Board::OpImmediateToSr<0, false>},
        {0x007C, &Board::OpImmediateToSr<0, true>},
        {0x6000, &Board::OpBranch16<0>},
        {0x6002, &Board::OpBranch8<0>},
        {0x60FF, &Board::OpBranch8<0>},
        {0x6100, &Board::OpBranch16<1>},
        {0x4EB9, &Board::OpJsrAbsLong},
        {0x4A39, &Board::OpTstByteAbsLong},
        {0x33C0, &Board::OpMoveWordD0AbsLong},
        {0x0108, &Board::OpMovep},
        {0xB108, &Board::OpCmpm<1>},
        {0xB100, &Board::OpEorDnDn<4, 1>},
        {0xC100, &Board::OpAbcd},
        {0xC140, &Board::OpExgData},
        {0xD100, &Board::OpAddxDn<1>},
        {0x4840, &Board::OpSwap},
        {0x4850, &Board::OpPea},
        {0x7000, &Board::OpFastMoveqZeroD0},
        {0x7001, &Board::OpMoveq},
        {0x3010, &Board::OpFastMoveWordAnD0},
        {0x3210, &Board::OpMoveToDn<2>},
        {0x1040, &Board::OpMoveToMemory<1>},  // MOVE.B to An writes to address 0
        {0x3040, &Board::OpMoveA<2>},
        {0x0C48, &Board::OpCmpi<2>},  // registered for every mode, An included
    };
    for (const Entry& e : entries) EXPECT_EQ(t[e.opcode], e.handler) << std::hex << e.opcode;
    // Beyond the named words, all 65536 entries must hold some handler. ASSERT_NE ends the test at
    // the first empty entry.
    for (uint32_t w = 0; w < 0x10000; ++w) ASSERT_NE(t[w], nullptr) << std::hex << w;
}

// Instructions this core does not register must land on BadOpcode, not on a neighbouring handler.
// The list covers lines A and F and size or mode fields that the registered families leave out.
TEST(M68kDecode, InstructionsWithoutRegistrationReachBadOpcode) {
    FreshMachine();
    const uint32_t words[] = {
        0x4080,  // NEGX.L D0
        0x4180,  // CHK D0,D0
        0x4800,  // NBCD D0
        0x4AC0,  // TAS D0
        0x4E40,  // TRAP #0
        0x4AFC,  // ILLEGAL
        0x8100,  // SBCD D0,D0
        0x9100,  // SUBX.B D0,D0
        0x9188,  // SUBX.L -(A0),-(A0)
        0xC108,  // ABCD -(A0),-(A0)
        0xD108,  // ADDX.B -(A0),-(A0)
        0x57D0,  // SEQ (A0)
        0xA000,  // line A
        0xF000,  // line F
        0x00C0,  // size field 3 of ORI
        0x5008,  // ADDQ.B to An
        0x0048,  // ORI.W to An
        0x4E7A,  // MOVEC
    };
    for (uint32_t w : words) EXPECT_EQ(cpu68.opcodeTable[w], &Board::BadOpcode) << std::hex << w;
}

// A word from an unregistered family and TRAP #0 stop the machine the same way. The hold text
// names the address and the word, the PC stays on it, registers keep their values and the clock
// budget drops to 0. Fetching the word again adds no second hold, and Reset ends the hold and
// reloads SSP and PC.
TEST(M68kDecode, BadOpcodeHoldsTheMachineWithAMessageUntilReset) {
    for (uint32_t word : {0x9100u, 0x4E40u}) {
        FreshMachine();
        // Reset below takes its stack pointer from the long at 0 and its start PC from the long at
        // 4.
        Board::PokeLong(0, 0x8000);     // SSP
        Board::PokeLong(4, 0x400);      // PC
        Board::PokeWord(0x2000, word);
        cpu68.pc = 0x2000;
        D(3) = 77;
        Board::Step();
        EXPECT_EQ(Board::holds, 1);
        char expected[96];
        std::snprintf(expected, sizeof expected, "Whoa, bad opcode at 0x2000 (%04x)\nYou must restart the game.", word);
        EXPECT_EQ(Board::holdText, expected);
        EXPECT_STREQ(Board::HoldReason(), expected) << "what the module shows";
        EXPECT_EQ(cpu68.pc, 0x2000u) << "the processor stands on the word";
        EXPECT_EQ(D(3), 77u);
        EXPECT_EQ(cpu68.clocks, 0) << "the slice ends";
        Board::Step();
        EXPECT_EQ(Board::holds, 1) << "fetched again, the word is not reported again";
        EXPECT_EQ(cpu68.pc, 0x2000u);
        Board::Reset();
        EXPECT_EQ(Board::HoldReason(), nullptr) << "a reset ends the hold";
        EXPECT_EQ(cpu68.pc, 0x400u);
        EXPECT_EQ(A(7), 0x8000u);
    }
}

// The disassembler returns the text and reports how many words it consumed. DBF's target prints as
// an absolute address, 0x1002 - 2 = $1000, and an unknown word prints as dc.w.
TEST(M68kDecode, DisassemblerNamesCommonForms) {
    FreshMachine();
    struct Text {
        std::vector<uint16_t> words;
        const char* text;
    };
    const Text texts[] = {
        {{0x2A10}, "move.l (a0),d5"},
        {{0x41E8, 0x0008}, "lea $8(a0),a0"},
        {{0x48E7, 0xF000}, "movem.l d0/d1/d2/d3,-(a7)"},
        {{0x51C8, 0xFFFE}, "dbf d0,$1000"},
        {{0xE2A8}, "lsr.l d1,d0"},
        {{0x0C80, 0x0000, 0x0001}, "cmpi.l #$1,d0"},
        {{0x4E75}, "rts"},
        {{0xA000}, "dc.w $A000"},
    };
    for (const Text& t : texts) {
        uint32_t a = kCodeAddress;
        for (uint16_t w : t.words) {
            Board::PokeWord(a, w);
            a += 2;
        }
        int words = 0;
        EXPECT_EQ(Disassemble68k(kCodeAddress, [](uint32_t x) { return Board::ReadWord(x); }, &words), t.text);
        EXPECT_EQ(words, static_cast<int>(t.words.size())) << t.text;
    }
}
