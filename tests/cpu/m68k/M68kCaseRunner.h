// Table-driven instruction cases for the 68000 test build: each case places its words at kCodeAddress,
// sets registers, flags and memory, runs one instruction with the single-step entry and checks
// registers, flags, memory, the cycle count and the error report. Failure messages carry the disassembly.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cpu/m68k/M68kDisasm.h"
#include "cpu/m68k/M68kTestBuild.h"

namespace m68ktest {

using Board = Cpu68TestBoard;

constexpr uint32_t kCodeAddress = 0x1000;
constexpr int kAny = -1;

enum Ccr : uint32_t { C = 1, V = 2, Z = 4, N = 8, X = 16 };

// Register numbers: D0-D7 = 0-7, A0-A7 = 8-15.
enum RegNo { D0, D1, D2, D3, D4, D5, D6, D7, A0, A1, A2, A3, A4, A5, A6, A7 };

struct RegValue {
    int reg;
    uint32_t value;
};

struct MemValue {
    uint32_t address;
    uint32_t value;
    int size;  // 1, 2 or 4
};

struct Case {
    const char* what;
    std::vector<uint16_t> code;
    std::vector<RegValue> regs;
    uint32_t ccrIn;
    std::vector<MemValue> memIn;
    std::vector<RegValue> regsOut;
    int ccrOut;  // expected X N Z V C, or kAny
    std::vector<MemValue> memOut;
    int cycles;  // with the opcode fetch, or kAny
    const char* error = nullptr;  // expected RaiseError text
    int pcAfter = kAny;           // expected PC, default: after the code words
};

inline uint32_t ReadMem(uint32_t address, int size) {
    if (size == 1) return Board::ReadByte(address);
    if (size == 2) return Board::ReadWord(address);
    return Board::ReadLong(address);
}

inline void WriteMem(uint32_t address, uint32_t value, int size) {
    if (size == 1) Board::StoreByte(address, value);
    else if (size == 2) Board::StoreWord(address, value);
    else Board::StoreLong(address, value);
}

inline std::string DisassembleAt(uint32_t address) {
    return Disassemble68k(address, [](uint32_t a) { return Board::ReadWord(a); });
}

// True while the image is known to be all zero (RunCase undoes its own writes).
inline bool& ImageClean() {
    static bool clean = false;
    return clean;
}

// Prepares a clean machine (once per process the opcode table is built); the caller may dirty the image.
inline void FreshMachine() {
    static Board board;
    Board::ClearAll(!ImageClean());
    ImageClean() = false;
}

inline uint32_t PackedCcr() {
    PackFlags();
    return cpu68.sr & 0x1F;
}

inline void RunCase(const Case& c) {
    FreshMachine();
    // Record every write so the case can undo them instead of clearing 16 MB each time.
    Board::ioStart = 0;
    Board::ioEnd = Board::kImageSize;
    uint32_t at = kCodeAddress;
    for (uint16_t w : c.code) {
        Board::StoreWord(at, w);
        at += 2;
    }
    for (const auto& m : c.memIn) WriteMem(m.address, m.value, m.size);
    for (const auto& r : c.regs) cpu68.r[r.reg] = r.value;
    cpu68.sr = static_cast<uint16_t>(0x2700 | (c.ccrIn & 0x1F));
    UnpackFlags();
    cpu68.pc = kCodeAddress;
    cpu68.clocks = 1000;
    const std::string text = DisassembleAt(kCodeAddress);
    const int cycles = Board::Step();

    SCOPED_TRACE(std::string(c.what) + " [" + text + "]");
    for (const auto& r : c.regsOut)
        EXPECT_EQ(cpu68.r[r.reg], r.value) << (r.reg < 8 ? "D" : "A") << (r.reg & 7);
    if (c.ccrOut != kAny) {
        EXPECT_EQ(PackedCcr(), static_cast<uint32_t>(c.ccrOut)) << "XNZVC";
    }
    for (const auto& m : c.memOut) EXPECT_EQ(ReadMem(m.address, m.size), m.value) << "memory at " << std::hex << m.address;
    if (c.cycles != kAny) {
        EXPECT_EQ(cycles, c.cycles) << "cycles";
    }
    if (c.error) {
        EXPECT_EQ(cpu68.errorFlag, 1);
        EXPECT_STREQ(cpu68.lastError ? cpu68.lastError : "", c.error);
    } else {
        EXPECT_EQ(cpu68.errorFlag, 0) << (cpu68.lastError ? cpu68.lastError : "");
    }
    const uint32_t pcWant = c.pcAfter == kAny ? at : static_cast<uint32_t>(c.pcAfter);
    EXPECT_EQ(cpu68.pc, pcWant) << "PC";
    EXPECT_EQ(Board::holds, 0) << Board::holdText;

    for (uint32_t a = kCodeAddress; a < at; ++a) Board::StoreByte(a, 0);
    for (const auto& m : c.memIn) WriteMem(m.address, 0, m.size);
    for (const auto& w : Board::ioWrites)
        for (int i = 0; i < w.size; ++i) Board::StoreByte(w.address + static_cast<uint32_t>(i), 0);
    ImageClean() = Board::holds == 0;  // a run that stopped on a bad opcode may have written elsewhere
}

inline void RunCases(const std::vector<Case>& cases) {
    for (const Case& c : cases) RunCase(c);
}

}  // namespace m68ktest
