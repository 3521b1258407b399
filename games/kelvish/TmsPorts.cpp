// The board's devices behind the write handlers: the write dispatcher, the DMA registers and the blit
// hand-over, the board latch, the sound latch, and the input and DIP-switch words.
#include <cstring>

#include "cpu/tms34010/Tms34010.h"
#include "games/kelvish/TmsBoard.h"

namespace {

// Board type 1 uses one DMA register layout and types 2 and 3 share the other; the layout gives
// the register numbers for the offset and control registers.
const TmsDmaLayout &Layout() {
    return gTmsBoard.config.boardType == 1 ? kDmaLayoutType1 : kDmaLayoutType23;
}

// DMA registers lie 16 bits apart in the bit-addressed space, so register 3 sits at dmaStart +
// 0x30.
uint32_t DmaAddress(int reg) {
    return gTmsBoard.config.dmaStart + 0x10 * uint32_t(reg);
}

// Writes through writePages, so the value lands where tmsDmaRegister reads it back.
void SetDmaRegister(int reg, uint16_t value) {
    tmsWriteBits(gTmsBoard.writePages.data(), DmaAddress(reg), 16, value);
}

// Without a soundCall link the command is dropped.
void SoundCall(int call) {
    if (gTmsBoard.links.soundCall)
        gTmsBoard.links.soundCall(call);
}

// Second and third game: two bytes make a command; 0x55AA is a sync word after which two bytes are skipped.
void SoundByte(uint8_t data) {
    // soundState below zero counts bytes still to skip, 0 waits for a high byte and 1 holds one.
    // After 0x55 then 0xAA the state is -2, so the next two bytes only step it back to 0.
    TmsBoard &b = gTmsBoard;
    if (b.soundState < 0) {
        ++b.soundState;
    } else if (b.soundState == 0) {
        b.soundHeld = uint16_t(data << 8);
        b.soundState = 1;
    } else {
        const uint16_t command = b.soundHeld | data;
        // The sync word itself never reaches SoundCall.
        if (command == 0x55AA) {
            b.soundState = -2;
        } else {
            b.soundState = 0;
            SoundCall(command);
        }
    }
}

// Mirrors some I/O register writes into values the pixel code reads; any other register changes
// nothing here.
void UpdateDerived(int reg, uint16_t value) {
    switch (reg) {
    case kDPYCTL:
        tms_pixel.shiftRegisterTransfer = (value >> 11) & 1;
        break;
    case kDPYSTRT:
        // The start row comes from the inverted value, bits 4 to 15: DPYSTRT 0xFFEF inverts to
        // ...0010, which gives row 1.
        gTmsBoard.displayStartRow = (uint32_t(~value) >> 4) & 0xFFF;
        break;
    case kCONVSP:
        // The inverted low five bits give the shift: CONVSP 0x1B gives 0x04, so a shift of 4.
        tms_pixel.convspShift = ~uint32_t(value) & 0x1F;
        break;
    case kCONVDP:
        tms_pixel.convdpShift = ~uint32_t(value) & 0x1F;
        break;
    case kPSIZE: {
        // The board supports pixels of 1 to 16 bits; other sizes leave the derived values as they were.
        if (value == 0)
            break;
        // Only the lowest set bit counts: PSIZE 8 gives shift 3 and mask 0xFF, 6 gives shift 1 and
        // mask 3, and 32 gives shift 5, which is ignored.
        const uint32_t shift = uint32_t(__builtin_ctz(value));
        if (shift > 4)
            break;
        tms_pixel.psizeShift = shift;
        tms_pixel.psizeMask = shift == 4 ? 0xFFFF : (1u << (1u << shift)) - 1;
        break;
    }
    default:
        break;
    }
}

uint16_t Read16(uint32_t addr) {
    return uint16_t(tmsReadBits(addr, 16));
}

// Second and third game: a blit of a tracked fighter's image fills that player's record.
void CapturePlayers(uint32_t source, uint16_t control) {
    TmsHookState &h = gTmsBoard.hooks;
    // Nothing is captured while no record is outstanding or the address table is missing.
    if (h.trackedCount == 0 || !h.addresses)
        return;
    if (source != h.players[0].source && source != h.players[1].source)
        return;
    const uint32_t dstX = tmsDmaRegister(kDmaDstX), dstY = tmsDmaRegister(kDmaDstY);
    for (int i = 0; i < 2; ++i) {
        sPlayerRecord &p = h.players[i];
        // A record matches only when the source agrees and bit 4 of the control word equals bit 4
        // of its image flags.
        if (p.source != source || ((p.imageFlags >> 4) & 1) != ((control >> 4) & 1))
            continue;
        p.taken = 1;
        // trackedCount counts the records still outstanding; once it reaches zero, later blits
        // skip the capture.
        --h.trackedCount;
        const uint32_t base = h.addresses->entry[kAddrImageRecord1 + i];
        // The signed word at +0x50 is added to the destination X. With bit 4 of +0x40 set, the
        // word at +0x20 is subtracted and 1 added: dstX 100, +0x50 = 10 and +0x20 = 40 give 71.
        int32_t x = int16_t(Read16(base + 0x50)) + int32_t(dstX);
        if (Read16(base + 0x40) & 0x10)
            x = x - int16_t(Read16(base + 0x20)) + 1;
        const int32_t y0 = int32_t(dstY) + int16_t(Read16(base + 0x60));
        // Destinations below row 512 keep a row within a 256-row bank, so y0 300 gives screenY 44
        // in bank 256; from 512 up, y is kept whole with bank -1.
        if (dstY < 512) {
            p.screenY = y0 & 0xFF;
            p.bank = y0 < 256 ? 0 : 256;
        } else {
            p.screenY = y0;
            p.bank = -1;
        }
        p.screenX = x;
        p.blitWords[0] = tmsDmaRegister(kDmaXScale);
        p.blitWords[1] = tmsDmaRegister(kDmaYScale);
        p.blitWords[2] = tmsDmaRegister(kDmaTopLeft);
        p.blitWords[3] = tmsDmaRegister(kDmaBotRight);
    }
}

// Gathers the DMA registers into an sTmsBlit and passes it to the renderer link for the board
// type; an absent link drops the blit.
void HandOver(uint16_t control) {
    TmsBoard &b = gTmsBoard;
    const sTmsBoardConfig &c = b.config;
    sTmsBlit blit;
    blit.source = uint32_t(tmsDmaRegister(kDmaSrcLow)) | uint32_t(tmsDmaRegister(kDmaSrcHigh)) << 16;
    blit.offset = int16_t(tmsDmaRegister(Layout().offset));
    blit.width = tmsDmaRegister(kDmaWidth);
    blit.height = tmsDmaRegister(kDmaHeight);
    blit.control = control;
    blit.colour = tmsDmaRegister(kDmaColour);
    // The low byte of the palette register selects a 256-colour bank within dmaAddressMask, so
    // 0x12 gives index 0x1200 when the mask allows. The palette pointer stays null until
    // tmsConvertPalette has created the table.
    blit.paletteIndex = (uint32_t(tmsDmaRegister(kDmaPalette) & 0xFF) << 8) & c.dmaAddressMask;
    blit.palette = b.convertedPalette ? b.convertedPalette.get() + blit.paletteIndex : nullptr;
    if (c.boardType == 1) {
        // Type 1 takes width+offset and offset-width, each rounded up to a multiple of 4: width 10
        // with offset 4 gives a first column of 16.
        blit.firstColumn = (blit.width + blit.offset + 3) & ~3;
        blit.lastColumn = (blit.offset - blit.width + 3) & ~3;
        blit.x = tmsDmaRegister(kDmaDstX);
        blit.y = tmsDmaRegister(kDmaDstY);
        if (b.links.blitRecordType1)
            b.links.blitRecordType1(blit);
        return;
    }
    // The capture runs before the offset check, so a tracked image is recorded even when its blit
    // is then dropped.
    CapturePlayers(blit.source, control);
    if (blit.offset < 0 || blit.offset >= blit.width)
        return;
    // On types 2 and 3 the size and position are read as signed 16-bit values.
    blit.width = int16_t(blit.width);
    blit.height = int16_t(blit.height);
    blit.x = int16_t(tmsDmaRegister(kDmaDstX));
    blit.y = int16_t(tmsDmaRegister(kDmaDstY));
    blit.xScale = tmsDmaRegister(kDmaXScale);
    blit.yScale = tmsDmaRegister(kDmaYScale);
    if (b.links.blitRecord)
        b.links.blitRecord(blit);
}

// Type 3 also answers on the block's addresses ANDed with dmaMirrorMask.
bool InDmaBlock(uint32_t addr) {
    const sTmsBoardConfig &c = gTmsBoard.config;
    if (addr >= c.dmaStart && addr <= c.dmaEnd)
        return true;
    return c.boardType == 3 && addr >= (c.dmaStart & c.dmaMirrorMask) && addr <= (c.dmaEnd & c.dmaMirrorMask);
}

} // namespace

uint16_t tmsDmaRegister(int reg) {
    return Read16(DmaAddress(reg));
}

// On type 3 the mirror bit is set first, so both copies of a register reach one address.
void tmsWriteDmaWord(uint32_t addr, uint32_t size, uint32_t value) {
    const sTmsBoardConfig &c = gTmsBoard.config;
    if (c.boardType == 3)
        addr |= c.dmaMirrorBit;
    // The 16-bit value fills both halves: 0x1234 becomes 0x12341234.
    if (addr == kTmsPaletteRegister)
        gTmsBoard.colourRegister = (value & 0xFFFF) * 0x10001u;
    // The lower half is stored as a plain register and the upper half goes through control
    // handling.
    if (size == 32 && addr + 16 == c.dmaControl) {
        // A 32-bit write whose upper half falls on the control register.
        tmsWriteBits(gTmsBoard.writePages.data(), addr, 16, value);
        tmsWriteDmaControl(value >> 16);
        return;
    }
    if (addr == c.dmaControl) {
        // The upper half of a 32-bit write is stored in the next register before the control
        // handling runs.
        if (size == 32)
            tmsWriteBits(gTmsBoard.writePages.data(), addr + 16, 16, value >> 16);
        tmsWriteDmaControl(value & 0xFFFF); // a byte move hands over its whole register: the start bit too
        return;
    }
    // Byte writes are aligned down to an 8-bit boundary with addr & ~7.
    tmsWriteBits(gTmsBoard.writePages.data(), size == 8 ? addr & ~7u : addr, size, value);
}

// Stores the control word. Without the start bit it zeroes width, height, palette and colour and
// raises no interrupt.
void tmsWriteDmaControl(uint32_t value) {
    TmsBoard &b = gTmsBoard;
    const sTmsBoardConfig &c = b.config;
    const int control = Layout().control;
    SetDmaRegister(control, uint16_t(value));
    if (!(value & kDmaStartBit)) {
        SetDmaRegister(kDmaWidth, 0);
        SetDmaRegister(kDmaHeight, 0);
        SetDmaRegister(kDmaPalette, 0);
        SetDmaRegister(kDmaColour, 0);
        return;
    }
    // The start bit is cleared in the stored control word, so the register reads back without it
    // afterwards.
    const uint16_t started = uint16_t(value & ~kDmaStartBit);
    SetDmaRegister(control, started);
    const uint16_t width = tmsDmaRegister(kDmaWidth), height = tmsDmaRegister(kDmaHeight);
    // Type 1 stops only on a zero size; the other types read the sizes signed, so 0x8000 counts as
    // negative. Either way the function returns without raising an interrupt.
    if (c.boardType == 1 ? (width == 0 || height == 0) : (int16_t(width) <= 0 || int16_t(height) <= 0))
        return;
    const TmsHookState &h = b.hooks;
    const uint32_t enableAddr = h.addresses ? h.addresses->entry[kAddrBlitEnable] : 0;
    // With no address table every blit is enabled; otherwise the word at the blit-enable address
    // gates it.
    const bool enabled = !h.addresses || Read16(enableAddr) != 0;
    const bool forced = c.boardType != 1 && h.drawAll && h.holdPicture;
    if (enabled || forced)
        HandOver(started);
    // Raised for every started blit of non-zero size, whether or not it was handed over.
    tmsRaiseInterrupt(kTmsIntDma);
}

// Returns true when the caller should still store the value at *addr, which may have been
// rewritten, and false when the write is handled or dropped here.
bool tmsWriteIo(uint32_t *addr, uint32_t value) {
    TmsBoard &b = gTmsBoard;
    const sTmsBoardConfig &c = b.config;
    const uint32_t a = *addr;
    if (a >= c.paletteStart && a <= c.paletteEnd) {
        *addr = a & ~0x10000u;
        return true;
    }
    if (InDmaBlock(a)) {
        const uint32_t d = c.boardType == 3 ? a | c.dmaMirrorBit : a;
        *addr = d;
        // tmsWriteDmaControl stores the control word itself, so the caller must not store it
        // again.
        if (d == c.dmaControl) {
            tmsWriteDmaControl(value & 0xFFFF);
            return false;
        }
        if (d == kTmsPaletteRegister)
            b.colourRegister = (value & 0xFFFF) * 0x10001u;
        return true;
    }
    if (a >= kTmsIoStart && a <= kTmsIoEnd) {
        // I/O registers lie 16 bits apart, so the register number is the offset divided by 16.
        const int reg = int((a - kTmsIoStart) >> 4);
        if (reg == kINTENB || reg == kINTPEND)
            tmsCheckInterrupts(); // with the registers as they were before this write
        else
            UpdateDerived(reg, uint16_t(value));
        return true;
    }
    if (a == c.latch[0]) {
        tmsWriteSoundLatch(value);
        return false;
    }
    if (a == c.latch[1]) {
        tmsWriteLatch(value);
        return false;
    }
    // The input port and these latches ignore writes.
    if (a == c.inputPort || a == c.latch[2] || a == c.latch[3] || a == c.latch[4])
        return false;
    // tmsStop does nothing, and returning false means the write is not stored.
    tmsStop("bad write");
    return false;
}

// The high byte is a prefix and the low byte the data. On type 1, 0xFF7A arms the prefix, so a
// following 0xFF05 calls 0x105; 0xFE resets the prefix with call 0. Type 2 skips the byte after
// 0xFE and feeds 0xFF bytes to SoundByte; type 3 feeds every low byte.
void tmsWriteSoundLatch(uint32_t value) {
    TmsBoard &b = gTmsBoard;
    const uint8_t prefix = uint8_t(value >> 8), data = uint8_t(value);
    switch (b.config.boardType) {
    case 1:
        if (prefix == 0xFE) {
            b.soundPrefix = 0;
            SoundCall(0);
        } else if (prefix == 0xFF) {
            if (b.soundPrefix) {
                b.soundPrefix = 0;
                SoundCall(0x100 + data);
            } else if (data == 0x7A) {
                b.soundPrefix = 1;
            } else {
                SoundCall(data);
            }
        }
        break;
    case 2:
        if (prefix == 0xFE)
            b.soundState = -1;
        else if (prefix == 0xFF)
            SoundByte(data);
        break;
    case 3:
        SoundByte(data);
        break;
    default:
        break;
    }
}

// Only changed bits act. Bit 5 clear sets colourHold and bit 5 set clears it.
void tmsWriteLatch(uint32_t value) {
    TmsBoard &b = gTmsBoard;
    const uint16_t v = uint16_t(value);
    const uint16_t changed = v ^ b.latchValue;
    if (changed == 0)
        return;
    b.latchValue = v;
    if (changed & 0x20)
        b.colourHold = (v & 0x20) ? 0 : 1;
    const sTmsBoardConfig &c = b.config;
    if (c.boardType == 1) {
        // Bit 4 set turns clearing each frame off; bit 4 cleared requests an erase, which turns it
        // on.
        if ((changed & 0x10) && b.links.setClearEachFrame) {
            if (v & 0x10)
                b.links.setClearEachFrame(false);
            else
                tmsRequestScreenErase();
        }
        // Bits 6 and 7 pick one of four 4 KB CMOS slots above page+0x4000. The live 4 KB at the
        // page start is saved to the old slot before the new one is copied in, so edits survive
        // bank switches.
        const int bank = (v >> 6) & 3;
        if (bank != b.cmosBank) {
            uint8_t *page = b.pageTable[kTmsCmosPage];
            auto slot = [&](int n) { return page + 0x4000 + 0x1000 * n; };
            std::memcpy(slot(b.cmosBank), page, 0x1000);
            b.cmosBank = bank;
            std::memcpy(page, slot(bank), 0x1000);
        }
        return;
    }
    // Type 2 uses bit 7 and type 3 bits 8 and 9 to choose an image bank; a bank outside the
    // configured count is ignored.
    int bank = -1;
    if (c.boardType == 2 && (changed & 0x80))
        bank = (v >> 7) & 1;
    if (c.boardType == 3 && (changed & 0x300))
        bank = (v >> 8) & 3;
    if (bank < 0 || bank >= c.imageBankCount || bank >= kTmsMaxImageBanks)
        return;
    // The bank's pages are mapped from page number imageRomStart >> 19 upward; a null page entry
    // leaves that mapping unchanged.
    const uint32_t first = c.imageRomStart >> 19;
    for (int k = 0; k < kTmsImageBankPages; ++k)
        if (uint8_t *page = b.imageBankPages[size_t(bank)][size_t(k)])
            tmsSetPage(first + uint32_t(k), page);
}

// Writes through pageTable, where the program reads its inputs. The second word sits at +0x20 on
// type 2, at +0x30 on type 3, and is not written on type 1.
void tmsWriteInputs(uint32_t wordA, uint16_t wordB) {
    const sTmsBoardConfig &c = gTmsBoard.config;
    tmsWriteBits(gTmsBoard.pageTable.data(), c.inputPort, 32, wordA);
    if (c.boardType == 2)
        tmsWriteBits(gTmsBoard.pageTable.data(), c.inputPort + 0x20, 16, wordB);
    else if (c.boardType == 3)
        tmsWriteBits(gTmsBoard.pageTable.data(), c.inputPort + 0x30, 16, wordB);
}

void tmsWriteSwitches(uint16_t word) {
    tmsWriteBits(gTmsBoard.pageTable.data(), gTmsBoard.config.dipPort, 16, word);
}

// On types 2 and 3, a 32-bit push landing on dmaStart, or on its mirror on type 3, is split: the
// low half is stored directly and the high half goes through tmsWriteIo at dmaStart + 0x10.
void tmsStackWriteMmtm(uint32_t addr, uint32_t value) {
    const sTmsBoardConfig &c = gTmsBoard.config;
    const bool dma = c.boardType != 1 &&
                     (addr == c.dmaStart || (c.boardType == 3 && (addr | c.dmaMirrorBit) == c.dmaStart));
    if (!dma) {
        tmsDirectWrite32(addr, value);
        return;
    }
    // A register pushed onto the DMA registers reaches them: the high half starts the blit.
    tmsWriteBits(gTmsBoard.writePages.data(), addr, 16, value);
    uint32_t a = c.dmaStart + 0x10;
    // tmsWriteIo may set the mirror bit in `a`, and the store goes to that rewritten address.
    if (tmsWriteIo(&a, value >> 16))
        tmsWriteBits(gTmsBoard.writePages.data(), a, 16, value >> 16);
}

// Pushes above kTmsCallDispatchAbove pass through tmsWriteIo. The 32-bit store happens only when
// it returns true, and goes to the original address rather than the rewritten one.
void tmsStackWriteCall(uint32_t addr, uint32_t value) {
    if (addr <= kTmsCallDispatchAbove) {
        tmsDirectWrite32(addr, value);
        return;
    }
    uint32_t a = addr;
    if (tmsWriteIo(&a, value))
        tmsDirectWrite32(addr, value);
}
