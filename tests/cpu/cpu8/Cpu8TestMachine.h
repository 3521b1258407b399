// A flat test board for the 6809 interpreter and helpers to run the 6800-family interpreter one
// instruction at a time.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "cpu/cpu8/M6800State.h"
#include "cpu/cpu8/M6809State.h"

// 64 KB address space plus room for banked images beyond it, like the boards' memory block.
class M6809TestBoard {
public:
    static constexpr size_t kBlockSize = 0x20000;
    static constexpr uint16_t kLineCounter = 0xCB00;
    static constexpr uint16_t kControlA = 0xC80C; // register pair; the control byte is at +1
    static constexpr uint16_t kControlB = 0xC80E;

    M6809TestBoard();   // resets the interpreter's statics to a plain RAM machine
    ~M6809TestBoard();

    uint8_t* Block() { return block_.data(); }
    uint8_t& Mem(uint32_t offset) { return block_.at(offset); }
    void Poke16(uint16_t a, uint16_t v);
    uint16_t Peek16(uint16_t a) const;

    // Runs exactly one instruction (one of cost 0 is followed by the next) and returns its cycles.
    int Step();
    // Every line returns 1 so that each slice end hands control back.
    void ReturnAtEverySlice();

    // Stores at 0xC000 and above land in the block and are logged here.
    struct Store {
        uint16_t address;
        uint8_t value;
    };
    static std::vector<Store>& Stores();

private:
    std::vector<uint8_t> block_;
};

// Runs one 6800 instruction: a call of m6800Run with an empty budget. Returns its cycles.
int M6800Step();
// Prepares the 6800 statics for single steps at pc without a reset: empty image, no command.
void M6800Prepare(uint16_t pc);

// Path of a 6800 program assembled at build time.
std::string Cpu8ProgramPath(const std::string& name);
