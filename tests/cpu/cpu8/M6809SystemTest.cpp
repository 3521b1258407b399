// Register transfers, stack instructions, software interrupts, waits and the odd arithmetic helpers of
// the 6809 interpreter.
#include <gtest/gtest.h>

#include "Cpu8TestMachine.h"
#include "testkit/cpu/cpu8/M6809Encoder.h"

namespace {

using namespace m6809asm;

// Address where every test places its program; the expected PC values below are offsets from it.
constexpr uint16_t kStart = 0x1000;

// Register state is not held by the fixture: each test sets the fields of m6809State it relies on
// before stepping, while the board supplies memory and executes.
class M6809System : public ::testing::Test {
protected:
    // Copies the encoded bytes into the board's memory and points PC at the encoder's origin, so
    // the next Step runs the first encoded instruction.
    void Load(M6809Encoder& e) {
        e.Place(board_.Block());
        m6809State.pc = e.Origin();
    }
    M6809TestBoard board_;
};

TEST_F(M6809System, TransfersAndExchanges) {
    struct Case {
        const char* name;
        uint8_t opcode, post;
        uint16_t d, x, y;
        uint8_t cc;
        uint16_t wantD, wantX, wantY, wantPc;
        uint8_t wantCc;
    };
    // The postbyte names the source in its high nibble and the destination in its low one, using
    // the codes the rows exercise: 0 D, 1 X, 2 Y, 5 PC, 8 A, 9 B, A CC. Reading PC yields kStart +
    // 2, the address after the two-byte instruction. Pairs of different widths, a register with
    // itself and code 6 change nothing but PC.
    const Case cases[] = {
        {"TFR X,Y", 0x1F, 0x12, 0x1111, 0x2222, 0x3333, 0x50, 0x1111, 0x2222, 0x2222, kStart + 2, 0x50},
        {"EXG X,Y", 0x1E, 0x12, 0x1111, 0x2222, 0x3333, 0x50, 0x1111, 0x3333, 0x2222, kStart + 2, 0x50},
        {"TFR A,B", 0x1F, 0x89, 0x12AB, 0, 0, 0x50, 0x1212, 0, 0, kStart + 2, 0x50},
        {"EXG A,B", 0x1E, 0x89, 0x12AB, 0, 0, 0x50, 0xAB12, 0, 0, kStart + 2, 0x50},
        {"TFR A,CC", 0x1F, 0x8A, 0x0F00, 0, 0, 0x50, 0x0F00, 0, 0, kStart + 2, 0x0F},
        {"TFR CC,B", 0x1F, 0xA9, 0x0000, 0, 0, 0x55, 0x0055, 0, 0, kStart + 2, 0x55},
        {"TFR A,X mixed widths: nothing", 0x1F, 0x81, 0x1234, 0x5555, 0, 0x50, 0x1234, 0x5555, 0, kStart + 2, 0x50},
        {"TFR X,X same register: nothing", 0x1F, 0x11, 0, 0x5555, 0, 0x50, 0, 0x5555, 0, kStart + 2, 0x50},
        {"TFR with code 6: nothing", 0x1F, 0x61, 0, 0x5555, 0, 0x50, 0, 0x5555, 0, kStart + 2, 0x50},
        {"TFR PC,X", 0x1F, 0x51, 0, 0, 0, 0x50, 0, kStart + 2, 0, kStart + 2, 0x50},
        {"TFR X,PC", 0x1F, 0x15, 0, 0x2468, 0, 0x50, 0, 0x2468, 0, 0x2468, 0x50},
        {"EXG D,PC", 0x1E, 0x05, 0x3000, 0, 0, 0x50, kStart + 2, 0, 0, 0x3000, 0x50},
    };
    // Each case rewrites the same two bytes and resets PC, D, X, Y and CC, so no case depends on
    // the one before.
    for (const Case& c : cases) {
        board_.Mem(kStart) = c.opcode;
        board_.Mem(kStart + 1) = c.post;
        m6809State.pc = kStart;
        m6809State.d = c.d;
        m6809State.x = c.x;
        m6809State.y = c.y;
        m6809State.cc = c.cc;
        board_.Step();
        EXPECT_EQ(m6809State.d, c.wantD) << c.name;
        EXPECT_EQ(m6809State.x, c.wantX) << c.name;
        EXPECT_EQ(m6809State.y, c.wantY) << c.name;
        EXPECT_EQ(m6809State.pc, c.wantPc) << c.name;
        // CC is compared in full, so a transfer into CC replaces all eight bits: A = 0x0F gives CC
        // = 0x0F, discarding the 0x50 it held.
        EXPECT_EQ(m6809State.cc, c.wantCc) << c.name;
    }
}

// Every CC value survives being split into the flag words and rebuilt (TFR A,CC then TFR CC,B); the
// same for the 6800 with TAP and TPA.
TEST_F(M6809System, ConditionCodesRoundTripThroughTheFlagWords) {
    // Writing cc into the high byte of D loads A and leaves B zero, so the low byte read after TFR
    // A,CC and TFR CC,B can only have come back through CC; for cc = 0x81, D becomes 0x8100 and
    // ends as 0x8181.
    for (int cc = 0; cc < 256; ++cc) {
        board_.Mem(kStart) = 0x1F;
        board_.Mem(kStart + 1) = 0x8A;
        board_.Mem(kStart + 2) = 0x1F;
        board_.Mem(kStart + 3) = 0xA9;
        m6809State.pc = kStart;
        m6809State.d = static_cast<uint16_t>(cc << 8);
        board_.Step();
        board_.Step();
        EXPECT_EQ(m6809State.d & 0xFF, cc);

        // The 6800 half runs TAP, which copies A into the flags, then TPA, which copies them back
        // into A, the high byte of its D.
        M6800Prepare(kStart);
        m6800Image[kStart] = 0x06;     // TAP
        m6800Image[kStart + 1] = 0x07; // TPA
        m6800State.d = static_cast<uint16_t>(cc << 8);
        M6800Step();
        // Clearing D between the two steps makes sure A after TPA is rebuilt from the flags rather
        // than left over from the load.
        m6800State.d = 0;
        M6800Step();
        EXPECT_EQ(m6800State.d >> 8, cc);
    }
}

TEST_F(M6809System, PushAndPullOrder) {
    M6809Encoder e(kStart);
    // PSHS with 0xFF pushes all eight registers as 12 bytes and costs 13 cycles; the PULU after it
    // pulls a full frame through U.
    e.Post(PSHS, 0xFF);
    e.Post(PULU, 0xFF);
    Load(e);
    m6809State.s = 0x8000;
    m6809State.u = 0x7000;
    m6809State.d = 0x0102;
    m6809State.dp = 0x03;
    m6809State.x = 0x0405;
    m6809State.y = 0x0607;
    m6809State.cc = 0x50;
    EXPECT_EQ(board_.Step(), 13);
    // CC at the lowest address, then A, B, DP, X, Y, U, PC.
    const uint8_t want[12] = {0x50, 0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x70, 0x00, 0x10, 0x02};
    // The pushed PC is 0x1002, the address of the PULU that follows the two-byte PSHS; U appears
    // as 0x7000 and S drops by the 12 bytes pushed.
    EXPECT_EQ(m6809State.s, 0x8000 - 12);
    for (int i = 0; i < 12; ++i) EXPECT_EQ(board_.Mem(0x8000 - 12 + i), want[i]) << i;
    // Pull the same frame through U: the S slot goes to S.
    for (int i = 0; i < 12; ++i) board_.Mem(0x7000 - 12 + i) = want[i];
    // In a U frame the slot at offset 8, which held U when pushed through S, loads S; its high
    // byte becomes 0x66 and the low byte stays 0x00.
    board_.Mem(0x7000 - 12 + 8) = 0x66; // S to 0x6600
    board_.Mem(0x7000 - 12 + 10) = 0x20; // PC to 0x2002
    // CC is changed to 0x5F so the check below can tell a pulled CC from the 0x50 already held.
    board_.Mem(0x7000 - 12) = 0x5F;     // CC
    // U points at the lowest byte of the frame; after 12 bytes are pulled it is back at 0x7000.
    m6809State.u = 0x7000 - 12;
    // Registers are zeroed so the later checks prove their values came from memory.
    m6809State.d = m6809State.x = m6809State.y = 0;
    m6809State.dp = 0;
    // This Step executes PULU, since the push left PC at 0x1002.
    EXPECT_EQ(board_.Step(), 13);
    EXPECT_EQ(m6809State.u, 0x7000);
    EXPECT_EQ(m6809State.s, 0x6600);
    EXPECT_EQ(m6809State.pc, 0x2002);
    EXPECT_EQ(m6809State.d, 0x0102);
    EXPECT_EQ(m6809State.x, 0x0405);
    EXPECT_EQ(m6809State.cc, 0x5F);
}

TEST_F(M6809System, SoftwareInterruptsPushEverythingAndRtiRestoresIt) {
    struct Case {
        int32_t opcode;
        uint16_t vector;
        int cycles;
        bool masks;
    };
    // SWI2 and SWI3 carry a page prefix, so their encoder values exceed 0xFF and the instruction
    // is two bytes long; only SWI sets the 0x50 bits of CC.
    const Case cases[] = {{SWI, 0xFFFA, 19, true}, {SWI2, 0xFFF4, 20, false}, {SWI3, 0xFFF2, 20, false}};
    for (const Case& c : cases) {
        M6809Encoder e(kStart);
        e.Inh(c.opcode);
        Load(e);
        // The vector leads to a single RTI at 0x3000, so the second Step returns from the
        // interrupt.
        board_.Poke16(c.vector, 0x3000);
        board_.Mem(0x3000) = static_cast<uint8_t>(RTI);
        m6809State.s = 0x8000;
        m6809State.d = 0xA1B2;
        m6809State.x = 0x1234;
        m6809State.cc = 0x01;
        EXPECT_EQ(board_.Step(), c.cycles);
        EXPECT_EQ(m6809State.pc, 0x3000);
        EXPECT_EQ(m6809State.s, 0x8000 - 12);
        // The whole frame is pushed, so CC 0x01 lands at the lowest address with 0x80 added to
        // mark a full frame.
        EXPECT_EQ(board_.Mem(0x8000 - 12), 0x81) << "CC pushed with E";
        EXPECT_EQ(m6809State.cc & 0x50, c.masks ? 0x50 : 0x00);
        // D and X are cleared so matching values after RTI show they were pulled from the frame.
        m6809State.d = 0;
        m6809State.x = 0;
        EXPECT_EQ(board_.Step(), 15) << "RTI of a whole frame";
        // The return address is the byte after the interrupt instruction: kStart + 1 for SWI,
        // kStart + 2 for the prefixed forms.
        EXPECT_EQ(m6809State.pc, kStart + (c.opcode > 0xFF ? 2 : 1));
        EXPECT_EQ(m6809State.d, 0xA1B2);
        EXPECT_EQ(m6809State.x, 0x1234);
        EXPECT_EQ(m6809State.s, 0x8000);
    }
}

TEST_F(M6809System, RtiWithoutEntireFlagPullsOnlyCcAndPc) {
    board_.Mem(kStart) = static_cast<uint8_t>(RTI);
    // The pulled CC 0x05 has 0x80 clear, so RTI takes the short frame: CC from 0x7FFD and PC from
    // 0x7FFE, three bytes in all, leaving S at 0x8000 and D untouched.
    board_.Mem(0x7FFD) = 0x05;
    board_.Poke16(0x7FFE, 0x2000);
    m6809State.pc = kStart;
    m6809State.s = 0x7FFD;
    m6809State.d = 0x7777;
    EXPECT_EQ(board_.Step(), 6);
    EXPECT_EQ(m6809State.pc, 0x2000);
    EXPECT_EQ(m6809State.cc, 0x05);
    EXPECT_EQ(m6809State.d, 0x7777);
    EXPECT_EQ(m6809State.s, 0x8000);
}

TEST_F(M6809System, RtiStepsPastSyncAndCwai) {
    // RTI returning to a SYNC (0x13, one byte) or CWAI (0x3C, two bytes) resumes after it rather
    // than on it, at 0x2001 or 0x2002; the pulled CC 0x00 selects the short frame.
    for (uint8_t waiting : {uint8_t(0x13), uint8_t(0x3C)}) {
        board_.Mem(kStart) = static_cast<uint8_t>(RTI);
        board_.Mem(0x2000) = waiting;
        board_.Mem(0x7FFD) = 0x00;
        board_.Poke16(0x7FFE, 0x2000);
        m6809State.pc = kStart;
        m6809State.s = 0x7FFD;
        board_.Step();
        EXPECT_EQ(m6809State.pc, waiting == 0x13 ? 0x2001 : 0x2002);
    }
}

TEST_F(M6809System, CwaiAndSyncWaitOnThemselves) {
    M6809Encoder e(kStart);
    // CWAI ANDs its mask into CC and then sets 0x80: 0x5F & 0xEF = 0x4F, and adding 0x80 gives
    // 0xCF.
    e.Post(CWAI, 0xEF);
    Load(e);
    m6809State.cc = 0x5F;
    EXPECT_EQ(board_.Step(), 20);
    // PC stays at kStart because the instruction waits by being executed again, charging 20 cycles
    // each time.
    EXPECT_EQ(m6809State.pc, kStart);
    EXPECT_EQ(m6809State.cc, 0xCF) << "I cleared by the mask, E set";
    EXPECT_EQ(board_.Step(), 20);
    EXPECT_EQ(m6809State.pc, kStart);

    // SYNC overwrites the CWAI's first byte; PC is still kStart, and it likewise stays there at 13
    // cycles per Step.
    board_.Mem(kStart) = 0x13;
    EXPECT_EQ(board_.Step(), 13);
    EXPECT_EQ(m6809State.pc, kStart);
}

TEST_F(M6809System, ArithmeticHelpers) {
    struct Case {
        const char* name;
        int32_t opcode;
        uint16_t d, x;
        uint8_t cc;
        uint16_t wantD, wantX;
        uint8_t wantCc;
    };
    // MUL multiplies A by B into D and copies bit 7 of the result into C: 0x0C * 0x0B = 0x0084
    // sets C. A zero product sets Z (0x04) and leaves the 0x0A bits as they were. SEX fills A from
    // bit 7 of B; ABX adds B to X unsigned with 16-bit wrap and no flag change: 0xFFFF + 2 =
    // 0x0001.
    const Case cases[] = {
        {"MUL", MUL, 0xFFFF, 0, 0x00, 0xFE01, 0, 0x00},
        {"MUL C from bit 7", MUL, 0x0C0B, 0, 0x00, 0x0084, 0, 0x01},
        {"MUL zero keeps N and V", MUL, 0x0012, 0, 0x0A, 0x0000, 0, 0x0E},
        {"SEX negative", SEX, 0x0080, 0, 0x02, 0xFF80, 0, 0x0A},
        {"SEX zero", SEX, 0x5500, 0, 0x08, 0x0000, 0, 0x04},
        {"ABX unsigned", ABX, 0x00FF, 0x1000, 0x00, 0x00FF, 0x10FF, 0x00},
        {"ABX wraps", ABX, 0x0002, 0xFFFF, 0x00, 0x0002, 0x0001, 0x00},
        {"NEGA 0x80: V stays clear", NEGA, 0x8000, 0, 0x02, 0x8000, 0, 0x09},
        {"NEGA 0: C clear", NEGA, 0x0000, 0, 0x01, 0x0000, 0, 0x04},
        {"ASLA 0x40 sets V", ASLA, 0x4000, 0, 0x00, 0x8000, 0, 0x0A},
    };
    // NEGA of 0x80 yields 0x80 with N and C set and the entry 0x02 bit cleared; NEGA of 0 sets Z
    // and clears the entry C; ASLA of 0x40 gives 0x80, setting N and 0x02.
    for (const Case& c : cases) {
        M6809Encoder e(kStart);
        e.Inh(c.opcode);
        Load(e);
        m6809State.d = c.d;
        m6809State.x = c.x;
        m6809State.cc = c.cc;
        board_.Step();
        EXPECT_EQ(m6809State.d, c.wantD) << c.name;
        EXPECT_EQ(m6809State.x, c.wantX) << c.name;
        // The mask 0x2F compares only the 0x20 bit and the low four flags, so the 0x50 and 0x80
        // bits of CC are ignored.
        EXPECT_EQ(m6809State.cc & 0x2F, c.wantCc) << c.name;
    }
}

TEST_F(M6809System, CallsAndReturns) {
    M6809Encoder e(kStart);
    auto sub = e.NewLabel();
    auto far = e.NewLabel();
    e.Branch(BSR, sub);              // 0x1000
    e.Branch(LBSR, far);             // 0x1002
    e.Ext(JSR, 0x3000);              // 0x1005
    e.Inh(NOP);                      // 0x1008
    e.Bind(sub);
    e.Inh(RTS);
    e.Bind(far);
    e.Inh(RTS);
    // The encoder lays out BSR (2 bytes), LBSR (3), JSR extended (3) and NOP, then one RTS at each
    // label; a third RTS at 0x3000 serves the JSR, and the NOP never runs.
    Load(e);
    board_.Mem(0x3000) = static_cast<uint8_t>(RTS);
    m6809State.s = 0x8000;
    struct Step {
        int cycles;
        uint16_t pc, stackTop;
    };
    // Each call pushes the address after itself, leaving S at 0x7FFE; a zero stackTop marks a
    // return, which must bring S back to 0x8000. Calls cost 7 for BSR, 9 for LBSR and 8 for JSR,
    // and each RTS costs 5.
    const Step steps[] = {{7, e.AddressOf(sub), kStart + 2}, {5, kStart + 2, 0},
                          {9, e.AddressOf(far), kStart + 5}, {5, kStart + 5, 0},
                          {8, 0x3000, kStart + 8},           {5, kStart + 8, 0}};
    for (const Step& s : steps) {
        EXPECT_EQ(board_.Step(), s.cycles) << m6809Disassemble(m6809State.pc);
        EXPECT_EQ(m6809State.pc, s.pc);
        if (s.stackTop) {
            EXPECT_EQ(m6809State.s, 0x7FFE);
            EXPECT_EQ(board_.Peek16(0x7FFE), s.stackTop);
        } else {
            EXPECT_EQ(m6809State.s, 0x8000);
        }
    }
}

TEST_F(M6809System, ShortBranchConditions) {
    // For each condition: the CC values under which it branches, checked against all 16 N Z V C sets.
    auto taken = [](int code, int n, int z, int v, int c) {
        switch (code) {
        case 0: return true;
        case 1: return false;
        case 2: return !c && !z;
        case 3: return c || z;
        case 4: return !c;
        case 5: return c != 0;
        case 6: return !z;
        case 7: return z != 0;
        case 8: return !v;
        case 9: return v != 0;
        case 10: return !n;
        case 11: return n != 0;
        case 12: return n == v;
        case 13: return n != v;
        case 14: return !z && n == v;
        default: return z || n != v;
        }
    };
    for (int code = 0; code < 16; ++code) {
        // flags holds N, Z, V and C in bits 3 to 0, the CC layout decoded below.
        for (int flags = 0; flags < 16; ++flags) {
            for (bool isLong : {false, true}) {
                uint16_t at = kStart;
                if (isLong) {
                    board_.Mem(at++) = 0x10;
                    // 0x10 0x20 is not a long branch, so code 0 is tested only in short form; the
                    // prefix byte already written is overwritten by the next case.
                    if (code == 0) continue; // LBRA is 0x16 on the main page
                }
                board_.Mem(at++) = static_cast<uint8_t>(0x20 + code);
                // Offsets are 0x10 short and 0x0110 long, so a taken branch lands 0x10 or 0x110
                // past the next instruction: 0x1012 short, 0x1114 long.
                if (isLong) board_.Mem(at++) = 0x01;
                board_.Mem(at++) = 0x10;
                m6809State.pc = kStart;
                m6809State.cc = static_cast<uint8_t>(flags);
                // A branch costs 3 cycles short and 5 long whether or not it is taken.
                EXPECT_EQ(board_.Step(), isLong ? 5 : 3);
                const int n = flags >> 3 & 1, z = flags >> 2 & 1, v = flags >> 1 & 1, c = flags & 1;
                const uint16_t next = at;
                const uint16_t want = taken(code, n, z, v, c) ? next + (isLong ? 0x110 : 0x10) : next;
                EXPECT_EQ(m6809State.pc, want) << "code " << code << " flags " << flags << (isLong ? " long" : "");
            }
        }
    }
}

} // namespace
