// State record of the 68000 interpreter. There is exactly one 68000 per module, so the record is a single
// process-wide object that handlers reach without indirection; handlers take no arguments.
#pragma once

#include <cstdint>

using OpcodeHandler = void (*)();

// Small bus and fetch helpers sit on the path of every instruction; the compiler must not leave them as
// calls.
#if defined(__GNUC__)
#define M68K_HOT inline __attribute__((always_inline))
#define M68K_FLATTEN __attribute__((flatten))
#else
#define M68K_HOT inline
#define M68K_FLATTEN
#endif

struct Cpu68State {
    // Condition flags as separate words holding exactly 0 or 1, so an arithmetic handler stores each with
    // one store and a condition test needs no unpacking of SR.
    uint32_t flagC;
    uint32_t flagZ;
    uint32_t flagN;
    uint32_t flagV;
    uint32_t flagX;
    int32_t clocks;           // budget of the current slice; the run loop leaves the slice at 0 or below
    uint32_t opcode;          // opcode word of the running instruction
    uint32_t operandAddress;  // masked address of a read-modify-write operand
    uint32_t r[16];           // D0-D7 then A0-A7, so a register number 0-15 indexes it directly; A7 is SP
    uint16_t sr;              // bits 0-4 are only brought up to date when SR is read (PackFlags)
    uint32_t usp;             // the inactive stack pointer; only MOVE USP reaches it
    uint8_t* memory;          // byte 0 of the address-space image (68000 byte order)
    uint8_t pendingLevel[8];  // 1 = a request waiting for the interrupt mask to drop
    int32_t timerClocks;
    int32_t timerLevel;
    OpcodeHandler* opcodeTable;
    uint8_t errorFlag;
    OpcodeHandler* pre_decode;  // one handler per program word of the predecoded window
    // The program counter is held as a masked 68000 address (never a host pointer), so neither jumps,
    // popped return addresses nor falling off the end of the predecoded window can leave the image. The
    // predecode entry of the word at the PC is pre_decode[pc / 2].
    uint32_t pc;
    int32_t parkedClocks;  // -1 predecoded loop runs, 0 table loop runs, >0 budget parked for the other loop
    uint8_t predecoded;    // 1 while pre_decode holds a valid predecode of the program window
    uint8_t inSlice;       // 1 while a run loop executes instructions (interrupt entry then switches paths)
    const char* lastError; // text of the last RaiseError, kept for traces and tests
    int32_t chainFloor;    // a chain of predecoded handlers returns to the loop once clocks is at or below
    // 1 once the processor has stopped on a fault it cannot go past (an unregistered opcode word, or code
    // outside the window of a build that runs only there): it runs nothing more until the next reset.
    uint8_t held;
    char holdText[96];     // what stopped it, for the module to show and log
};

inline Cpu68State cpu68{};

inline uint32_t& D(uint32_t n) { return cpu68.r[n & 7]; }
inline uint32_t& A(uint32_t n) { return cpu68.r[8 + (n & 7)]; }

// Quick field of ADDQ, SUBQ and the shift counts: 0 means 8.
inline constexpr uint32_t quickData[8] = {8, 1, 2, 3, 4, 5, 6, 7};

// Packs the flag words into bits 0-4 of SR (done whenever SR is read) and unpacks them (whenever SR or
// CCR is written).
inline void PackFlags() {
    cpu68.sr = static_cast<uint16_t>((cpu68.sr & 0xFFE0) | cpu68.flagC | (cpu68.flagV << 1) | (cpu68.flagZ << 2) |
                                     (cpu68.flagN << 3) | (cpu68.flagX << 4));
}
inline void UnpackFlags() {
    cpu68.flagC = cpu68.sr & 1;
    cpu68.flagV = (cpu68.sr >> 1) & 1;
    cpu68.flagZ = (cpu68.sr >> 2) & 1;
    cpu68.flagN = (cpu68.sr >> 3) & 1;
    cpu68.flagX = (cpu68.sr >> 4) & 1;
}

// Empty routine for a breakpoint: reached by addressing modes an instruction cannot use.
void DebugTrap();
