// The ULTHANE board: one 68000 over a 1 MB image, a three-timer chip that paces the programs, and the
// per-frame slicing of CPU time with its two interrupt levels. The board links the core and nothing of the
// framework; sound and the pacing wait reach the module through null-checked hooks.
#pragma once

#include <cstdint>

#include "cpu/m68k/M68kCore.h"

// ---- Titles ----
constexpr int kUlthaneTitle = 5;    // Ulthane
constexpr int kDravenhallTitle = 7; // Dravenhall

// ---- Memory map (20-bit addresses into the image, big-endian) ----
constexpr uint32_t kUlthaneImageBytes = 0x100000;
constexpr uint32_t kUlthaneImageMask = 0xFFFFF;
constexpr uint32_t kUlthaneProgramBytes = 0x40000;
constexpr uint32_t kUlthaneIoSplit = 0x09FFFF; // at or below: straight into the image
constexpr uint32_t kUlthaneWorkRam = 0x060000;
constexpr uint32_t kUlthaneVideoRam = 0x070000;
constexpr uint32_t kUlthaneSpriteRam = 0x080000;
constexpr uint32_t kUlthanePaletteRam = 0x090000;
constexpr uint32_t kUlthaneTimerChip = 0x0A0000;
constexpr uint32_t kUlthanePort0 = 0x0D0000;
constexpr uint32_t kUlthanePort1 = 0x0E0000;
constexpr uint32_t kUlthaneDip = 0x0F0000;
constexpr uint32_t kUlthaneGraphicsBytes = 0x140000;
constexpr uint32_t kUlthanePredecodeEnd = 0x80000;

constexpr int32_t kUlthaneFrameBudget = 257460;
constexpr int32_t kUlthaneSliceCycles = 128;
constexpr int kDravenhallExtraSlices = 9;
constexpr int kDravenhallSchedule[7] = {256, 12893, 52184, 65156, 7334, 58145, 61286};

// One timer of the chip, with the chip's register widths: a x10 period past 16 bits wraps as the chip's does.
struct UlthaneTimer {
    uint8_t control = 0;
    uint16_t counter = 0;
    uint16_t latch = 0;
    uint8_t lowCounter = 0, highCounter = 0; // dual 8-bit mode
    uint8_t lowLatch = 0, highLatch = 0;
    bool times10 = false, dual = false, oneShot = false, running = false, pending = false;
};

struct UlthaneTimerChip {
    UlthaneTimer timer[3];
    uint8_t status = 0;
    bool statusRead[3] = {};
    int select = 0; // 1: offset 0 writes control register 1, otherwise control register 3
};

struct UlthaneBoardState {
    int title = kUlthaneTitle;
    int32_t remaining = 0; // cycles left in the frame; level 1 waits for it to reach 0
    int32_t budget = kUlthaneFrameBudget;
    UlthaneTimerChip chip;
    // Counts for tests and the frame log.
    int slices = 0;
    int level1Requests = 0;
    int level2Requests = 0;
    int frames = 0;
};
extern UlthaneBoardState gUlthaneBoard;

// The 68000 address space and the title's graphics file (one byte per pixel).
extern uint8_t gUlthaneImage[kUlthaneImageBytes];
extern uint8_t gUlthaneGraphics[kUlthaneGraphicsBytes];

// The module's sample player, reached through the hook (tests put a spy here).
using UlthaneSoundHook = void (*)(int call);
extern UlthaneSoundHook gUlthaneSound;

// ---- Timer chip ----
uint8_t ulthaneIoRead(uint32_t address);
void ulthaneIoWrite(uint32_t address, uint8_t value);
void ulthaneTimersAdvance(int32_t cycles);
void ulthaneResetTimers();

struct UlthaneCpu : generic68<UlthaneCpu>, Cpu68BoardBase<0xFFFFFF> {
    // Write addresses are 24 bits wide; the image behind them repeats every 1 MB.
    static constexpr uint32_t kPredecodeEnd = kUlthanePredecodeEnd;
    static constexpr bool kFastMoves = true;

    M68K_HOT static uint32_t ReadByte(uint32_t a) {
        a &= 0xFFFFFF;
        if (a <= kUlthaneIoSplit) [[likely]]
            return gUlthaneImage[a];
        return ulthaneIoRead(a);
    }
    // A word or long is split by its first address alone; each byte address is masked into the image.
    M68K_HOT static uint32_t ReadWord(uint32_t a) {
        a &= 0xFFFFFF;
        if (a <= kUlthaneIoSplit) [[likely]]
            return uint32_t{gUlthaneImage[a]} << 8 | gUlthaneImage[a + 1];
        return ulthaneIoRead(a) << 8 | ulthaneIoRead(a + 1);
    }
    M68K_HOT static uint32_t ReadLong(uint32_t a) {
        a &= 0xFFFFFF;
        if (a <= kUlthaneIoSplit) {
            const uint32_t m = kUlthaneImageMask;
            return uint32_t{gUlthaneImage[a]} << 24 | uint32_t{gUlthaneImage[(a + 1) & m]} << 16 |
                   uint32_t{gUlthaneImage[(a + 2) & m]} << 8 | gUlthaneImage[(a + 3) & m];
        }
        return ulthaneIoRead(a) << 24 | ulthaneIoRead(a + 1) << 16 | ulthaneIoRead(a + 2) << 8 |
               ulthaneIoRead(a + 3);
    }
    M68K_HOT static uint32_t ReadProgramWord(uint32_t a) {
        return uint32_t{gUlthaneImage[a]} << 8 | gUlthaneImage[a + 1];
    }
    M68K_HOT static void StoreByte(uint32_t a, uint32_t v) {
        gUlthaneImage[a & kUlthaneImageMask] = uint8_t(v);
    }
    M68K_HOT static void StoreWord(uint32_t a, uint32_t v) {
        StoreByte(a, v >> 8);
        StoreByte(a + 1, v);
    }
    M68K_HOT static void StoreLong(uint32_t a, uint32_t v) {
        StoreWord(a, v >> 16);
        StoreWord(a + 2, v);
    }
    static bool IsStoredWrite(uint32_t a) { return a <= kUlthaneIoSplit; }
    // Above the split every write goes byte by byte through the I/O write, which stores it itself.
    static int WriteIo(uint32_t address, uint32_t value, int size) {
        for (int i = 0; i < size; ++i)
            ulthaneIoWrite((address + uint32_t(i)) & 0xFFFFFF, uint8_t(value >> (8 * (size - 1 - i))));
        return 0;
    }
    static OpcodeHandler *VolatileBlock();
    static void InstallNativeRoutines(OpcodeHandler *table);
    // Level 1 marks the end of the board frame: it is taken only once the frame's cycles are spent.
    static bool MayDeliver(int level) { return level != 1 || gUlthaneBoard.remaining <= 0; }
    static void Print(const char *) {}
};

extern template class generic68<UlthaneCpu>;

// ---- Board operations ----
// Title row, program hooks, sound codes, timers and the DIP bytes from the title's settings record
// (bytes 2 onward are the option values; null = defaults).
void ulthaneResetBoard(int title, const uint8_t *settings);
void ulthaneSetDipBytes(int title, const uint8_t *settings);
// Predecodes 0-0x7FFFF (with the title's native routines) and resets the CPU.
void ulthanePredecodeAndReset();
// The CPU part of one board frame: slices, timers, interrupts.
void ulthaneRunCpuFrame();
