// Field access: the per-page write handlers of every supported field size, grouped in families, the field
// readers, the field-size selection the core calls, and the pixel and shift-register paths.
#include <algorithm>
#include <cstring>

#include "cpu/tms34010/Tms34010.h"
#include "games/kelvish/TmsBoard.h"

namespace {

// Supported field widths in bits. A width's position here indexes every reader and write family,
// so 16 is index 6.
constexpr uint32_t kSizes[kTmsFieldSizes] = {1, 2, 4, 6, 7, 8, 16, 32};

// Page table of direct-write pointers, one per page.
uint8_t *const *WriteView() {
    return gTmsBoard.writePages.data();
}

// Plain stores go through the direct-write view, so the filler and the program ROM never change.
void Store(uint32_t addr, uint32_t size, uint32_t value) {
    tmsWriteBits(WriteView(), addr, size, value);
}

// Copies the top bit of a size-bit value upward. For size 4 and v 0xA, the sign bit is 8, giving
// 0xFFFFFFFA.
uint32_t SignExtend(uint32_t v, uint32_t size) {
    if (size >= 32)
        return v;
    const uint32_t sign = 1u << (size - 1);
    return (v & sign) ? v | ~((sign << 1) - 1) : v;
}

// ---- Readers ----

bool InVideo(uint32_t addr) {
    return addr < kTmsVideoRamEnd;
}
// Video RAM is doubled: each byte of the bit address space takes two host bytes, the pixel byte
// first and its colour byte after it. Bit address 0x18 is byte 3, so its pixel is at host offset
// 6.
uint8_t PixelByte(uint32_t addr) {
    return gTmsBoard.videoRam[2 * (addr >> 3)];
}

uint32_t Read8Zero(uint32_t addr) {
    return tmsReadBits(addr, 8);
}
uint32_t Read8Sign(uint32_t addr) {
    return SignExtend(InVideo(addr) ? PixelByte(addr) : tmsReadBits(addr, 8), 8);
}

// Widths 1, 16 and 32 are read directly. The others read 8 bits at addr and mask, so a 6-bit read
// keeps the low 0x3F.
template <uint32_t S> uint32_t ReadZero(uint32_t addr) {
    if constexpr (S == 1 || S == 16 || S == 32)
        return tmsReadBits(addr, S);
    else
        return Read8Zero(addr) & ((1u << S) - 1);
}

// Every signed width except 32 goes through SignExtend or its own all-ones case.
template <uint32_t S> uint32_t ReadSign(uint32_t addr) {
    if constexpr (S == 1) {
        return tmsReadBits(addr, 1) ? 0xFFFFFFFFu : 0;
    } else if constexpr (S == 2 || S == 4) {
        // These see the pixel bytes of video RAM, as the 8-bit sign-extending read does.
        return SignExtend(Read8Sign(addr) & ((1u << S) - 1), S);
    } else if constexpr (S == 6 || S == 7) {
        return SignExtend(Read8Zero(addr) & ((1u << S) - 1), S);
    } else if constexpr (S == 8) {
        return Read8Sign(addr);
    } else if constexpr (S == 16) {
        // The two pixel bytes of a 16-bit field sit at host offsets 0 and 2, with the colour bytes
        // between them skipped.
        if (InVideo(addr)) {
            const uint8_t *p = gTmsBoard.videoRam + 2 * (addr >> 3);
            return SignExtend(uint32_t(p[0]) | uint32_t(p[2]) << 8, 16);
        }
        return SignExtend(tmsReadBits(addr, 16), 16);
    } else {
        return tmsReadBits(addr, 32);
    }
}

// Both tables follow kSizes order, so index 5 is the 8-bit reader.
constexpr TmsReadFn kReadZero[kTmsFieldSizes] = {ReadZero<1>, ReadZero<2>, ReadZero<4>,  ReadZero<6>,
                                                 ReadZero<7>, ReadZero<8>, ReadZero<16>, ReadZero<32>};
constexpr TmsReadFn kReadSign[kTmsFieldSizes] = {ReadSign<1>, ReadSign<2>, ReadSign<4>,  ReadSign<6>,
                                                 ReadSign<7>, ReadSign<8>, ReadSign<16>, ReadSign<32>};

// ---- Write families ----

void Ignore(uint32_t, uint32_t) {}

// A nibble is written as a byte: the new nibble and its neighbour, read back through the plain view.
template <void (*Write8)(uint32_t, uint32_t)> void Nibble(uint32_t addr, uint32_t value) {
    // Bit 2 of the bit offset picks the high nibble. Writing 3 to address 0x104 with 5 in the low
    // nibble at 0x100 stores 0x35 at 0x100.
    const uint32_t byteAddr = addr & ~7u;
    const bool high = addr & 4;
    const uint32_t other = tmsReadBits(byteAddr + (high ? 0 : 4), 4);
    Write8(byteAddr, high ? ((value & 0xF) << 4) | other : (other << 4) | (value & 0xF));
}

// Video RAM: pixel bytes two host bytes apart, each with its colour byte unless colour hold is on.
void VideoPixels(uint32_t addr, uint32_t value, int count) {
    // Pixel i gets the colour register's low byte when i is even and its high byte when i is odd.
    uint8_t *p = gTmsBoard.videoRam + 2 * (addr >> 3);
    for (int i = 0; i < count; ++i) {
        p[2 * i] = uint8_t(value >> (8 * i));
        if (!gTmsBoard.colourHold)
            p[2 * i + 1] = uint8_t(gTmsBoard.colourRegister >> ((i & 1) * 8));
    }
}

template <uint32_t S> void VideoBits(uint32_t addr, uint32_t value) {
    // Bits inside the pixel byte; a 6-bit write keeps the byte's top two bits.
    uint8_t *p = gTmsBoard.videoRam + 2 * (addr >> 3);
    // A 2-bit write at bit offset 3 uses mask 0x18. A 6-bit write always starts at bit 0, whatever
    // the offset.
    const uint32_t shift = S == 6 ? 0 : (addr & 7);
    const uint32_t mask = ((1u << S) - 1) << shift;
    p[0] = uint8_t((p[0] & ~mask) | ((value << shift) & mask));
    if (!gTmsBoard.colourHold)
        p[1] = uint8_t(gTmsBoard.colourRegister);
}

void Video8(uint32_t addr, uint32_t value) {
    VideoPixels(addr, value, 1);
}

// A nibble of video RAM keeps the other nibble of its own pixel byte (the plain view at this address holds
// another pixel's bytes).
void VideoNibble(uint32_t addr, uint32_t value) {
    // The neighbouring nibble comes from the pixel byte itself, not from the plain view.
    const uint8_t pixel = gTmsBoard.videoRam[2 * (addr >> 3)];
    const bool high = addr & 4;
    Video8(addr & ~7u, high ? ((value & 0xF) << 4) | (pixel & 0xF) : (pixel & 0xF0) | (value & 0xF));
}
void Video16(uint32_t addr, uint32_t value) {
    VideoPixels(addr, value, 2);
}
void Video32(uint32_t addr, uint32_t value) {
    VideoPixels(addr, value, 4);
}

template <uint32_t S> void PlainBits(uint32_t addr, uint32_t value) {
    Store(addr, S, value);
}
void Plain8(uint32_t addr, uint32_t value) {
    // Unlike WriteByteUnaligned, this aligns the address down to a byte.
    Store(addr & ~7u, 8, value); // the bit offset inside the byte is dropped
}

uint32_t PaletteFold(uint32_t addr) {
    // On board type 1, clearing bit 16 makes 0x10020 and 0x20 reach the same palette bytes.
    return gTmsBoard.config.boardType == 1 ? addr & ~0x10000u : addr;
}
template <uint32_t S> void Palette(uint32_t addr, uint32_t value) {
    Store(PaletteFold(addr), S, value);
}
void Palette7(uint32_t addr, uint32_t value) {
    Store(PaletteFold(addr) & ~7u, 7, value); // keeps the byte's top bit
}
void Palette8(uint32_t addr, uint32_t value) {
    Store(PaletteFold(addr) & ~7u, 8, value);
}
// Folded before the neighbour is read back: the mirror's own bytes are never what the palette holds.
void PaletteNibble(uint32_t addr, uint32_t value) {
    Nibble<Palette8>(PaletteFold(addr), value);
}

void Dma8(uint32_t addr, uint32_t value) {
    tmsWriteDmaWord(addr, 8, value);
}
void Dma16(uint32_t addr, uint32_t value) {
    tmsWriteDmaWord(addr, 16, value);
}
void Dma32(uint32_t addr, uint32_t value) {
    tmsWriteDmaWord(addr, 32, value);
}

// tmsWriteIo may rewrite the address through a, and nothing is stored when it returns false. Only
// 8-bit stores are realigned.
template <uint32_t S> void Io(uint32_t addr, uint32_t value) {
    uint32_t a = addr;
    if (tmsWriteIo(&a, value))
        Store(S == 8 ? a & ~7u : a, S, value);
}

using Family = std::array<TmsWriteFn, kTmsFieldSizes>;
// Each family lists one handler per kSizes width, so video writes of 7 bits are dropped.
constexpr Family kVideo = {VideoBits<1>, VideoBits<2>, VideoNibble, VideoBits<6>,
                           Ignore,       Video8,       Video16,     Video32};
constexpr Family kPlain = {PlainBits<1>, PlainBits<2>, Nibble<Plain8>, Ignore,
                           Ignore,       Plain8,       PlainBits<16>,  PlainBits<32>};
constexpr Family kPalette = {Palette<1>, Palette<2>, PaletteNibble, Ignore,
                             Palette7,   Palette8,   Palette<16>,   Palette<32>};
constexpr Family kDma = {Ignore, Ignore, Nibble<Dma8>, Ignore, Ignore, Dma8, Dma16, Dma32};
constexpr Family kIoType1 = {Ignore, Ignore, Nibble<Io<8>>, Ignore, Ignore, Io<8>, Io<16>, Io<32>};
// The only difference from kIoType1 is that 1-bit writes are handled.
constexpr Family kIo = {Io<1>, Ignore, Nibble<Io<8>>, Ignore, Ignore, Io<8>, Io<16>, Io<32>};
constexpr Family kIgnore = {Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore, Ignore};

// Pages span 2^19 bit addresses and end is exclusive. For example, 0x01E00000 to 0x01E00020 covers
// only page 0x3C. A 64-bit end lets the full range up to kTmsPageCount pages be written without
// overflow.
void Assign(uint32_t start, uint64_t end, const Family &family) {
    // A range shorter than a page claims its whole page.
    for (uint64_t p = start >> 19; p <= ((end - 1) >> 19) && p < kTmsPageCount; ++p)
        for (int s = 0; s < kTmsFieldSizes; ++s)
            gTmsBoard.writeTables[size_t(s)][p] = family[size_t(s)];
}

// A 32-bit field always reads without extension, since no bits lie above it.
void SelectField(int, uint32_t size, bool signExtend, TmsFieldDescriptor &desc) {
    const int i = tmsFieldSizeIndex(size);
    if (i < 0)
        return; // sizes without handlers keep the previous table and reader
    desc.writeTable = gTmsBoard.writeTables[size_t(i)].data();
    desc.read = size == 32 ? kReadZero[7] : (signExtend ? kReadSign[i] : kReadZero[i]);
}

// ---- Pixels ----

uint32_t PixelSize() {
    // A psizeShift of 3 gives 8-bit pixels.
    return 1u << tms_pixel.psizeShift;
}

// Inside video RAM, sizes of 16 and up return the two pixel bytes. Sizes below 8 take size bits
// from bit offset addr & 7.
uint32_t ReadPixel(uint32_t addr) {
    const uint32_t size = PixelSize();
    if (InVideo(addr)) {
        const uint8_t *p = gTmsBoard.videoRam + 2 * (addr >> 3);
        if (size >= 16)
            return uint32_t(p[0]) | uint32_t(p[2]) << 8;
        if (size == 8)
            return p[0];
        return (p[0] >> (addr & 7)) & ((1u << size) - 1);
    }
    return tmsReadBits(addr, size);
}

// Pixel writes use the same per-page write tables as field writes.
void WritePixel(uint32_t addr, uint32_t value) {
    tmsWrite(addr, PixelSize(), value);
}

void WriteByteUnaligned(uint32_t addr, uint32_t value) {
    Store(addr, 8, value);
}

// The shift register holds two display lines of the doubled video RAM.
size_t ShiftRow(uint32_t addr, size_t *bytes) {
    // The row is addr with its low 12 bits cleared, turned into bytes and then doubled. For 0x3000
    // that is host offset 0xC00. The copy is 2048 host bytes, cut short at the end of video RAM
    // and zero past it.
    const size_t offset = size_t((addr & ~0xFFFu) >> 3) * 2;
    *bytes = offset < kTmsVideoHostBytes ? std::min<size_t>(2048, kTmsVideoHostBytes - offset) : 0;
    return offset;
}

void ShiftRegisterToMemory(uint32_t addr, uint32_t) {
    size_t n;
    const size_t offset = ShiftRow(addr, &n);
    std::memcpy(gTmsBoard.videoRam + offset, gTmsBoard.shiftRegister.data(), n);
}

void MemoryToShiftRegister(uint32_t addr, uint32_t) {
    size_t n;
    const size_t offset = ShiftRow(addr, &n);
    std::memcpy(gTmsBoard.shiftRegister.data(), gTmsBoard.videoRam + offset, n);
}

void Stop(const char *text) {
    tmsStop(text);
}

} // namespace

// Returns -1 for widths with no handlers, such as 3.
int tmsFieldSizeIndex(uint32_t size) {
    for (int i = 0; i < kTmsFieldSizes; ++i)
        if (kSizes[i] == size)
            return i;
    return -1;
}

// Widths outside kSizes go straight to tmsReadBits and are never sign-extended.
uint32_t tmsRead(uint32_t addr, uint32_t size, bool signExtend) {
    const int i = tmsFieldSizeIndex(size);
    if (i < 0)
        return tmsReadBits(addr, size);
    return (signExtend && size != 32 ? kReadSign : kReadZero)[i](addr);
}

// Writes of unsupported widths are dropped. The page is addr >> 19.
void tmsWrite(uint32_t addr, uint32_t size, uint32_t value) {
    const int i = tmsFieldSizeIndex(size);
    if (i >= 0)
        gTmsBoard.writeTables[size_t(i)][addr >> 19](addr, value);
}

// A later Assign overwrites an earlier one page by page. So the whole space starts as ignored, the
// common regions follow, and the board-specific ranges come last and take their whole pages.
void tmsBuildWriteTables() {
    const sTmsBoardConfig &c = gTmsBoard.config;
    Assign(0, uint64_t(kTmsPageCount) << 19, kIgnore);
    Assign(0, kTmsVideoRamEnd, kVideo);
    if (c.boardType == 2 || c.boardType == 3)
        Assign(kTmsVideoUpperView, 0x400000, kPlain);
    Assign(c.ramStart, c.ramEnd, kPlain);
    Assign(kTmsCmosStart, kTmsCmosBanks, kPlain);
    Assign(c.paletteStart, c.paletteEnd, kPalette);
    Assign(c.dmaStart, c.dmaEnd, kDma);
    Assign(kTmsDmaMirrorBlock, kTmsDmaMirrorBlock + 0xA0, kDma);
    if (c.boardType == 1) {
        Assign(kTmsIoStart, kTmsIoEnd, kIoType1);
        Assign(0x01E00000, 0x01E00020, kIoType1);
        Assign(0x01F00000, 0x01F00020, kIoType1);
        Assign(0x01C00000, 0x01C00080, kIgnore);
    }
    if (c.boardType == 2) {
        Assign(kTmsIoStart, kTmsIoEnd, kIo);
        Assign(0x01D01030, 0x01D01040, kIo);
        Assign(0x01B00000, 0x01B00020, kIo);
        Assign(0x01600000, 0x01600080, kIgnore);
        Assign(0xFF800000, uint64_t(kTmsPageCount) << 19, kIgnore);
        Assign(0x01480000, 0x01480010, kIgnore);
    }
    if (c.romSet == 4) {
        Assign(kTmsIoStart, kTmsIoEnd, kIo);
        Assign(0x01B00000, 0x01B00020, kIo);
        Assign(0x01680000, 0x01680020, kIo);
        Assign(0x0187FFC0, 0x0187FFD0, kIgnore);
        Assign(0x01D01010, 0x01D01011, kIgnore);
        Assign(c.inputPort, c.inputEnd, kIgnore);
        Assign(0x01800000, 0x01800010, kIgnore);
        Assign(0x01600000, 0x01600080, kIgnore);
        Assign(0x01480000, 0x01480010, kIgnore);
    }
    // Field 0 defaults to 16-bit sign-extended access and field 1 to 32-bit access.
    TmsFieldDescriptor d{};
    SelectField(0, 16, true, d);
    em_field[0].writeTable = d.writeTable;
    em_field[0].read = d.read;
    SelectField(1, 32, false, d);
    em_field[1].writeTable = d.writeTable;
    em_field[1].read = d.read;
}

void tmsBindBus() {
    TmsBoard &b = gTmsBoard;
    // The bus is reset first, so any hook not set below stays at its default.
    tms_bus = TmsBus{};
    tms_bus.pageTable = b.pageTable.data();
    tms_bus.directWritePages = b.writePages.data();
    tms_bus.selectField = SelectField;
    // Index 5 is the 8-bit family, and readByte is the sign-extending 8-bit reader.
    tms_bus.byteWriteTable = b.writeTables[5].data();
    tms_bus.writeByteUnaligned = WriteByteUnaligned;
    tms_bus.readByte = kReadSign[5];
    tms_bus.readPixel = ReadPixel;
    tms_bus.writePixel = WritePixel;
    tms_bus.stackWriteCall = tmsStackWriteCall;
    tms_bus.stackWriteMmtm = tmsStackWriteMmtm;
    tms_bus.shiftRegisterToMemory = ShiftRegisterToMemory;
    tms_bus.memoryToShiftRegister = MemoryToShiftRegister;
    tms_bus.scanlineTick = tmsScanlineTick;
    tms_bus.stop = Stop;
    tms_bus.requestScreenErase = tmsRequestScreenErase;
    tms_bus.ioPage = b.ioPage;
}
