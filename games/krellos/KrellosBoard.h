// Krellos's board: the 68000 over a page table folded onto 512 KB, fetching every opcode word through
// it and testing the budget after each instruction; the I/O block with its status, input and reply
// bytes; the frame of 264 scan lines with the HBLANK and VBLANK bits and the two interrupts. No
// framework here; sound commands leave through a hook.
#pragma once

#include <cstdint>
#include <vector>

#include "cpu/m68k/M68kCore.h"
#include "machines/m68k/MemoryPageTable.h"

// ---- Memory map (every address is taken modulo 0x80000) ----
constexpr uint32_t kKrellosAlpha = 0xFF8000;
constexpr uint32_t kKrellosWorkRam = 0xFF9000;
constexpr uint32_t kKrellosObjects = 0xFFAE00;
constexpr uint32_t kKrellosPlayfield = 0xFFB000;
constexpr uint32_t kKrellosAlphaPalette = 0xFFC000;
constexpr uint32_t kKrellosObjectPalette = 0xFFC200;
constexpr uint32_t kKrellosPlayfieldPalette = 0xFFC400;
constexpr uint32_t kKrellosObjectPalette2 = 0xFFC600;
constexpr uint32_t kKrellosEeprom = 0xFFD000;
constexpr uint32_t kKrellosEepromBytes = 0x1000;
constexpr uint32_t kKrellosRamStart = 0xFF8000;
constexpr uint32_t kKrellosRamEnd = 0xFFDFFF;
constexpr uint32_t kKrellosIo = 0xFFE000;
constexpr uint32_t kKrellosReply = 0xFFE001;
constexpr uint32_t kKrellosInput1 = 0xFFE100;
constexpr uint32_t kKrellosStatus = 0xFFE200;
constexpr uint32_t kKrellosSoundCommand = 0xFFE900;
constexpr uint32_t kKrellosReplyRequest = 0xFFEE00;
// More program than this would reach the RAM pages, which the fold puts at 0x78000.
constexpr uint32_t kKrellosProgramLimit = 0x78000;

// ---- Status byte ----
constexpr uint8_t kKrellosStatusInitial = 3;
constexpr uint8_t kKrellosFrameBit = 0x02;
constexpr uint8_t kKrellosHblankBit = 0x04;
constexpr uint8_t kKrellosVblankBit = 0x08;

// ---- Timing: 264 lines of 488 cycles, the last 32 of each in HBLANK ----
constexpr int kKrellosLines = 264;
constexpr int kKrellosVisibleLines = 240;
constexpr int kKrellosLineCycles = 488;
constexpr int kKrellosHblankCycles = 32;

using KrellosSoundHook = void (*)(uint8_t command);
using KrellosMarkHook = void (*)(const char *name);

struct KrellosBoardState {
    MemoryPageTable memory;
    uint8_t *rom = nullptr;
    uint32_t romSize = 0;
    bool replyRequested = false;
    KrellosSoundHook sound = nullptr;
    MemoryPageTable::LogSink log = nullptr; // the page table's geometry and a cut program
    KrellosMarkHook mark = nullptr;         // profiling: the frame's two runs of lines
    int interrupts[8] = {};
};
extern KrellosBoardState gKrellos;

struct KrellosBoard : generic68<KrellosBoard>, Cpu68BoardBase<0xFFFFFF> {
    // No predecode: every opcode word is read through the page table, one budget test per instruction.
    static constexpr uint32_t kPredecodeEnd = 0;
    static constexpr int kTableUnroll = 1;

    M68K_HOT static uint32_t ReadByte(uint32_t a) { return gKrellos.memory.ReadByte(a); }
    M68K_HOT static uint32_t ReadWord(uint32_t a) { return gKrellos.memory.ReadWord(a); }
    M68K_HOT static uint32_t ReadLong(uint32_t a) { return gKrellos.memory.ReadLong(a); }
    M68K_HOT static uint32_t ReadProgramWord(uint32_t a) { return gKrellos.memory.ReadWord(a); }
    static void StoreByte(uint32_t a, uint32_t v) { gKrellos.memory.WriteByte(a, v); }
    static void StoreWord(uint32_t a, uint32_t v) { gKrellos.memory.WriteWord(a, v); }
    static void StoreLong(uint32_t a, uint32_t v) { gKrellos.memory.WriteLong(a, v); }
    // Every write goes through the page handlers, which store what they accept.
    static bool IsStoredWrite(uint32_t) { return false; }
    static int WriteIo(uint32_t address, uint32_t value, int size) {
        if (size == 1)
            gKrellos.memory.WriteByte(address, value);
        else if (size == 2)
            gKrellos.memory.WriteWord(address, value);
        else
            gKrellos.memory.WriteLong(address, value);
        return 0;
    }
    static void Print(const char *) {}
};

extern template class generic68<KrellosBoard>;

// Builds the address space around a program image (at most kKrellosProgramLimit bytes are mapped; a
// longer image is cut and the cut logged), installs the idle-loop routine and resets the CPU.
void krellosPowerOn(const uint8_t *program, size_t size);
void krellosRunCycles(int cycles);
// One frame: 240 visible lines, VBLANK with level 1, 24 more lines, then the requested reply.
void krellosRunFrame();
// The I/O block's handler: the sound command and the reply request; stores nothing.
int krellosIoWrite(uint32_t address, uint32_t value);
// Writes a sound reply byte and raises level 2.
void krellosReply(uint8_t value);
