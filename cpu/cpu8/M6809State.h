// The 6809 interpreter of the classics module's 6809 boards: one instance in module statics.
//
// The board supplies the memory block, the 32 read pages, a store handler for every address from 0xC000,
// the line-counter and interrupt wiring and the per-line return codes; m6809Run then runs the CPU in
// slices of 256 cycles until a slice end lands on a line whose code is not 0.
//
// Map of the core (operations by the file that holds them):
//   M6809Core.cpp     m6809Run, the slice end, IRQ entry, the patch-point hook, memory statics
//   M6809Decode.cpp   the main, page-0x10 and page-0x11 opcode tables
//   M6809Indexed.cpp  m6809DecodeIndexed
//   M6809Rmw.cpp      NEG COM LSR ROR ASR ASL ROL DEC INC TST JMP CLR (memory and A/B forms)
//   M6809Accum.cpp    the accumulator family (0x80-0xFF) and the 16-bit loads, stores and compares
//   M6809Branch.cpp   short and long branches, BSR, LBSR, JSR, RTS
//   M6809System.cpp   TFR, EXG, PSH, PUL, RTI, SWI, CWAI, SYNC, DAA, MUL, SEX, ABX, LEA, ANDCC, ORCC
//   M6809Disasm.cpp   m6809Disassemble, text for failure messages and traces
#pragma once

#include <cstdint>
#include <string>

#include "M6809Alu.h"

using M6809WriteHandler = void (*)(uint16_t address, uint8_t value);

struct M6809State {
    // -- registers --
    uint16_t pc; // a 6809 address: every fetch goes through the read pages, so the PC wraps at 64 KB
    uint16_t x, y, u, s;
    uint16_t d; // A is the high byte, B the low byte
    uint8_t dp;
    uint8_t cc;      // E, F and I are always current; H, N, Z, V and C only after a rebuild
    Cpu8Flags flags; // H, N, Z, V and C while running
    // Cycles left in the slice; negative ends it. 32 bits so that a long blit charged by a store handler
    // cannot wrap the counter to a large positive value.
    int32_t cycles;
    int8_t irqPending;   // -1: an IRQ arrived while CC.I was set
    uint8_t frameParity; // flips each time the line counter wraps to 0x00
    int32_t machineType; // the running game's id: 5 takes band snapshots, 3 has the PULU exception
    int32_t indexedExtra; // extra cycles of the last indexed postbyte

    // -- board wiring --
    uint8_t* lineCounter; // byte of the block the game reads as its video line counter
    uint8_t lineStep;     // added to the line counter at every slice end
    uint8_t* irqControlA; // register pairs; only the second (control) byte is read
    uint8_t* irqControlB;
    const int32_t* patchPoints; // pairs (block offset, resume address), ended by a 0 offset
    int32_t patchIndex;
    uint8_t patchSavedByte;

    // Zero-cost instructions (undefined opcodes, the exhausted patch hook) run since the last slice end.
    // A lost program in memory full of them would otherwise never reach a slice end.
    uint32_t zeroCostRun;
};

extern M6809State m6809State;
extern uint8_t* m6809Image;        // the memory block; its first 64 KB are the address space stores see
extern uint8_t* m6809ReadPages[32]; // per 2 KB page: byte a is read at m6809ReadPages[a >> 11][a]
extern M6809WriteHandler m6809WriteHandlers[0x4000]; // stores to 0xC000-0xFFFF
extern uint8_t m6809LineCodes[256];                  // per line value: 0 runs on, else m6809Run returns it
extern uint8_t m6809VideoSnapshot[0x9800];           // machine type 5: video RAM copied band by band

// Runs until a slice end lands on a line with a non-zero code and returns that code.
int m6809Run();

// Effective address of the indexed operand at PC; advances PC, may step X, Y, U or S and sets indexedExtra.
uint16_t m6809DecodeIndexed();

// Mnemonic and operands of the instruction at address pc (read through the read pages); *length gets
// its size in bytes.
std::string m6809Disassemble(uint16_t pc, int* length = nullptr);
