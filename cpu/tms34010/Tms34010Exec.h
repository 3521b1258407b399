// Helpers shared by the executor files: register cells, extension-word stepping, memory paths.
// Executors step over their extension words before touching memory, so that an interrupt a memory
// write raises pushes the address of the following instruction.
#pragma once

#include "Tms34010.h"
#include "Tms34010Alu.h"

inline uint32_t& Reg(uint32_t index) { return em_regs[index & 31]; }

// Register pair of Rd: the cell after Rd in the register file.
inline uint32_t& RegNext(uint32_t index) { return em_regs[(index + 1) & 31]; }

// Steps over n extension words; each costs one cycle.
inline void emSkip(uint32_t n) {
    em_slot += n;
    em_cycles -= n;
}

inline void emCharge(int64_t cycles) { em_cycles -= cycles; }

template <int F> inline void emFieldWrite(uint32_t addr, uint32_t value) {
    em_field[F].writeTable[addr >> 19](addr, value);
}

template <int F> inline uint32_t emFieldRead(uint32_t addr) { return em_field[F].read(addr); }

template <int F> inline uint32_t emFieldSize() { return em_field[F].size; }

inline void emByteWrite(uint32_t addr, uint32_t value) {
    if ((addr & 7) == 0)
        tms_bus.byteWriteTable[addr >> 19](addr, value & 0xFF);
    else
        tms_bus.writeByteUnaligned(addr, value & 0xFF);
}

inline uint32_t emByteRead(uint32_t addr) { return tms_bus.readByte(addr); }

inline void emPush(uint32_t value) {
    em_regs[kRegSP] -= 32;
    tmsDirectWrite32(em_regs[kRegSP], value);
}

inline uint32_t emPop() {
    const uint32_t v = tmsDirectRead32(em_regs[kRegSP]);
    em_regs[kRegSP] += 32;
    return v;
}

// Relative target: the address after the instruction (em_slot already past it) plus 16 x displacement.
inline uint32_t emRelative(uint32_t displacement) { return em_get_pc() + (displacement << 4); }

// B-file graphics registers.
constexpr uint32_t kSADDR = kRegB0 + 0, kSPTCH = kRegB0 + 1, kDADDR = kRegB0 + 2, kDPTCH = kRegB0 + 3,
                   kOFFSET = kRegB0 + 4, kWSTART = kRegB0 + 5, kWEND = kRegB0 + 6, kDYDX = kRegB0 + 7,
                   kCOLOR0 = kRegB0 + 8, kCOLOR1 = kRegB0 + 9;

// XY address (Y high half, X low half) to a linear bit address with the given pitch shift.
inline uint32_t emXYToLinear(uint32_t xy, uint32_t pitchShift) {
    const uint32_t x = xy & 0xFFFF;
    const uint32_t y = xy >> 16;
    return em_regs[kOFFSET] + (y << pitchShift) + (x << tms_pixel.psizeShift);
}

inline uint32_t emPixelAlign(uint32_t addr) { return addr & ~((1u << tms_pixel.psizeShift) - 1); }

inline uint32_t emPixelRead(uint32_t addr) {
    return tms_bus.readPixel(emPixelAlign(addr)) & tms_pixel.psizeMask;
}

inline void emPixelWrite(uint32_t addr, uint32_t value) {
    tms_bus.writePixel(emPixelAlign(addr), value & tms_pixel.psizeMask);
}
