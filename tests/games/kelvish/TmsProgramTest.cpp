// Programs from synthetic "sgN.sr" archives on the real board configurations: frames paced by the display
// interrupt, a blit started by a MOVE with the DMA interrupt enabled, and programs that never end a frame.
#include "KelvishBoardFixture.h"

using namespace tms;

namespace {

// RAM word that the display handler increments once per interrupt. kStackTop is loaded into SP
// first.
constexpr uint32_t kCounter = 0x01000000;
constexpr uint32_t kStackTop = 0x010F0000;

// Each I/O register sits 0x10 above the previous one, counting from kTmsIoStart.
constexpr uint32_t Io(int reg) {
    return kTmsIoStart + 0x10 * uint32_t(reg);
}

// Loads the value into A0 and stores it with an absolute MOVE, so each call overwrites A0.
void SetIo(TmsAssembler &a, int reg, uint32_t value) {
    a.Movi(value, A0);
    a.MoveRsAbs(A0, Io(reg), 0);
}

// Sets the stack and the video timing, enables the given interrupts, loops; the display-interrupt handler
// counts frames in RAM.
TmsRomImage FrameCounter() {
    TmsAssembler a(TmsRomImage::kStart);
    a.Movi(kStackTop, SP);
    SetIo(a, kVTOTAL, 290);
    SetIo(a, kDPYINT, 250);
    SetIo(a, kINTENB, 1u << kTmsIntDisplay);
    a.Eint();
    a.Label("loop");
    a.Jr(UC, "loop");
    a.Label("display");
    a.MoveAbsRd(kCounter, A1, 0);
    a.Addk(1, A1);
    a.MoveRsAbs(A1, kCounter, 0);
    // Zeroing A1 and storing it to INTPEND clears the pending display bit before RETI.
    a.Xor(A1, A1);
    a.MoveRsAbs(A1, Io(kINTPEND), 0);
    a.Reti();
    a.Finish();
    TmsRomImage rom;
    rom.Place(a);
    rom.SetVector(0, TmsRomImage::kStart);
    rom.SetVector(kTmsIntDisplay, a.AddressOf("display"));
    return rom;
}

} // namespace

using TmsProgram = KelvishBoardFixture;

// The first frame runs outside the count. Over the next 100 frames game 0 must count exactly one
// interrupt per frame and the other boards must land within one, and each boot must leave exactly
// two log lines.
TEST_F(TmsProgram, DisplayInterruptCountsFrames) {
    for (int g = 0; g < 3; ++g) {
        BootProgram(g, FrameCounter());
        EXPECT_TRUE(tmsRunFrame()) << "game " << g;
        const uint32_t first = Read(kCounter, 16);
        for (int f = 0; f < 100; ++f)
            ASSERT_TRUE(tmsRunFrame()) << "game " << g << " frame " << f;
        const int counted = int(Read(kCounter, 16) - first);
        if (g == 0)
            EXPECT_EQ(counted, 100);
        else
            EXPECT_NEAR(counted, 100, 1) << "game " << g;
        EXPECT_TRUE(record.logs.size() == 2) << record.logs.back();
    }
}

TEST_F(TmsProgram, BlitStartedByAMoveReturnsToTheNextInstruction) {
    TmsAssembler a(TmsRomImage::kStart);
    a.Movi(kStackTop, SP);
    a.Movi(1, A0);
    // These absolute addresses belong to the second game, which BootProgram(1, ...) boots below.
    a.MoveRsAbs(A0, 0x0105D0B0, 0); // the second game's blit-enable variable
    a.Movi(4, A0);
    a.MoveRsAbs(A0, 0x01A80060, 0); // WIDTH
    a.MoveRsAbs(A0, 0x01A80070, 0); // HEIGHT
    SetIo(a, kVTOTAL, 290);
    SetIo(a, kDPYINT, 250);
    SetIo(a, kINTENB, 1u << kTmsIntDma);
    a.Eint();
    a.Movi(0x8000, A0);
    a.MoveRsAbs(A0, 0x01A80010, 0); // CONTROL with the start bit
    a.Label("after");
    a.Movk(1, A5);
    a.Label("loop");
    a.Jr(UC, "loop");
    a.Label("dma");
    // The return address pushed by the interrupt is read into A6. The test expects it to be the
    // label just after the MOVE that started the blit.
    a.MoveDispRd(SP, 32, A6, 1); // the pushed return address
    a.Xor(A1, A1);
    a.MoveRsAbs(A1, Io(kINTPEND), 0);
    a.Reti();
    a.Finish();
    TmsRomImage rom;
    rom.Place(a);
    rom.SetVector(0, TmsRomImage::kStart);
    rom.SetVector(kTmsIntDma, a.AddressOf("dma"));
    BootProgram(1, rom);
    EXPECT_TRUE(tmsRunFrame());
    EXPECT_EQ(record.blits.size(), 1u);
    EXPECT_EQ(em_regs[6], a.AddressOf("after"));
    EXPECT_EQ(em_regs[5], 1u) << "the instruction after the MOVE ran after the handler";
}

// A zero ROM, a 4096-byte ROM, or one that spins without reaching the display line must each
// return false twice in a row. The last log line must name the 1024-scanline cap, and the short
// ROM adds one extra log line.
TEST_F(TmsProgram, ProgramsThatNeverEndAFrameReturnWithinTheCap) {
    TmsAssembler spin(TmsRomImage::kStart);
    spin.Label("loop");
    spin.Jr(UC, "loop");
    spin.Finish();
    TmsRomImage spinning;
    spinning.Place(spin);
    spinning.SetVector(0, TmsRomImage::kStart);

    struct Case {
        const char *what;
        std::vector<uint8_t> rom;
        size_t logs; // the pool lines, a missing-program line, the cap line
    };
    const Case cases[] = {
        {"zero ROM", std::vector<uint8_t>(TmsRomImage::kBytes, 0), 3},
        {"short ROM", std::vector<uint8_t>(4096, 0x55), 4},
        {"no display line", spinning.Bytes(), 3},
    };
    for (const Case &c : cases) {
        const std::vector<testkit::SrEntrySpec> archive = {{"sg1.rom", c.rom}};
        Boot(0, &archive);
        EXPECT_FALSE(tmsRunFrame()) << c.what;
        EXPECT_FALSE(tmsRunFrame()) << c.what;
        ASSERT_EQ(record.logs.size(), c.logs) << c.what;
        EXPECT_NE(record.logs.back().find("no display line within 1024 scanlines"), std::string::npos)
            << c.what;
    }
}

TEST_F(TmsProgram, TheLargestFillEndsWithinItsFrame) {
    TmsAssembler a(TmsRomImage::kStart);
    a.Movi(kStackTop, SP);
    SetIo(a, kPSIZE, 8);
    SetIo(a, kVTOTAL, 290);
    SetIo(a, kDPYINT, 250);
    // 0xFFFFFFFF in DYDX asks for the largest fill, 65,535 by 65,535. A5 reaching 1 within the
    // first frame shows the fill returned, and rows 0 and 15 are checked as painted.
    a.Movi(0xFFFFFFFF, B7); // DYDX: 65,535 x 65,535
    a.Movi(0, B2);          // DADDR
    a.Movi(0x1000, B3);     // DPTCH: one display line
    a.Movi(0, B4);          // OFFSET
    a.Movi(0x55, B9);       // COLOR1
    a.FillXY();
    a.Movk(1, A5);
    a.Label("loop");
    a.Jr(UC, "loop");
    a.Finish();
    TmsRomImage rom;
    rom.Place(a);
    rom.SetVector(0, TmsRomImage::kStart);
    BootProgram(0, rom);
    EXPECT_TRUE(tmsRunFrame());
    EXPECT_EQ(em_regs[5], 1u);
    EXPECT_EQ(gTmsBoard.videoRam[0], 0x55);
    EXPECT_EQ(gTmsBoard.videoRam[2 * 512 * 15], 0x55) << "row 15 is inside the cap";
}
