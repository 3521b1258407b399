// The board's devices: sound-latch sequences, the DMA start and its hand-over, the board latch, and the
// interrupt check.
#include "KelvishBoardFixture.h"

using TmsPorts = KelvishBoardFixture;

// Each case boots one game and writes its words in order to the first sound latch as 16-bit
// writes. It then compares the whole recorded list of sound calls with the expected one, so a case
// passes only when its words produce exactly those calls and no others.
TEST_F(TmsPorts, SoundLatchSequencesPerBoard) {
    struct Case {
        int game;
        std::vector<uint32_t> words;
        std::vector<int> calls;
    };
    // Per the cases: on game 0 a lone 0xFF05 calls 5, 0xFF7A before 0xFF05 calls 0x105, and after
    // 0xFF7A, 0xFE00 calls 0 and the next 0xFF05 calls plain 5. Game 1 joins two 0xFF-tagged bytes
    // into one call (0x12, 0x34 gives 0x1234) and ignores untagged words. Game 2 also joins bytes
    // sent with a 0x00 or 0xFE high half.
    const Case cases[] = {
        {0, {0xFF05}, {5}},
        {0, {0xFF7A, 0xFF05}, {0x105}},
        {0, {0xFF7A, 0xFF30}, {304}},
        {0, {0xFF7A, 0xFE00, 0xFF05}, {0, 5}},
        {0, {0x1205, 0x0005}, {}},
        {1, {0xFF12, 0xFF34}, {0x1234}},
        {1, {0xFF55, 0xFFAA, 0xFF01, 0xFF02}, {}},
        {1, {0xFF55, 0xFFAA, 0xFF01, 0xFF02, 0xFF00, 0xFF07}, {7}},
        {1, {0xFE00, 0xFF12, 0xFF34, 0xFF56}, {0x3456}},
        {1, {0x0012, 0x0034}, {}},
        {2, {0x0012, 0x0034}, {0x1234}},
        {2, {0xFE12, 0xFF34}, {0x1234}},
        {2, {0x0055, 0x00AA, 0x0001, 0x0002, 0x0012, 0x0034}, {0x1234}},
    };
    for (const Case &c : cases) {
        Boot(c.game);
        for (uint32_t w : c.words)
            Write(gTmsBoard.config.latch[0], 16, w);
        EXPECT_EQ(record.sounds, c.calls) << "game " << c.game << " first word " << c.words[0];
    }
}

namespace {

// Register values for one blit. The defaults describe a 4 by 4 copy from 0x02001000 to (100, 50)
// at scale 0x100 on both axes, and test cases change single fields.
struct Dma {
    uint16_t offset = 0, width = 4, height = 4, palette = 0, colour = 0x55, x = 100, y = 50;
    uint32_t source = 0x02001000;
    uint16_t xScale = 0x100, yScale = 0x100;
};

// Stores each field straight into the DMA register block with tmsWriteBits, the registers 0x10
// apart from dmaStart. The blit itself is started afterwards by a Write to dmaControl.
void SetDma(const Dma &d) {
    const uint32_t base = gTmsBoard.config.dmaStart;
    // Board type 1 keeps OFFSET in register 1 and any other board type in register 0. The tests
    // read CONTROL back from register 0 on game 0 and from register 1 on the others.
    const int offsetReg = gTmsBoard.config.boardType == 1 ? 1 : 0;
    auto set = [&](int reg, uint16_t v) {
        tmsWriteBits(gTmsBoard.pageTable.data(), base + 0x10 * reg, 16, v);
    };
    set(offsetReg, d.offset);
    set(kDmaSrcLow, uint16_t(d.source));
    set(kDmaSrcHigh, uint16_t(d.source >> 16));
    set(kDmaDstX, d.x);
    set(kDmaDstY, d.y);
    set(kDmaWidth, d.width);
    set(kDmaHeight, d.height);
    set(kDmaPalette, d.palette);
    set(kDmaColour, d.colour);
    set(kDmaXScale, d.xScale);
    set(kDmaYScale, d.yScale);
}

// True when the DMA bit of INTPEND is set, which the cases expect even for some blits that record
// nothing.
bool DmaPending() {
    return tmsIoRead(kINTPEND) & (1u << kTmsIntDma);
}

} // namespace

// Each case writes CONTROL with the start bit 0x8000 over low bits 0x12, then checks three things:
// whether a blit reached the record, whether the DMA interrupt is pending, and that CONTROL reads
// back as 0x12 with the start bit cleared.
TEST_F(TmsPorts, DmaStartAndHandOver) {
    struct Case {
        const char *what;
        int game;
        Dma dma;
        uint16_t enable;
        bool drawAll, hold;
        bool recorded, interrupt;
    };
    Dma wide0;
    wide0.width = 0;
    Dma negative;
    negative.width = 0x8000;
    Dma offsetLow;
    offsetLow.offset = 0xFFFF;
    Dma offsetHigh;
    offsetHigh.offset = 4;
    Dma offsetLast;
    offsetLast.offset = 3;
    // A width of 0 or one with bit 15 set (0x8000) gives neither a blit nor an interrupt. With the
    // blit-enable variable at 0, only draw-all together with hold records a blit, and only on game
    // 1. An OFFSET of 0xFFFF, or one equal to the width of 4, skips the blit but still raises the
    // interrupt, while an OFFSET of 3 draws.
    const Case cases[] = {
        {"width 0, first game", 0, wide0, 1, false, false, false, false},
        {"width 0", 1, wide0, 1, false, false, false, false},
        {"negative width", 1, negative, 1, false, false, false, false},
        {"plain blit, first game", 0, Dma{}, 1, false, false, true, true},
        {"plain blit", 1, Dma{}, 1, false, false, true, true},
        {"plain blit, third game", 2, Dma{}, 1, false, false, true, true},
        {"blits off", 1, Dma{}, 0, false, false, false, true},
        {"blits off, draw-all only", 1, Dma{}, 0, true, false, false, true},
        {"blits off, draw-all and hold", 1, Dma{}, 0, true, true, true, true},
        {"blits off, draw-all and hold, first game", 0, Dma{}, 0, true, true, false, true},
        {"negative offset", 1, offsetLow, 1, false, false, false, true},
        {"offset at width", 2, offsetHigh, 1, false, false, false, true},
        {"offset below width", 2, offsetLast, 1, false, false, true, true},
    };
    for (const Case &c : cases) {
        Boot(c.game);
        SetDma(c.dma);
        // The blit-enable variable is at an address taken from the board's own address table, so
        // each game finds it at its own place.
        Poke(gTmsBoard.hooks.addresses->entry[kAddrBlitEnable], 16, c.enable);
        gTmsBoard.hooks.drawAll = c.drawAll;
        gTmsBoard.hooks.holdPicture = c.hold;
        Write(gTmsBoard.config.dmaControl, 16, 0x8000 | 0x12);
        EXPECT_EQ(record.blits.size(), c.recorded ? 1u : 0u) << c.what;
        EXPECT_EQ(DmaPending(), c.interrupt) << c.what;
        EXPECT_EQ(tmsDmaRegister(c.game == 0 ? 0 : 1), 0x12) << c.what << ": the start bit is cleared";
        // A recorded blit carries the source and destination as they were set, and CONTROL without
        // its start bit.
        if (c.recorded) {
            const sTmsBlit &b = record.blits[0];
            EXPECT_EQ(b.source, c.dma.source) << c.what;
            EXPECT_EQ(b.control, 0x12) << c.what;
            EXPECT_EQ(b.x, 100);
            EXPECT_EQ(b.y, 50);
        }
    }
}

TEST_F(TmsPorts, DmaControlTakesTheLowHalfOfAnyFieldSize) {
    // The core hands a field write the whole register; the control register takes its low 16 bits, so a
    // byte move of 0x8001 starts a blit.
    struct Case {
        int game;
        uint32_t size, value;
        bool started;
    };
    // Worked cases: a byte write of 0x8001 has bit 15 in its low half and starts a blit on every
    // game, while 0x0081 does not. A 16-bit 0x18001 starts one, but 0x10001 does not, because its
    // low half is only 0x0001.
    const Case cases[] = {
        {0, 8, 0x8001, true},  {1, 8, 0x8001, true},   {2, 8, 0x8001, true},    {0, 8, 0x0081, false},
        {0, 16, 0x8001, true}, {0, 16, 0x18001, true}, {1, 16, 0x10001, false},
    };
    for (const Case &c : cases) {
        Boot(c.game);
        SetDma(Dma{});
        Poke(gTmsBoard.hooks.addresses->entry[kAddrBlitEnable], 16, 1);
        Write(gTmsBoard.config.dmaControl, c.size, c.value);
        const std::string what = "game " + std::to_string(c.game) + ", " + std::to_string(c.size) +
                                 " bits of " + std::to_string(c.value);
        EXPECT_EQ(record.blits.size(), c.started ? 1u : 0u) << what;
        EXPECT_EQ(DmaPending(), c.started) << what;
        // The register keeps the value without the start bit: 0x18001 & 0x7FFF reads back as
        // 0x0001, and 0x0081 stays 0x0081.
        EXPECT_EQ(tmsDmaRegister(c.game == 0 ? 0 : 1), c.value & 0x7FFF) << what;
    }
}

TEST_F(TmsPorts, DmaWordsPaletteBaseAndRegisterClear) {
    // A 32-bit write over OFFSET and CONTROL stores OFFSET and starts the blit with the upper half.
    Boot(1);
    SetDma(Dma{});
    Poke(gTmsBoard.hooks.addresses->entry[kAddrBlitEnable], 16, 1);
    Write(gTmsBoard.config.dmaStart, 32, 0x80000002u);
    ASSERT_EQ(record.blits.size(), 1u);
    EXPECT_EQ(record.blits[0].offset, 2);
    // On game 1 register 0 is OFFSET, so the low half 2 lands there.
    EXPECT_EQ(tmsDmaRegister(0), 2);

    struct Case {
        int game;
        uint16_t palette;
        uint32_t index;
        int firstColumn, lastColumn;
    };
    // The PALETTE register gives a palette index per board. On game 0, 0xC5 gives 0xC500 and 0x3F
    // gives 0x0F00; 0x1C5 on game 1 gives 0x4500; 0xFF on game 2 gives 0x7F00. With width 10 and
    // OFFSET 2, game 0 reports columns 12 and -8, and the others report 0 and 0.
    const Case cases[] = {{0, 0xC5, 0xC500, 12, -8},
                          {0, 0x3F, 0x0F00 & 0xCF3F, 12, -8},
                          {1, 0x1C5, 0x4500, 0, 0},
                          {2, 0xFF, 0x7F00, 0, 0}};
    for (const Case &c : cases) {
        Boot(c.game);
        Dma d;
        d.palette = c.palette;
        d.width = 10;
        d.offset = c.game == 0 ? 2 : 0;
        SetDma(d);
        tmsConvertPalette(0, 254);
        Poke(gTmsBoard.hooks.addresses->entry[kAddrBlitEnable], 16, 1);
        Write(gTmsBoard.config.dmaControl, 16, 0x8000);
        ASSERT_EQ(record.blits.size(), 1u);
        EXPECT_EQ(record.blits[0].paletteIndex, c.index) << "palette " << c.palette;
        // The blit's palette pointer is the converted table advanced by that index.
        EXPECT_EQ(record.blits[0].palette, gTmsBoard.convertedPalette.get() + c.index);
        EXPECT_EQ(record.blits[0].firstColumn, c.firstColumn);
        EXPECT_EQ(record.blits[0].lastColumn, c.lastColumn);
    }

    // Without the start bit the size, palette and colour registers are cleared.
    Boot(0);
    SetDma(Dma{});
    // Writing 0x1234 to PALETTE at 0x01A80080 also puts 0x1234 into both halves of the colour
    // register.
    Write(0x01A80080, 16, 0x1234);
    EXPECT_EQ(gTmsBoard.colourRegister, 0x12341234u) << "PALETTE also loads the colour register";
    // 0x0001 lacks bit 15, so WIDTH, HEIGHT, PALETTE and COLOUR go to zero. DSTX keeps 100 and no
    // interrupt is raised.
    Write(gTmsBoard.config.dmaControl, 16, 0x0001);
    for (int reg : {kDmaWidth, kDmaHeight, kDmaPalette, kDmaColour})
        EXPECT_EQ(tmsDmaRegister(reg), 0) << "register " << reg;
    EXPECT_EQ(tmsDmaRegister(kDmaDstX), 100);
    EXPECT_FALSE(DmaPending());
}

// A blit whose source matches the one tracked player copies that player's screen position, bank
// and blit registers, and drops the tracked count to 0. Bit 4 of the image flags must equal bit 4
// of CONTROL, or the player stays untaken.
TEST_F(TmsPorts, PlayerRecordCapture) {
    struct Case {
        uint16_t dstY;
        uint16_t flags;   // image flags at record + 0x40 (bit 4 mirrored)
        uint16_t control; // blit control (bit 4 must match)
        bool taken;
        int32_t x, y, bank;
    };
    // The expected numbers fit x = dstX + 5, from the word at +0x50, and y = dstY - 3, from the
    // word at +0x60. For example, dstY 300 gives 297 - 256 = 41 in bank 256, while dstY 600 keeps
    // 597 with bank -1.
    const Case cases[] = {
        {50, 0, 0, true, 105, 47, 0},      {300, 0, 0, true, 105, 41, 256}, {600, 0, 0, true, 105, 597, -1},
        {50, 0x10, 0x10, true, 86, 47, 0}, {50, 0x10, 0, false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        Boot(1);
        TmsHookState &h = gTmsBoard.hooks;
        const uint32_t record0 = h.addresses->entry[kAddrImageRecord1];
        Poke(record0 + 0x20, 16, 20);
        Poke(record0 + 0x40, 16, c.flags);
        Poke(record0 + 0x50, 16, 5);
        Poke(record0 + 0x60, 16, uint16_t(-3));
        h.trackedCount = 1;
        h.players[0].source = 0x02001000;
        h.players[0].imageFlags = c.flags;
        h.players[0].taken = 0;
        Dma d;
        d.y = c.dstY;
        SetDma(d);
        // TOPLEFT is register 12 (0xC0 / 0x10), which SetDma leaves alone. Its 0x0A0B comes back
        // in blitWords[2].
        tmsWriteBits(gTmsBoard.pageTable.data(), gTmsBoard.config.dmaStart + 0xC0, 16, 0x0A0B); // TOPLEFT
        Poke(h.addresses->entry[kAddrBlitEnable], 16, 1);
        Write(gTmsBoard.config.dmaControl, 16, 0x8000 | c.control);
        EXPECT_EQ(h.players[0].taken, c.taken ? 1 : 0) << "dstY " << c.dstY;
        EXPECT_EQ(h.trackedCount, c.taken ? 0 : 1);
        if (!c.taken)
            continue;
        EXPECT_EQ(h.players[0].screenX, c.x) << "dstY " << c.dstY;
        EXPECT_EQ(h.players[0].screenY, c.y) << "dstY " << c.dstY;
        EXPECT_EQ(h.players[0].bank, c.bank) << "dstY " << c.dstY;
        EXPECT_EQ(h.players[0].blitWords[0], 0x100u);
        EXPECT_EQ(h.players[0].blitWords[2], 0x0A0Bu);
    }
}

TEST_F(TmsPorts, BoardLatch) {
    Boot(0);
    // The CMOS page acts as a window onto banked slots. A bank change moves the window's bytes
    // into the old bank's slot and brings in the new bank's bytes, so after the 0x40 write cmos[0]
    // holds what was at 0x5000, and the old 0xAA sits at 0x3000.
    uint8_t *cmos = gTmsBoard.pageTable[kTmsCmosPage];
    cmos[0] = 0xAA;
    cmos[0x5000] = 0x11;
    Write(0x01F00000, 16, 0x40); // bank 1, colour hold on, clear flag off
    EXPECT_EQ(cmos[0], 0x11);
    EXPECT_EQ(cmos[0x3000], 0xAA) << "the window went to the slot of bank -1";
    EXPECT_EQ(gTmsBoard.colourHold, 0);
    cmos[0] = 0x22;
    Write(0x01F00000, 16, 0x40);
    EXPECT_EQ(cmos[0x5000], 0x11) << "the same value twice does nothing";
    // 0x10 saves the window, now holding 0x22, to 0x5000 and records one clear flag as false.
    // Dropping bit 4 afterwards records true.
    Write(0x01F00000, 16, 0x10);
    EXPECT_EQ(cmos[0x5000], 0x22);
    EXPECT_EQ(record.clearFlags, std::vector<bool>{false});
    Write(0x01F00000, 16, 0x00);
    EXPECT_EQ(record.clearFlags, (std::vector<bool>{false, true})) << "bit 4 falling asks for an erase";
    // Setting bit 5 and then clearing it leaves colour hold at 1.
    Write(0x01F00000, 16, 0x20);
    Write(0x01F00000, 16, 0x00);
    EXPECT_EQ(gTmsBoard.colourHold, 1);

    struct Case {
        int game;
        uint32_t value;
        int bank;
    };
    // latch[1] picks the image bank per board: 0x80 is bank 1 on game 1, and on game 2 the values
    // 0x100, 0x200 and 0x300 are banks 1 to 3.
    const Case cases[] = {{1, 0x80, 1}, {2, 0x200, 2}, {2, 0x300, 3}, {2, 0x100, 1}};
    for (const Case &c : cases) {
        Boot(c.game);
        // Page numbers are addresses shifted right by 19. The case plants a known page as page 5
        // of the bank, then expects only that page mapped, page 6 left as filler, and writes sent
        // to discard. A write of 0 restores bank 0's filler.
        const uint32_t first = gTmsBoard.config.imageRomStart >> 19;
        uint8_t *marker = gTmsBoard.pageTable[0x01000000 >> 19];
        gTmsBoard.imageBankPages[size_t(c.bank)][5] = marker;
        Write(gTmsBoard.config.latch[1], 16, c.value);
        EXPECT_EQ(gTmsBoard.pageTable[first + 5], marker) << "game " << c.game << " bank " << c.bank;
        EXPECT_EQ(gTmsBoard.writePages[first + 5], gTmsBoard.discard) << "image ROM takes no direct writes";
        EXPECT_EQ(gTmsBoard.pageTable[first + 6], gTmsBoard.filler);
        Write(gTmsBoard.config.latch[1], 16, 0);
        EXPECT_EQ(gTmsBoard.pageTable[first + 5], gTmsBoard.filler) << "bank 0 again";
    }
}

TEST_F(TmsPorts, InterruptPriorityAndPending) {
    tms::TmsRomImage rom;
    // Vector n points at 0xFF800000 + 0x1000 * n and vector 0 at the loop, so the PC after a check
    // shows which interrupt was taken. 0xFF80A000 is the vector-10 address.
    tms::TmsAssembler loop(0xFF800000);
    loop.Label("loop");
    loop.Jr(tms::UC, "loop");
    loop.Finish();
    rom.Place(loop);
    rom.SetVector(0, 0xFF800000);
    for (int n : {1, 2, 9, 10, 11})
        rom.SetVector(n, 0xFF800000 + 0x1000 * uint32_t(n));
    BootProgram(1, rom);
    auto write = [](int reg, uint16_t v) { tmsWrite(kTmsIoStart + 0x10 * uint32_t(reg), 16, v); };

    struct Case {
        uint16_t pending, enabled;
        int taken; // -1 for none
    };
    // Bits 9 to 11 win over bits 1 and 2, and within each group the lowest set bit wins: 0x0606
    // takes 9, 0x0406 takes 10, 0x0006 takes 1. INTENB masks the pending bits, so 0x0606 with only
    // 0x0004 enabled takes 2, and 0x0400 with 0x0002 takes none.
    const Case cases[] = {{0x0606, 0xFFFF, 9},  {0x0406, 0xFFFF, 10}, {0x0806, 0xFFFF, 11},
                          {0x0006, 0xFFFF, 1},  {0x0004, 0xFFFF, 2},  {0x0606, 0x0004, 2},
                          {0x0000, 0xFFFF, -1}, {0x0400, 0x0002, -1}};
    for (const Case &c : cases) {
        // IE stays clear while the registers are loaded. The status write that sets IE is what
        // triggers the check.
        tmsWriteStatus(0x10);
        em_jump_to(0xFF800000);
        tmsIoWrite(kINTPEND, c.pending);
        tmsIoWrite(kINTENB, c.enabled);
        tmsWriteStatus(0x10 | kStIE);
        const uint32_t want = c.taken < 0 ? 0xFF800000 : 0xFF800000 + 0x1000 * uint32_t(c.taken);
        EXPECT_EQ(em_get_pc(), want) << "pending " << c.pending << " enabled " << c.enabled;
    }

    // External interrupt 1: its dispatch clears bit 0; bit 1 stays for the program.
    tmsWriteStatus(0x10);
    tmsIoWrite(kINTPEND, 0x0003);
    tmsIoWrite(kINTENB, 0x0002);
    tmsWriteStatus(0x10 | kStIE);
    EXPECT_EQ(tmsIoRead(kINTPEND), 0x0002);

    // A display interrupt raised with IE clear waits for the status write that sets IE.
    tmsWriteStatus(0x10);
    em_jump_to(0xFF800000);
    tmsIoWrite(kINTPEND, 0);
    tmsIoWrite(kINTENB, 1u << kTmsIntDisplay);
    tmsRaiseInterrupt(kTmsIntDisplay);
    EXPECT_EQ(em_get_pc(), 0xFF800000u);
    tmsWriteStatus(0x10 | kStIE);
    EXPECT_EQ(em_get_pc(), 0xFF80A000u);

    // A pending bit written into INTPEND is checked against the registers as they were: taken only later.
    tmsIoWrite(kINTPEND, 0);
    tmsWriteStatus(0x10 | kStIE);
    em_jump_to(0xFF800000);
    write(kINTPEND, 1u << kTmsIntDisplay);
    EXPECT_EQ(em_get_pc(), 0xFF800000u);
    tmsCheckInterrupts();
    EXPECT_EQ(em_get_pc(), 0xFF80A000u);
}
