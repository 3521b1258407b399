// Cycles and length of every 6809 opcode on the main page and pages 0x10 and 0x11, as the interpreter is
// meant to charge them (including its departures from the published part: TFR 7, CMPD # 8, CMPY direct 6,
// long branches 5 taken or not, undefined opcodes 0).
#include <gtest/gtest.h>

#include <optional>

#include "Cpu8TestMachine.h"

namespace {

constexpr uint16_t kStart = 0x1000;

enum Form { kImm, kDir, kIdx, kExt };

struct Expect {
    int cycles;
    int length;         // bytes including any prefix
    int pcAfter = -1;   // -1: the next instruction
    bool wide = false;  // 16-bit immediate
};

// The four forms of an instruction: cost per form (0 = no such form).
struct Forms {
    int imm, dir, idx, ext;
    int Cost(Form f) const { return f == kImm ? imm : f == kDir ? dir : f == kIdx ? idx : ext; }
};

int FormLength(Form f, bool wide) { return f == kImm ? (wide ? 3 : 2) : f == kExt ? 3 : 2; }

// Where jumps land with the operands the test places: direct 0x40, indexed ,X with X = 0x3000, absolute
// 0x2000.
int JumpTarget(Form f) { return f == kDir ? 0x0040 : f == kIdx ? 0x3000 : 0x2000; }

std::optional<Expect> FromForms(uint8_t op, const Forms& forms, bool wide, bool jumps = false) {
    const Form f = static_cast<Form>((op >> 4) & 3);
    const int cost = forms.Cost(f);
    if (cost == 0) return std::nullopt;
    return Expect{cost, FormLength(f, wide), jumps ? JumpTarget(f) : -1, wide};
}

std::optional<Expect> MainPage(uint8_t op) {
    const int low = op & 15;
    if (op < 0x10 || (op >= 0x60 && op < 0x80)) { // read-modify-write on memory
        static const bool defined[16] = {1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 1, 1};
        if (!defined[low]) return std::nullopt;
        const Form f = op < 0x10 ? kDir : op < 0x70 ? kIdx : kExt;
        const bool jump = low == 0xE;
        const Forms cost = jump ? Forms{0, 3, 3, 4} : Forms{0, 6, 6, 7};
        return Expect{cost.Cost(f), FormLength(f, false), jump ? JumpTarget(f) : -1};
    }
    if (op >= 0x40 && op < 0x60) {
        static const bool defined[16] = {1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1};
        if (!defined[low]) return std::nullopt;
        return Expect{2, 1};
    }
    if (op >= 0x20 && op < 0x30) return Expect{3, 2};
    switch (op) {
    case 0x12: return Expect{2, 1};
    case 0x13: return Expect{13, 1, kStart}; // SYNC waits on itself
    case 0x16: return Expect{5, 3};
    case 0x17: return Expect{9, 3};
    case 0x19: return Expect{2, 1};
    case 0x1A: return Expect{3, 2};
    case 0x1C: return Expect{3, 2};
    case 0x1D: return Expect{2, 1};
    case 0x1E: return Expect{8, 2};
    case 0x1F: return Expect{7, 2};
    case 0x30: case 0x31: case 0x32: case 0x33: return Expect{4, 2};
    case 0x34: case 0x35: case 0x36: case 0x37: return Expect{5, 2}; // empty register list
    case 0x39: return Expect{5, 1, 0x0040};                          // return address placed at S
    case 0x3A: return Expect{3, 1};
    case 0x3B: return Expect{6, 1, 0x4000}; // CC with E clear, then PC
    case 0x3C: return Expect{20, 2, kStart};
    case 0x3D: return Expect{11, 1};
    case 0x3F: return Expect{19, 1, 0x5000};
    default: break;
    }
    if (op < 0x80) return std::nullopt;
    const bool onA = op < 0xC0;
    switch (low) {
    case 0x7: return FromForms(op, {0, 4, 4, 5}, false);
    case 0x3: return FromForms(op, {4, 6, 6, 7}, true); // SUBD, ADDD
    case 0xC: return onA ? FromForms(op, {4, 6, 6, 7}, true) : FromForms(op, {3, 5, 5, 6}, true); // CMPX, LDD
    case 0xD:
        if (!onA) return FromForms(op, {0, 5, 5, 6}, true); // STD
        if (op == 0x8D) return Expect{7, 2};                // BSR
        return FromForms(op, {0, 7, 7, 8}, true, true);     // JSR
    case 0xE: return FromForms(op, {3, 5, 5, 6}, true);     // LDX, LDU
    case 0xF: return FromForms(op, {0, 5, 5, 6}, true);     // STX, STU
    default: return FromForms(op, {2, 4, 4, 5}, false);
    }
}

std::optional<Expect> Prefixed(uint8_t page, uint8_t op) {
    std::optional<Expect> e;
    if (page == 0x10) {
        if (op >= 0x21 && op <= 0x2F) return Expect{5, 4};
        if (op == 0x3F) return Expect{20, 2, 0x5100};
        if (op < 0x80) return std::nullopt;
        switch (op) {
        case 0x83: case 0x93: case 0xA3: case 0xB3: e = FromForms(op, {8, 7, 7, 8}, true); break;
        case 0x8C: case 0x9C: case 0xAC: case 0xBC: e = FromForms(op, {5, 6, 7, 8}, true); break;
        case 0x8E: case 0x9E: case 0xAE: case 0xBE: e = FromForms(op, {4, 6, 6, 7}, true); break;
        case 0x9F: case 0xAF: case 0xBF: e = FromForms(op, {0, 6, 6, 7}, true); break;
        case 0xCE: case 0xDE: case 0xEE: case 0xFE: e = FromForms(op, {4, 6, 6, 7}, true); break;
        case 0xDF: case 0xEF: case 0xFF: e = FromForms(op, {0, 6, 6, 7}, true); break;
        default: return std::nullopt;
        }
    } else {
        if (op == 0x3F) return Expect{20, 2, 0x5200};
        switch (op) {
        case 0x83: case 0x93: case 0xA3: case 0xB3: e = FromForms(op, {5, 7, 7, 8}, true); break;
        case 0x8C: case 0x9C: case 0xAC: case 0xBC: e = FromForms(op, {5, 7, 7, 8}, true); break;
        default: return std::nullopt;
        }
    }
    e->length += 1;
    return e;
}

class M6809Timing : public ::testing::Test {
protected:
    void SetUp() override {
        board_.Poke16(0xFFFA, 0x5000);
        board_.Poke16(0xFFF4, 0x5100);
        board_.Poke16(0xFFF2, 0x5200);
        board_.Mem(0x8000) = 0x00; // RTS reads 0x0040; RTI reads CC 0x00, then PC 0x4000
        board_.Mem(0x8001) = 0x40;
        board_.Mem(0x8002) = 0x00;
    }

    // Places [prefix] opcode and operands that keep every instruction on a predictable path, followed by
    // a NOP, and runs one instruction.
    void Run(int prefix, uint8_t op, bool defined, int* cycles, uint16_t* pc) {
        uint16_t at = kStart;
        if (prefix) board_.Mem(at++) = static_cast<uint8_t>(prefix);
        board_.Mem(at++) = op;
        // Operand bytes: ,X postbyte for indexed forms, otherwise values that make branches fall through
        // and give the direct/absolute addresses above. 0x12 serves TFR/EXG (X,Y), 0xFF ANDCC/CWAI.
        uint8_t operand[3] = {0x00, 0x00, 0x00};
        const int form = (op >> 4) & 3;
        if (op == 0x1E || op == 0x1F) operand[0] = 0x12;
        else if (op == 0x1C || op == 0x3C) operand[0] = 0xFF;
        else if ((op >= 0x30 && op <= 0x33) || (op >= 0x60 && op < 0x70) || (op >= 0x80 && form == 2))
            operand[0] = 0x84;
        else if (op < 0x10 || (op >= 0x80 && form == 1)) operand[0] = 0x40;
        else if ((op >= 0x70 && op < 0x80) || (op >= 0x80 && form == 3)) operand[0] = 0x20;
        if (defined)
            for (uint8_t b : operand) board_.Mem(at++) = b;
        board_.Mem(at) = 0x12; // NOP, in case the instruction costs nothing
        m6809State.pc = kStart;
        m6809State.x = 0x3000;
        m6809State.y = 0x3100;
        m6809State.u = 0x7000;
        m6809State.s = 0x8000;
        m6809State.dp = 0;
        m6809State.cc = 0x50;
        *cycles = board_.Step();
        *pc = m6809State.pc;
    }

    void Check(int prefix, uint8_t op, const std::optional<Expect>& e) {
        int cycles = 0;
        uint16_t pc = 0;
        Run(prefix, op, e.has_value(), &cycles, &pc);
        const char* pageName = prefix == 0x10 ? "page 0x10 " : prefix == 0x11 ? "page 0x11 " : "";
        if (!e) {
            const int length = prefix ? 2 : 1;
            EXPECT_EQ(cycles, 2) << pageName << "undefined opcode 0x" << std::hex << int(op)
                                 << " should cost nothing (the NOP after it costs 2)";
            EXPECT_EQ(pc, kStart + length + 1) << pageName << "undefined opcode 0x" << std::hex << int(op);
            return;
        }
        int length = 0;
        const std::string text = m6809Disassemble(kStart, &length);
        EXPECT_EQ(cycles, e->cycles) << pageName << "0x" << std::hex << int(op) << " " << text;
        const int wantPc = e->pcAfter >= 0 ? e->pcAfter : kStart + e->length;
        EXPECT_EQ(pc, wantPc) << pageName << "0x" << std::hex << int(op) << " " << text;
        EXPECT_EQ(length, e->length) << "disassembler length of " << pageName << "0x" << std::hex << int(op)
                                     << " " << text;
    }

    M6809TestBoard board_;
};

TEST_F(M6809Timing, EveryMainPageOpcode) {
    for (int op = 0; op < 256; ++op) {
        if (op == 0x10 || op == 0x11) continue;
        if (op == 0x01) continue; // the patch hook, below
        Check(0, static_cast<uint8_t>(op), MainPage(static_cast<uint8_t>(op)));
    }
}

TEST_F(M6809Timing, EveryPage10And11Opcode) {
    for (int page : {0x10, 0x11})
        for (int op = 0; op < 256; ++op)
            Check(page, static_cast<uint8_t>(op), Prefixed(static_cast<uint8_t>(page), static_cast<uint8_t>(op)));
}

TEST_F(M6809Timing, PatchHookWithoutArmedPointCostsNothing) { Check(0, 0x01, std::nullopt); }

// Register-count dependent costs and the forms whose extra cycles depend on the postbyte.
TEST_F(M6809Timing, PostbyteDependentCosts) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        int cycles;
    };
    const Case cases[] = {
        {"PSHS #$FF", {0x34, 0xFF}, 13}, {"PULS #$0F", {0x35, 0x0F}, 9},   {"PSHU #$81", {0x36, 0x81}, 7},
        {"LDX ,Y+", {0xAE, 0xA0}, 7},    {"LDA [D,X]", {0xA6, 0x9B}, 11}, {"LDA D,X", {0xA6, 0x8B}, 9},
        {"LDA D,Y", {0xA6, 0xAB}, 8},    {"CMPD #0", {0x10, 0x83, 0, 0}, 8}, {"TFR A,X", {0x1F, 0x81}, 7},
        {"EXG A,X", {0x1E, 0x81}, 8},    {"TFR D,D", {0x1F, 0x00}, 7},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.bytes.size(); ++i) board_.Mem(kStart + i) = c.bytes[i];
        m6809State.pc = kStart;
        m6809State.s = 0x8000;
        m6809State.u = 0x7000;
        m6809State.cc = 0x50;
        EXPECT_EQ(board_.Step(), c.cycles) << c.name;
    }
}

} // namespace
