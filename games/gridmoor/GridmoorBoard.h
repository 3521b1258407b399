// Gridmoor's board: the 68000 over a paged address space, the write-only registers, the frame with its
// VBLANK window and interrupts, and the native routines that replace three of the game's hot spots. No
// framework here; sound commands leave through a hook.
#pragma once

#include <cstdint>
#include <vector>

#include "cpu/m68k/M68kCore.h"
#include "machines/m68k/MemoryPageTable.h"

// ---- Memory map ----
constexpr uint32_t kGridmoorInput1 = 0xFC0001;
constexpr uint32_t kGridmoorInputStride = 0x2000;
constexpr uint32_t kGridmoorStatus = 0xFC4000;
constexpr uint32_t kGridmoorReply = 0xFC6000;
constexpr uint32_t kGridmoorEeprom = 0xFC8000;
constexpr uint32_t kGridmoorPalette = 0xFCA000;
constexpr uint32_t kGridmoorRegisters = 0xFD0000;
constexpr uint32_t kGridmoorReplyRequest = 0xFD2000;
constexpr uint32_t kGridmoorSoundCommand = 0xFD8000;
constexpr uint32_t kGridmoorPlayfield = 0xFF0000;
constexpr uint32_t kGridmoorAlpha = 0xFF2000;
constexpr uint32_t kGridmoorObjects = 0xFF3000;
constexpr uint32_t kGridmoorStatePointer = 0xFFB25C;

constexpr uint8_t kGridmoorVblankBit = 0x40;
// The predecoded program window; the ROM block is never smaller.
constexpr uint32_t kGridmoorPredecodeEnd = 0x28000;

// ---- Timing (7,159,090 Hz, 119,317 cycles a frame) ----
constexpr int kGridmoorActiveCycles = 87439;
constexpr int kGridmoorActiveCycles2 = 13662;
constexpr int kGridmoorVblankCycles = 1366;
constexpr int kGridmoorTailCycles = 16850;

using GridmoorSoundHook = void (*)(uint8_t command);

struct GridmoorBoardState {
    MemoryPageTable memory;
    std::vector<uint8_t> romCopy; // keeps the ROM block's size for the predecode
    uint8_t *rom = nullptr;
    uint32_t romSize = 0;
    bool replyRequested = false;
    GridmoorSoundHook sound = nullptr;
    std::vector<OpcodeHandler> predecode;
    MemoryPageTable::LogSink log = nullptr; // the page table's geometry line
    int interrupts[8] = {};
};
extern GridmoorBoardState gGridmoor;

struct GridmoorBoard : generic68<GridmoorBoard>, Cpu68BoardBase<0xFFFFFFFF> {
    static constexpr uint32_t kPredecodeEnd = kGridmoorPredecodeEnd;
    // Groups of four instructions between budget tests, in and out of the predecoded window.
    static constexpr int kTableUnroll = 4;
    static constexpr int kPredecodeGroup = 4;

    M68K_HOT static uint32_t ReadByte(uint32_t a) { return gGridmoor.memory.ReadByte(a); }
    M68K_HOT static uint32_t ReadWord(uint32_t a) { return gGridmoor.memory.ReadWord(a); }
    M68K_HOT static uint32_t ReadLong(uint32_t a) { return gGridmoor.memory.ReadLong(a); }
    M68K_HOT static uint32_t ReadProgramWord(uint32_t a) {
        const uint8_t *p = gGridmoor.rom + a;
        return uint32_t(p[0]) << 8 | p[1];
    }
    static void StoreByte(uint32_t a, uint32_t v) { gGridmoor.memory.WriteByte(a, v); }
    static void StoreWord(uint32_t a, uint32_t v) { gGridmoor.memory.WriteWord(a, v); }
    static void StoreLong(uint32_t a, uint32_t v) { gGridmoor.memory.WriteLong(a, v); }
    // Every write goes through the page handlers, which store what they accept.
    static bool IsStoredWrite(uint32_t) { return false; }
    static int WriteIo(uint32_t address, uint32_t value, int size) {
        if (size == 1)
            gGridmoor.memory.WriteByte(address, value);
        else if (size == 2)
            gGridmoor.memory.WriteWord(address, value);
        else
            gGridmoor.memory.WriteLong(address, value);
        return 0;
    }
    static bool HasVolatileMemory() { return true; }
    static OpcodeHandler *VolatileBlock();
    static void InstallNativeRoutines(OpcodeHandler *) {}
    static void Print(const char *) {}
};

extern template class generic68<GridmoorBoard>;

// Builds the address space around a program image (copied into a ROM block of at least the predecode
// window), patches the native routines' words and resets the CPU.
void gridmoorPowerOn(const uint8_t *program, size_t size);
// Runs `cycles` cycles of the 68000.
void gridmoorRunCycles(int cycles);
// The frame's CPU part: the two active runs, the VBLANK window with level 1, the tail and the requested
// reply with level 2.
void gridmoorRunFrame();
// The write-only register block's handler (stores nothing).
int gridmoorRegisterWrite(uint32_t address, uint32_t value);
// Writes a sound reply byte and raises level 2.
void gridmoorReply(uint8_t value);

template <class Board> struct PagedSpeedHacks;
// The native routines of type 2 (also reached by tests).
using GridmoorHacks = PagedSpeedHacks<GridmoorBoard>;
