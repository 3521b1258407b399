// What the board binds to the core: register lists pushed onto the DMA registers, CALL pushes through the
// dispatcher, pixel access in the doubled video RAM, and the shift-register transfers.
#include "KelvishBoardFixture.h"

using namespace tms;

using TmsCoreHooks = KelvishBoardFixture;

TEST_F(TmsCoreHooks, RegisterListPushedOntoTheDmaRegistersStartsABlit) {
    for (int g : {1, 2}) {
        TmsAssembler a(TmsRomImage::kStart);
        a.Movi(0x010F0000, SP);
        a.Movi(1, A0);
        a.MoveRsAbs(A0, g == 1 ? 0x0105D0B0 : 0x0105D820, 0); // blit enable
        a.Movi(4, A0);
        a.MoveRsAbs(A0, 0x01A80060, 0);                // WIDTH
        a.MoveRsAbs(A0, 0x01A80070, 0);                // HEIGHT
        a.Movi(g == 1 ? 0x01A80020 : 0x01A00020, A10); // the third game pushes through the DMA mirror
        a.Movi(0x80000003u, A0);
        a.Mmtm(A10, {A0});
        a.Label("loop");
        a.Jr(UC, "loop");
        a.Finish();
        TmsRomImage rom;
        rom.Place(a);
        rom.SetVector(0, TmsRomImage::kStart);
        BootProgram(g, rom);
        tmsRunFrame();
        ASSERT_EQ(record.blits.size(), 1u) << "game " << g;
        EXPECT_EQ(record.blits[0].offset, 3) << "the low half lands on OFFSET";
        EXPECT_EQ(record.blits[0].width, 4);
    }
}

TEST_F(TmsCoreHooks, CallPushesAboveTheCmosGoThroughTheDispatcher) {
    Boot(0);
    // A push onto the sound latch is a latch write (the low half: call 5 with prefix 0xFF).
    tmsStackWriteCall(0x01E00000, 0x1234FF05);
    EXPECT_EQ(record.sounds, std::vector<int>{5});
    // A push into RAM is stored directly.
    tmsStackWriteCall(0x01000100, 0xCAFEF00D);
    EXPECT_EQ(Read(0x01000100, 32), 0xCAFEF00Du);
    // A push into the palette goes through the dispatcher and is stored at the folded address too.
    tmsStackWriteCall(0x01800200, 0x12345678);
    EXPECT_EQ(Read(0x01800200, 32), 0x12345678u);
}

TEST_F(TmsCoreHooks, PixelsInTheDoubledVideoRamAndTheShiftRegister) {
    Boot(1);
    uint8_t *video = gTmsBoard.videoRam;
    gTmsBoard.colourRegister = 0x2B1A2B1A;
    struct Case {
        uint16_t psize;
        uint32_t addr, value;
        size_t host;   // host byte of the pixel
        uint8_t pixel; // pixel byte after the write
    };
    const Case cases[] = {
        {8, 0x1000, 0xA5, 0x400, 0xA5}, {4, 0x2004, 0xC, 0x800, 0xC0}, {1, 0x3003, 1, 0xC00, 0x08}};
    for (const Case &c : cases) {
        tmsWrite(kTmsIoStart + 0x10 * kPSIZE, 16, c.psize);
        tms_bus.writePixel(c.addr, c.value);
        EXPECT_EQ(video[c.host], c.pixel) << "psize " << c.psize;
        EXPECT_EQ(video[c.host + 1], 0x1A) << "psize " << c.psize << ": colour byte";
        EXPECT_EQ(tms_bus.readPixel(c.addr), c.value) << "psize " << c.psize;
    }
    tmsWrite(kTmsIoStart + 0x10 * kPSIZE, 16, 16);
    tms_bus.writePixel(0x4000, 0xBEEF);
    EXPECT_EQ(video[0x1000], 0xEF);
    EXPECT_EQ(video[0x1002], 0xBE);
    EXPECT_EQ(tms_bus.readPixel(0x4000), 0xBEEFu);

    // Two display lines (2,048 host bytes) move between video RAM and the shift register.
    for (size_t i = 0; i < 2048; ++i)
        video[10 * 1024 + i] = uint8_t(i * 7);
    tms_bus.memoryToShiftRegister(10 * 0x1000 + 0x123, 0);
    tms_bus.shiftRegisterToMemory(40 * 0x1000, 0);
    EXPECT_TRUE(std::equal(video + 10 * 1024, video + 12 * 1024, video + 40 * 1024));
    // At the last display line the transfer stops at the end of video RAM.
    video[kTmsVideoHostBytes] = 0x5C;
    tms_bus.shiftRegisterToMemory(511 * 0x1000, 0);
    EXPECT_EQ(video[kTmsVideoHostBytes], 0x5C);
    EXPECT_EQ(video[511 * 1024], video[10 * 1024]);
}
