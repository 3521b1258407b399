// Frames as lists of timed slices, interrupts at slice ends, reset, and the write, port and call
// policies of the maze, main-CPU, sound-CPU and test builds.
#include <gtest/gtest.h>

#include <vector>

#include "Z80TestMachine.h"

namespace {

struct Write {
    uint16_t address;
    uint8_t value;
    bool operator==(const Write &) const = default;
};

// Board stand-ins: the hooks store into the machine's image and log what they saw.
struct Board {
    static inline Z80TestMachine *machine = nullptr;
    static inline std::vector<Write> writes;
    static inline std::vector<Write> paletteWrites;
    static inline std::vector<uint16_t> publishedAtOut;
    static inline std::vector<uint16_t> outAddressAtOut;

    explicit Board(Z80TestMachine &m) {
        machine = &m;
        writes.clear();
        paletteWrites.clear();
        publishedAtOut.clear();
        outAddressAtOut.clear();
        m.s.write = &BusWrite;
        m.s.paletteWrite = &PaletteWrite;
        m.s.portOut = &PortOut;
    }
    static void BusWrite(uint16_t a, uint8_t v) {
        machine->image[a] = v;
        writes.push_back({a, v});
    }
    static void PaletteWrite(uint16_t a, uint8_t v) {
        EXPECT_EQ(machine->image[a], v) << "the palette hook runs after the store";
        paletteWrites.push_back({a, v});
    }
    static void PortOut(uint8_t port, uint8_t value, uint16_t position) {
        publishedAtOut.push_back(machine->s.publishedPc);
        outAddressAtOut.push_back(machine->s.outAddress);
        machine->ports.push_back({true, port, value, position});
    }
};

uint16_t Word(const Z80TestMachine &m, uint16_t a) {
    return uint16_t(m.image[a] | m.image[uint16_t(a + 1)] << 8);
}

TEST(Z80Frames, FirstSliceOfZeroRunsNothing) {
    Z80TestMachine m;
    Board board(m);
    m.s.pc = 0x100, m.s.sp = 0x9000, m.s.iff = 3, m.s.im = 1;
    Z80Slice frame[] = {{0, 0x00F0}, {100, 0}, {0, 0}};
    m.s.sliceList = frame;
    z80RunFrame<Z80MazeBuild>(m.s);
    EXPECT_EQ(m.s.pc, 0x100);
    EXPECT_EQ(m.s.sp, 0x9000);
    EXPECT_EQ(m.s.cycles, 0);
    EXPECT_TRUE(Board::writes.empty());
}

TEST(Z80Frames, OverrunCarriesIntoTheNextSlice) {
    Z80TestMachine m;
    m.s.pc = 0x100, m.s.sp = 0x9000, m.s.iff = 1;
    m.image[0x00F0] = 0x00, m.image[0x00F1] = 0x20; // vector -> 0x2000 (NOPs there)
    m.s.cycles = -5;                                // left over from the previous frame
    Z80Slice frame[] = {{3, 0x00F0}, {10, 0}, {0, 0}};
    m.s.sliceList = frame;
    z80RunFrame<Z80TestBuild>(m.s);
    // Slice 1 ran nothing (-5 + 3 < 0) but still took the interrupt, pushing the untouched PC;
    // slice 2 started from -2 + 10 = 8 and ran three NOPs.
    EXPECT_EQ(Word(m, 0x8FFE), 0x100);
    EXPECT_EQ(m.s.sp, 0x8FFE);
    EXPECT_EQ(m.s.pc, 0x2003);
    EXPECT_EQ(m.s.cycles, -4);
}

struct IrqCase {
    const char *what;
    int im;
    uint8_t iff;
    uint16_t value;
    int target; // -1: not taken
};

TEST(Z80Frames, MazeInterruptRuleByMode) {
    const IrqCase cases[] = {
        {"IM 1 ignores the value", 1, 1, 0x0000, 0x0038},
        {"IM 1 needs IFF1", 1, 2, 0x0000, -1},
        {"IM 2 with value 0: not taken", 2, 1, 0x0000, -1},
        {"IM 2 reads the vector word at the value, I not added", 2, 1, 0x00F0, 0x1234},
        {"IM 0 with an RST value", 0, 1, 0x00FF, 0x0038},
        {"IM 0 with RST 10h", 0, 1, 0x00D7, 0x0010},
        {"IM 0 with a value that is no RST", 0, 1, 0x00CA, -1},
    };
    for (const IrqCase &c : cases) {
        SCOPED_TRACE(c.what);
        Z80TestMachine m;
        Board board(m);
        m.image[0x00F0] = 0x34, m.image[0x00F1] = 0x12;
        m.s.pc = 0x100, m.s.sp = 0x9000, m.s.im = c.im, m.s.iff = c.iff, m.s.i = 0x77;
        Z80Slice frame[] = {{1, c.value}, {0, 0}}; // one NOP
        m.s.sliceList = frame;
        z80RunFrame<Z80MazeBuild>(m.s);
        if (c.target < 0) {
            EXPECT_EQ(m.s.pc, 0x101);
            EXPECT_TRUE(Board::writes.empty());
        } else {
            EXPECT_EQ(m.s.pc, c.target);
            // The push goes through the write hook: low byte to SP - 2 first.
            EXPECT_EQ(Board::writes, (std::vector<Write>{{0x8FFE, 0x01}, {0x8FFF, 0x01}}));
            EXPECT_EQ(m.s.iff, c.iff) << "acceptance leaves IFF1 and IFF2 alone";
        }
        EXPECT_EQ(m.s.cycles, -3) << "acceptance is free";
    }
}

TEST(Z80Frames, AcceptedInterruptStaysEnabled) {
    Z80TestMachine m;
    Board board(m);
    m.s.pc = 0x100, m.s.sp = 0x9000, m.s.im = 1, m.s.iff = 1;
    Z80Slice frame[] = {{1, 0}, {4, 0}, {0, 0}}; // one NOP per slice
    m.s.sliceList = frame;
    z80RunFrame<Z80MazeBuild>(m.s);
    // No DI in the routine: the second slice end interrupts it again.
    EXPECT_EQ(m.s.pc, 0x0038);
    EXPECT_EQ(m.s.sp, 0x8FFC);
    EXPECT_EQ(Word(m, 0x8FFE), 0x0101);
    EXPECT_EQ(Word(m, 0x8FFC), 0x0039);
}

TEST(Z80Frames, EiAndDiActAtTheSliceEnd) {
    struct Case {
        const char *what;
        uint8_t op;
        uint8_t iffBefore;
        bool taken;
    };
    const Case cases[] = {{"EI then NOPs", 0xFB, 0, true}, {"DI then NOPs", 0xF3, 1, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Z80TestMachine m;
        m.image[0x100] = c.op; // followed by NOPs
        m.image[0x00F0] = 0x00, m.image[0x00F1] = 0x30;
        m.s.pc = 0x100, m.s.sp = 0x9000, m.s.iff = c.iffBefore;
        Z80Slice frame[] = {{40, 0x00F0}, {0, 0}};
        m.s.sliceList = frame;
        z80RunFrame<Z80MainBuild>(m.s);
        if (c.taken) {
            // Nothing interrupted the run after EI: the return address is where the slice ended.
            EXPECT_EQ(m.s.pc, 0x3000);
            EXPECT_EQ(Word(m, 0x8FFE), 0x10B);
        } else {
            EXPECT_EQ(m.s.pc, 0x10B);
        }
    }
}

TEST(Z80Frames, LdirSpansSlicesAndResumes) {
    Z80TestMachine m;
    for (int n = 0; n < 4000; ++n)
        m.image[0x2000 + n] = uint8_t(n * 7);
    m.Load(0x100, {0xED, 0xB0});
    m.s.pc = 0x100;
    m.s.SetHL(0x2000), m.s.SetDE(0x8000), m.s.SetBC(4000);
    Z80Slice frame[] = {{29829, 0}, {0, 0}};
    m.s.sliceList = frame;
    struct Expect {
        uint16_t pc, bc;
        int32_t cycles;
    };
    // 21 T-states per continuing repeat: 1,421 fit the first slice (ending at -12), 1,420 the second.
    const Expect after[] = {{0x100, 2579, -12}, {0x100, 1159, -3}};
    for (const Expect &e : after) {
        z80RunFrame<Z80TestBuild>(m.s);
        EXPECT_EQ(m.s.pc, e.pc) << "PC back on the ED byte between slices";
        EXPECT_EQ(m.s.BC(), e.bc);
        EXPECT_EQ(m.s.HL(), 0x2000 + 4000 - e.bc);
        EXPECT_EQ(m.s.DE(), 0x8000 + 4000 - e.bc);
        EXPECT_EQ(m.s.cycles, e.cycles);
    }
    z80RunFrame<Z80TestBuild>(m.s);
    EXPECT_EQ(m.s.BC(), 0);
    EXPECT_GT(m.s.pc, 0x102); // finished and ran on into the NOPs after it
    for (int n = 0; n < 4000; ++n)
        ASSERT_EQ(m.image[0x8000 + n], uint8_t(n * 7)) << n;
}

TEST(Z80Frames, MazeWritesGoOnlyThroughTheHook) {
    Z80TestMachine m;
    Board board(m);
    m.Load(0x100, {0xC5}); // PUSH BC with SP = 0x0001
    m.s.pc = 0x100, m.s.sp = 0x0001;
    m.s.SetBC(0x1234);
    Z80Slice frame[] = {{1, 0}, {0, 0}};
    m.s.sliceList = frame;
    z80RunFrame<Z80MazeBuild>(m.s);
    EXPECT_EQ(Board::writes, (std::vector<Write>{{0xFFFF, 0x34}, {0x0000, 0x12}}));
    EXPECT_EQ(m.s.sp, 0xFFFF);
}

TEST(Z80Frames, MazePublishesTheInstructionAddress) {
    Z80TestMachine m;
    Board board(m);
    m.Load(0x100, {0x00, 0xD3, 0x42, 0xED, 0x79}); // NOP; OUT (42h),A; OUT (C),A
    m.s.pc = 0x100;
    Z80Slice frame[] = {{27, 0}, {0, 0}};
    m.s.sliceList = frame;
    z80RunFrame<Z80MazeBuild>(m.s);
    ASSERT_EQ(Board::publishedAtOut.size(), 2u);
    EXPECT_EQ(Board::publishedAtOut[0], 0x101);
    EXPECT_EQ(Board::publishedAtOut[1], 0x103);
    ASSERT_EQ(m.ports.size(), 2u);
    EXPECT_EQ(m.ports[0].position, 0x103) << "position of the next instruction";
    EXPECT_EQ(m.ports[1].position, 0x105);
}

// Port handlers of the maze board read HL and B as they were when the instruction started, also in the
// later repeats of a repeating block instruction.
std::vector<uint16_t> gSeenHl, gSeenB;
uint8_t RecordingPortIn(uint8_t, uint16_t) {
    gSeenHl.push_back(Board::machine->s.HL());
    gSeenB.push_back(Board::machine->s.reg[kZ80B]);
    return 0x5A;
}

TEST(Z80Frames, MazeHandlersSeeRegistersOfTheInstructionStart) {
    Z80TestMachine m;
    Board board(m);
    gSeenHl.clear(), gSeenB.clear();
    m.s.portIn = &RecordingPortIn;
    m.Load(0x100, {0xED, 0xB2}); // INIR
    m.s.pc = 0x100, m.s.SetHL(0x9476), m.s.SetBC(0x0313);
    Z80Slice frame[] = {{100, 0}, {0, 0}};
    m.s.sliceList = frame;
    z80RunFrame<Z80MazeBuild>(m.s);
    EXPECT_EQ(gSeenHl, (std::vector<uint16_t>{0x9476, 0x9476, 0x9476}));
    EXPECT_EQ(gSeenB, (std::vector<uint16_t>{3, 3, 3}));
    EXPECT_EQ(m.s.HL(), 0x9479);
    EXPECT_EQ(Board::writes, (std::vector<Write>{{0x9476, 0x5A}, {0x9477, 0x5A}, {0x9478, 0x5A}}));
}

TEST(Z80Frames, MainCpuWritePolicyAndOutAddress) {
    Z80TestMachine m;
    Board board(m);
    m.s.romTop = 0xE000, m.s.paletteBase = 0xFA00, m.s.paletteMask = 0xFF00;
    // LD (0x1000),A; LD (0xFA07),A; LD (0xE100),A; OUT (6),A
    m.Load(0x100, {0x32, 0x00, 0x10, 0x32, 0x07, 0xFA, 0x32, 0x00, 0xE1, 0xD3, 0x06});
    m.s.pc = 0x100, m.s.reg[kZ80A] = 0x5A;
    Z80Slice frame[] = {{50, 0}, {0, 0}};
    m.s.sliceList = frame;
    z80RunFrame<Z80MainBuild>(m.s);
    EXPECT_EQ(m.image[0x1000], 0) << "below romTop: dropped";
    EXPECT_EQ(m.image[0xFA07], 0x5A);
    EXPECT_EQ(m.image[0xE100], 0x5A);
    EXPECT_EQ(Board::paletteWrites, (std::vector<Write>{{0xFA07, 0x5A}}));
    ASSERT_EQ(Board::outAddressAtOut.size(), 1u);
    EXPECT_EQ(Board::outAddressAtOut[0], 0x10B) << "recorded before the OUT handler runs";
}

TEST(Z80Frames, MainCpuVectorWhateverTheMode) {
    Z80TestMachine m;
    Board board(m);
    m.s.romTop = 0x8000;
    m.image[0x0008] = 0x00, m.image[0x0009] = 0x40;
    m.s.pc = 0x100, m.s.sp = 0x9000, m.s.iff = 1, m.s.im = 0;
    Z80Slice frame[] = {{1, 0}, {4, 0x0008}, {0, 0}}; // one NOP per slice
    m.s.sliceList = frame;
    z80RunFrame<Z80MainBuild>(m.s);
    EXPECT_EQ(m.s.pc, 0x4000);
    EXPECT_EQ(Word(m, 0x8FFE), 0x102) << "value 0 did not interrupt; the second slice did";
}

TEST(Z80Frames, MainCpuCallBypass) {
    struct Case {
        const char *what;
        uint8_t opcode;
        uint16_t at; // address of the CALL
        uint8_t flagsAfter;
        uint16_t pcAfter;
        uint16_t spAfter;
        int cycles; // charged by a 1-T slice
    };
    const uint8_t f0 = kZ80FlagS | kZ80FlagC | kZ80FlagN;
    // A skipped call costs nothing, so the slice goes on to the NOP after it.
    const Case cases[] = {
        {"CALL at hook A: skipped, zero-result flags", 0xCD, 0x100, kZ80FlagZ | kZ80FlagPV, 0x104, 0x9000, 4},
        {"CALL at hook B: skipped, flags kept", 0xCD, 0x200, f0, 0x204, 0x9000, 4},
        {"conditional CALL at hook A is made", 0xC4, 0x100, f0, 0x2000, 0x8FFE, 17},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Z80TestMachine m;
        Board board(m);
        m.Load(c.at, {c.opcode, 0x00, 0x20});
        m.s.callHookA = 0x101; // operand addresses of CALLs at 0x100 and 0x200
        m.s.callHookB = 0x201;
        m.s.pc = c.at, m.s.sp = 0x9000, m.s.f = f0;
        Z80Slice frame[] = {{1, 0}, {0, 0}};
        m.s.sliceList = frame;
        z80RunFrame<Z80MainBuild>(m.s);
        EXPECT_EQ(m.s.f, c.flagsAfter);
        EXPECT_EQ(m.s.sp, c.spAfter);
        EXPECT_EQ(m.s.pc, c.pcAfter);
        EXPECT_EQ(1 - m.s.cycles, c.cycles);
    }
}

TEST(Z80Frames, CallBypassIsMainCpuOnly) {
    Z80TestMachine m;
    Board board(m);
    m.Load(0x100, {0xCD, 0x00, 0x20});
    m.s.callHookA = 0x101;
    m.s.pc = 0x100, m.s.sp = 0x9000;
    EXPECT_EQ(m.Step(), 17);
    EXPECT_EQ(m.s.pc, 0x2000);
}

TEST(Z80Frames, SoundSliceLength) {
    Z80TestMachine m; // NOPs everywhere
    z80Reset<Z80SoundBuild>(m.s);
    z80RunSoundSlice(m.s);
    EXPECT_EQ(m.s.pc, 649); // 2,593 T-states of 4-T NOPs
    EXPECT_EQ(m.s.cycles, -3);
}

TEST(Z80Frames, ResetPerBuild) {
    Z80TestMachine m;
    m.s.pc = 0x1234, m.s.ix = 0, m.s.iy = 0x5555, m.s.cycles = -7, m.s.iff = 3, m.s.sp = 0x4321;
    z80Reset<Z80MazeBuild>(m.s);
    EXPECT_EQ(m.s.pc, 0);
    EXPECT_EQ(m.s.ix, 0xFFFF);
    EXPECT_EQ(m.s.cycles, 0);
    EXPECT_EQ(m.s.iff, 3) << "maze and sound CPUs keep IFF";
    EXPECT_EQ(m.s.iy, 0x5555);
    EXPECT_EQ(m.s.sp, 0x4321);
    z80Reset<Z80MainBuild>(m.s);
    EXPECT_EQ(m.s.iff, 0) << "the main CPU forgets EI";
}

// Memory full of prefixes or undefined ED pairs still uses up the slice, and PC wraps inside the image.
TEST(Z80Frames, PrefixFloodEndsTheFrame) {
    struct Case {
        uint8_t fill;
        int perDispatch;
        int bytesPerDispatch;
    };
    const Case cases[] = {{0xDD, 4, 1}, {0xFD, 4, 1}, {0xED, 8, 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.fill);
        Z80TestMachine m;
        std::fill(m.image.begin(), m.image.end(), c.fill);
        m.s.pc = 0xFF00;
        Z80Slice frame[] = {{60000, 0}, {60000, 0}, {0, 0}};
        m.s.sliceList = frame;
        z80RunFrame<Z80TestBuild>(m.s);
        const int dispatches = 120000 / c.perDispatch + 1;
        EXPECT_EQ(m.s.pc, uint16_t(0xFF00 + dispatches * c.bytesPerDispatch));
        EXPECT_EQ(m.s.cycles, 120000 - dispatches * c.perDispatch);
    }
}

} // namespace
