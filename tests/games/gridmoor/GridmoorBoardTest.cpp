// Gridmoor's paged board: the page table's reads, write shapes and bypass, the register block, the frame's
// VBLANK window and interrupts with a small program, and the native routines.
#include <gtest/gtest.h>

#include <vector>

#include "games/gridmoor/GridmoorBoard.h"
#include "machines/m68k/PagedSpeedHacks.h"
#include "testkit/cpu/m68k/M68kCode.h"

namespace {

struct Call {
    uint32_t address, value;
};
std::vector<Call> gCalls;
int recordAndStore(uint32_t a, uint32_t v) {
    gCalls.push_back({a, v});
    return 1;
}
std::vector<int> gCommands;
void recordCommand(uint8_t c) {
    gCommands.push_back(c);
}

std::vector<uint8_t> image(const M68kCode &code) {
    std::vector<uint8_t> bytes(0x1000, 0);
    code.PlaceInto([&](uint32_t a, uint8_t v) {
        if (a < bytes.size())
            bytes[a] = v;
    });
    return bytes;
}

// Counts in a loop; level 1 records the status byte and counts, level 2 records the reply byte.
std::vector<uint8_t> counterProgram() {
    M68kCode c;
    c.ResetVectors(0xFFF000, 0x400).Autovector(1, 0x500).Autovector(2, 0x520);
    c.Org(0x400).Words({0x46FC, 0x2000});                       // move.w #$2000,sr
    c.Words({0x52B9}).Long(0xFFE000);                           // addq.l #1,$FFE000
    c.Words({0x60F8});                                          // bra.s back
    c.Org(0x500).Words({0x13F9}).Long(0xFC4000).Long(0xFFE010); // move.b status,$FFE010
    c.Words({0x52B9}).Long(0xFFE004).Words({0x4E73});           // addq.l #1,$FFE004; rte
    c.Org(0x520).Words({0x13F9}).Long(0xFC6000).Long(0xFFE011).Words({0x4E73});
    return image(c);
}

class GridmoorBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCalls.clear();
        gCommands.clear();
        const std::vector<uint8_t> program = counterProgram();
        gridmoorPowerOn(program.data(), program.size());
        gGridmoor.sound = &recordCommand;
    }
    MemoryPageTable &m = gGridmoor.memory;
};

TEST_F(GridmoorBoardTest, PageTableReadsWritesAndBypass) {
    EXPECT_EQ(m.PageCount(), 4096u);
    EXPECT_EQ(m.ReadByte(0x800000), 0xFFu); // unmapped
    EXPECT_EQ(m.ReadLong(0xF00000), 0xFFFFFFFFu);
    m.WriteWord(0x800000, 0x1234); // unmapped pages store nothing
    EXPECT_EQ(m.ReadWord(0x800000), 0xFFFFu);
    m.WriteWord(0x10, 0x1234); // ROM
    EXPECT_EQ(m.ReadWord(0x10), 0u);
    // RAM: a byte at an odd address keeps the even byte.
    m.WriteWord(0xFF8000, 0xABCD);
    m.WriteByte(0xFF8001, 0x12);
    EXPECT_EQ(m.ReadWord(0xFF8000), 0xAB12u);
    m.WriteByte(0xFF8000, 0x34);
    EXPECT_EQ(m.ReadWord(0xFF8000), 0x3412u);
    // Sign-extended short addresses reach the block at 0xFF0000.
    m.WriteWord(0xFFFF8010, 0x5678);
    EXPECT_EQ(m.ReadWord(0xFF8010), 0x5678u);
    EXPECT_EQ(m.ReadWord(0xFFFF8010), 0x5678u);
}

TEST_F(GridmoorBoardTest, HandlersSeeWholeWordsAtEvenAddresses) {
    m.MapHandler(0x400000, 0x400FFF, &recordAndStore);
    m.WriteLong(0x400010, 0x11223344);
    m.WriteByte(0x400021, 0x77);
    m.WriteByte(0x400030, 0x66);
    ASSERT_EQ(gCalls.size(), 4u);
    struct Expected {
        uint32_t address, value;
    } expected[] = {{0x400010, 0x1122}, {0x400012, 0x3344}, {0x400020, 0xFF77}, {0x400030, 0x66FF}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(gCalls[i].address, expected[i].address) << i;
        EXPECT_EQ(gCalls[i].value, expected[i].value) << i;
    }
}

TEST_F(GridmoorBoardTest, RegisterBlockSendsCommandsAndRequestsReplies) {
    m.WriteWord(kGridmoorSoundCommand, 0x3700);
    m.WriteByte(kGridmoorSoundCommand, 0x12);
    // The odd byte's word takes its high byte from the unstored block: 0xFF.
    m.WriteByte(kGridmoorSoundCommand + 1, 0x34);
    EXPECT_EQ(gCommands, (std::vector<int>{0x37, 0x12, 0xFF}));
    EXPECT_EQ(m.ReadWord(kGridmoorSoundCommand), 0xFFFFu);
    EXPECT_FALSE(gGridmoor.replyRequested);
    m.WriteWord(kGridmoorReplyRequest, 0);
    EXPECT_TRUE(gGridmoor.replyRequested);
}

TEST_F(GridmoorBoardTest, FrameRaisesVblankAndTheRequestedReply) {
    EXPECT_EQ(m.ReadByte(kGridmoorStatus) & 0xE0, 0xA0u);
    for (uint32_t a = 0xFFE000; a < 0xFFE020; a += 2)
        m.WriteWord(a, 0);
    gridmoorRunFrame();
    // The VBLANK handler ran inside the window and saw bit 6; it is clear again after the frame.
    EXPECT_EQ(m.ReadLong(0xFFE004), 1u);
    EXPECT_EQ(m.ReadByte(0xFFE010) & 0x40, 0x40u);
    EXPECT_EQ(m.ReadByte(kGridmoorStatus) & 0x40, 0u);
    EXPECT_EQ(gGridmoor.interrupts[2], 0);
    const uint32_t loops = m.ReadLong(0xFFE000);
    EXPECT_GT(loops, 3000u);

    gGridmoor.replyRequested = true;
    gridmoorRunFrame();
    EXPECT_EQ(gGridmoor.interrupts[2], 1);
    EXPECT_FALSE(gGridmoor.replyRequested);
    EXPECT_EQ(m.ReadByte(kGridmoorReply), 0xFFu);
    gridmoorRunFrame();
    EXPECT_EQ(m.ReadByte(0xFFE011), 0xFFu); // the level-2 handler read the reply
}

TEST_F(GridmoorBoardTest, RunCyclesSpendsTheBudget) {
    for (int cycles : {100, 1366, 16850}) {
        gridmoorRunCycles(cycles);
        EXPECT_LE(cpu68.clocks, 0) << cycles;
        EXPECT_GT(cpu68.clocks, -40) << cycles;
    }
}

TEST_F(GridmoorBoardTest, BudgetIsTestedAfterGroupsOfFourInstructions) {
    // Twenty NOPs (4 cycles each) in the predecoded window: a run stops only at the end of a group of
    // four, so it overshoots its budget by up to three instructions.
    M68kCode c;
    c.ResetVectors(0xFFF000, 0x400);
    c.Org(0x400);
    for (int i = 0; i < 20; ++i)
        c.Words({0x4E71});
    const std::vector<uint8_t> program = image(c);
    gridmoorPowerOn(program.data(), program.size());
    struct Case {
        int budget;
        int clocksAfter;
        uint32_t pc;
    } cases[] = {
        {1, 1 - 16, 0x408}, {16, 0, 0x408}, {17, 17 - 32, 0x410}, {33, 33 - 48, 0x418}, {48, 0, 0x418},
    };
    for (const Case &t : cases) {
        GridmoorBoard::SetPC(0x400);
        gridmoorRunCycles(t.budget);
        EXPECT_EQ(cpu68.clocks, t.clocksAfter) << t.budget;
        EXPECT_EQ(cpu68.pc, t.pc) << t.budget;
    }
}

TEST_F(GridmoorBoardTest, NativeMoveByteSetsFlags) {
    struct Case {
        uint8_t value;
        uint32_t n, z;
    } cases[] = {{0x00, 0, 1}, {0x7F, 0, 0}, {0x80, 1, 0}};
    for (const Case &c : cases) {
        *m.Host(0xFF9010) = c.value;
        A(2) = 0xFF9000;
        D(0) = 0x12345678;
        cpu68.flagV = cpu68.flagC = 1;
        *m.Host(0x1000) = 0x00;
        *m.Host(0x1001) = 0x10;
        cpu68.pc = 0x1000;
        GridmoorHacks::MoveByte();
        EXPECT_EQ(D(0), 0x12345600u | c.value);
        EXPECT_EQ(cpu68.flagN, c.n);
        EXPECT_EQ(cpu68.flagZ, c.z);
        EXPECT_EQ(cpu68.flagV | cpu68.flagC, 0u);
        EXPECT_EQ(cpu68.pc, 0x1002u);
    }
}

TEST_F(GridmoorBoardTest, CallFrameMovesTowardsZero) {
    struct Case {
        int16_t d1;
        uint8_t step;
        int32_t result;
    } cases[] = {
        {0x0030, 0x10, 0x20}, {0x0030, 0x40, 0}, {-0x30, 0x10, -0x20}, {-0x30, 0x40, 0}, {0, 0x10, 0}};
    for (const Case &c : cases) {
        A(7) = 0xFFF000;
        m.WriteLong(0xFFF000, 0x1234); // return address
        m.WriteWord(0xFFF006, uint16_t(c.d1));
        m.WriteLong(0xFFF008, 0xFF9100);
        *m.Host(0xFF9100 + (uint32_t(c.d1 < 0 ? -c.d1 : c.d1) & 0xF0)) = c.step;
        GridmoorHacks::CallFrame();
        EXPECT_EQ(int32_t(D(1)), c.result) << c.d1;
        EXPECT_EQ(D(0), D(1));
        EXPECT_EQ(cpu68.pc, 0x1234u);
        EXPECT_EQ(A(7), 0xFFF004u);
    }
}

// The native routine against the 68000 subroutine it replaces (CallFrame.s): the same registers and stack
// for steps of both signs, zero, the extremes and table bytes that overshoot zero.
TEST(GridmoorCallFrame, MatchesTheSubroutineItReplaces) {
    const auto program = ReadM68kBinary(GRIDMOOR_CALL_FRAME_BIN);
    ASSERT_TRUE(program) << GRIDMOOR_CALL_FRAME_BIN;
    gridmoorPowerOn(program->data(), program->size());
    MemoryPageTable &m = gGridmoor.memory;
    ASSERT_EQ(m.ReadWord(0xEC76), 0x00FFu); // the board put the native routine there
    ASSERT_EQ(m.ReadWord(0x2000), 0x2F02u); // the 68000 copy: move.l d2,-(sp)
    for (uint32_t i = 0; i < 0x100; ++i)
        *m.Host(0xFF9000 + i) = uint8_t(i * 37 + 11);
    struct Result {
        uint32_t d0, d1, a0, d2, sp;
        bool operator==(const Result &) const = default;
    };
    auto run = [&](uint32_t routine, int16_t step) {
        m.WriteLong(0xFF8000, routine);
        m.WriteLong(0xFF8004, 0xFF9000);
        m.WriteWord(0xFF8008, uint16_t(step));
        GridmoorBoard::Reset();
        gridmoorRunCycles(4000);
        return Result{m.ReadLong(0xFF800A), m.ReadLong(0xFF800E), m.ReadLong(0xFF8012), m.ReadLong(0xFF8016),
                      m.ReadLong(0xFF801A)};
    };
    for (int16_t step : {0, 1, 0x10, 0x25, 0x7B, 0xF0, 0x7FFF, -1, -0x10, -0x35, -0xF0, -0x7FFF, -0x8000}) {
        const Result native = run(0xEC76, step), code = run(0x2000, step);
        EXPECT_EQ(native, code) << "step " << step << ": d0 " << std::hex << native.d0 << "/" << code.d0
                                << " d1 " << native.d1 << "/" << code.d1 << " a0 " << native.a0 << "/"
                                << code.a0;
        EXPECT_EQ(code.sp, 0xFFF000u) << step; // the driver ran to its end
    }
}

TEST_F(GridmoorBoardTest, IdleCheckEndsTheSliceOnlyWhenIdle) {
    struct Case {
        uint32_t address;
        uint8_t value;
        bool idle;
    } cases[] = {
        {0, 0, true}, {0xFFA93A, 1, false}, {0xFFA93B, 1, false}, {0xFFAC9C, 1, false}, {0xFFACFF, 1, false}};
    for (const Case &c : cases) {
        for (uint32_t a : {0xFFA93A, 0xFFA93B, 0xFFAC9C, 0xFFAC9D, 0xFFACFE, 0xFFACFF})
            *m.Host(a) = 0;
        if (c.address)
            *m.Host(c.address) = c.value;
        cpu68.clocks = 1000;
        cpu68.parkedClocks = -2;
        GridmoorHacks::IdleCheck();
        EXPECT_EQ(cpu68.pc, 0x70F6u);
        EXPECT_EQ(cpu68.clocks == -1, c.idle) << std::hex << c.address;
    }
}

} // namespace
