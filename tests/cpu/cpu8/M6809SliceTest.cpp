// The 6809 interpreter's frame: slices of 256 cycles, the line counter, the IRQ raised from the board's
// control bytes, the return codes, store handlers, the band snapshot, the patch-point hook, and a program
// that has lost control.
#include <gtest/gtest.h>

#include <cstring>
#include <set>

#include "Cpu8TestMachine.h"
#include "testkit/cpu/cpu8/M6809Encoder.h"

namespace {

using namespace m6809asm;

constexpr uint16_t kStart = 0x1000;
constexpr uint16_t kHandler = 0x3000;

class M6809Slices : public ::testing::Test {
protected:
    // The IRQ vector at 0xFFF8 points to a handler that is a lone RTI, so a test sees an interrupt
    // as the PC resting on kHandler at the end of a slice.
    void SetUp() override {
        board_.Poke16(0xFFF8, kHandler);
        board_.Mem(kHandler) = static_cast<uint8_t>(RTI);
        m6809State.s = 0x8000;
        m6809State.pc = kStart;
        m6809State.cc = 0x00; // interrupts enabled
    }
    // 0xFE is a branch offset of -2, back onto the BRA itself.
    void Spin() { // BRA * at kStart
        board_.Mem(kStart) = 0x20;
        board_.Mem(kStart + 1) = 0xFE;
    }
    uint8_t Line() { return *m6809State.lineCounter; }
    // The byte after each control address decides which line values raise the IRQ, as the table in
    // InterruptLinesFollowTheControlBytes lays out.
    void ControlBytes(uint8_t a, uint8_t b) {
        board_.Mem(M6809TestBoard::kControlA + 1) = a;
        board_.Mem(M6809TestBoard::kControlB + 1) = b;
    }
    M6809TestBoard board_;
};

TEST_F(M6809Slices, LineCounterHoldsFcTwiceEveryOtherWrap) {
    Spin();
    // Every line value returns, so each m6809Run call is exactly one slice and the counter can be
    // sampled after each one.
    std::memset(m6809LineCodes, 1, sizeof m6809LineCodes);
    board_.Mem(M6809TestBoard::kLineCounter) = 0xF4;
    std::vector<int> lines;
    for (int i = 0; i < 6; ++i) {
        m6809Run();
        lines.push_back(Line());
    }
    // The counter steps by 4 per slice, and on this wrap 0xFC is held for a second slice before
    // 0x00.
    EXPECT_EQ(lines, (std::vector<int>{0xF8, 0xFC, 0xFC, 0x00, 0x04, 0x08}));
    // One pass from 0x00 back to 0x00 takes 65 slices, both parities included.
    while (Line() != 0x00) m6809Run();
    for (int pass = 0; pass < 2; ++pass) {
        int slices = 0;
        do {
            m6809Run();
            ++slices;
        } while (Line() != 0x00);
        EXPECT_EQ(slices, 65);
    }
}

TEST_F(M6809Slices, InterruptLinesFollowTheControlBytes) {
    struct Case {
        uint8_t controlA, controlB;
        std::set<int> lines;
    };
    // Each entry lists the line values at which the handler was entered: A = 0x03 gives only 0xF0,
    // A = 0x01 only 0x00, B = 0x01 alone every 0x40, and A = 0x02 with B = 0x03 the lines between
    // those.
    const Case cases[] = {
        {0x03, 0x00, {0xF0}},
        {0x01, 0x00, {0x00}},
        {0x01, 0x03, {0x00}}, // B is not looked at while A is enabled
        {0x00, 0x01, {0x00, 0x40, 0x80, 0xC0}},
        {0x02, 0x03, {0x20, 0x60, 0xA0, 0xE0}},
        {0x00, 0x00, {}},
    };
    for (const Case& c : cases) {
        Spin();
        std::memset(m6809LineCodes, 1, sizeof m6809LineCodes);
        ControlBytes(c.controlA, c.controlB);
        std::set<int> seen;
        int entries = 0;
        // 130 slices are two passes of 65, so each listed line fires twice, which the entries
        // count checks.
        for (int i = 0; i < 130; ++i) { // two passes
            m6809Run();
            if (m6809State.pc == kHandler) {
                seen.insert(Line());
                ++entries;
            }
        }
        EXPECT_EQ(seen, c.lines) << "A " << int(c.controlA) << " B " << int(c.controlB);
        EXPECT_EQ(entries, 2 * static_cast<int>(c.lines.size()));
    }
}

TEST_F(M6809Slices, InterruptEntryPushesTheWholeStateWithoutCost) {
    Spin();
    std::memset(m6809LineCodes, 1, sizeof m6809LineCodes);
    ControlBytes(0x01, 0x00);
    // Starting at 0xF8 with parity 1, the counter goes 0xF8, 0xFC, 0x00 without holding 0xFC, so
    // the IRQ comes on the second call.
    board_.Mem(M6809TestBoard::kLineCounter) = 0xF8;
    m6809State.frameParity = 1; // the next wrap reaches 0x00 at once
    m6809State.d = 0x1122;
    m6809State.x = 0x3344;
    m6809State.cc = 0x05;
    m6809Run(); // 0xFC
    ASSERT_NE(m6809State.pc, kHandler);
    m6809Run(); // 0x00: IRQ
    ASSERT_EQ(m6809State.pc, kHandler);
    // The full frame is 12 bytes, CC, A, B, DP, X, Y, U and PC, with CC at the lowest address and
    // the PC in the top two bytes.
    EXPECT_EQ(m6809State.s, 0x8000 - 12);
    // 0x85 is the starting CC 0x05 with E (0x80) set before the push.
    EXPECT_EQ(board_.Mem(0x8000 - 12), 0x85) << "CC with E";
    EXPECT_EQ(board_.Mem(0x8000 - 11), 0x11) << "A";
    EXPECT_EQ(board_.Peek16(0x8000 - 2), kStart) << "PC";
    EXPECT_EQ(m6809State.cc & 0x90, 0x90) << "E and I set";
}

TEST_F(M6809Slices, PendingInterruptIsTakenOnlyByAndccPulAndRti) {
    struct Case {
        const char* name;
        std::vector<uint8_t> code;
        uint8_t stackedCc; // what PULS/PULU/RTI pull as CC
        int machineType;
        bool taken;
    };
    const Case cases[] = {
        {"ANDCC #$EF", {0x1C, 0xEF}, 0, 0, true},
        {"ANDCC #$FF keeps I", {0x1C, 0xFF}, 0, 0, false},
        {"ORCC #$00", {0x1A, 0x00}, 0, 0, false},
        {"TFR A,CC clearing I", {0x1F, 0x8A}, 0, 0, false},
        {"PULS CC", {0x35, 0x01}, 0x00, 0, true},
        {"PULS CC with I", {0x35, 0x01}, 0x10, 0, false},
        {"PULU CC", {0x37, 0x01}, 0x00, 0, true},
        {"RTI", {0x3B}, 0x00, 0, true},
        {"PULU PC to 0xE482 on machine 3", {0x37, 0x81}, 0x00, 3, false},
        {"PULU PC to 0xE482 on machine 1", {0x37, 0x81}, 0x00, 1, true},
    };
    for (const Case& c : cases) {
        for (size_t i = 0; i < c.code.size(); ++i) board_.Mem(kStart + i) = c.code[i];
        // CC then PC on both stacks.
        for (uint16_t sp : {uint16_t(0x7000), uint16_t(0x6000)}) {
            board_.Mem(sp) = c.stackedCc;
            board_.Poke16(sp + 1, 0xE482);
        }
        m6809State.pc = kStart;
        m6809State.s = 0x7000;
        m6809State.u = 0x6000;
        m6809State.d = 0x0000; // A = 0 for TFR A,CC
        m6809State.cc = 0x10;
        m6809State.irqPending = -1;
        m6809State.machineType = c.machineType;
        board_.Step();
        EXPECT_EQ(m6809State.pc == kHandler, c.taken) << c.name;
        // Taking the interrupt clears irqPending to 0; otherwise it stays -1.
        EXPECT_EQ(m6809State.irqPending == 0, c.taken) << c.name;
    }
}

TEST_F(M6809Slices, InterruptWhileMaskedWaitsAsPending) {
    Spin();
    std::memset(m6809LineCodes, 1, sizeof m6809LineCodes);
    ControlBytes(0x00, 0x01);
    m6809State.cc = 0x10;
    for (int i = 0; i < 20 && !m6809State.irqPending; ++i) m6809Run();
    EXPECT_EQ(m6809State.irqPending, -1);
    EXPECT_NE(m6809State.pc, kHandler);
}

TEST_F(M6809Slices, CwaiInterruptedReturnsPastTheCwai) {
    M6809Encoder e(kStart);
    e.Post(CWAI, 0xEF);
    auto spin = e.NewLabel();
    e.Bind(spin);
    e.Branch(BRA, spin);
    e.Place(board_.Block());
    std::memset(m6809LineCodes, 1, sizeof m6809LineCodes);
    ControlBytes(0x00, 0x01);
    m6809State.cc = 0x10;
    int calls = 0;
    while (m6809State.pc != kHandler && calls++ < 100) m6809Run();
    ASSERT_EQ(m6809State.pc, kHandler);
    // The PC occupies the top two bytes of the 12-byte frame, 10 above S.
    EXPECT_EQ(board_.Peek16(m6809State.s + 10), kStart) << "pushed PC is the CWAI opcode";
    m6809Run(); // RTI
    // Although the stacked PC points at the CWAI, the RTI's slice ends on the BRA after it, so the
    // wait is not entered again.
    EXPECT_EQ(m6809State.pc, kStart + 2);
}

TEST_F(M6809Slices, ReturnCodesResumeWithTheNextInstruction) {
    // LEAX 1,X (5 cycles) all the way: X counts the instructions run.
    for (uint16_t a = kStart; a < kStart + 2000; a += 2) {
        board_.Mem(a) = 0x30;
        board_.Mem(a + 1) = 0x01;
    }
    // With line code 2 everywhere, each call is one slice and returns 2.
    std::memset(m6809LineCodes, 2, sizeof m6809LineCodes);
    m6809State.cycles = 0;
    // A model of the slice: instructions run while the counter is not negative, each LEAX 1,X
    // costing 5, and then 256 is added. From 0 the first call runs one instruction and leaves 251;
    // the second runs 51 more, down to -4, and leaves 252.
    int32_t cycles = 0, count = 0;
    for (int call = 1; call <= 6; ++call) {
        do {
            cycles -= 5;
            ++count;
        } while (cycles >= 0);
        cycles += 256;
        EXPECT_EQ(m6809Run(), 2);
        EXPECT_EQ(m6809State.x, count) << "call " << call;
        EXPECT_EQ(m6809State.pc, kStart + 2 * count) << "call " << call;
        EXPECT_EQ(m6809State.cycles, cycles) << "call " << call;
    }
}

TEST_F(M6809Slices, NegativeCounterEndsTheSliceBeforeAnyInstruction) {
    board_.Mem(kStart) = static_cast<uint8_t>(INCA);
    std::memset(m6809LineCodes, 1, sizeof m6809LineCodes);
    // A counter of -1 ends the slice before the INCA runs, yet 256 is still added, giving 255, and
    // the line counter still steps to 0x04.
    m6809State.cycles = -1;
    EXPECT_EQ(m6809Run(), 1);
    EXPECT_EQ(m6809State.pc, kStart);
    EXPECT_EQ(m6809State.cycles, 255);
    EXPECT_EQ(Line(), 0x04);
}

// ---- stores ----------------------------------------------------------------------------------------

TEST_F(M6809Slices, SixteenBitStoresSplitOnTheFirstAddress) {
    struct Case {
        uint16_t address;
        std::vector<uint16_t> handled; // addresses that reached a handler, in order
    };
    // At 0xBFFF neither byte reaches a handler although the second lands on 0xC000; at 0xC000 both
    // do; at 0xFFFF the second byte wraps to 0x0000 and is stored without one.
    const Case cases[] = {{0xBFFF, {}}, {0xC000, {0xC000, 0xC001}}, {0xFFFF, {0xFFFF}}};
    for (const Case& c : cases) {
        M6809Encoder e(kStart);
        e.Ext(STD, c.address);
        e.Place(board_.Block());
        board_.Mem(0x0000) = 0;
        board_.Mem(0xC000) = 0;
        m6809State.pc = kStart;
        m6809State.d = 0xABCD;
        // Stores() is static on the board, so it is emptied before each case.
        M6809TestBoard::Stores().clear();
        board_.Step();
        std::vector<uint16_t> handled;
        for (const auto& s : M6809TestBoard::Stores()) handled.push_back(s.address);
        EXPECT_EQ(handled, c.handled) << std::hex << c.address;
        EXPECT_EQ(board_.Mem(c.address), 0xAB);
        EXPECT_EQ(board_.Mem(static_cast<uint16_t>(c.address + 1)), 0xCD) << "wraps to 0x0000 from 0xFFFF";
    }
    // A 16-bit read at 0xFFFF takes its second byte from 0x0000.
    board_.Mem(0xFFFF) = 0x12;
    board_.Mem(0x0000) = 0x34;
    M6809Encoder e(kStart);
    e.Ext(LDD, 0xFFFF);
    e.Place(board_.Block());
    m6809State.pc = kStart;
    board_.Step();
    EXPECT_EQ(m6809State.d, 0x1234);
}

// Handlers are plain functions given only the address and the value, so the bank they map in is
// reached through this global.
uint8_t* gBank;

// The read pages hold base pointers indexed by the full address, so the same base goes into all
// four 0x800-byte pages.
void BankSwitch(uint16_t, uint8_t value) {
    // Pages 0-3 (0x0000-0x1FFF) read from the bank image when bit 0 is set.
    for (int page = 0; page < 4; ++page) m6809ReadPages[page] = (value & 1) ? gBank : m6809Image;
}

void ChargeLongBlit(uint16_t, uint8_t) {
    // 2 x 255 x 255 = 130050 cycles, far more than one 256-cycle slice.
    m6809State.cycles -= 2 * 255 * 255; // the slow mode of the largest blit
}

TEST_F(M6809Slices, StoreHandlerSwitchesTheReadPagesForTheNextOpcode) {
    // The bank image sits 64 KB into the board block, past the 6809 address space.
    gBank = board_.Block() + 0x10000;
    m6809WriteHandlers[0xC900 - 0xC000] = BankSwitch;
    M6809Encoder e(kStart);
    e.Imm(LDA, 0x01);
    e.Ext(STA, 0xC900);
    const uint16_t next = e.Here();
    e.Imm(LDA, 0x11); // what RAM holds after the store
    e.Place(board_.Block());
    M6809Encoder banked(next);
    banked.Imm(LDA, 0x22); // what the bank holds at the same address
    banked.Place(gBank);
    m6809State.pc = kStart;
    // Three steps: LDA #1, the STA that runs BankSwitch, then the fetch at next, which must
    // already come from the bank and load 0x22.
    board_.Step();
    board_.Step();
    board_.Step();
    EXPECT_EQ(m6809State.d >> 8, 0x22);
    EXPECT_EQ(board_.Mem(0xC900), 0x00) << "the handler decides what the block keeps";
}

TEST_F(M6809Slices, LongBlitChargeKeepsTheCounterNegative) {
    m6809WriteHandlers[0xCA00 - 0xC000] = ChargeLongBlit;
    M6809Encoder e(kStart);
    e.Ext(STA, 0xCA00);
    auto spin = e.NewLabel();
    e.Bind(spin);
    e.Branch(BRA, spin);
    e.Place(board_.Block());
    std::memset(m6809LineCodes, 1, sizeof m6809LineCodes);
    m6809State.cycles = 100;
    m6809State.pc = kStart;
    m6809Run();
    // The charge is paid off one slice at a time: every slice end runs one instruction and stays negative.
    EXPECT_EQ(m6809State.cycles, 100 - 5 - 2 * 255 * 255 + 256);
    int slices = 1;
    while (m6809State.cycles < 0 && slices < 1000) {
        m6809Run();
        ++slices;
    }
    // Each later call only adds 256, since a negative counter runs nothing: 507 more calls bring
    // it to 93, 508 calls in all, which is 129955 / 256 + 1.
    EXPECT_EQ(slices, (5 + 2 * 255 * 255 - 100) / 256 + 1);
}

// ---- band snapshot -----------------------------------------------------------------------------------

TEST_F(M6809Slices, MachineFiveCopiesTheBandAtEachReturn) {
    Spin();
    // Every byte is made odd, so a copied byte can never match the zeroed snapshot by chance.
    for (uint32_t a = 0; a < 0x9800; ++a) board_.Mem(a) = static_cast<uint8_t>((a ^ (a >> 8)) | 1);
    std::memset(m6809VideoSnapshot, 0, sizeof m6809VideoSnapshot);
    m6809LineCodes[0x40] = 2;
    board_.Mem(M6809TestBoard::kLineCounter) = 0x3C;
    m6809State.machineType = 5;
    EXPECT_EQ(m6809Run(), 2);
    ASSERT_EQ(Line(), 0x40);
    for (uint32_t a = 0; a < 0x9800; ++a) {
        const bool inBand = (a & 0xC0) == 0x40;
        ASSERT_EQ(m6809VideoSnapshot[a], inBand ? board_.Mem(a) : 0) << std::hex << a;
    }
    m6809State.machineType = 3;
    std::memset(m6809VideoSnapshot, 0, sizeof m6809VideoSnapshot);
    board_.Mem(M6809TestBoard::kLineCounter) = 0x3C;
    m6809Run();
    EXPECT_EQ(m6809VideoSnapshot[0x40], 0) << "other machines take no snapshot";
}

// ---- patch points --------------------------------------------------------------------------------

TEST_F(M6809Slices, PatchPointsFireInOrderAndArmTheNext) {
    // Pairs of patch address and resume address, ended by 0; int32 entries reach past 64 KB into
    // the banked part of the block, and the index moves by 2 for each point fired.
    static const int32_t kList[] = {0x1100, 0x2000, 0x12345, 0x3000, 0};
    board_.Mem(0x1100) = 0xAA;
    board_.Mem(0x12345) = 0xBB;
    m6809State.patchPoints = kList;
    m6809State.patchIndex = 0;
    m6809State.patchSavedByte = board_.Mem(0x1100); // armed as the board's reset does
    // An armed point holds 0x01 in place of its byte, and patchSavedByte keeps the byte until the
    // hook restores it.
    board_.Mem(0x1100) = 0x01;

    board_.Mem(0x2000) = 0x12; // NOP at the resume address
    m6809State.pc = 0x1100;
    EXPECT_EQ(board_.Step(), 2) << "the hook costs nothing; the NOP at the resume address follows";
    EXPECT_EQ(m6809State.pc, 0x2001);
    EXPECT_EQ(board_.Mem(0x1100), 0xAA) << "restored";
    EXPECT_EQ(m6809State.patchIndex, 2);
    EXPECT_EQ(board_.Mem(0x12345), 0x01) << "the next point, beyond 64 KB, is armed";
    EXPECT_EQ(m6809State.patchSavedByte, 0xBB);

    // Map 0x2000-0x27FF onto the banked image so that 0x2345 runs the armed byte.
    m6809ReadPages[4] = board_.Block() + 0x10000;
    board_.Mem(0x3000) = 0x12;
    m6809State.pc = 0x2345;
    board_.Step();
    EXPECT_EQ(m6809State.pc, 0x3001) << "resumed at 0x3000, then the NOP";
    EXPECT_EQ(board_.Mem(0x12345), 0xBB);
    EXPECT_EQ(m6809State.patchIndex, 4);
}

// ---- lost programs ---------------------------------------------------------------------------------

TEST_F(M6809Slices, ZeroCostOpcodesEverywhereStillEndSlices) {
    // Memory holds only the undefined opcode 0x87; each call must still end its slice and return
    // line code 1 instead of running on.
    for (uint32_t a = 0; a < 0x10000; ++a) board_.Mem(a) = 0x87; // undefined
    board_.Mem(M6809TestBoard::kLineCounter) = 0;
    // With both control bytes zero, no IRQ can break into the run.
    board_.Mem(M6809TestBoard::kControlA + 1) = 0;
    board_.Mem(M6809TestBoard::kControlB + 1) = 0;
    std::memset(m6809LineCodes, 1, sizeof m6809LineCodes);
    m6809State.cycles = 0;
    for (int i = 0; i < 3; ++i) EXPECT_EQ(m6809Run(), 1);
}

TEST_F(M6809Slices, ProgramCounterWrapsInsideTheAddressSpace) {
    std::memset(m6809LineCodes, 1, sizeof m6809LineCodes);
    m6809State.pc = 0xFF00; // zero memory: NEG <$00, two bytes each, runs off the top
    std::set<uint16_t> seen;
    for (int i = 0; i < 40; ++i) {
        m6809Run();
        seen.insert(m6809State.pc);
    }
    // From 0xFF00, 128 two-byte NEG <$00 instructions reach 0x0000 after 768 cycles at 6 each,
    // about three slices, well inside the 40 run.
    EXPECT_TRUE(std::any_of(seen.begin(), seen.end(), [](uint16_t pc) { return pc < 0x1000; }))
        << "the PC continues at 0x0000";
}

} // namespace
