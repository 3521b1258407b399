// Instruction groups of the test build: results, flags and T-states as this processor defines them,
// including the places where it differs from the published Z80 (which the vector suite skips).
#include <gtest/gtest.h>

#include <iomanip>
#include <sstream>
#include <vector>

#include "Z80TestMachine.h"

namespace {

// V and P are the same bit under two names, so a case can say whether it expects the overflow or
// the parity meaning of P/V. Each expected F in this file is a whole byte built from these seven
// bits, so bits 5 and 3 must read as zero wherever F is checked; POP AF, for one, turns a popped
// 0xFF into 0xD7.
constexpr int S = kZ80FlagS, Z = kZ80FlagZ, H = kZ80FlagH, V = kZ80FlagPV, P = kZ80FlagPV, N = kZ80FlagN,
              C = kZ80FlagC;

// -1: not set before / not checked after.
struct Regs {
    // Apply never copies pc: RunCases uses in.pc as both the load address and the start address,
    // while out.pc is compared like every other field.
    int a = -1, f = -1, bc = -1, de = -1, hl = -1, ix = -1, iy = -1, sp = -1, pc = -1, iff = -1, im = -1, i = -1;
};
// One byte of the 64K image, written before the run when it is in memIn and compared after the run
// when it is in memOut.
struct Mem {
    uint16_t address;
    uint8_t value;
};
// The cases give only the port's low byte: OUT (C),A with BC 0xFF34 expects port 0x34, and OUTI
// with C 0x20 expects port 0x20.
struct Out {
    uint8_t port, value;
};

// Cases are brace-initialised by position, so values after cycles fill budget, slices, inputs and
// outs in that order; {..., 58, 57} means one 57-T slice, and {..., 16, 1, 1, {0x77}} queues one
// IN value.
struct Case {
    const char* what;
    std::vector<uint8_t> code;  // placed at in.pc (default 0x0100)
    Regs in;
    std::vector<Mem> memIn;
    Regs out;
    std::vector<Mem> memOut;
    int cycles;                     // T-states charged by the run
    // With budget 5, SUB charges 4 and leaves 1, so AND runs in the same slice as well, giving
    // that case's 11 T.
    int budget = 1;                 // slice budget: 1 runs exactly one dispatch
    int slices = 1;                 // slices of that budget, each from a zero counter
    std::vector<uint8_t> inputs{};  // values returned by IN
    std::vector<Out> outs{};        // expected OUT accesses
};

// Overwrites only the fields a case sets (>= 0), after RunCases has set its own pc and sp, so an
// explicit sp replaces 0xF000. The casts narrow each value, so a case must stay within 8 or 16
// bits.
void Apply(Z80State& s, const Regs& r) {
    if (r.a >= 0) s.reg[kZ80A] = uint8_t(r.a);
    if (r.f >= 0) s.f = uint8_t(r.f);
    if (r.bc >= 0) s.SetBC(uint16_t(r.bc));
    if (r.de >= 0) s.SetDE(uint16_t(r.de));
    if (r.hl >= 0) s.SetHL(uint16_t(r.hl));
    if (r.ix >= 0) s.ix = uint16_t(r.ix);
    if (r.iy >= 0) s.iy = uint16_t(r.iy);
    if (r.sp >= 0) s.sp = uint16_t(r.sp);
    if (r.iff >= 0) s.iff = uint8_t(r.iff);
    if (r.im >= 0) s.im = r.im;
    if (r.i >= 0) s.i = uint8_t(r.i);
}

// Returns an empty string when every checked field matches; otherwise it returns one " NAME=got
// want expected" entry per mismatch, in hex without a 0x prefix. Fields left at -1 are skipped by
// the want >= 0 test.
std::string Check(const Z80State& s, const Regs& r) {
    std::ostringstream out;
    out << std::hex;
    auto one = [&](const char* name, int want, int got) {
        if (want >= 0 && want != got) out << " " << name << "=" << got << " want " << want;
    };
    one("A", r.a, s.reg[kZ80A]);
    one("F", r.f, s.f);
    one("BC", r.bc, s.BC());
    one("DE", r.de, s.DE());
    one("HL", r.hl, s.HL());
    one("IX", r.ix, s.ix);
    one("IY", r.iy, s.iy);
    one("SP", r.sp, s.sp);
    one("PC", r.pc, s.pc);
    one("IFF", r.iff, s.iff);
    one("IM", r.im, s.im);
    one("I", r.i, s.i);
    return out.str();
}

// Each case gets a fresh Z80TestMachine, so nothing carries over between cases. The order is: load
// the code, write memIn, set pc and the default sp, apply in, queue the IN values, disassemble,
// run the slices, then compare registers, memory, T-states and OUT accesses. All differences are
// reported in one expectation.
void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) {
        Z80TestMachine m;
        // 0x0100 unless the case gives in.pc; the wrap cases, for example, load at 0xFFFE or
        // 0xFFFF.
        const uint16_t start = uint16_t(c.in.pc >= 0 ? c.in.pc : 0x0100);
        m.Load(start, c.code);
        // memIn is written after the code, so an entry at a code address replaces that code byte.
        for (const Mem& w : c.memIn) m.image[w.address] = w.value;
        m.s.pc = start;
        // Set before Apply, so a case's own sp wins; cases that leave sp unset push to 0xEFFE and
        // 0xEFFF.
        m.s.sp = 0xF000;
        Apply(m.s, c.in);
        m.inputs = c.inputs;
        // Disassembled before the run, so the failure text names the instruction as it was loaded,
        // even when the case rewrites memory.
        const std::string text = m.Disassemble(start);
        int cycles = 0;
        // Each pass runs one frame with a single slice, and the T-states charged by the passes are
        // added up; LDIR with BC 3 in three 1-T slices, for example, charges 21 + 21 + 16.
        for (int n = 0; n < c.slices; ++n) {
            m.s.cycles = 0;
            Z80Slice frame[] = {{uint16_t(c.budget), 0}, {0, 0}};
            // sliceList points at this pass's local array, so it is valid only for the z80RunFrame
            // call below.
            m.s.sliceList = frame;
            z80RunFrame<Z80TestBuild>(m.s);
            // What is left of the budget is subtracted: with budget 1, a 7-T ADD A,n leaves -6, so
            // 1 - (-6) = 7 T are charged.
            cycles += c.budget - m.s.cycles;
        }
        std::string diff = Check(m.s, c.out);
        // Memory mismatches are printed in decimal by std::to_string, unlike the hex register text
        // from Check.
        for (const Mem& w : c.memOut)
            if (m.image[w.address] != w.value)
                diff += " mem[" + std::to_string(w.address) + "]=" + std::to_string(m.image[w.address]) +
                        " want " + std::to_string(w.value);
        // The compared figure is the total over all slices, not the last slice alone.
        if (cycles != c.cycles) diff += " T=" + std::to_string(cycles) + " want " + std::to_string(c.cycles);
        // Only events with out set are compared, in order and by count; IN events take their
        // values from the case's inputs and are ignored here.
        std::vector<Z80PortEvent> outs;
        for (const Z80PortEvent& e : m.ports)
            if (e.out) outs.push_back(e);
        bool portsOk = outs.size() == c.outs.size();
        for (size_t n = 0; portsOk && n < outs.size(); ++n)
            portsOk = outs[n].port == c.outs[n].port && outs[n].value == c.outs[n].value;
        if (!portsOk) diff += " OUT accesses differ";
        // The message carries the case name, the disassembly taken at the start address and every
        // difference, so one failing case lists all of its wrong fields.
        EXPECT_TRUE(diff.empty()) << c.what << " [" << text << "]:" << diff;
    }
}

// Worked case: 0x7F + 1 gives 0x80, so S is set, H comes from the carry out of bit 3, and V is set
// because two positives gave a negative; INC A gives the same S, H and V while keeping the
// incoming C.
TEST(Z80Instructions, EightBitAlu) {
    // The AND-after-SUB case runs two instructions in one 5-T slice. SUB B computes 0x05 - 0x10 =
    // 0xF5 with N and C. AND 0x0F then gives 0x05, which sets H and P (two bits set, even parity)
    // and clears the N and C left by SUB.
    RunCases({
        {"ADD A,B", {0x80}, {.a = 0x44, .bc = 0x1100}, {}, {.a = 0x55, .f = 0}, {}, 4},
        {"ADD A,n carry and half carry", {0xC6, 0x01}, {.a = 0xFF}, {}, {.a = 0x00, .f = Z | H | C}, {}, 7},
        {"ADD A,n signed overflow", {0xC6, 0x01}, {.a = 0x7F}, {}, {.a = 0x80, .f = S | H | V}, {}, 7},
        {"ADC A,(HL) carry in", {0x8E}, {.a = 0x10, .f = C, .hl = 0x8000}, {{0x8000, 0x0F}},
         {.a = 0x20, .f = H}, {}, 7},
        {"SUB B to zero", {0x90}, {.a = 0x42, .bc = 0x4200}, {}, {.a = 0, .f = Z | N}, {}, 4},
        {"SUB n borrow", {0xD6, 0x01}, {.a = 0x00}, {}, {.a = 0xFF, .f = S | H | N | C}, {}, 7},
        {"SBC A,n overflow", {0xDE, 0x00}, {.a = 0x80, .f = C}, {}, {.a = 0x7F, .f = H | V | N}, {}, 7},
        {"CP n leaves A", {0xFE, 0x20}, {.a = 0x10}, {}, {.a = 0x10, .f = S | N | C}, {}, 7},
        {"AND n after SUB: H 1, N 0, C 0", {0x90, 0xE6, 0x0F}, {.a = 0x05, .bc = 0x1000}, {},
         {.a = 0x05, .f = H | P}, {}, 11, 5},
        {"XOR A", {0xAF}, {.a = 0x5A, .f = S | C}, {}, {.a = 0, .f = Z | P}, {}, 4},
        {"OR (HL) parity", {0xB6}, {.a = 0x01, .hl = 0x8000}, {{0x8000, 0x80}}, {.a = 0x81, .f = S | P}, {}, 7},
        {"INC A from 0x7F keeps C", {0x3C}, {.a = 0x7F, .f = C}, {}, {.a = 0x80, .f = S | H | V | C}, {}, 4},
        {"DEC A from 0x80", {0x3D}, {.a = 0x80, .f = 0}, {}, {.a = 0x7F, .f = H | V | N}, {}, 4},
        {"DEC B to zero", {0x05}, {.f = 0, .bc = 0x0100}, {}, {.f = Z | N, .bc = 0}, {}, 4},
        {"INC (HL) wraps", {0x34}, {.f = 0, .hl = 0x8000}, {{0x8000, 0xFF}}, {.f = Z | H}, {{0x8000, 0x00}}, 11},
        {"DEC (HL)", {0x35}, {.f = C, .hl = 0x8000}, {{0x8000, 0x10}}, {.f = H | N | C}, {{0x8000, 0x0F}}, 11},
        {"NEG of 1", {0xED, 0x44}, {.a = 0x01}, {}, {.a = 0xFF, .f = S | H | N | C}, {}, 8},
        {"NEG of 0x80", {0xED, 0x44}, {.a = 0x80}, {}, {.a = 0x80, .f = S | V | N | C}, {}, 8},
        {"NEG of 0 clears C", {0xED, 0x44}, {.a = 0x00, .f = C}, {}, {.a = 0, .f = Z | N}, {}, 8},
        {"CPL", {0x2F}, {.a = 0x5A, .f = 0}, {}, {.a = 0xA5, .f = H | N}, {}, 4},
        {"SCF", {0x37}, {.f = S | Z | H | P | N}, {}, {.f = S | Z | P | C}, {}, 4},
        {"CCF of set C", {0x3F}, {.f = C | N}, {}, {.f = H}, {}, 4},
        {"CCF of clear C", {0x3F}, {.f = H}, {}, {.f = C}, {}, 4},
        {"RLCA keeps S Z P/V", {0x07}, {.a = 0x81, .f = S | Z | H | P | N}, {}, {.a = 0x03, .f = S | Z | P | C}, {}, 4},
        {"RRCA", {0x0F}, {.a = 0x01, .f = 0}, {}, {.a = 0x80, .f = C}, {}, 4},
        {"RLA old carry in", {0x17}, {.a = 0x80, .f = 0}, {}, {.a = 0x00, .f = C}, {}, 4},
        {"RRA old carry in", {0x1F}, {.a = 0x01, .f = C}, {}, {.a = 0x80, .f = C}, {}, 4},
    });
}

// First case: 0x3C has low nibble 0xC > 9, so 6 is added to give 0x42 with H; 0x42 has two bits
// set, hence P. With N set the correction is subtracted instead, so 0x2D with H becomes 0x2D - 6 =
// 0x27.
TEST(Z80Instructions, Daa) {
    // after ADD (N = 0) and after SUB (N = 1); A in, F in, A out, F out
    RunCases({
        {"0x15 + 0x27 = 0x3C -> 42", {0x27}, {.a = 0x3C, .f = 0}, {}, {.a = 0x42, .f = H | P}, {}, 4},
        {"0x9A -> 00 with carry", {0x27}, {.a = 0x9A, .f = 0}, {}, {.a = 0x00, .f = Z | H | P | C}, {}, 4},
        {"0x99 with H -> 9F, no carry", {0x27}, {.a = 0x99, .f = H}, {}, {.a = 0x9F, .f = S | P}, {}, 4},
        {"0xA0 -> 00 with carry", {0x27}, {.a = 0xA0, .f = 0}, {}, {.a = 0x00, .f = Z | P | C}, {}, 4},
        {"set C stays set", {0x27}, {.a = 0x00, .f = C}, {}, {.a = 0x60, .f = P | C}, {}, 4},
        {"0x42 - 0x15 = 0x2D -> 27", {0x27}, {.a = 0x2D, .f = H | N}, {}, {.a = 0x27, .f = N | P}, {}, 4},
        {"N, H clear stays clear", {0x27}, {.a = 0x0A, .f = N}, {}, {.a = 0x04, .f = N}, {}, 4},
        {"N, H set and low nibble < 6", {0x27}, {.a = 0x03, .f = N | H}, {}, {.a = 0xFD, .f = S | H | N}, {}, 4},
        {"N with C subtracts 0x60", {0x27}, {.a = 0x00, .f = N | C}, {}, {.a = 0xA0, .f = S | P | N | C}, {}, 4},
        {"N, A >= 0x9A sets C", {0x27}, {.a = 0x9A, .f = N}, {}, {.a = 0x34, .f = N | C}, {}, 4},
    });
}

// ADD HL keeps S, Z and P/V, clears N and takes H from the carry out of bit 11 (0x0FFF + 1 =
// 0x1000). ADC HL and SBC HL instead set S, Z, V and C from the 16-bit result.
TEST(Z80Instructions, SixteenBitArithmetic) {
    // INC BC wraps from 0xFFFF to 0 with F untouched, and DEC SP wraps the other way, 6 T each.
    RunCases({
        {"ADD HL,BC keeps S Z P/V", {0x09}, {.f = S | Z | P | N, .bc = 0x0001, .hl = 0x0FFF}, {},
         {.f = S | Z | P | H, .hl = 0x1000}, {}, 11},
        {"ADD HL,HL carry", {0x29}, {.f = 0, .hl = 0x8000}, {}, {.f = C, .hl = 0}, {}, 11},
        {"ADC HL,DE overflow", {0xED, 0x5A}, {.f = C, .de = 0, .hl = 0x7FFF}, {}, {.f = S | H | V, .hl = 0x8000}, {}, 15},
        {"SBC HL,BC zero", {0xED, 0x42}, {.f = 0, .bc = 0x1000, .hl = 0x1000}, {}, {.f = Z | N, .hl = 0}, {}, 15},
        {"SBC HL,SP borrow", {0xED, 0x72}, {.f = 0, .hl = 0, .sp = 1}, {}, {.f = S | H | N | C, .hl = 0xFFFF}, {}, 15},
        {"INC BC wraps, flags kept", {0x03}, {.f = 0, .bc = 0xFFFF}, {}, {.f = 0, .bc = 0}, {}, 6},
        {"DEC SP wraps", {0x3B}, {.sp = 0}, {}, {.sp = 0xFFFF}, {}, 6},
    });
}

// SLL shifts a 1 into bit 0 (0x80 becomes 0x01 with C). SRA copies bit 7 down, so 0x81 becomes
// 0xC0 with C, S and P (two bits set). BIT sets only Z and H from the tested bit, clears N and
// keeps S, P/V and C as they were, so testing a set bit 7 leaves S clear.
TEST(Z80Instructions, RotatesShiftsAndBits) {
    // The (HL) forms cost 15 T for read-modify-write and 12 T for BIT, against 8 T for the
    // register forms.
    RunCases({
        {"RLC B", {0xCB, 0x00}, {.f = 0, .bc = 0x8000}, {}, {.f = C, .bc = 0x0100}, {}, 8},
        {"SLL A sets bit 0", {0xCB, 0x37}, {.a = 0x80, .f = 0}, {}, {.a = 0x01, .f = C}, {}, 8},
        {"SRA (HL) keeps bit 7", {0xCB, 0x2E}, {.f = 0, .hl = 0x8000}, {{0x8000, 0x81}}, {.f = S | P | C},
         {{0x8000, 0xC0}}, 15},
        {"SRL A to zero", {0xCB, 0x3F}, {.a = 0x01, .f = 0}, {}, {.a = 0, .f = Z | P | C}, {}, 8},
        {"RL C uses the old carry", {0xCB, 0x11}, {.f = C, .bc = 0x0000}, {}, {.f = 0, .bc = 0x0001}, {}, 8},
        {"RR D", {0xCB, 0x1A}, {.f = 0, .de = 0x0100}, {}, {.f = Z | P | C, .de = 0}, {}, 8},
        {"BIT 7,A set: S and P/V kept clear", {0xCB, 0x7F}, {.a = 0x80, .f = 0}, {}, {.f = H}, {}, 8},
        {"BIT 7,A keeps S P/V C", {0xCB, 0x7F}, {.a = 0x00, .f = S | P | N | C}, {}, {.f = S | Z | H | P | C}, {}, 8},
        {"BIT 0,(HL) clear", {0xCB, 0x46}, {.f = 0, .hl = 0x8000}, {{0x8000, 0xFE}}, {.f = Z | H}, {}, 12},
        {"RES 7,(HL)", {0xCB, 0xBE}, {.f = 0, .hl = 0x8000}, {{0x8000, 0xFF}}, {.f = 0}, {{0x8000, 0x7F}}, 15},
        {"SET 0,E flags kept", {0xCB, 0xC3}, {.f = Z | C, .de = 0}, {}, {.f = Z | C, .de = 0x0001}, {}, 8},
    });
}

// Repeating forms run one repeat per dispatch. While BC (or B) stays non-zero, PC returns to the
// ED byte and 21 T are charged; the final repeat costs 16 T, like the single form. An intermediate
// LDIR repeat leaves F as it was (H|N stays H|N), and the final one clears H, N and P/V, so
// S|H|N|P becomes S.
TEST(Z80Instructions, BlockInstructions) {
    // A large enough budget runs several repeats in one slice: 57 T covers 21 + 21 and leaves 15,
    // so the third, 16-T repeat also runs, for 58. CPIR stops at the match after three compares,
    // with BC going from 10 to 7. INI and OUTI decrement B, set N and take Z from B reaching 0;
    // OTDR sends 0x02 then 0x01 because HL counts down.
    RunCases({
        {"LDI", {0xED, 0xA0}, {.f = S | Z | H | N | C, .bc = 2, .de = 0x9000, .hl = 0x8000}, {{0x8000, 0x5A}},
         {.f = S | Z | P | C, .bc = 1, .de = 0x9001, .hl = 0x8001}, {{0x9000, 0x5A}}, 16},
        {"LDD to BC 0", {0xED, 0xA8}, {.f = P, .bc = 1, .de = 0x9000, .hl = 0x8000}, {{0x8000, 0x11}},
         {.f = 0, .bc = 0, .de = 0x8FFF, .hl = 0x7FFF}, {{0x9000, 0x11}}, 16},
        {"LDIR one repeat per step: PC on ED, flags untouched", {0xED, 0xB0},
         {.f = H | N, .bc = 3, .de = 0x9000, .hl = 0x8000}, {{0x8000, 0x77}},
         {.f = H | N, .bc = 2, .de = 0x9001, .hl = 0x8001, .pc = 0x0100}, {{0x9000, 0x77}}, 21},
        {"LDIR last repeat sets H N P/V", {0xED, 0xB0}, {.f = S | H | N | P, .bc = 1, .de = 0x9000, .hl = 0x8000},
         {}, {.f = S, .bc = 0, .pc = 0x0102}, {}, 16},
        {"LDIR repeats step by step", {0xED, 0xB0}, {.bc = 3, .de = 0x9000, .hl = 0x8000},
         {{0x8000, 1}, {0x8001, 2}, {0x8002, 3}}, {.bc = 0, .de = 0x9003, .hl = 0x8003, .pc = 0x0102},
         {{0x9000, 1}, {0x9001, 2}, {0x9002, 3}}, 21 + 21 + 16, 1, 3},
        {"LDDR BC 3 within one slice: 21 + 21 + 16", {0xED, 0xB8}, {.bc = 3, .de = 0x9002, .hl = 0x8002},
         {{0x8000, 1}, {0x8001, 2}, {0x8002, 3}}, {.bc = 0, .de = 0x8FFF, .hl = 0x7FFF, .pc = 0x0102},
         {{0x9000, 1}, {0x9001, 2}, {0x9002, 3}}, 58, 57},
        {"CPI match", {0xED, 0xA1}, {.a = 0x10, .f = C, .bc = 5, .hl = 0x8000}, {{0x8000, 0x10}},
         {.f = Z | P | N | C, .bc = 4, .hl = 0x8001}, {}, 16},
        {"CPIR stops at the match", {0xED, 0xB1}, {.a = 3, .f = 0, .bc = 10, .hl = 0x8000},
         {{0x8000, 1}, {0x8001, 2}, {0x8002, 3}}, {.f = Z | P | N, .bc = 7, .hl = 0x8003, .pc = 0x0102}, {}, 58, 57},
        {"CPDR runs out of BC", {0xED, 0xB9}, {.a = 0xFF, .f = 0, .bc = 2, .hl = 0x8001}, {},
         {.f = S | N, .bc = 0, .hl = 0x7FFF, .pc = 0x0102}, {}, 37, 36},
        {"INI", {0xED, 0xA2}, {.f = S | H | P | C, .bc = 0x0210, .hl = 0x8000}, {},
         {.f = S | H | P | N | C, .bc = 0x0110, .hl = 0x8001}, {{0x8000, 0x77}}, 16, 1, 1, {0x77}},
        {"INIR to B 0", {0xED, 0xB2}, {.f = 0, .bc = 0x0210, .hl = 0x8000}, {},
         {.f = Z | N, .bc = 0x0010, .hl = 0x8002, .pc = 0x0102}, {{0x8000, 0x0A}, {0x8001, 0x0B}}, 37, 36, 1,
         {0x0A, 0x0B}},
        {"OUTI", {0xED, 0xA3}, {.f = 0, .bc = 0x0120, .hl = 0x8000}, {{0x8000, 0x42}},
         {.f = Z | N, .bc = 0x0020, .hl = 0x8001}, {}, 16, 1, 1, {}, {{0x20, 0x42}}},
        {"OTDR", {0xED, 0xBB}, {.f = 0, .bc = 0x0230, .hl = 0x8001}, {{0x8000, 0x01}, {0x8001, 0x02}},
         {.f = Z | N, .bc = 0x0030, .hl = 0x7FFF, .pc = 0x0102}, {}, 37, 36, 1, {}, {{0x30, 0x02}, {0x30, 0x01}}},
    });
}

// The displacement is signed and the address wraps at 16 bits: IY 0x8000 with 0xFF writes 0x7FFF,
// and IX 0 with 0xFF reads 0xFFFF. In DD CB d op, the last byte's register field selects the
// target: 6 works on (IX+d) for 23 T, while 4 (IXh), 5 (IXl) and 0 (B) take 12, 12 and 8 T and
// leave the memory byte unchanged.
TEST(Z80Instructions, IndexRegisterForms) {
    // With DD or FD, H and L read as the index halves except in the (IX+d) forms, where LD
    // H,(IX+1) and LD (IX+0),L use H and L themselves. A DD or FD before ED turns ED 42, 6A, 6B,
    // 63, 60 and 69 into IX or IY forms at 4 T more than the ED form (15 to 19, 20 to 24, 12 to
    // 16). Other ED opcodes, such as NEG, run as unprefixed at 8 T.
    RunCases({
        {"LD A,(IX+5)", {0xDD, 0x7E, 0x05}, {.ix = 0x8000}, {{0x8005, 0x42}}, {.a = 0x42, .pc = 0x103}, {}, 19},
        {"LD (IY-1),B", {0xFD, 0x70, 0xFF}, {.bc = 0x9900, .iy = 0x8000}, {}, {}, {{0x7FFF, 0x99}}, 19},
        {"(IX+d) wraps at 16 bits", {0xDD, 0x7E, 0xFF}, {.ix = 0x0000}, {{0xFFFF, 0x5C}}, {.a = 0x5C}, {}, 19},
        {"LD (IX+127),n", {0xDD, 0x36, 0x7F, 0x99}, {.ix = 0x8000}, {}, {.pc = 0x104}, {{0x807F, 0x99}}, 19},
        {"INC (IX+d)", {0xDD, 0x34, 0x02}, {.f = 0, .ix = 0x8000}, {{0x8002, 0x7F}}, {.f = S | H | V},
         {{0x8002, 0x80}}, 23},
        {"ADD A,(IY+2)", {0xFD, 0x86, 0x02}, {.a = 1, .iy = 0x8000}, {{0x8002, 2}}, {.a = 3, .f = 0}, {}, 19},
        {"LD H,(IX+1) loads H itself", {0xDD, 0x66, 0x01}, {.hl = 0x0000, .ix = 0x8000}, {{0x8001, 0xAB}},
         {.hl = 0xAB00, .ix = 0x8000}, {}, 19},
        {"LD (IX+0),L stores L", {0xDD, 0x75, 0x00}, {.hl = 0x00CD, .ix = 0x8000}, {}, {}, {{0x8000, 0xCD}}, 19},
        {"LD IXh,n", {0xDD, 0x26, 0x12}, {.ix = 0x0034}, {}, {.ix = 0x1234}, {}, 11},
        {"LD A,IXl", {0xDD, 0x7D}, {.ix = 0x1234}, {}, {.a = 0x34}, {}, 8},
        {"LD IXh,IXl", {0xDD, 0x65}, {.ix = 0x1234}, {}, {.ix = 0x3434}, {}, 8},
        {"INC IYh", {0xFD, 0x24}, {.f = 0, .iy = 0x7F00}, {}, {.f = S | H | V, .iy = 0x8000}, {}, 8},
        {"ADD A,IXh", {0xDD, 0x84}, {.a = 1, .ix = 0x0200}, {}, {.a = 3}, {}, 8},
        {"ADD IX,IX", {0xDD, 0x29}, {.f = 0, .ix = 0x8000}, {}, {.f = C, .ix = 0}, {}, 15},
        {"LD IX,nn", {0xDD, 0x21, 0x34, 0x12}, {}, {}, {.ix = 0x1234}, {}, 14},
        {"LD (nn),IY", {0xFD, 0x22, 0x00, 0x90}, {.iy = 0xBEEF}, {}, {}, {{0x9000, 0xEF}, {0x9001, 0xBE}}, 20},
        {"INC IX", {0xDD, 0x23}, {.ix = 0xFFFF}, {}, {.ix = 0}, {}, 10},
        {"PUSH IX", {0xDD, 0xE5}, {.ix = 0x1234, .sp = 0x9000}, {}, {.sp = 0x8FFE}, {{0x8FFE, 0x34}, {0x8FFF, 0x12}},
         15},
        {"POP IY", {0xFD, 0xE1}, {.sp = 0x9000}, {{0x9000, 0x78}, {0x9001, 0x56}}, {.iy = 0x5678, .sp = 0x9002}, {},
         14},
        {"EX (SP),IX", {0xDD, 0xE3}, {.ix = 0x1234, .sp = 0x9000}, {{0x9000, 0x78}, {0x9001, 0x56}},
         {.ix = 0x5678}, {{0x9000, 0x34}, {0x9001, 0x12}}, 23},
        {"JP (IX)", {0xDD, 0xE9}, {.ix = 0x4321}, {}, {.pc = 0x4321}, {}, 8},
        {"LD SP,IY", {0xFD, 0xF9}, {.iy = 0x4321}, {}, {.sp = 0x4321}, {}, 10},
        {"EX DE,IX", {0xDD, 0xEB}, {.de = 0x1111, .ix = 0x2222}, {}, {.de = 0x2222, .ix = 0x1111}, {}, 8},
        {"DD CB d 06: RLC (IX+d)", {0xDD, 0xCB, 0x03, 0x06}, {.f = 0, .ix = 0x8000}, {{0x8003, 0x80}},
         {.f = C, .pc = 0x104}, {{0x8003, 0x01}}, 23},
        {"DD CB d 04: RLC IXh", {0xDD, 0xCB, 0x03, 0x04}, {.f = 0, .ix = 0x8000}, {{0x8003, 0x55}},
         {.f = C, .ix = 0x0100, .pc = 0x104}, {{0x8003, 0x55}}, 12},
        {"DD CB 05 00: RLC B only", {0xDD, 0xCB, 0x05, 0x00}, {.f = 0, .bc = 0x8000, .ix = 0x8000},
         {{0x8005, 0x33}}, {.f = C, .bc = 0x0100, .pc = 0x104}, {{0x8005, 0x33}}, 8},
        {"FD CB d 46: BIT 0,(IY+d)", {0xFD, 0xCB, 0xFE, 0x46}, {.f = S | C, .iy = 0x8002}, {{0x8000, 0x02}},
         {.f = S | Z | H | C}, {}, 20},
        {"DD CB d 85: RES 0,IXl", {0xDD, 0xCB, 0x00, 0x85}, {.ix = 0x12FF}, {}, {.ix = 0x12FE}, {}, 12},
        {"DD CB d C6: SET 0,(IX+d)", {0xDD, 0xCB, 0x01, 0xC6}, {.ix = 0x8000}, {}, {}, {{0x8001, 0x01}}, 23},
        {"DD ED 42: SBC IX,BC", {0xDD, 0xED, 0x42}, {.f = C, .bc = 0x0001, .ix = 0x1000}, {},
         {.f = H | N, .ix = 0x0FFE}, {}, 19},
        {"DD ED 6A: ADC IX,IX", {0xDD, 0xED, 0x6A}, {.f = 0, .ix = 0x4000}, {}, {.f = S | V, .ix = 0x8000}, {}, 19},
        {"DD ED 6B: LD IX,(nn)", {0xDD, 0xED, 0x6B, 0x00, 0x90}, {}, {{0x9000, 0x34}, {0x9001, 0x12}},
         {.ix = 0x1234, .pc = 0x105}, {}, 24},
        {"FD ED 63: LD (nn),IY", {0xFD, 0xED, 0x63, 0x00, 0x90}, {.iy = 0xCAFE}, {}, {},
         {{0x9000, 0xFE}, {0x9001, 0xCA}}, 24},
        {"DD ED 60: IN IXh,(C)", {0xDD, 0xED, 0x60}, {.f = C, .bc = 0x0010, .ix = 0x0011}, {},
         {.f = S | P | C, .ix = 0x8111}, {}, 16, 1, 1, {0x81}},
        {"FD ED 69: OUT (C),IYl", {0xFD, 0xED, 0x69}, {.bc = 0x0020, .iy = 0x1234}, {}, {}, {}, 16, 1, 1, {},
         {{0x20, 0x34}}},
        {"DD ED 44: other ED forms as unprefixed", {0xDD, 0xED, 0x44}, {.a = 1}, {}, {.a = 0xFF}, {}, 8},
    });
}

// Prefixes that select nothing, and ED opcodes that the page does not define, cost what the processor
// takes (4 per dropped prefix, 8 per undefined ED pair) so that memory full of them still ends a slice.
TEST(Z80Instructions, PrefixRulesAndUndefinedOpcodes) {
    // A dropped prefix is a dispatch of its own: with budget 1, DD 00 stops at 0x101 after 4 T,
    // and a second slice runs the NOP. Of stacked prefixes only the last counts, so DD DD 21 and
    // FD DD 21 load IX and DD FD 21 loads IY, each costing 4 + 14 T. DD 44 loads B from IXh in one
    // 8-T dispatch, and ED 4C leaves A alone, unlike ED 44.
    RunCases({
        {"DD 00: prefix dropped, then NOP", {0xDD, 0x00}, {}, {}, {.pc = 0x102}, {}, 4 + 4, 1, 2},
        {"DD alone stops after the prefix", {0xDD, 0x00}, {}, {}, {.pc = 0x101}, {}, 4},
        {"DD DD 21 loads IX", {0xDD, 0xDD, 0x21, 0x34, 0x12}, {.hl = 0, .ix = 0, .iy = 0}, {},
         {.hl = 0, .ix = 0x1234, .iy = 0, .pc = 0x105}, {}, 4 + 14, 1, 2},
        {"FD DD 21 loads IX", {0xFD, 0xDD, 0x21, 0x34, 0x12}, {.hl = 0, .ix = 0, .iy = 0}, {},
         {.hl = 0, .ix = 0x1234, .iy = 0}, {}, 4 + 14, 1, 2},
        {"DD FD 21 loads IY", {0xDD, 0xFD, 0x21, 0x34, 0x12}, {.ix = 0, .iy = 0}, {}, {.ix = 0, .iy = 0x1234}, {},
         4 + 14, 1, 2},
        {"DD 40 runs LD B,B on its own", {0xDD, 0x44}, {.bc = 0x0000, .ix = 0x5500}, {}, {.bc = 0x5500}, {}, 8},
        {"ED 00 consumed with its prefix", {0xED, 0x00}, {.a = 1, .f = 0}, {}, {.a = 1, .f = 0, .pc = 0x102}, {}, 8},
        {"ED 70 undefined", {0xED, 0x70}, {.f = 0}, {}, {.f = 0, .pc = 0x102}, {}, 8},
        {"ED 4C (NEG mirror) undefined", {0xED, 0x4C}, {.a = 1}, {}, {.a = 1, .pc = 0x102}, {}, 8},
        {"ED FF undefined", {0xED, 0xFF}, {}, {}, {.pc = 0x102}, {}, 8},
    });
}

// Addresses wrap at 0xFFFF. LD HL,(0xFFFF) takes its high byte from 0x0000, and PUSH BC with SP 1
// writes 0x34 at 0xFFFF and 0x12 at 0x0000. JR 2 at 0xFFFE lands on 0xFFFE + 2 + 2 = 0x0002. Taken
// branches cost more: JR 12 against 7, DJNZ 13 against 8, RET cc 11 against 5, while JP cc costs
// 10 either way.
TEST(Z80Instructions, LoadsJumpsAndStack) {
    // EX AF,AF' then EXX runs both instructions in one 5-T slice and brings in the fresh machine's
    // alternate registers, all zero. RRD with A 0x84 and (HL) 0x20 gives A 0x80 and (HL) 0x42; RLD
    // with A 0x7A and (HL) 0x31 gives (HL) 0x1A and A 0x73, whose five set bits leave P clear.
    RunCases({
        {"LD B,C", {0x41}, {.bc = 0x0012}, {}, {.bc = 0x1212}, {}, 4},
        {"LD (HL),n", {0x36, 0x5A}, {.hl = 0x8000}, {}, {}, {{0x8000, 0x5A}}, 10},
        {"LD A,(nn)", {0x3A, 0x00, 0x80}, {}, {{0x8000, 0x99}}, {.a = 0x99}, {}, 13},
        {"LD (nn),HL", {0x22, 0x00, 0x80}, {.hl = 0x1234}, {}, {}, {{0x8000, 0x34}, {0x8001, 0x12}}, 16},
        {"LD HL,(0xFFFF) wraps", {0x2A, 0xFF, 0xFF}, {}, {{0xFFFF, 0x34}, {0x0000, 0x12}}, {.hl = 0x1234}, {}, 16},
        {"ED LD (nn),SP", {0xED, 0x73, 0x00, 0x80}, {.sp = 0xABCD}, {}, {}, {{0x8000, 0xCD}, {0x8001, 0xAB}}, 20},
        {"POP AF drops bits 5 and 3", {0xF1}, {.sp = 0x9000}, {{0x9000, 0xFF}, {0x9001, 0xFF}},
         {.a = 0xFF, .f = 0xD7}, {}, 10},
        {"PUSH BC across 0x0000", {0xC5}, {.bc = 0x1234, .sp = 0x0001}, {}, {.sp = 0xFFFF},
         {{0xFFFF, 0x34}, {0x0000, 0x12}}, 11},
        {"EX (SP),HL", {0xE3}, {.hl = 0x1234, .sp = 0x9000}, {{0x9000, 0x78}, {0x9001, 0x56}}, {.hl = 0x5678},
         {{0x9000, 0x34}, {0x9001, 0x12}}, 19},
        {"JR across 0xFFFF", {0x18, 0x02}, {.pc = 0xFFFE}, {}, {.pc = 0x0002}, {}, 12},
        {"operand fetch wraps at 0xFFFF", {0x21}, {.pc = 0xFFFF}, {{0x0000, 0x34}, {0x0001, 0x12}},
         {.hl = 0x1234, .pc = 0x0002}, {}, 10},
        {"JR NZ not taken", {0x20, 0x10}, {.f = Z}, {}, {.pc = 0x102}, {}, 7},
        {"JR C taken backwards", {0x38, 0xFE}, {.f = C}, {}, {.pc = 0x100}, {}, 12},
        {"DJNZ taken", {0x10, 0x05}, {.bc = 0x0200}, {}, {.bc = 0x0100, .pc = 0x107}, {}, 13},
        {"DJNZ falls through", {0x10, 0x05}, {.bc = 0x0100}, {}, {.bc = 0x0000, .pc = 0x102}, {}, 8},
        {"JP PE not taken", {0xEA, 0x00, 0x20}, {.f = 0}, {}, {.pc = 0x103}, {}, 10},
        {"JP M taken", {0xFA, 0x00, 0x20}, {.f = S}, {}, {.pc = 0x2000}, {}, 10},
        {"CALL nn", {0xCD, 0x00, 0x20}, {.sp = 0x9000}, {}, {.sp = 0x8FFE, .pc = 0x2000},
         {{0x8FFE, 0x03}, {0x8FFF, 0x01}}, 17},
        {"CALL NC not taken", {0xD4, 0x00, 0x20}, {.f = C, .sp = 0x9000}, {}, {.sp = 0x9000, .pc = 0x103}, {}, 10},
        {"RET PO taken", {0xE0}, {.f = 0, .sp = 0x9000}, {{0x9000, 0x00}, {0x9001, 0x30}},
         {.sp = 0x9002, .pc = 0x3000}, {}, 11},
        {"RET Z not taken", {0xC8}, {.f = 0}, {}, {.pc = 0x101}, {}, 5},
        {"RST 28h", {0xEF}, {.sp = 0x9000}, {}, {.sp = 0x8FFE, .pc = 0x0028}, {{0x8FFE, 0x01}, {0x8FFF, 0x01}}, 11},
        {"EX AF,AF' then EXX", {0x08, 0xD9}, {.a = 1, .f = C, .bc = 2, .de = 3, .hl = 4}, {},
         {.a = 0, .f = 0, .bc = 0, .de = 0, .hl = 0}, {}, 8, 5},
        {"OUT (n),A", {0xD3, 0x44}, {.a = 0x99}, {}, {}, {}, 11, 1, 1, {}, {{0x44, 0x99}}},
        {"IN A,(n) leaves flags", {0xDB, 0x44}, {.a = 0, .f = Z | C}, {}, {.a = 0x80, .f = Z | C}, {}, 11, 1, 1,
         {0x80}},
        {"IN E,(C) flags", {0xED, 0x58}, {.f = C, .bc = 0x0010}, {}, {.f = Z | P | C, .de = 0x0000}, {}, 12, 1, 1,
         {0x00}},
        {"OUT (C),A", {0xED, 0x79}, {.a = 0x12, .bc = 0xFF34}, {}, {}, {}, 12, 1, 1, {}, {{0x34, 0x12}}},
        {"RRD", {0xED, 0x67}, {.a = 0x84, .f = C, .hl = 0x8000}, {{0x8000, 0x20}}, {.a = 0x80, .f = S | C},
         {{0x8000, 0x42}}, 18},
        {"RLD", {0xED, 0x6F}, {.a = 0x7A, .f = 0, .hl = 0x8000}, {{0x8000, 0x31}}, {.a = 0x73, .f = 0},
         {{0x8000, 0x1A}}, 18},
    });
}

TEST(Z80Instructions, SystemInstructions) {
    RunCases({
        {"HALT calls 0x0066", {0x76}, {.sp = 0x9000, .pc = 0x1234}, {}, {.sp = 0x8FFE, .pc = 0x0066},
         {{0x8FFE, 0x35}, {0x8FFF, 0x12}}, 11},
        {"EI sets IFF1 and IFF2", {0xFB}, {.iff = 0}, {}, {.iff = 3}, {}, 4},
        {"DI clears IFF1 only", {0xF3}, {.iff = 3}, {}, {.iff = 2}, {}, 4},
        {"IM 0", {0xED, 0x46}, {.im = 2}, {}, {.im = 0}, {}, 8},
        {"IM 1", {0xED, 0x56}, {.im = 0}, {}, {.im = 1}, {}, 8},
        {"IM 2", {0xED, 0x5E}, {.im = 0}, {}, {.im = 2}, {}, 8},
        {"LD I,A", {0xED, 0x47}, {.a = 0x3F}, {}, {.i = 0x3F}, {}, 9},
        {"LD A,I: P/V is IFF1, not IFF2", {0xED, 0x57}, {.f = C, .iff = 2, .i = 0x80}, {}, {.a = 0x80, .f = S | C},
         {}, 9},
        {"LD A,I with IFF1", {0xED, 0x57}, {.f = 0, .iff = 1, .i = 0x00}, {}, {.a = 0, .f = Z | P}, {}, 9},
        // LD R,A charges 9 of a 17-T budget; LD A,R then reads the counter (8) before its own 9.
        {"LD R,A then LD A,R: bit 7 stored, rest from the counter", {0xED, 0x4F, 0xED, 0x5F},
         {.a = 0x80, .f = 0, .iff = 0}, {}, {.a = 0x88, .f = S}, {}, 18, 17},
        {"RETN keeps IFF1", {0xED, 0x45}, {.sp = 0x9000, .iff = 2}, {{0x9000, 0x00}, {0x9001, 0x40}},
         {.sp = 0x9002, .pc = 0x4000, .iff = 2}, {}, 11},
        {"RETI", {0xED, 0x4D}, {.sp = 0x9000, .iff = 3}, {{0x9000, 0x00}, {0x9001, 0x40}},
         {.pc = 0x4000, .iff = 3}, {}, 11},
    });
}

}  // namespace

namespace {

// The disassembler only serves failure messages, but it must name what this core executes and read
// any byte sequence without running past the instruction.
TEST(Z80Disassembler, NamesTheFormsThisCoreExecutes) {
    // Local to this test, where it shadows the instruction Case above: the bytes placed at 0x0100,
    // the expected text and the expected length in bytes.
    struct Case {
        std::vector<uint8_t> bytes;
        const char* text;
        int length;
    };
    // Relative targets are printed as addresses: JR FE at 0x0100 targets 0x0100 + 2 - 2 = 0x0100.
    // A dropped DD reads as a one-byte "prefix", an undefined ED pair as a two-byte "NOP*", and a
    // DD CB or FD CB form with a register target shows only the register instruction.
    const Case cases[] = {
        {{0x3E, 0x12}, "LD A,12h", 2},
        {{0xDD, 0x66, 0xFE}, "LD H,(IX-02h)", 3},
        {{0xDD, 0x65}, "LD IXh,IXl", 2},
        {{0xFD, 0xCB, 0x05, 0x00}, "RLC B", 4},
        {{0xDD, 0xCB, 0x05, 0x06}, "RLC (IX+05h)", 4},
        {{0xDD, 0xED, 0x6B, 0x34, 0x12}, "LD IX,(1234h)", 5},
        {{0xDD, 0x00}, "prefix", 1},
        {{0xED, 0x70}, "NOP*", 2},
        {{0xED, 0xB0}, "LDIR", 2},
        {{0x18, 0xFE}, "JR 0100h", 2},
    };
    // Each case gets its own zeroed 64K image, so the bytes after the case read as 0x00.
    for (const Case& c : cases) {
        std::vector<uint8_t> image(0x10000, 0);
        std::copy(c.bytes.begin(), c.bytes.end(), image.begin() + 0x100);
        int length = 0;
        EXPECT_EQ(z80Disassemble(image.data(), 0x100, &length), c.text);
        EXPECT_EQ(length, c.length) << c.text;
    }
    // Every opcode of every page, also at the top of the address space.
    std::vector<uint8_t> image(0x10000, 0);
    // One image serves every iteration, and only 0xFFFE and 0xFFFF change, so the forms tested
    // here whose operands would lie beyond 0xFFFF must still produce a result.
    for (int prefix : {0x00, 0xCB, 0xED, 0xDD, 0xFD}) {
        for (int op = 0; op < 256; ++op) {
            uint16_t at = 0xFFFE;
            // For prefix 0 the opcode itself goes at 0xFFFE, which covers the unprefixed page;
            // otherwise the prefix goes there and the opcode at 0xFFFF.
            image[at] = uint8_t(prefix ? prefix : op);
            image[0xFFFF] = uint8_t(op);
            int length = 0;
            // Any input must give some text and a length from 1 to 5 bytes; five is the longest
            // form shown above, as in DD ED 6B nn.
            EXPECT_FALSE(z80Disassemble(image.data(), at, &length).empty());
            EXPECT_GE(length, 1);
            EXPECT_LE(length, 5);
        }
    }
}

}  // namespace
