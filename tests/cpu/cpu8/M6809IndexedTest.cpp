// Every indexed addressing mode of the 6809 interpreter, on every index register, plain and indirect:
// effective address, extra cycles and the change to the register.
#include <gtest/gtest.h>

#include "Cpu8TestMachine.h"
#include "testkit/cpu/cpu8/M6809Encoder.h"

namespace {

using m6809asm::Indexed;
using m6809asm::Reg;

constexpr uint16_t kStart = 0x1000;
constexpr uint16_t kBase = 0x4000; // every index register starts here

struct Mode {
    const char* name;
    Indexed (*make)(Reg);
    int32_t offset;  // effective address = register (before any pre-decrement) + offset, before indirection
    int step;        // change to the register
    int extra;       // extra cycles, plain
    int extraIndirect; // -1: no indirect form
    bool fromPc = false;   // address relative to the PC after the operand
    bool absolute = false; // address = offset
};

// A = 0x80 (-128), B = 0x05, D = 0x8005.
const Mode kModes[] = {
    {"5-bit +15", [](Reg r) { return Indexed::Offset5(r, 15); }, 15, 0, 1, -1},
    {"5-bit -16", [](Reg r) { return Indexed::Offset5(r, -16); }, -16, 0, 1, -1},
    {",R+", Indexed::PostInc1, 0, 1, 2, 5},
    {",R++", Indexed::PostInc2, 0, 2, 3, 6},
    {",-R", Indexed::PreDec1, -1, -1, 2, 5},
    {",--R", Indexed::PreDec2, -2, -2, 3, 6},
    {",R", Indexed::Zero, 0, 0, 0, 3},
    {"B,R", Indexed::AccB, 5, 0, 1, 4},
    {"A,R", Indexed::AccA, -128, 0, 1, 4},
    {"8-bit -2,R", [](Reg r) { return Indexed::Offset8(r, -2); }, -2, 0, 1, 4},
    {"16-bit $1234,R", [](Reg r) { return Indexed::Offset16(r, 0x1234); }, 0x1234, 0, 4, 7},
    {"D,R", Indexed::AccD, 0x8005, 0, 4 /* 5 on X, below */, 7},
    {"8-bit +16,PC", [](Reg) { return Indexed::Pc8(16); }, 16, 0, 1, 4, true},
    {"16-bit -$300,PC", [](Reg) { return Indexed::Pc16(-0x300); }, -0x300, 0, 5, 8, true},
    {"absolute $2345", [](Reg) { return Indexed::Absolute(0x2345); }, 0x2345, 0, 2, 5, false, true},
};

uint16_t& Register(Reg r) {
    switch (r) {
    case Reg::X: return m6809State.x;
    case Reg::Y: return m6809State.y;
    case Reg::U: return m6809State.u;
    default: return m6809State.s;
    }
}

class M6809Indexed : public ::testing::Test {
protected:
    void SetUp() override {
        // A pattern in memory so that indirect addresses read back distinct words.
        for (uint32_t a = 0; a < 0x10000; ++a) board_.Mem(a) = static_cast<uint8_t>(a * 7 + (a >> 8) + 3);
    }

    // Runs LEAU (or LEAX when R is U) with the operand; returns cycles and the effective address.
    int Lea(Reg r, const Indexed& operand, uint16_t* ea, uint16_t* pcAfterOperand) {
        M6809Encoder e(kStart);
        e.Idx(r == Reg::U ? m6809asm::LEAX : m6809asm::LEAU, operand);
        e.Place(board_.Block());
        *pcAfterOperand = e.Here();
        m6809State.pc = kStart;
        m6809State.x = m6809State.y = m6809State.u = m6809State.s = kBase;
        m6809State.d = 0x8005;
        const int cycles = board_.Step();
        *ea = r == Reg::U ? m6809State.x : m6809State.u;
        return cycles;
    }

    M6809TestBoard board_;
};

TEST_F(M6809Indexed, EveryModeOnEveryRegister) {
    for (Reg r : {Reg::X, Reg::Y, Reg::U, Reg::S}) {
        for (const Mode& mode : kModes) {
            for (bool indirect : {false, true}) {
                if (indirect && mode.extraIndirect < 0) continue;
                Indexed operand = mode.make(r);
                if (indirect) operand = operand.Indirect();
                uint16_t ea = 0, pcAfter = 0;
                const int cycles = Lea(r, operand, &ea, &pcAfter);
                uint16_t address;
                if (mode.absolute) address = static_cast<uint16_t>(mode.offset);
                else if (mode.fromPc) address = static_cast<uint16_t>(pcAfter + mode.offset);
                else address = static_cast<uint16_t>(kBase + mode.offset);
                const uint16_t want = indirect ? board_.Peek16(address) : address;
                int extra = indirect ? mode.extraIndirect : mode.extra;
                if (!indirect && std::string(mode.name) == "D,R" && r == Reg::X) extra = 5;
                const std::string what = std::string(mode.name) + (indirect ? " indirect" : "") + " on " +
                                         "XYUS"[r] + ": " + m6809Disassemble(kStart);
                EXPECT_EQ(ea, want) << what;
                EXPECT_EQ(cycles, 4 + extra) << what;
                const bool pcOrAbsolute = mode.fromPc || mode.absolute;
                if (!pcOrAbsolute) {
                    EXPECT_EQ(Register(r), static_cast<uint16_t>(kBase + mode.step)) << what;
                }
            }
        }
    }
}

// The postbytes the processor leaves undefined give address 0 with no extra cycles.
TEST_F(M6809Indexed, UndefinedPostbytesGiveAddressZero) {
    for (uint8_t post : {0x87, 0x8A, 0x8E, 0x97, 0x9A, 0x9E, 0xA7, 0xEE}) {
        uint16_t ea = 0xFFFF, pcAfter = 0;
        const int cycles = Lea(Reg::X, Indexed::Raw({post}), &ea, &pcAfter);
        EXPECT_EQ(ea, 0) << std::hex << int(post);
        EXPECT_EQ(cycles, 4) << std::hex << int(post);
        EXPECT_EQ(m6809State.pc, kStart + 2) << std::hex << int(post);
    }
}

// Loads through the indexed forms: the value comes from the effective address and the register steps.
TEST_F(M6809Indexed, LoadsUseTheEffectiveAddress) {
    M6809Encoder e(kStart);
    e.Idx(m6809asm::LDX, Indexed::PostInc1(Reg::Y)); // LDX ,Y+
    e.Idx(m6809asm::LDA, Indexed::AccD(Reg::X).Indirect()); // LDA [D,X]
    e.Place(board_.Block());
    m6809State.pc = kStart;
    m6809State.y = 0x2000;
    m6809State.d = 0x0010;
    board_.Poke16(0x2000, 0x3000);
    board_.Poke16(0x3010, 0x4444);
    board_.Mem(0x4444) = 0x99;
    EXPECT_EQ(board_.Step(), 5 + 2);
    EXPECT_EQ(m6809State.x, 0x3000);
    EXPECT_EQ(m6809State.y, 0x2001);
    EXPECT_EQ(board_.Step(), 4 + 7);
    EXPECT_EQ(m6809State.d >> 8, 0x99);
}

// LEAX and LEAY set Z from the address; LEAS and LEAU leave the flags.
TEST_F(M6809Indexed, LeaFlags) {
    struct Case {
        m6809asm::Op op;
        int16_t offset;
        bool setsZ;
    };
    const Case cases[] = {{m6809asm::LEAX, -0x10, true}, {m6809asm::LEAY, -0x10, true},
                          {m6809asm::LEAU, -0x10, false}, {m6809asm::LEAS, -0x10, false}};
    for (const Case& c : cases) {
        M6809Encoder e(kStart);
        e.Idx(c.op, Indexed::Offset5(Reg::X, c.offset));
        e.Place(board_.Block());
        m6809State.pc = kStart;
        m6809State.x = 0x0010;
        m6809State.cc = 0x50;
        board_.Step();
        EXPECT_EQ((m6809State.cc & 0x04) != 0, c.setsZ) << m6809Disassemble(kStart);
        m6809State.pc = kStart;
        m6809State.x = 0x0011;
        m6809State.cc = 0x54;
        board_.Step();
        EXPECT_EQ((m6809State.cc & 0x04) != 0, !c.setsZ) << m6809Disassemble(kStart);
    }
}

} // namespace
