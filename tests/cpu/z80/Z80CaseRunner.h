// Table-driven instruction cases for the test build: registers and memory before, expected registers,
// memory, T-states and port writes after.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "Z80TestMachine.h"

namespace z80cases {

// V and P name the same flag bit, so a case can use whichever one the instruction means.
constexpr int S = kZ80FlagS, Z = kZ80FlagZ, H = kZ80FlagH, V = kZ80FlagPV, P = kZ80FlagPV, N = kZ80FlagN,
              C = kZ80FlagC;

// -1: not set before / not checked after.
struct Regs {
    int a = -1, f = -1, bc = -1, de = -1, hl = -1, ix = -1, iy = -1, sp = -1, pc = -1, iff = -1, im = -1,
        i = -1;
};
struct Mem {
    uint16_t address;
    uint8_t value;
};
struct Out {
    uint8_t port, value;
};

struct Case {
    const char *what;
    std::vector<uint8_t> code; // placed at in.pc (default 0x0100)
    Regs in;
    std::vector<Mem> memIn;
    Regs out;
    std::vector<Mem> memOut;
    int cycles;                    // T-states charged by the run
    int budget = 1;                // slice budget: 1 runs exactly one dispatch
    int slices = 1;                // slices of that budget, each from a zero counter
    std::vector<uint8_t> inputs{}; // values returned by IN
    std::vector<Out> outs{};       // expected OUT accesses
};

// Writes only the fields that are 0 or more; pc is left to RunCases, which also loads the code
// there.
inline void Apply(Z80State &s, const Regs &r) {
    if (r.a >= 0)
        s.reg[kZ80A] = uint8_t(r.a);
    if (r.f >= 0)
        s.f = uint8_t(r.f);
    if (r.bc >= 0)
        s.SetBC(uint16_t(r.bc));
    if (r.de >= 0)
        s.SetDE(uint16_t(r.de));
    if (r.hl >= 0)
        s.SetHL(uint16_t(r.hl));
    if (r.ix >= 0)
        s.ix = uint16_t(r.ix);
    if (r.iy >= 0)
        s.iy = uint16_t(r.iy);
    if (r.sp >= 0)
        s.sp = uint16_t(r.sp);
    if (r.iff >= 0)
        s.iff = uint8_t(r.iff);
    if (r.im >= 0)
        s.im = r.im;
    if (r.i >= 0)
        s.i = uint8_t(r.i);
}

// Returns one " NAME=got want W" entry in hex for each checked mismatch, and an empty string when
// every set field agrees.
inline std::string Check(const Z80State &s, const Regs &r) {
    std::ostringstream out;
    out << std::hex;
    auto one = [&](const char *name, int want, int got) {
        if (want >= 0 && want != got)
            out << " " << name << "=" << got << " want " << want;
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

inline void RunCases(const std::vector<Case> &cases) {
    for (const Case &c : cases) {
        // Each case runs on a fresh machine, so nothing carries over between cases.
        Z80TestMachine m;
        const uint16_t start = uint16_t(c.in.pc >= 0 ? c.in.pc : 0x0100);
        m.Load(start, c.code);
        // The memIn bytes go in after the code, so a case can overwrite any byte of it.
        for (const Mem &w : c.memIn)
            m.image[w.address] = w.value;
        m.s.pc = start;
        // SP defaults to 0xF000 and Apply runs afterwards, so a case's own sp replaces the
        // default.
        m.s.sp = 0xF000;
        Apply(m.s, c.in);
        m.inputs = c.inputs;
        // The code is disassembled before the run, so the message shows it as it was loaded.
        const std::string text = m.Disassemble(start);
        int cycles = 0;
        for (int n = 0; n < c.slices; ++n) {
            // Each slice starts from a zero counter and charges the budget minus what is left: a
            // budget of 1 with a 4-T NOP ends at -3, which charges 4.
            m.s.cycles = 0;
            // One slice of the case's budget, ended by the zero-budget entry.
            Z80Slice frame[] = {{uint16_t(c.budget), 0}, {0, 0}};
            m.s.sliceList = frame;
            z80RunFrame<Z80TestBuild>(m.s);
            cycles += c.budget - m.s.cycles;
        }
        std::string diff = Check(m.s, c.out);
        for (const Mem &w : c.memOut)
            if (m.image[w.address] != w.value)
                diff += " mem[" + std::to_string(w.address) + "]=" + std::to_string(m.image[w.address]) +
                        " want " + std::to_string(w.value);
        if (cycles != c.cycles)
            diff += " T=" + std::to_string(cycles) + " want " + std::to_string(c.cycles);
        // Only OUT events are compared, by port and value and in order; IN events and positions
        // are not compared.
        std::vector<Z80PortEvent> outs;
        for (const Z80PortEvent &e : m.ports)
            if (e.out)
                outs.push_back(e);
        bool portsOk = outs.size() == c.outs.size();
        for (size_t n = 0; portsOk && n < outs.size(); ++n)
            portsOk = outs[n].port == c.outs[n].port && outs[n].value == c.outs[n].value;
        if (!portsOk)
            diff += " OUT accesses differ";
        EXPECT_TRUE(diff.empty()) << c.what << " [" << text << "]:" << diff;
    }
}

} // namespace z80cases
