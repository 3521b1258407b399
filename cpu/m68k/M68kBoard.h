// Build policy of the 68000 core. A module's board derives from generic68<Board> and from
// Cpu68BoardBase<Mask> and hides the members below that differ in its build:
//   struct machine : generic68<machine>, Cpu68BoardBase<0x7FFFFF> {
//       static bool IsStoredWrite(uint32_t a);                      // the RAM windows
//       static int WriteIo(uint32_t a, uint32_t value, int size);  // the I/O decoder
//       static int NextSlice();                                      // the scan-line clock
//   };
// Everything here is static: there is one 68000 per module, and a board that needs instance data keeps
// its own instance pointer. A board that maps memory through a page table overrides the reads
// (including ReadProgramWord) and the stores as well.
#pragma once

#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "M68kState.h"

// How the board's catch-up call generic68::RunInstructions(n) is counted.
enum class Cpu68CatchUp {
    Slices,          // Board::CatchUpSlices(n) slices through the opcode table, ending each with NextSlice
    BudgetFraction,  // through the opcode table until the budget has dropped by n/5 of its value at entry
};

// The image holds 68000 (big-endian) byte order; these turn a host load of it into a value.
inline uint32_t FromBigEndian16(uint16_t w) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap16(w);
    else return w;
}
inline uint32_t FromBigEndian32(uint32_t l) {
    if constexpr (std::endian::native == std::endian::little) return __builtin_bswap32(l);
    else return l;
}

template <uint32_t Mask>
struct Cpu68BoardBase {
    // Every data address and the program counter are masked with this (20, 22, 23 or 24 bits).
    static constexpr uint32_t kAddressMask = Mask;
    // Predecoded program window [0, kPredecodeEnd); 0 = no predecode, everything runs through the table.
    static constexpr uint32_t kPredecodeEnd = 0x100000;
    // Instructions per budget test in the table loop.
    static constexpr int kTableUnroll = 3;
    // Instructions per budget test in the predecoded loop. 1: every instruction, with chained handlers;
    // above 1 the window holds the plain handlers and a run may overshoot by up to kPredecodeGroup - 1
    // instructions, as the builds that count in groups do.
    static constexpr int kPredecodeGroup = 1;
    // Registers the eight MOVE single-form handlers and MOVEQ #0,D0 of the first module family.
    static constexpr bool kFastMoves = true;
    static constexpr Cpu68CatchUp kCatchUp = Cpu68CatchUp::Slices;
    // Slices catch-up: whether a slice that only served a cycle timer (SetCycleTimer) counts as one of
    // the n. A board whose NextSlice serves the timer without ending a scan line says false.
    static constexpr bool kCatchUpCountsTimerSlices = true;
    // False in builds that can run only their predecoded window: a program counter outside it (a jump,
    // a return, the reset or an interrupt vector) is reported and ends the slice with nothing run.
    static constexpr bool kRunsOutsideWindow = true;

    // ---- Reads: straight from the image. A word or long that runs past the top of the address space
    // wraps to address 0 as the address bus does, so no access leaves the image. ----
    M68K_HOT static uint32_t ReadByte(uint32_t a) { return cpu68.memory[a & Mask]; }
    M68K_HOT static uint32_t ReadWord(uint32_t a) {
        a &= Mask;
        const uint8_t* m = cpu68.memory;
        if (a == Mask) [[unlikely]]
            return (uint32_t{m[a]} << 8) | m[0];
        uint16_t w;
        std::memcpy(&w, m + a, 2);
        return FromBigEndian16(w);
    }
    M68K_HOT static uint32_t ReadLong(uint32_t a) {
        a &= Mask;
        if (a > Mask - 3) [[unlikely]]
            return (ReadWord(a) << 16) | ReadWord(a + 2);
        uint32_t l;
        std::memcpy(&l, cpu68.memory + a, 4);
        return FromBigEndian32(l);
    }
    // An opcode word inside the predecoded window, which lies below the top of the address space, so it
    // needs neither the mask nor the wrap.
    M68K_HOT static uint32_t ReadProgramWord(uint32_t a) {
        uint16_t w;
        std::memcpy(&w, cpu68.memory + a, 2);
        return FromBigEndian16(w);
    }
    // Stores into the image, high byte first, each byte address masked.
    M68K_HOT static void StoreByte(uint32_t a, uint32_t v) { cpu68.memory[a & Mask] = static_cast<uint8_t>(v); }
    M68K_HOT static void StoreWord(uint32_t a, uint32_t v) {
        StoreByte(a, v >> 8);
        StoreByte(a + 1, v);
    }
    M68K_HOT static void StoreLong(uint32_t a, uint32_t v) {
        StoreWord(a, v >> 16);
        StoreWord(a + 2, v);
    }

    // ---- Bus writes: an address in a stored window goes to the image at once; any other goes to
    // WriteIo first, which returns non-zero when the value may be stored (and read back). ----
    static bool IsStoredWrite(uint32_t /*address*/) { return true; }
    static int WriteIo(uint32_t /*address*/, uint32_t /*value*/, int /*size*/) { return 0; }

    // ---- Run loop hooks ----
    static int NextSlice() { return 1; }              // 1 = end of the frame
    static bool VblankState() { return false; }       // the RTE rule ends the slice when set at mask 4
    static bool HasVolatileMemory() { return true; }  // the predecode table is only valid while held
    static OpcodeHandler* VolatileBlock() { return nullptr; }
    static int CatchUpSlices(int count) { return count; }
    static void InstallNativeRoutines(OpcodeHandler* /*preDecode*/) {}
    static void RegisterExtraOpcodes() {}
    static void OnReset() {}
    // Whether a pending request may be taken when SR changes (a board may hold a level until its frame ends).
    static bool MayDeliver(int /*level*/) { return true; }

    // ---- Reports ----
    static void Print(const char* text) { std::fputs(text, stdout); }
    // The processor stopped (HoldProcessor), said once per stop: a bad opcode (the text names the address
    // and the opcode) or code outside the window. The module shows cpu68.holdText to the player.
    static void HoldMachine(const char* /*text*/) {}
    static void ClearRunning() {}
    static void PlaySoundCall(uint32_t /*code*/) {}
};
