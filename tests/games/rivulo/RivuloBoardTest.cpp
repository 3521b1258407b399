// RIVULO's board: stored and decoded writes, the 389-line frame with its scanline interrupt, the
// motion-object snapshots, the reset's clearing and the catch-up's line count.
#include "RivuloBoardFixture.h"

namespace {

constexpr uint32_t kLevel1 = 0xFFE000, kLevel2 = 0xFFE004, kLastReply = 0xFFE008, kRearm = 0xFFE00C;

using RivuloBoardTest = RivuloBoardFixture;

// Ends lines until the frame ends; returns how many line ends it took.
int EndFrame() {
    for (int n = 1; n < 1000; ++n)
        if (RivuloBoard::NextSlice())
            return n;
    return -1;
}

} // namespace

TEST_F(RivuloBoardTest, WritesAreStoredInVideoEepromAndWorkRamAndInTheKeptRegisters) {
    struct Case {
        uint32_t address;
        bool stored;
    } cases[] = {
        {0x000400, false}, {0x07FFFF, false}, {0x080000, false}, {0x7FFFFF, false}, {0xBFFFFF, false},
        {0xC00000, true},  {0xC09800, true},  {0xC107FF, true},  {0xC10800, false}, {0xFF8000, false},
        {0xFF8100, false}, {0xFF8300, true},  {0xFF8301, true},  {0xFF8340, true},  {0xFF83C0, false},
        {0xFF8400, false}, {0xFF8500, false}, {0xFF8600, true},  {0xFF8700, true},  {0xFF8800, false},
        {0xFF9000, false}, {0xFF9801, false}, {0xFFA000, true},  {0xFFAFFF, true},  {0xFFB000, true},
        {0xFFFFFF, true},  {0x1C00000, true},
    };
    for (const Case &c : cases) {
        const uint32_t a = c.address & 0xFFFFFF;
        image[a] = 0x11;
        RivuloBoard::WriteByte(c.address, 0x5A);
        EXPECT_EQ(image[a], c.stored ? 0x5A : 0x11) << std::hex << c.address;
    }
    // A word is decided by its first address: a word at 0xFF83FF reaches no register, so nothing of it
    // is kept, while a word at 0xFF8340 keeps both bytes.
    RivuloBoard::WriteWord(0xFF8340, 0x0123);
    EXPECT_EQ(wordAt(0xFF8340), 0x0123u);
    // The sound command reaches the substitute; the reset register resets it.
    RivuloBoard::WriteByte(kRivuloSoundCommand, 9);
    EXPECT_EQ(sound.state, 9);
    RivuloBoard::WriteWord(kRivuloSoundReset, 0);
    EXPECT_EQ(sound.state, machine6502::kHeldInReset);
}

TEST_F(RivuloBoardTest, StatusBitsAreActiveLowAndResetLeavesThemInactive) {
    struct Case {
        const char *what;
        void (*set)(bool);
        uint8_t bit;
    } cases[] = {
        {"VBLANK", [](bool on) { RivuloBoard::SetVblank(on); }, 0x40},
        {"switch", [](bool on) { RivuloBoard::SetSwitchBit(on); }, 0x10},
        {"reply ready", [](bool on) { RivuloBoard::SetSoundReady(on); }, 0x20},
    };
    for (const Case &c : cases) {
        c.set(true);
        EXPECT_EQ(image[kRivuloStatus] & c.bit, 0) << c.what;
        c.set(false);
        EXPECT_EQ(image[kRivuloStatus] & c.bit, c.bit) << c.what;
    }
    RivuloBoard::SetSoundReady(1);
    EXPECT_EQ(RivuloBoard::GetSoundReady(), 1);
    // The reset zeroes the whole top 64 KB, the status byte with it; the bits must read "off" after.
    RivuloBoard::SetSwitchBit(1);
    RivuloBoard::Reset();
    EXPECT_EQ(image[kRivuloStatus] & 0x70, 0x70);
    EXPECT_EQ(RivuloBoard::GetSoundReady(), 0);
    EXPECT_EQ(RivuloBoard::GetSwitchBit(), 0);
}

TEST_F(RivuloBoardTest, ResetClearsVideoAndTheTopOfTheSpaceAndSaysWhatItHeld) {
    const uint32_t cleared[] = {0xC00000, 0xC09FFF, 0xC107FF, 0xFF0000, 0xFFA000, 0xFFFFFF};
    const uint32_t kept[] = {0x000010, 0x080000, 0xC10800, 0xFEFFFF};
    for (uint32_t a : cleared)
        image[a] = 0x81;
    for (uint32_t a : kept)
        image[a] = 0x42;
    image[0xFF0010] = 0x04;
    RivuloBoard::Reset();
    for (uint32_t a : cleared)
        EXPECT_EQ(image[a], 0) << std::hex << a;
    for (uint32_t a : kept)
        EXPECT_EQ(image[a], 0x42) << std::hex << a;
    EXPECT_NE(printed.find("RAM PROG_SPACE was: 85\nRAM PROG_SPACE  is: 00\n"), std::string::npos) << printed;
}

TEST_F(RivuloBoardTest, AFrameIs389LinesOf306CyclesAndThePowerOnFrameStartsAtLine0) {
    EXPECT_EQ(RivuloBoard::frame.line, 0);
    EXPECT_EQ(EndFrame(), 384) << "the first frame after power-on";
    EXPECT_EQ(RivuloBoard::frame.line, 384);
    EXPECT_EQ(cpu68.clocks, kRivuloLineCycles);
    for (int frame = 0; frame < 3; ++frame) {
        EXPECT_EQ(EndFrame(), 389);
        EXPECT_EQ(RivuloBoard::frame.line, 384);
    }
}

TEST_F(RivuloBoardTest, TheScanlineInterruptIsRaisedOncePerArmingAtItsLine) {
    struct Case {
        uint16_t word;
        int frame; // 0 = the frame in which it was armed, 1 = the next
        int raisedAt;
    } cases[] = {
        {0, 0, 0}, {100, 0, 100}, {382, 0, 382}, {383, 1, 384}, {384, 1, 384}, {0xFFFF, 1, 384},
    };
    for (const Case &c : cases) {
        RivuloBoard::Bind(image.data());
        putWord(kRivuloScanline, c.word);
        RivuloBoard::WriteWord(kRivuloArmScanline, 1);
        EndFrame();
        EXPECT_EQ(RivuloBoard::state.interrupts[1], c.frame == 0 ? 1 : 0) << c.word;
        // Raised at the end of the named line of the next frame: 384's end is its first line end.
        RivuloBoard::NextSlice();
        EXPECT_EQ(RivuloBoard::state.interrupts[1], 1) << c.word;
        EXPECT_EQ(RivuloBoard::frame.scanlineRaisedAt, c.raisedAt) << c.word;
        EXPECT_EQ(cpu68.pendingLevel[1], 1) << c.word;
        cpu68.pendingLevel[1] = 0;
        // Never again without a new arming.
        EndFrame();
        EndFrame();
        EXPECT_EQ(RivuloBoard::state.interrupts[1], 1) << c.word;
    }
}

TEST_F(RivuloBoardTest, APendingReplyTimerIsServedFirstWithoutCountingALine) {
    cpu68.clocks = 500;
    RivuloBoard::PostSoundReply();
    EXPECT_EQ(cpu68.clocks, 1000);
    const int line = RivuloBoard::frame.line;
    EXPECT_EQ(RivuloBoard::NextSlice(), 0);
    EXPECT_EQ(RivuloBoard::frame.line, line);
    EXPECT_EQ(cpu68.clocks, 500) << "the line's budget it interrupted";
    EXPECT_EQ(cpu68.pendingLevel[kRivuloReplyLevel], 1);
    EXPECT_EQ(image[kRivuloReply], 0xFF) << "the reply of a substitute held in reset";
    EXPECT_EQ(RivuloBoard::NextSlice(), 0);
    EXPECT_EQ(RivuloBoard::frame.line, line + 1);
}

TEST_F(RivuloBoardTest, LinkStartWritesTakeSnapshotsForTheBandsOfTheFrame) {
    // Two writes in one line: two snapshots at that line, each holding the value its write replaced.
    for (int i = 0; i < 10; ++i)
        RivuloBoard::NextSlice();
    image[kRivuloObjects] = 0x77;
    RivuloBoard::WriteWord(kRivuloLinkStart, 0x11);
    image[kRivuloObjects] = 0x78;
    RivuloBoard::WriteWord(kRivuloLinkStart, 0x22);
    EndFrame();
    ASSERT_EQ(RivuloBoard::frame.publishedCount, 3);
    const auto &p = RivuloBoard::frame.published;
    EXPECT_EQ(p[0].line, 10);
    EXPECT_EQ(p[0].linkStart, 0);
    EXPECT_EQ(p[0].objects[0], 0x77);
    EXPECT_EQ(p[1].line, 10);
    EXPECT_EQ(p[1].linkStart, 0x11);
    EXPECT_EQ(p[1].objects[0], 0x78);
    EXPECT_EQ(p[2].line, 384) << "the end of the frame";
    EXPECT_EQ(p[2].linkStart, 0x22);

    // Writes during lines 385-388 (run before line 0) are stored but take nothing.
    RivuloBoard::NextSlice(); // 385
    RivuloBoard::WriteWord(kRivuloLinkStart, 0x33);
    EXPECT_EQ(wordAt(kRivuloLinkStart), 0x33u);
    EndFrame();
    ASSERT_EQ(RivuloBoard::frame.publishedCount, 1) << "one band 0-384";
    EXPECT_EQ(RivuloBoard::frame.published[0].line, 384);
    EXPECT_EQ(RivuloBoard::frame.published[0].linkStart, 0x33);

    // Seven in one frame: the seventh overwrites the first, the rest keep their order.
    for (int i = 0; i < 10; ++i)
        RivuloBoard::NextSlice();
    for (int i = 0; i < 7; ++i) {
        RivuloBoard::NextSlice();
        RivuloBoard::WriteWord(kRivuloLinkStart, uint32_t(0x40 + i));
    }
    EndFrame();
    ASSERT_EQ(RivuloBoard::frame.publishedCount, 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(RivuloBoard::frame.published[size_t(i)].linkStart, 0x40 + i + 1) << i;
    EXPECT_EQ(RivuloBoard::frame.published[5].line, 384);
}

TEST_F(RivuloBoardTest, TheCatchUpRunsItsShareOfTheFrameInLineEnds) {
    struct Case {
        int fifths;
        int lines;
    } cases[] = {{-1, 0}, {0, 0}, {1, 73}, {2, 151}, {3, 228}, {4, 306}, {5, 384}};
    for (const Case &c : cases)
        EXPECT_EQ(RivuloBoard::CatchUpSlices(c.fifths), c.lines) << c.fifths;
    Load("frame");
    RivuloBoard::RunFrame(); // predecode and first frame
    // A reply timer falling due inside the catch-up is served without costing it a line.
    for (bool reply : {false, true}) {
        const long ends = RivuloBoard::frame.lineEnds;
        const long replies = RivuloBoard::state.interrupts[kRivuloReplyLevel];
        if (reply)
            RivuloBoard::PostSoundReply();
        RivuloBoard::RunInstructions(2);
        EXPECT_EQ(RivuloBoard::frame.lineEnds - ends, 151) << (reply ? "with a reply" : "without");
        EXPECT_EQ(RivuloBoard::state.interrupts[kRivuloReplyLevel] - replies, reply ? 1 : 0);
    }
}

TEST_F(RivuloBoardTest, AProgramPacedByTheScanlineInterrupt) {
    Load("frame");
    putWord(kRivuloScanline, 200);
    putWord(kRearm, 1);
    RivuloBoard::RunFrame();
    EXPECT_NE(printed.find("predecoding...done!Hacking Rivulo...done."), std::string::npos) << printed;
    EXPECT_EQ(longAt(kLevel1), 1u);
    for (int frame = 2; frame <= 4; ++frame) {
        RivuloBoard::RunFrame();
        EXPECT_EQ(longAt(kLevel1), uint32_t(frame)) << "re-armed by the handler: once a frame";
    }
    putWord(kRearm, 0);
    RivuloBoard::RunFrame();
    RivuloBoard::RunFrame();
    RivuloBoard::RunFrame();
    EXPECT_EQ(longAt(kLevel1), 5u) << "the last arming's one interrupt, then none";
    // A reply reaches its handler through level 2.
    RivuloBoard::WriteByte(kRivuloSoundReset, 0);
    RivuloBoard::WriteByte(kRivuloSoundCommand, 6);
    RivuloBoard::RunFrame();
    EXPECT_EQ(longAt(kLevel2), 1u);
    EXPECT_EQ(image[kLastReply], image[kRivuloReply]);
}
