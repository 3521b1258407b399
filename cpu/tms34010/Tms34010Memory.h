// How the processor reaches the board: the handlers a board binds before the pre-decode, and the
// page-table helpers every board and the executors share.
#pragma once

#include "Tms34010State.h"

#include <cstdint>

struct TmsBus {
    // Read view of the address space: 8193 host pages of 64 KB, none null (unmapped pages share a
    // filler page). Direct writes (stack, register lists) use the write view, where ROM and unmapped
    // pages point at a discard page so that such a write cannot change what other pages read.
    uint8_t* const* pageTable = nullptr;
    uint8_t* const* directWritePages = nullptr;

    // Picks field `field`'s write table and reader for a size (1..32) and sign-extend flag. A board that
    // supports only some sizes keeps the previous selection for the others.
    void (*selectField)(int field, uint32_t size, bool signExtend, TmsFieldDescriptor& desc) = nullptr;

    const TmsWriteFn* byteWriteTable = nullptr; // 8-bit per-page handlers, byte-aligned addresses
    TmsWriteFn writeByteUnaligned = nullptr;    // 8 bits at a bit offset inside a byte
    TmsReadFn readByte = nullptr;               // sign-extending 8-bit read

    // Pixel access at a pixel-aligned address, value already masked to the pixel size.
    TmsReadFn readPixel = nullptr;
    TmsWriteFn writePixel = nullptr;

    // Stack pushes of CALL Rs and MMTM; a board that routes some stack addresses to devices replaces them.
    TmsWriteFn stackWriteCall = nullptr;
    TmsWriteFn stackWriteMmtm = nullptr;

    // Shift-register transfers of PIXT while DPYCTL bit 11 is set (video-memory address given).
    TmsWriteFn shiftRegisterToMemory = nullptr; // value unused
    TmsWriteFn memoryToShiftRegister = nullptr; // value unused

    void (*scanlineTick)() = nullptr;       // once per slice; may set em_frame_complete
    void (*stop)(const char* text) = nullptr; // the machine's stop operation; the processor runs on
    void (*requestScreenErase)() = nullptr;

    uint8_t* ioPage = nullptr; // the 32 TMS34010 I/O registers, 16 bits each, from 0xC0000000
};

inline TmsBus tms_bus;

// I/O register numbers the core reads.
constexpr int kIoCONTROL = 11;
constexpr int kIoINTENB = 17;
constexpr int kIoINTPEND = 18;

uint16_t tmsIoRead(int reg);
void tmsIoWrite(int reg, uint16_t value);

// Plain field access through the page table: any size 1..32 at any bit offset. A field that crosses a
// page end continues in the next page through the table, never past the host page.
uint32_t tmsReadBits(uint32_t addr, uint32_t size);
void tmsWriteBits(uint8_t* const* pages, uint32_t addr, uint32_t size, uint32_t value);

// Direct 32-bit transfers of the stack and register-list instructions: the bytes at the address's byte,
// low 16 bits first (the host is little-endian like the board).
uint32_t tmsDirectRead32(uint32_t addr);
void tmsDirectWrite32(uint32_t addr, uint32_t value);
uint16_t tmsDirectRead16(uint32_t addr);
