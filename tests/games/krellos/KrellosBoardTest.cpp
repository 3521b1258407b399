// Krellos's paged board: the 512 KB fold, the I/O block's write shapes and registers, the program cut,
// the frame's scan lines with their HBLANK and VBLANK bits and interrupts, the per-instruction budget
// test and the idle loop's TST.W, with small hand-built programs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/krellos/KrellosBoard.h"
#include "machines/m68k/PagedSpeedHacks.h"
#include "testkit/cpu/m68k/M68kCode.h"

namespace {

std::vector<int> gCommands;
std::vector<std::string> gLog;

std::vector<uint8_t> image(const M68kCode &code, size_t size = 0x11000) {
    std::vector<uint8_t> bytes(size, 0);
    code.PlaceInto([&](uint32_t a, uint8_t v) {
        if (a < bytes.size())
            bytes[a] = v;
    });
    return bytes;
}

// The main loop reads the status byte and sends it as a sound command, a read every 16 cycles, so the
// hook sees every HBLANK window; level 1 counts and keeps the status it saw, level 2 counts and keeps the
// reply byte.
std::vector<uint8_t> statusProgram() {
    M68kCode c;
    c.ResetVectors(0xFFAD00, 0x400).Autovector(1, 0x500).Autovector(2, 0x520);
    c.Org(0x400).Words({0x46FC, 0x2000});         // move.w #$2000,sr
    c.Words({0x43F9}).Long(kKrellosStatus);       // lea status,a1
    c.Words({0x45F9}).Long(kKrellosSoundCommand); // lea command,a2
    for (int i = 0; i < 16; ++i)
        c.Words({0x1011, 0x3480});                                    // move.b (a1),d0; move.w d0,(a2)
    c.Words({0x60BE});                                                // bra.s back to the first read
    c.Org(0x500).Words({0x13F9}).Long(kKrellosStatus).Long(0xFF9010); // move.b status,$FF9010
    c.Words({0x52B9}).Long(0xFF9004).Words({0x4E73});                 // addq.l #1,$FF9004; rte
    c.Org(0x520).Words({0x13F9}).Long(kKrellosReply).Long(0xFF9011);  // move.b reply,$FF9011
    c.Words({0x52B9}).Long(0xFF9008).Words({0x4E73});                 // addq.l #1,$FF9008; rte
    return image(c);
}

class KrellosBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        gCommands.clear();
        gLog.clear();
        gKrellos.log = [](const char *line) { gLog.emplace_back(line); };
        gKrellos.sound = [](uint8_t c) { gCommands.push_back(c); };
        const std::vector<uint8_t> program = statusProgram();
        krellosPowerOn(program.data(), program.size());
        // RAM powers up as 0xFF: the handlers' counters start from zero.
        for (uint32_t a = 0xFF9000; a < 0xFF9020; a += 4)
            m.WriteLong(a, 0);
    }
    MemoryPageTable &m = gKrellos.memory;
};

TEST_F(KrellosBoardTest, TheSpaceFoldsOntoHalfAMegabyte) {
    EXPECT_EQ(m.PageCount(), 128u);
    EXPECT_EQ(m.AddressMask(), 0x7FFFFu);
    ASSERT_FALSE(gLog.empty());
    EXPECT_EQ(gLog[0], "pageSize = 1000, pageMask=0FFF, addrShift=000C, addrMask=007F\n");
    *m.Host(kKrellosInput1) = 0x5A;
    struct Case {
        uint32_t address, alias;
    } cases[] = {
        {0xFFE100, 0x7FE100}, // the input byte, seen through its alias
        {0xFF8000, 0x078000}, // RAM pages sit at the top of the folded space
        {0xFFD123, 0xF7D123}, // any high bits fold away
        {0x000400, 0x080400}, // the program too
    };
    for (const Case &c : cases) {
        EXPECT_EQ(m.ReadByte(c.address), m.ReadByte(c.alias)) << std::hex << c.alias;
        EXPECT_EQ(KrellosBoard::ReadByte(c.alias), m.ReadByte(c.address)) << std::hex << c.alias;
    }
    EXPECT_EQ(m.ReadByte(0x7FE100), 0x5Au);
    m.WriteWord(0x079000, 0x1234);
    EXPECT_EQ(m.ReadWord(0xFF9000), 0x1234u);
    EXPECT_EQ(m.ReadByte(0xFFE200), kKrellosStatusInitial);
    EXPECT_EQ(m.ReadByte(0x050000), 0xFFu); // between the program and the RAM: unmapped
}

TEST_F(KrellosBoardTest, TheIoBlockTakesCommandsAndStoresNothing) {
    struct Case {
        uint32_t address;
        int size;
        uint32_t value;
        std::vector<int> commands;
        bool replyRequested;
    } cases[] = {
        {0xFFE900, 2, 0x0033, {0x33}, false},  // a word: its low byte
        {0xFFE901, 1, 0x44, {0x44}, false},    // a byte at the odd address is the low byte
        {0xFFE900, 1, 0x44, {0xFF}, false},    // at the even address the low byte is the block's 0xFF
        {0x7FE900, 2, 0x0012, {0x12}, false},  // through the fold
        {0xFFEE00, 2, 0, {}, true},            // the reply request
        {0xFFE900, 4, 0x00050006, {5}, false}, // a long: the high word at 0xFFE900, then 0xFFE902
        {0xFFEA00, 2, 0x1234, {}, false},
        {0xFFED00, 2, 0x1234, {}, false},
    };
    for (const Case &c : cases) {
        gCommands.clear();
        gKrellos.replyRequested = false;
        KrellosBoard::WriteIo(c.address, c.value, c.size);
        EXPECT_EQ(gCommands, c.commands) << std::hex << c.address << " size " << c.size;
        EXPECT_EQ(gKrellos.replyRequested, c.replyRequested) << std::hex << c.address;
        EXPECT_EQ(m.ReadWord(c.address & ~1u), 0xFFFFu) << "stored at " << std::hex << c.address;
    }
}

TEST_F(KrellosBoardTest, AProgramLargerThanTheRomAreaIsCut) {
    std::vector<uint8_t> program(0x80000, 0xAB);
    gLog.clear();
    krellosPowerOn(program.data(), program.size());
    EXPECT_EQ(gKrellos.romSize, kKrellosProgramLimit);
    ASSERT_EQ(gLog.size(), 2u);
    EXPECT_NE(gLog[1].find("524288 bytes, only the first 491520 are mapped"), std::string::npos) << gLog[1];
    // The RAM keeps its own pages: the program's tail does not alias them.
    EXPECT_EQ(m.ReadByte(kKrellosAlpha), 0xFFu);
    m.WriteByte(kKrellosAlpha, 0x12);
    EXPECT_EQ(m.ReadByte(kKrellosAlpha), 0x12u);
    EXPECT_EQ(m.ReadByte(0x077FFF), 0xABu);
}

TEST_F(KrellosBoardTest, AFrameHasItsLinesBlanksAndInterrupts) {
    krellosRunFrame();
    // Status seen by the main loop: frame bit 1 always; HBLANK (bit 2) rises once a line, VBLANK (bit 3)
    // after the 240th line's blank.
    int hblankEdges = 0, vblankAt = -1;
    uint8_t previous = gCommands.empty() ? 0 : uint8_t(gCommands[0]);
    for (int c : gCommands) {
        EXPECT_TRUE(c & kKrellosFrameBit);
        if ((c & kKrellosHblankBit) && !(previous & kKrellosHblankBit))
            ++hblankEdges;
        if ((c & kKrellosVblankBit) && vblankAt < 0)
            vblankAt = hblankEdges;
        previous = uint8_t(c);
    }
    EXPECT_EQ(hblankEdges, kKrellosLines);
    EXPECT_EQ(vblankAt, kKrellosVisibleLines);
    EXPECT_EQ(m.ReadLong(0xFF9004), 1u); // one level 1
    EXPECT_EQ(m.ReadByte(0xFF9010) & (kKrellosVblankBit | kKrellosFrameBit),
              kKrellosVblankBit | kKrellosFrameBit);
    EXPECT_EQ(m.ReadLong(0xFF9008), 0u); // no reply asked for
    // The next frame starts with VBLANK clear.
    gCommands.clear();
    gKrellos.replyRequested = true;
    krellosRunFrame();
    // (the first command may carry the previous frame's last reading)
    ASSERT_GT(gCommands.size(), 2u);
    EXPECT_FALSE(gCommands[2] & kKrellosVblankBit);
    EXPECT_FALSE(gKrellos.replyRequested);
    EXPECT_EQ(m.ReadByte(kKrellosReply), 0xFFu);
    // The reply's level 2 is taken when the next frame runs.
    krellosRunFrame();
    EXPECT_EQ(m.ReadLong(0xFF9008), 1u);
    EXPECT_EQ(m.ReadByte(0xFF9011), 0xFFu);
}

TEST_F(KrellosBoardTest, TheBudgetIsTestedAfterEveryInstruction) {
    // A loop of NOPs (4 cycles each) and one BRA (10): every run stops within one instruction of its
    // budget, never a group of them later.
    M68kCode c;
    c.ResetVectors(0xFFAD00, 0x400);
    c.Org(0x400).Words({0x4E71, 0x4E71, 0x4E71, 0x60FA});
    const std::vector<uint8_t> program = image(c);
    krellosPowerOn(program.data(), program.size());
    for (int budget : {1, 4, 5, 12, 456, 32}) {
        krellosRunCycles(budget);
        EXPECT_LE(cpu68.clocks, 0) << budget;
        EXPECT_GT(cpu68.clocks, -10) << budget;
    }
}

TEST_F(KrellosBoardTest, TheIdleTestEndsTheSliceOnlyAtItsAddress) {
    // TST.W $FF9000 at 0x10166 (the idle loop) and at 0x400; each followed by a branch back.
    M68kCode c;
    c.ResetVectors(0xFFAD00, 0x400);
    c.Org(0x400).Words({0x4A79}).Long(0xFF9000).Words({0x60F8});
    c.Org(0x10166).Words({0x4A79}).Long(0xFF9000).Words({0x60F8});
    const std::vector<uint8_t> program = image(c);
    struct Case {
        uint32_t pc;
        uint16_t value;
        bool endsSlice;
        uint32_t n, z;
    } cases[] = {
        {0x10166, 0x8000, true, 1, 0},
        {0x10166, 0x0000, true, 0, 1},
        {0x400, 0x0001, false, 0, 0},
    };
    for (const Case &t : cases) {
        krellosPowerOn(program.data(), program.size());
        m.WriteWord(0xFF9000, t.value);
        KrellosBoard::SetPC(t.pc);
        cpu68.flagV = cpu68.flagC = 1;
        cpu68.clocks = 1000;
        cpu68.opcode = 0x4A79;
        cpu68.pc = t.pc + 2;
        PagedSpeedHacks<KrellosBoard>::TstWordIdle();
        EXPECT_EQ(cpu68.pc, t.pc + 6);
        EXPECT_EQ(cpu68.clocks == -1, t.endsSlice) << std::hex << t.pc;
        EXPECT_EQ(cpu68.flagN, t.n);
        EXPECT_EQ(cpu68.flagZ, t.z);
        EXPECT_EQ(cpu68.flagV, 0u);
        EXPECT_EQ(cpu68.flagC, 0u);
        // Through the run loop: at the idle loop a whole line's budget ends after one instruction.
        KrellosBoard::SetPC(t.pc);
        krellosRunCycles(456);
        if (t.endsSlice)
            EXPECT_EQ(cpu68.pc, 0x1016Cu);
        else
            EXPECT_LE(cpu68.clocks, 0);
    }
}

} // namespace
