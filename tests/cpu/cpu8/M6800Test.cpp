// The 6800-family sound interpreter: cycles and length of every opcode, memory rules, the 6801 additions,
// reset, the command latch, the gate level and the output sample.
#include <gtest/gtest.h>

#include <optional>

#include "Cpu8TestMachine.h"

namespace {

constexpr uint16_t kStart = 0x1000;

struct Expect {
    int cycles;
    int length;
    int pcAfter = -1;
};

// Operands placed by the test: direct 0x40, indexed 0,X with X = 0x3000, absolute 0x2000; the stack at
// 0x0200 returns to 0x2000 (RTS) or 0x2100 (RTI).
std::optional<Expect> Expected6800(uint8_t op) {
    const int low = op & 15;
    switch (op) {
    case 0x01: return Expect{2, 1};
    case 0x04: return Expect{0, 1};
    case 0x06: case 0x07: return Expect{2, 1};
    case 0x08: case 0x09: return Expect{4, 1};
    case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x0E: case 0x0F: return Expect{2, 1};
    case 0x10: case 0x11: case 0x16: case 0x17: case 0x19: case 0x1B: return Expect{2, 1};
    case 0x30: case 0x31: case 0x32: case 0x33: case 0x34: case 0x35: case 0x36: case 0x37: return Expect{4, 1};
    case 0x38: case 0x3A: case 0x3C: return Expect{0, 1};
    case 0x39: return Expect{5, 1, 0x2000};
    case 0x3B: return Expect{10, 1, 0x2100};
    case 0x6E: return Expect{4, 2, 0x3000};
    case 0x7E: return Expect{3, 3, 0x2000};
    case 0x8D: return Expect{8, 2};
    case 0xAD: return Expect{8, 2, 0x3000};
    case 0xBD: return Expect{9, 3, 0x2000};
    case 0xDC: case 0xDD: return Expect{0, 2};
    default: break;
    }
    if (op == 0x20 || (op >= 0x22 && op < 0x30)) return Expect{4, 2};
    static const bool kRmw[16] = {1, 0, 0, 1, 1, 0, 1, 1, 1, 1, 1, 0, 1, 1, 0, 1};
    if (op >= 0x40 && op < 0x60) return kRmw[low] ? std::optional<Expect>(Expect{2, 1}) : std::nullopt;
    if (op >= 0x60 && op < 0x70) return kRmw[low] ? std::optional<Expect>(Expect{7, 2}) : std::nullopt;
    if (op >= 0x70 && op < 0x80) return kRmw[low] ? std::optional<Expect>(Expect{6, 3}) : std::nullopt;
    if (op < 0x80) return std::nullopt;
    const int form = (op >> 4) & 3; // immediate, direct, indexed, absolute
    const bool onA = op < 0xC0;
    auto pick = [form](int imm, int dir, int idx, int ext, bool wide) -> std::optional<Expect> {
        const int cycles[4] = {imm, dir, idx, ext};
        if (cycles[form] == 0) return std::nullopt;
        const int length[4] = {wide ? 3 : 2, 2, 2, 3};
        return Expect{cycles[form], length[form]};
    };
    switch (low) {
    case 0x0: case 0x1: case 0x2: case 0x4: case 0x5: case 0x6: case 0x8: case 0x9: case 0xA: case 0xB:
        return pick(2, 3, 5, 4, false);
    case 0x7: return pick(0, 4, 6, 5, false);
    case 0xC: return onA ? pick(3, 4, 6, 5, true) : std::nullopt;  // CPX
    case 0xE: return pick(3, 4, 6, 5, true);                        // LDS, LDX
    case 0xF: return pick(0, 5, 7, 6, true);                        // STS, STX
    default: return std::nullopt;
    }
}

TEST(M6800Timing, EveryOpcode) {
    int undefined = 0;
    for (int op = 0; op < 256; ++op) {
        const std::optional<Expect> e = Expected6800(static_cast<uint8_t>(op));
        M6800Prepare(kStart);
        m6800Image[kStart] = static_cast<uint8_t>(op);
        int next = kStart + 1;
        if (e) {
            const int form = (op >> 4) & 3;
            const bool absolute = (op >= 0x70 && op < 0x80) || (op >= 0x80 && form == 3);
            m6800Image[kStart + 1] = absolute ? 0x20 : (op >= 0x90 && form == 1) || op == 0xDC || op == 0xDD ? 0x40 : 0x00;
            next = kStart + e->length;
        } else {
            ++undefined;
        }
        m6800Image[next] = 0x01; // NOP, run when the instruction costs nothing
        m6800Image[0x0201] = 0x20; // RTS: 0x2000
        m6800Image[0x0202] = 0x00;
        m6800Image[0x0206] = 0x21; // RTI: CC, B, A, X, then PC 0x2100
        m6800Image[0x0207] = 0x00;
        m6800State.x = 0x3000;
        m6800State.sp = 0x0200;
        const int cycles = M6800Step();
        int length = 0;
        const std::string text = m6800Disassemble(kStart, &length);
        if (!e) {
            EXPECT_EQ(cycles, 2) << "undefined 0x" << std::hex << op << " costs nothing";
            EXPECT_EQ(m6800State.pc, kStart + 2) << "undefined 0x" << std::hex << op;
            continue;
        }
        const bool free = e->cycles == 0;
        EXPECT_EQ(cycles, free ? 2 : e->cycles) << "0x" << std::hex << op << " " << text;
        const int wantPc = e->pcAfter >= 0 ? e->pcAfter : kStart + e->length + (free ? 1 : 0);
        EXPECT_EQ(m6800State.pc, wantPc) << "0x" << std::hex << op << " " << text;
        EXPECT_EQ(length, e->length) << "disassembler length of 0x" << std::hex << op << " " << text;
    }
    EXPECT_EQ(undefined, 55);
}

// ---- instructions with effects beyond the ALU -----------------------------------------------------

struct Program {
    std::vector<uint8_t> code;
    uint16_t d = 0, x = 0, sp = 0x0200;
    uint8_t cc = 0xC0;
};

void Execute(const Program& r) {
    M6800Prepare(kStart);
    for (size_t i = 0; i < r.code.size(); ++i) m6800Image[kStart + i] = r.code[i];
    m6800State.d = r.d;
    m6800State.x = r.x;
    m6800State.sp = r.sp;
    m6800State.cc = r.cc;
    M6800Step();
}

TEST(M6800Instructions, RegisterAndFlagEffects) {
    struct Case {
        const char* name;
        Program run;
        uint16_t d, x, sp;
        uint8_t cc;
    };
    const Case cases[] = {
        {"LSRD", {{0x04}, 0x8001}, 0x4000, 0, 0x0200, 0xC3},    // C and V (N clear, C set)
        {"LSRD to zero", {{0x04}, 0x0001}, 0x0000, 0, 0x0200, 0xC7},
        {"LSRA of 0x01", {{0x44}, 0x0100}, 0x0000, 0, 0x0200, 0xC7}, // N clear, Z, V = N ^ C, C
        {"TAP", {{0x06}, 0x2F00}, 0x2F00, 0, 0x0200, 0x2F},
        {"TPA", {{0x07}, 0x0000, 0, 0x0200, 0xD5}, 0xD500, 0, 0x0200, 0xD5},
        {"INX Z only", {{0x08}, 0, 0xFFFF, 0x0200, 0xC9}, 0, 0x0000, 0x0200, 0xCD},
        {"DEX", {{0x09}, 0, 0x0001, 0x0200, 0xC4}, 0, 0x0000, 0x0200, 0xC4},
        {"SEV", {{0x0B}, 0, 0, 0x0200, 0xC1}, 0, 0, 0x0200, 0xC3},
        {"SEI", {{0x0F}, 0, 0, 0x0200, 0xC0}, 0, 0, 0x0200, 0xD0},
        {"CLI", {{0x0E}, 0, 0, 0x0200, 0xD0}, 0, 0, 0x0200, 0xC0},
        {"SBA", {{0x10}, 0x0305}, 0xFE05, 0, 0x0200, 0xC9},
        {"CBA", {{0x11}, 0x0505}, 0x0505, 0, 0x0200, 0xC4},
        {"TAB", {{0x16}, 0x8012, 0, 0x0200, 0xC2}, 0x8080, 0, 0x0200, 0xC8},
        {"ABA with H", {{0x1B}, 0x0F01}, 0x1001, 0, 0x0200, 0xE0},
        {"TSX", {{0x30}}, 0, 0x0201, 0x0200, 0xC0},
        {"TXS", {{0x35}, 0, 0x0300}, 0, 0x0300, 0x02FF, 0xC0},
        {"ABX", {{0x3A}, 0x00FF, 0x1001}, 0x00FF, 0x1100, 0x0200, 0xC0},
        {"PSHX", {{0x3C}, 0, 0xBEEF}, 0, 0xBEEF, 0x01FE, 0xC0},
    };
    for (const Case& c : cases) {
        Execute(c.run);
        EXPECT_EQ(m6800State.d, c.d) << c.name;
        EXPECT_EQ(m6800State.x, c.x) << c.name;
        EXPECT_EQ(m6800State.sp, c.sp) << c.name;
        EXPECT_EQ(m6800State.cc, c.cc) << c.name;
    }
    // PSHX stores the high byte at the lower address; PULX reads it back.
    Execute({{0x3C}, 0, 0xBEEF});
    EXPECT_EQ(m6800Image[0x01FF], 0xBE);
    EXPECT_EQ(m6800Image[0x0200], 0xEF);
    m6800Image[kStart] = 0x38; // PULX
    m6800State.pc = kStart;
    m6800State.x = 0;
    M6800Step();
    EXPECT_EQ(m6800State.x, 0xBEEF);
    EXPECT_EQ(m6800State.sp, 0x0200);
    // LDD and STD direct.
    M6800Prepare(kStart);
    const uint8_t code[] = {0xDC, 0x40, 0xDD, 0x50};
    for (size_t i = 0; i < sizeof code; ++i) m6800Image[kStart + i] = code[i];
    m6800Image[0x40] = 0x80;
    m6800Image[0x41] = 0x01;
    m6800Image[kStart + 4] = 0x01; // NOP ends the step: the pair costs nothing
    EXPECT_EQ(M6800Step(), 2);
    EXPECT_EQ(m6800State.d, 0x8001);
    EXPECT_EQ(m6800Image[0x50], 0x80);
    EXPECT_EQ(m6800Image[0x51], 0x01);
    EXPECT_EQ(m6800State.cc & 0x0E, 0x08) << "N from bit 15, V cleared";
}

TEST(M6800Instructions, StackAndSubroutines) {
    // PSHA then PULB through the stack; JSR stacks the return address low byte first.
    M6800Prepare(kStart);
    const uint8_t code[] = {0x36, 0x33, 0xBD, 0x20, 0x00};
    for (size_t i = 0; i < sizeof code; ++i) m6800Image[kStart + i] = code[i];
    m6800State.d = 0x7700;
    m6800State.sp = 0x0200;
    M6800Step();
    EXPECT_EQ(m6800Image[0x0200], 0x77);
    EXPECT_EQ(m6800State.sp, 0x01FF);
    M6800Step();
    EXPECT_EQ(m6800State.d & 0xFF, 0x77);
    EXPECT_EQ(m6800State.sp, 0x0200);
    M6800Step();
    EXPECT_EQ(m6800State.pc, 0x2000);
    EXPECT_EQ(m6800Image[0x0200], 0x05) << "low byte of 0x1005 at SP";
    EXPECT_EQ(m6800Image[0x01FF], 0x10);
    EXPECT_EQ(m6800State.sp, 0x01FE);
    m6800Image[0x2000] = 0x39; // RTS
    M6800Step();
    EXPECT_EQ(m6800State.pc, kStart + 5);
    EXPECT_EQ(m6800State.sp, 0x0200);
}

TEST(M6800Instructions, StoresIntoRomAreDropped) {
    struct Case {
        const char* name;
        std::vector<uint8_t> code;
        uint16_t sp;
        std::vector<std::pair<uint16_t, uint8_t>> want;
    };
    const Case cases[] = {
        {"STAA $B000", {0xB7, 0xB0, 0x00}, 0x0200, {{0xB000, 0x00}}},
        {"STAA $AFFF", {0xB7, 0xAF, 0xFF}, 0x0200, {{0xAFFF, 0x12}}},
        {"STX $AFFF writes both", {0xFF, 0xAF, 0xFF}, 0x0200, {{0xAFFF, 0xAB}, {0xB000, 0xCD}}},
        {"STX $FFFF: second byte to 0x0000", {0xFF, 0xFF, 0xFF}, 0x0200, {{0xFFFF, 0x00}, {0x0000, 0xCD}}},
        {"STX $F000 dropped", {0xFF, 0xF0, 0x00}, 0x0200, {{0xF000, 0x00}, {0xF001, 0x00}}},
        {"PSHA into ROM dropped", {0x36}, 0xB100, {{0xB100, 0x00}}},
        {"JSR stacks into the image directly", {0xBD, 0x20, 0x00}, 0xB101, {{0xB101, 0x03}, {0xB100, 0x10}}},
    };
    for (const Case& c : cases) {
        M6800Prepare(kStart);
        for (size_t i = 0; i < c.code.size(); ++i) m6800Image[kStart + i] = c.code[i];
        m6800State.d = 0x1200;
        m6800State.x = 0xABCD;
        m6800State.sp = c.sp;
        M6800Step();
        for (const auto& [address, value] : c.want) EXPECT_EQ(m6800Image[address], value) << c.name;
    }
}

// ---- the per-sample frame ----------------------------------------------------------------------------

// A program that only loops: BRA * at 0xF000, every vector pointing at it.
void LoadSpin() {
    M6800Prepare(0);
    m6800State.started = false;
    m6800Image[0xF000] = 0x20;
    m6800Image[0xF001] = 0xFE;
    for (uint16_t v : {0xFFF8, 0xFFFE}) {
        m6800Image[v] = 0xF0;
        m6800Image[v + 1] = 0x00;
    }
}

TEST(M6800Frame, FirstCallResetsAndRunsTheBudget) {
    LoadSpin();
    m6800Image[0x1234] = 0x55;
    m6800Image[0x0400] = 0x00;
    EXPECT_EQ(m6800Run(0), 255 * 16) << "DAC cleared by the reset";
    EXPECT_TRUE(m6800State.started);
    EXPECT_EQ(m6800Image[0x1234], 0);
    EXPECT_EQ(m6800State.pc, 0xF000);
    // 20.25 cycles a sample: five 4-cycle branches, and the remainder carries to the next call.
    // The reset leaves a budget of 0: one 4-cycle branch runs, then the sample's 162 eighths are added.
    EXPECT_EQ(m6800State.cycles, -32 + 162);
}

TEST(M6800Frame, BudgetOfEightyOneCyclesPerFourSamples) {
    LoadSpin();
    m6800Run(0);
    const int32_t start = m6800State.cycles;
    for (int i = 0; i < 4 * 25; ++i) m6800Run(0);
    // 100 samples are 2025 cycles, which the 4-cycle loop consumes exactly in whole instructions, give or
    // take one instruction's overshoot.
    EXPECT_LE(std::abs(m6800State.cycles - start), 4 * 8);
}

TEST(M6800Frame, OutputFromTheDacByte) {
    LoadSpin();
    m6800Run(0);
    struct Case {
        uint8_t dac;
        int sample;
    };
    for (const Case& c : {Case{0xFF, 0}, Case{0x00, 4080}, Case{0x80, 127 * 16}}) {
        m6800Image[0x0400] = c.dac;
        EXPECT_EQ(m6800Run(1), c.sample);
        EXPECT_EQ(m6800Run(3), c.sample);
    }
}

TEST(M6800Frame, GateLevelRampsAndFiltersMachineFive) {
    LoadSpin();
    m6800Run(5);
    m6800State.gateLevel = 0;
    for (int16_t& h : m6800State.levelHistory) h = 0;
    m6800State.levelSum = 0;
    m6800Image[0x0400] = 0x7F;
    // An independent model: the gate moves by 0x200 toward its target, the output subtracts the sum of
    // the eighths of the last eight levels.
    int level = 0;
    int history[8] = {};
    int index = 0;
    for (int i = 0; i < 200; ++i) {
        const bool falling = (i / 70) % 2 == 1;
        m6800Image[0x0401] = falling ? 0x08 : 0x00;
        if (falling && level > 0) level -= 0x200;
        if (!falling && level < 0x7E00) level += 0x200;
        history[index] = level;
        index = (index + 1) & 7;
        int sum = 0;
        for (int h : history) sum += h / 8;
        const int want = (255 - 0x7F) * 64 - sum;
        ASSERT_EQ(m6800Run(5), want) << "sample " << i;
        ASSERT_EQ(m6800State.gateLevel, level) << "sample " << i;
    }
    // From the top the level falls to 0 in 63 samples.
    m6800State.gateLevel = 0x7E00;
    m6800Image[0x0401] = 0x08;
    int samples = 0;
    while (m6800State.gateLevel > 0 && samples < 100) {
        m6800Run(5);
        ++samples;
    }
    EXPECT_EQ(samples, 63);
}

TEST(M6800Frame, MissingSoundImageNeitherHangsNorLeavesTheImage) {
    M6800Prepare(0);
    m6800State.started = false; // all zero: reset vector 0, opcode 0x00 everywhere costs nothing
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(m6800Run(3), 255 * 16);
    EXPECT_TRUE(m6800State.started);
    // The PC walked through the whole address space and wrapped instead of leaving the image.
    EXPECT_EQ(m6800State.cycles, -1 + 162) << "the instruction cap spent the budget";
}

TEST(M6800Frame, CommandRestartsAtTheInterruptVectorWithoutStacking) {
    LoadSpin();
    m6800Run(0);
    m6800Image[0xFFF8] = 0xF0;
    m6800Image[0xFFF9] = 0x10;
    m6800Image[0xF010] = 0x20; // BRA * at 0xF010
    m6800Image[0xF011] = 0xFE;
    m6800State.sp = 0x0100;
    m6800Command = 0x2A;
    m6800NextCommand = kM6800NoCommand;
    m6800Run(0);
    EXPECT_EQ(m6800Image[0x0402], 0x2A);
    EXPECT_EQ(m6800State.pc, 0xF010);
    EXPECT_EQ(m6800State.sp, 0x0100) << "nothing pushed";
    EXPECT_EQ(m6800Command, kM6800NoCommand);
}

} // namespace
