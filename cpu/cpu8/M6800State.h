// The 6800-family sound interpreter of the classics module's 6809 boards: one instance in module statics.
//
// It is sample-driven: the sound renderer calls m6800Run once per output sample; the call runs the sound
// program for one sample's worth of cycles and returns a sample made from the DAC byte. The 6809 board's
// sound-command port fills the two-slot command latch; a latched command restarts the program at its
// interrupt routine with the command on the input port.
//
// Map of the core:
//   M6800Core.cpp    m6800Run: reset, command intake, the cycle budget, gate level and output sample
//   M6800Ops.cpp     the opcode table and every instruction
//   M6800Disasm.cpp  m6800Disassemble, text for failure messages
#pragma once

#include <cstdint>
#include <string>

#include "M6809Alu.h"

struct M6800State {
    // false until the processor has been reset: the next call resets it. Kept apart from the PC so that a
    // program running through address 0 is never mistaken for a processor that needs a reset.
    bool started;
    uint16_t pc; // wraps at 64 KB, so a lost program stays inside the image
    int32_t cycles; // remaining budget in eighths of a cycle; the call ends when it is negative
    uint16_t d;     // A is the high byte, B the low byte
    uint16_t x;
    uint16_t sp; // points at the next free byte
    uint8_t cc;  // bits 7, 6 and I are always current; H, N, Z, V and C only after a rebuild
    Cpu8Flags flags;
    int16_t gateLevel; // 0 to 0x7E00, moved by 0x200 a sample by bit 3 of the port control byte
    int16_t levelHistory[8];
    int16_t levelSum; // sum of the eighths of the history
    uint8_t levelIndex;
};

extern M6800State m6800State;
extern uint8_t m6800Image[0x10000]; // RAM and ports in 0x0000-0xAFFF, the sound ROM above
extern uint8_t m6800Command;        // the latched command 0-62; 63 = none
extern uint8_t m6800NextCommand;    // a command waiting behind it; 63 = none

// Image bytes the core itself uses.
constexpr uint16_t kM6800DacPort = 0x0400;
constexpr uint16_t kM6800ControlPort = 0x0401; // bit 3 drives the gate level
constexpr uint16_t kM6800CommandPort = 0x0402;
constexpr uint8_t kM6800NoCommand = 63;

// Runs the sound program for one output sample and returns the sample; machine type 5 filters the output.
int m6800Run(int machineType);

std::string m6800Disassemble(uint16_t pc, int* length = nullptr);
