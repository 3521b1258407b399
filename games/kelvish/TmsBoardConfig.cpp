/*
 * Fills gTmsBoard.config in two steps: tmsConfigureBoard sets the memory map, DMA registers,
 * latches and scanline timing for board type 1, 2 or 3, and tmsSelectRomSet adds the program,
 * image ROM, input ports and files of ROM set 2, 3 or 4, then hands the image index to the blit
 * set-up link. Each call sets only some fields, and both write inputPort, inputEnd and programTop,
 * so the later call wins there. tmsResetBoardState returns the whole record to its constructed
 * state, links included.
 */
#include "games/kelvish/TmsBoard.h"

namespace {
// Marks a latch slot with no address: slots 3 and 4 by default, and slot 2 on board type 3.
constexpr uint32_t kNone = 0xFFFFFFFF;
} // namespace

// Every link is null afterwards, so the module has to set its links again before tmsSelectRomSet
// can reach blitSetup.
void tmsResetBoardState() {
    // The page and write tables are large: reset in place rather than through a temporary record.
    TmsBoard &b = gTmsBoard;
    tmsReleaseMemory();
    b.config = sTmsBoardConfig{};
    b.links = TmsBoardLinks{};
    b.pageTable.fill(nullptr);
    b.writePages.fill(nullptr);
    for (TmsWriteTable &t : b.writeTables)
        t.fill(nullptr);
    for (auto &bank : b.imageBankPages)
        bank.fill(nullptr);
    b.colourRegister = 0;
    b.colourHold = 0;
    b.latchValue = 0;
    b.cmosBank = -1;
    b.displayStartRow = 0;
    b.resetSeen = 0;
    b.soundPrefix = 0;
    b.soundState = 0;
    b.soundHeld = 0;
    b.capLogs = 0;
    b.programLoaded = 0;
    b.shiftRegister.fill(0);
    b.colourTable.reset();
    b.convertedPalette.reset();
    b.paletteBankIndex.fill(0);
    b.cmosCopy.reset();
    b.hooks = TmsHookState{};
}

void tmsConfigureBoard(int type) {
    sTmsBoardConfig &c = gTmsBoard.config;
    // Fields shared by all types come before the switch. A type outside 1 to 3 keeps these but
    // leaves cycles, RAM end, palette, DMA control and latches 0 to 2 as they were.
    c.dmaStart = 0x01A80000;
    c.dmaEnd = 0x01A800A0;
    c.programTop = 0;
    c.latch[3] = c.latch[4] = kNone;
    c.boardType = type;
    c.screenWidth = 400;
    c.screenHeight = 256;
    c.ramStart = 0x01000000;
    c.dmaMirrorMask = c.dmaMirrorBit = 0;
    switch (type) {
    case 1:
        c.cyclesPerScanline = 173;
        c.ramEnd = 0x01100000;
        c.paletteStart = 0x01800000;
        c.paletteEnd = 0x01880000;
        c.dmaControl = 0x01A80000;
        c.latch[0] = 0x01E00000;
        c.latch[1] = 0x01F00000;
        c.latch[2] = 0x01C00060;
        c.dmaAddressMask = 0xCF3F;
        c.inputPort = 0x01C00000;
        c.inputEnd = 0x01C00F00;
        break;
    case 2:
        c.cyclesPerScanline = 361;
        c.ramEnd = 0x01400000;
        c.paletteStart = 0x01800000;
        c.paletteEnd = 0x01880000;
        c.dmaControl = 0x01A80010;
        c.latch[0] = 0x01D01030;
        c.latch[1] = 0x01B00000;
        c.latch[2] = 0x01600060;
        c.latch[3] = 0x01D01070;
        c.latch[4] = 0x01D01010;
        c.dmaAddressMask = 0x7FFF;
        break;
    case 3:
        c.cyclesPerScanline = 361;
        c.ramEnd = 0x01400000;
        c.paletteStart = 0x01880000;
        c.paletteEnd = 0x01900000;
        c.dmaEnd = 0x01A80100;
        c.dmaControl = 0x01A80010;
        // tmsMapMemory uses these on type 3 only: the page of dmaStart & dmaMirrorMask, here
        // 0x01A00000, gets the same host page as dmaStart.
        c.dmaMirrorMask = 0xFFF7FFFF;
        c.dmaMirrorBit = 0x00080000;
        c.latch[0] = 0x01680000;
        c.latch[1] = 0x01B00000;
        c.latch[2] = kNone;
        c.dmaAddressMask = 0x7FFF;
        break;
    default:
        break;
    }
}

// An unknown set still stores romSet and the program and image-ROM starts, but it returns before
// blitSetup and leaves the other fields as they were.
void tmsSelectRomSet(int set) {
    sTmsBoardConfig &c = gTmsBoard.config;
    c.romSet = set;
    c.programStart = 0xFF800000;
    c.programEnd = 0;
    c.imageRomStart = 0x02000000;
    switch (set) {
    case 2:
        c.inputPort = 0x01C00000;
        c.inputEnd = 0x01C00F00;
        c.dipPort = 0x01C00030;
        c.imageRomEnd = 0x06000000;
        c.imageBankCount = 0;
        c.programFile = "sg1.rom";
        c.cmosFile = "sg1eerom.rom";
        c.imageIndex = 18;
        c.cycleCounterSlot = 0xFFC9AD00;
        break;
    case 3:
        c.inputPort = 0x01600000;
        c.inputEnd = 0x01600F00;
        c.dipPort = 0x01600030;
        c.imageRomEnd = 0x08000000;
        c.imageBankCount = 2;
        c.programFile = "sg2.rom";
        c.cmosFile = "sg2eerom.rom";
        c.imageIndex = 19;
        c.cycleCounterSlot = 0xFF80EA60;
        break;
    case 4:
        // Only set 4 writes programTop. The other sets keep the 0 that tmsConfigureBoard leaves.
        c.programTop = 0xFFB0E000;
        c.inputPort = 0x0187FF80;
        c.inputEnd = 0x0187FFC0;
        c.dipPort = 0x0187FFA0;
        c.imageRomEnd = 0x0B000000;
        c.imageBankCount = 4;
        c.programFile = "sg3.rom";
        c.cmosFile = "sg3eerom.rom";
        c.imageIndex = 20;
        c.cycleCounterSlot = 0xFF927700;
        break;
    default:
        return;
    }
    if (gTmsBoard.links.blitSetup)
        gTmsBoard.links.blitSetup(c.imageIndex);
}
