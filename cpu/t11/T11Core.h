// The T-11 interpreter. This header is the map of the core, grouped by the file that holds each part.
//
//   T11State.h    state record, build configuration, the board port, page-table memory access
//   T11Alu.h      flag arithmetic
//   T11Operand.h  operand fetch and address forms of the eight modes; the write map
//   T11Forms.h    handler shapes shared by the families (read-only, read-modify-write, register forms)
//   T11Handlers.h the families' handlers as the table build sees them (internal)
//   T11Core.cpp   dispatch, run loops, interrupts, processor reset
//   T11Decode.cpp handler table: registrations in their order, t11NullOpcode
//   T11Move.cpp   MOV(B), CLR(B), SXT, MFPS, MTPS
//   T11Arith.cpp  ADD, SUB, CMP(B), INC, DEC, NEG, ADC, SBC, TST (and byte forms), DELVIK's SUB patch
//   T11Logic.cpp  BIT, BIC, BIS, XOR, COM (and byte forms), SWAB, the BISB @#a, Rn reply hook
//   T11Shift.cpp  ROR, ROL, ASR, ASL (and byte forms)
//   T11Jump.cpp   branches, idle-loop shortcuts, JMP, JSR, RTS, SOB, RTI
//   T11Status.cpp condition-code operators and the registered no-operation words
//   T11Disasm.cpp text for failure messages and traces
//
// A board binds the core by pointing t11PageTable at its eight 8 KB pages, setting `board` to its
// T11BoardPort, attaching the table of its build (t11AttachTable(s, t11OpcodeTableFor(t11BuildBrisko))),
// choosing budgetReload, and running frames with t11RunFrame / t11RunFraction; its slice and frame work
// requests interrupts with t11Interrupt.
#pragma once

#include <string>

#include "T11Alu.h"
#include "T11Operand.h"
#include "T11State.h"

// T11Decode.cpp
void t11NullOpcode(T11State &s, uint16_t word);
void t11SetOpcode(T11OpcodeTable &table, T11Handler handler, uint16_t word);
void t11SetOpcodeMask(T11OpcodeTable &table, T11Handler handler, uint16_t pattern, uint16_t mask);
// Fills the table with every registration for the given build, in order (later ones win).
void t11BuildOpcodeTable(T11OpcodeTable &table, const T11BuildConfig &build);
// The tables of the three builds, built on first use and kept for the life of the program.
const T11OpcodeTable &t11OpcodeTableFor(const T11BuildConfig &build);

// T11Core.cpp
// One instruction: fetch at R7, R7 += 2, dispatch on the whole word. No budget is counted here.
inline void t11Execute(T11State &s) {
    uint16_t word = t11PeekWord(s, s.r[7]);
    s.r[7] = static_cast<uint16_t>(s.r[7] + 2);
    s.opcode = word;
    s.t11OpcodeTable->entry[word](s, word);
}
// Runs slices until the board's EndSlice reports the end of the frame. A slice ends when its budget is
// used up; a budget at or below 0 on entry is used up, so the slice ends before anything runs.
void t11RunFrame(T11State &s);
// Runs n fifths (1-4) of the budget left in the current slice without ending it.
void t11RunFraction(T11State &s, int fifths);
// Runs instructions while the budget is above 0, without ending the slice (tests and benchmarks).
void t11RunBudget(T11State &s);
// Interrupt request of a level; taken now when above the priority, else remembered as pending.
void t11Interrupt(T11State &s, int level);
void t11CheckInterrupts(T11State &s);
// The processor part of the board's reset: registers, PSW, flags, budget, pending flags.
void t11ResetCore(T11State &s);
// Binds a state to the table of a build.
void t11AttachTable(T11State &s, const T11OpcodeTable &table);

inline constexpr uint16_t t11VectorAddress[4] = {0x0030, 0x0040, 0x0050, 0x0060};

// T11Disasm.cpp
// Text of the instruction at words[0], at address pc; *used gets the number of words it takes.
std::string t11Disassemble(const uint16_t *words, int count, uint16_t pc, int *used = nullptr);
// The same, reading the instruction from emulated memory.
std::string t11DisassembleAt(const T11State &s, uint16_t pc, int *used = nullptr);
