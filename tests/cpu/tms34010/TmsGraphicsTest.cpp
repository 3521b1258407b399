// XY arithmetic, window codes, address conversion and the pixel instructions on the flat test board.
#include "TmsHarness.h"

using namespace tms;

namespace {

// Packs y into the high half and x into the low half, each cut to 16 bits, so negative coordinates
// become two's-complement halves: XY(-3, 5) is 0x0005FFFD.
uint32_t XY(int x, int y) { return (uint32_t(uint16_t(y)) << 16) | uint16_t(x); }

// 8-bit pixels, rows 4,096 bits (512 pixels) apart, video memory from bit 0.
void EightBitScreen() {
    tms_pixel.psizeShift = 3;
    tms_pixel.psizeMask = 0xFF;
    tms_pixel.convspShift = 12;
    tms_pixel.convdpShift = 12;
    // Cleared so the linear pixel transfers write memory; ShiftRegisterTransfers and the last fill
    // case turn it on.
    tms_pixel.shiftRegisterTransfer = 0;
}

// Assumes the EightBitScreen layout with a zero OFFSET: pixel (4, 1) is the byte at bit address
// 4096 + 32.
uint32_t Pixel(TmsHarness& h, int x, int y) { return h.m.Read(uint32_t(y) * 4096 + uint32_t(x) * 8, 8); }

TEST(TmsGraphics, XYArithmetic) {
    struct Case {
        const char* text;
        void (*emit)(TmsAssembler&);
        uint32_t rd, rs;
        uint32_t want;
        const char* flags;
        int64_t cycles;
    };
    // Capture-free lambdas convert to the plain function pointer that Case::emit holds.
    auto addxy = [](TmsAssembler& a) { a.Addxy(A1, A0); };
    auto subxy = [](TmsAssembler& a) { a.Subxy(A1, A0); };
    auto cmpxy = [](TmsAssembler& a) { a.Cmpxy(A1, A0); };
    const Case cases[] = {
        {"ADDXY halves wrap separately", addxy, XY(0xFFFF, 1), XY(1, 0xFFFF), XY(0, 0), "N-Z-", 1},
        {"ADDXY negative halves", addxy, XY(1, 2), XY(-3, -5), XY(-2, -3), "-C-V", 1},
        {"SUBXY", subxy, XY(10, 20), XY(3, 20), XY(7, 0), "--Z-", 1},
        {"SUBXY below zero", subxy, XY(0, 0), XY(1, 1), XY(-1, -1), "-C-V", 1},
        {"CMPXY stores nothing", cmpxy, XY(5, 7), XY(5, 9), XY(5, 7), "NC--", 3},
    };
    for (const Case& c : cases) {
        TmsHarness h;
        c.emit(h.a);
        h.Load();
        // The first register is the destination and the one compared against, so the CMPXY case
        // can check that it is left unchanged.
        h.R(A0) = c.rd;
        h.R(A1) = c.rs;
        const int64_t cycles = h.m.Step();
        EXPECT_EQ(h.R(A0), c.want) << c.text;
        EXPECT_EQ(h.Flags(), c.flags) << c.text;
        EXPECT_EQ(cycles, c.cycles) << c.text;
    }
}

TEST(TmsGraphics, WindowCodes) {
    TmsHarness h;
    h.a.Cpw(A1, A0);
    h.Load();
    h.R(B5) = XY(-10, 5);  // WSTART
    h.R(B6) = XY(100, 50); // WEND
    struct Case {
        uint32_t point;
        uint32_t code;
    };
    const Case cases[] = {
        {XY(0, 10), 0},          {XY(-10, 5), 0},          {XY(100, 50), 0},         {XY(-11, 10), 1 << 5},
        {XY(101, 10), 1 << 6},   {XY(0, 4), 1 << 7},       {XY(0, 51), 1 << 8},      {XY(-20, -1), (1 << 5) | (1 << 7)},
        {XY(0x7FFF, 0x7FFF), (1 << 6) | (1 << 8)},
    };
    for (const Case& c : cases) {
        // Each case reruns the single CPW at the program start.
        em_jump_to(TmsHarness::kOrigin);
        h.R(A1) = c.point;
        // Preset to the opposite of the expected value, so the check proves CPW writes V rather
        // than leaving it.
        em_v = !c.code;
        h.m.Step();
        EXPECT_EQ(h.R(A0), c.code) << std::hex << c.point;
        EXPECT_EQ(em_v, c.code != 0) << std::hex << c.point;
    }
}

TEST(TmsGraphics, ConversionAndDraw) {
    TmsHarness h;
    h.a.Cvxyl(A1, A0);
    h.a.Drav(A2, A3);
    h.Load();
    EightBitScreen();
    h.R(B4) = 0x100; // OFFSET
    h.R(A1) = XY(3, 2);
    h.m.Step();
    // OFFSET plus y shifted by convdpShift plus x shifted by psizeShift: 0x100 + 0x2000 + 0x18.
    EXPECT_EQ(h.R(A0), 0x100u + (2u << 12) + (3u << 3));

    // OFFSET is cleared so DRAV's pixel lands where Pixel looks.
    h.R(B4) = 0;
    h.R(B9) = 0x12345678; // COLOR1
    h.R(A3) = XY(4, 1);
    h.R(A2) = XY(1, -1);
    h.m.Step();
    EXPECT_EQ(Pixel(h, 4, 1), 0x78u);
    EXPECT_EQ(Pixel(h, 5, 1), 0u);
    // After drawing with the low byte of COLOR1, DRAV adds A2 to A3 half by half: (4, 1) + (1, -1)
    // gives (5, 0).
    EXPECT_EQ(h.R(A3), XY(5, 0));
}

TEST(TmsGraphics, PixelTransfers) {
    TmsHarness h;
    h.a.Label("rs_ind"); h.a.PixtRsInd(A1, A0);
    h.a.Label("rs_indxy"); h.a.PixtRsIndXY(A1, A0);
    h.a.Label("ind_rd"); h.a.PixtIndRd(A0, A1);
    h.a.Label("ind_ind"); h.a.PixtIndInd(A0, A2);
    h.a.Label("indxy_rd"); h.a.PixtIndXYRd(A0, A1);
    h.a.Label("indxy_indxy"); h.a.PixtIndXYIndXY(A0, A2);
    h.Load();
    EightBitScreen();
    // Jumps to one labelled PIXT and runs it alone; the cases below depend on pixels written by
    // earlier ones, so their order matters.
    auto run = [&](const char* label) {
        em_jump_to(h.a.AddressOf(label));
        return h.m.Step();
    };

    // Linear: the address is aligned down to the pixel and the value masked to it.
    h.R(A0) = 8 * 10 + 5;
    // A0 is bit 85, which aligns down to bit 80, pixel 10; only the low 8 bits 0xCD of the value
    // are stored.
    h.R(A1) = 0xABCD;
    EXPECT_EQ(run("rs_ind"), 1);
    EXPECT_EQ(Pixel(h, 10, 0), 0xCDu);
    EXPECT_EQ(Pixel(h, 11, 0), 0u);

    h.R(A0) = XY(7, 3);
    h.R(A1) = 0x42;
    run("rs_indxy");
    EXPECT_EQ(Pixel(h, 7, 3), 0x42u);

    h.R(A0) = 8 * 10;
    em_v = 0;
    run("ind_rd");
    EXPECT_EQ(h.R(A1), 0xCDu);
    // A nonzero pixel read sets V.
    EXPECT_EQ(em_v, 1);
    h.R(A0) = 8 * 200; // a zero pixel clears V
    run("ind_rd");
    EXPECT_EQ(h.R(A1), 0u);
    EXPECT_EQ(em_v, 0);

    h.R(A0) = 8 * 10;
    h.R(A2) = 8 * 20;
    // Copies pixel 10 to pixel 20 without touching a register.
    run("ind_ind");
    EXPECT_EQ(Pixel(h, 20, 0), 0xCDu);

    h.R(A0) = XY(7, 3);
    run("indxy_rd");
    EXPECT_EQ(h.R(A1), 0x42u);
    h.R(A2) = XY(8, 4);
    run("indxy_indxy");
    EXPECT_EQ(Pixel(h, 8, 4), 0x42u);

    // 4-bit pixels: two to a byte, the neighbour kept.
    tms_pixel.psizeShift = 2;
    tms_pixel.psizeMask = 0xF;
    // Bit 164 is pixel 41; the byte at bit 160 holds pixel 40 in its low nibble and pixel 41 in
    // its high nibble.
    h.R(A0) = 4 * 41;
    h.R(A1) = 0x9;
    run("rs_ind");
    // The high nibble takes 9 while the low nibble keeps what it held.
    EXPECT_EQ(h.m.Read(4 * 40, 8), 0x90u | (h.m.Read(4 * 40, 4)));
    EXPECT_EQ(h.m.Read(4 * 41, 4), 0x9u);
}

// With DPYCTL bit 11 set, the linear forms on video memory are shift-register transfers and leave Rd.
TEST(TmsGraphics, ShiftRegisterTransfers) {
    TmsHarness h;
    h.a.Label("write"); h.a.PixtRsInd(A1, A0);
    h.a.Label("read"); h.a.PixtIndRd(A0, A1);
    h.Load();
    EightBitScreen();
    tms_pixel.shiftRegisterTransfer = 1;
    h.R(A0) = 0x1000;
    h.R(A1) = 0x77;
    em_jump_to(h.a.AddressOf("write"));
    h.m.Step();
    em_jump_to(h.a.AddressOf("read"));
    h.m.Step();
    // Each transfer is handed to the board once with its bit address instead of moving pixel data,
    // so A1 and the pixel at 0x1000 stay as they were.
    EXPECT_EQ(h.m.shiftRegisterToMemoryCalls, std::vector<uint32_t>{0x1000});
    EXPECT_EQ(h.m.memoryToShiftRegisterCalls, std::vector<uint32_t>{0x1000});
    EXPECT_EQ(h.R(A1), 0x77u);
    EXPECT_EQ(Pixel(h, 0x1000 / 8, 0), 0u);
    // Above video memory they are plain pixel transfers.
    h.R(A0) = 0x200000;
    em_jump_to(h.a.AddressOf("write"));
    h.m.Step();
    EXPECT_EQ(h.m.Read(0x200000, 8), 0x77u);
    // The plain write at 0x200000 adds no shift-register call.
    EXPECT_EQ(h.m.shiftRegisterToMemoryCalls.size(), 1u);
}

// One PIXBLT B case: whether CONTROL's transparency bit is set and the two expansion colours.
struct BlockCase {
    const char* text;
    bool transparent;
    uint32_t color0, color1;
};

TEST(TmsGraphics, OneBitBlockExpansion) {
    const BlockCase cases[] = {
        {"opaque", false, 0x11, 0x22},
        {"transparent, COLOR0 = 0 leaves the pixels under 0 bits", true, 0x00, 0x22},
        {"transparent, nonzero COLOR0 is still written", true, 0x33, 0x22},
    };
    for (const BlockCase& c : cases) {
        TmsHarness h;
        h.a.PixbltBXY();
        h.Load();
        EightBitScreen();
        // A 5 x 2 pattern, rows 16 bits apart: 10110 and 01001 (first pixel in bit 0).
        const uint32_t pattern = TmsHarness::kRam;
        // Rows start 16 bits apart, matching the row spacing put in B1.
        h.m.Write(pattern, 16, 0b01101);
        h.m.Write(pattern + 16, 16, 0b10010);
        // An 8 x 3 background of 0xEE shows which pixels the expansion leaves alone.
        for (int x = 0; x < 8; ++x)
            for (int y = 0; y < 3; ++y) h.m.Write(uint32_t(y) * 4096 + uint32_t(x) * 8, 8, 0xEE);
        h.R(B0) = pattern;
        h.R(B1) = 16;
        // Destination (1, 1), destination rows 4096 bits apart, and a size of 5 wide by 2 high
        // from B7.
        h.R(B2) = XY(1, 1);
        h.R(B3) = 4096;
        h.R(B4) = 0;
        h.R(B7) = XY(5, 2);
        h.R(B8) = c.color0;
        h.R(B9) = c.color1;
        tmsIoWrite(kIoCONTROL, c.transparent ? 1 << 5 : 0);
        // B0, B2 and B7 are saved to check that the block transfer leaves them unchanged.
        const uint32_t before[] = {h.R(B0), h.R(B2), h.R(B7)};
        EXPECT_EQ(h.m.Step(), 1) << c.text;
        const uint32_t bits[2] = {0b01101, 0b10010};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 5; ++x) {
                const bool one = (bits[y] >> x) & 1;
                const uint32_t colour = one ? c.color1 : c.color0;
                // Transparency skips only pixels whose chosen colour is zero; a zero-bit with a
                // nonzero COLOR0 is still written.
                const uint32_t want = (c.transparent && colour == 0) ? 0xEE : colour;
                EXPECT_EQ(Pixel(h, 1 + x, 1 + y), want) << c.text << " at " << x << "," << y;
            }
        // Pixels (0, 1) and (6, 1) lie just left and right of the block and must keep the
        // background.
        EXPECT_EQ(Pixel(h, 0, 1), 0xEEu) << c.text;
        EXPECT_EQ(Pixel(h, 6, 1), 0xEEu) << c.text;
        EXPECT_EQ(h.R(B0), before[0]);
        EXPECT_EQ(h.R(B2), before[1]);
        EXPECT_EQ(h.R(B7), before[2]);
    }
}

TEST(TmsGraphics, FillWithAndWithoutMax) {
    for (bool max : {false, true}) {
        TmsHarness h;
        h.a.FillXY();
        h.Load();
        EightBitScreen();
        h.m.Write(2 * 8 + 4096, 8, 0x90); // above the colour
        h.m.Write(3 * 8 + 4096, 8, 0x10); // below it
        // Fills x 2 to 4 on rows 1 and 2 with COLOR1 0x50; the row pitch is 4096 bits.
        h.R(B2) = XY(2, 1);
        h.R(B3) = 4096;
        h.R(B7) = XY(3, 2);
        h.R(B9) = 0x50;
        tmsIoWrite(kIoCONTROL, max ? uint16_t(20 << 10) : 0);
        h.m.Step();
        // With the max setting the larger of destination and colour is kept, so 0x90 survives
        // while 0x10 is replaced in both runs.
        EXPECT_EQ(Pixel(h, 2, 1), max ? 0x90u : 0x50u);
        EXPECT_EQ(Pixel(h, 3, 1), 0x50u);
        EXPECT_EQ(Pixel(h, 4, 2), 0x50u);
        EXPECT_EQ(Pixel(h, 5, 1), 0u);
        EXPECT_EQ(Pixel(h, 2, 3), 0u);
    }
    // With the shift-register-transfer bit set the fill is a screen-erase request.
    TmsHarness h;
    h.a.FillXY();
    h.Load();
    EightBitScreen();
    tms_pixel.shiftRegisterTransfer = 1;
    h.R(B2) = XY(0, 0);
    h.R(B7) = XY(4, 4);
    h.R(B9) = 0x50;
    h.m.Step();
    // The fill becomes one erase request to the board, and video memory is left untouched.
    EXPECT_EQ(h.m.eraseRequests, 1);
    EXPECT_EQ(Pixel(h, 0, 0), 0u);
}

TEST(TmsGraphics, UnimplementedBlocksStopAndRunOn) {
    TmsHarness h;
    for (uint16_t w : {0x0F00, 0x0F20, 0x0F40, 0x0F60, 0x0F80}) h.a.Word(w);
    h.a.Label("end");
    h.Load();
    // Each unimplemented word costs one cycle, records a stop message and lets execution continue
    // at the next word.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(h.m.Step(), 1);
    EXPECT_EQ(em_get_pc(), h.a.AddressOf("end"));
    const std::vector<std::string> want = {"Unimplemented PIXBLT LL", "Unimplemented PIXBLT LXY",
                                           "Unimplemented PIXBLT XYL", "Unimplemented PIXBLT XYXY",
                                           "Unimplemented PIXBLT BL"};
    EXPECT_EQ(h.m.stops, want);
}

} // namespace
