// Text of a 68000 instruction for failure messages and traces (Motorola syntax, hexadecimal numbers).
#pragma once

#include <cstdint>
#include <functional>
#include <string>

using Disasm68ReadWord = std::function<uint32_t(uint32_t address)>;

// Disassembles the instruction at pc; *words receives its length in words when given.
std::string Disassemble68k(uint32_t pc, const Disasm68ReadWord& readWord, int* words = nullptr);
