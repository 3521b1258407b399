// Programs assembled with pasmo at build time: known answers in the test build, and the interrupt and
// policy behaviour of every build on a real program.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "testkit/cpu/z80/Z80Program.h"
#include "Z80TestMachine.h"

namespace {

uint16_t Word(const std::vector<uint8_t> &image, uint16_t a) {
    return uint16_t(image[a] | image[a + 1] << 8);
}
uint32_t Long(const std::vector<uint8_t> &image, uint16_t a) {
    return uint32_t(Word(image, a) | uint32_t(Word(image, uint16_t(a + 2))) << 16);
}

// Runs a program of the test build from 0 until it signals completion with OUT (0xFE),A.
void RunToEnd(Z80TestMachine &m, const char *program) {
    ASSERT_TRUE(z80LoadProgram(m.image.data(), m.image.size(), program, 0)) << program << " not linked in";
    Z80Slice frame[] = {{30000, 0}, {0, 0}};
    m.s.sliceList = frame;
    z80Reset<Z80TestBuild>(m.s);
    for (int n = 0; n < 1000; ++n) {
        z80RunFrame<Z80TestBuild>(m.s);
        for (const Z80PortEvent &e : m.ports)
            if (e.out && e.port == 0xFE)
                return;
    }
    FAIL() << program << " did not finish; PC " << std::hex << m.s.pc << ": " << m.Disassemble(m.s.pc);
}

TEST(Z80Programs, LoaderRefusesWhatDoesNotFit) {
    std::vector<uint8_t> image(0x10000, 0);
    const size_t size = z80FindProgram("crc16").size();
    ASSERT_GT(size, 0u);
    EXPECT_FALSE(z80LoadProgram(image.data(), image.size(), "no such program", 0));
    EXPECT_FALSE(z80LoadProgram(image.data(), image.size(), "crc16", uint16_t(0x10000 - size + 1)));
    EXPECT_EQ(std::count(image.begin(), image.end(), 0), 0x10000) << "image untouched";
    EXPECT_TRUE(z80LoadProgram(image.data(), image.size(), "crc16", uint16_t(0x10000 - size)));
}

TEST(Z80Programs, Crc16OfTheCheckString) {
    Z80TestMachine m;
    RunToEnd(m, "crc16");
    EXPECT_EQ(Word(m.image, 0x8000), 0x29B1);
}

// The project's benchmark workload, stepped one dispatch at a time (each repeat of a block instruction is
// one): the dispatch count the benchmark reports and the checksum an independent model of the program gives.
TEST(Z80Programs, MixedWorkloadCountAndResult) {
    Z80TestMachine m;
    ASSERT_TRUE(z80LoadProgram(m.image.data(), m.image.size(), "mixedz80", 0));
    uint64_t count = 0;
    auto finished = [&] {
        return std::any_of(m.ports.begin(), m.ports.end(), [](const Z80PortEvent &e) { return e.out && e.port == 0xFF; });
    };
    while (!finished() && count < 20000000) {
        m.Step();
        ++count;
    }
    EXPECT_EQ(count, 1929225u);
    EXPECT_EQ(Word(m.image, 0x9000), 0x921F);
}

TEST(Z80Programs, MultiplyTable) {
    Z80TestMachine m;
    RunToEnd(m, "multiply");
    const uint32_t expected[] = {1234u * 5678u, 0xFFFE0001u, 0u, 0x10000u, 21u};
    for (int n = 0; n < 5; ++n)
        EXPECT_EQ(Long(m.image, uint16_t(0x8000 + 4 * n)), expected[n]) << "pair " << n;
}

TEST(Z80Programs, BlockMoveBothDirectionsAndSearch) {
    Z80TestMachine m;
    RunToEnd(m, "blockmove");
    // After 0x8000 -> 0x8004 the pattern 0..15 sits at 0x8004; moved back to 0x8002, then copied.
    for (int n = 0; n < 16; ++n)
        EXPECT_EQ(m.image[0x9000 + n], n) << n;
    EXPECT_EQ(m.image[0x8000], 0); // untouched by the moves
    EXPECT_EQ(m.image[0x8001], 1);
    EXPECT_EQ(m.image[0x8012], 14); // tail of the first move, left behind by the second
    EXPECT_EQ(m.image[0x8013], 15);
    EXPECT_EQ(Word(m.image, 0x8100), 0x900A); // CPIR stops after the byte 9
    EXPECT_EQ(Word(m.image, 0x8102), 6);
}

TEST(Z80Programs, BcdArithmetic) {
    Z80TestMachine m;
    RunToEnd(m, "bcd");
    EXPECT_EQ(Long(m.image, 0x8000), 0x99999999u);
    EXPECT_EQ(Long(m.image, 0x8004), 0x00000000u);
    EXPECT_EQ(m.image[0x8008], 1); // carry out
    EXPECT_EQ(Long(m.image, 0x8009), 0x09999999u);
    EXPECT_EQ(Long(m.image, 0x800D), 0x99999996u); // 5 - 9 wraps in ten's complement
    EXPECT_EQ(m.image[0x8011], 1);                 // borrow out
}

// ---- the interrupt program in every build --------------------------------------------------------

constexpr uint16_t kVectorWord = 0x00F0; // holds 0x0038, the routine
constexpr uint16_t kMode = 0x8000, kIrqCount = 0x8010, kLoopCount = 0x8012, kIsrSp = 0x8014;

std::vector<uint8_t> *gBusImage = nullptr;
int gBusWrites = 0;
void BusWrite(uint16_t a, uint8_t v) {
    (*gBusImage)[a] = v;
    ++gBusWrites;
}

// An interrupt taken at the last slice end of the run has pushed PC and jumped, but its routine (which
// does the counting) only runs in the next slice.
int PendingRoutine(const Z80State &s) {
    return s.pc == 0x0038 ? 1 : 0;
}

struct IrqCase {
    const char *what;
    int build; // 0 test, 1 maze, 2 main
    uint8_t mode;
    uint16_t values[3];
    int perFrame;
};

TEST(Z80Programs, FrameListInterruptsInEachBuild) {
    const IrqCase cases[] = {
        {"test build: vector word at non-zero values", 0, 1, {kVectorWord, 0, kVectorWord}, 2},
        {"maze IM 1: every slice end", 1, 1, {kVectorWord, 0, 0x1234}, 3},
        {"maze IM 2: vector word at non-zero values", 1, 2, {kVectorWord, 0, kVectorWord}, 2},
        {"maze IM 0: only RST values", 1, 0, {0xFF, 0xCA, 0xFF}, 2},
        {"main CPU: vector word whatever IM", 2, 0, {kVectorWord, kVectorWord, 0}, 2},
    };
    for (const IrqCase &c : cases) {
        SCOPED_TRACE(c.what);
        Z80TestMachine m;
        ASSERT_TRUE(z80LoadProgram(m.image.data(), m.image.size(), "interrupts", 0));
        m.image[kVectorWord] = 0x38;
        m.image[kMode] = c.mode;
        Z80Slice frame[] = {{2000, c.values[0]}, {2000, c.values[1]}, {2000, c.values[2]}, {0, 0}};
        m.s.sliceList = frame;
        gBusImage = &m.image;
        m.s.write = BusWrite;
        m.s.romTop = 0x8000; // main CPU: the program is ROM
        constexpr int kFrames = 10;
        for (int f = 0; f < kFrames; ++f) {
            if (c.build == 0) {
                if (f == 0)
                    z80Reset<Z80TestBuild>(m.s);
                z80RunFrame<Z80TestBuild>(m.s);
            } else if (c.build == 1) {
                if (f == 0)
                    z80Reset<Z80MazeBuild>(m.s);
                z80RunFrame<Z80MazeBuild>(m.s);
            } else {
                if (f == 0)
                    z80Reset<Z80MainBuild>(m.s);
                z80RunFrame<Z80MainBuild>(m.s);
            }
        }
        EXPECT_EQ(Word(m.image, kIrqCount) + PendingRoutine(m.s), kFrames * c.perFrame);
        EXPECT_GT(Word(m.image, kLoopCount), 100);
        EXPECT_EQ(Word(m.image, kIsrSp), 0xEFFC); // return address + HL: never nested, always returned
        EXPECT_TRUE(m.s.Iff1());                  // acceptance leaves IFF1 set
        if (c.build == 1) {
            EXPECT_GT(gBusWrites, 0);
        }
    }
}

TEST(Z80Programs, SoundCpuInterruptsEverySliceThroughF010) {
    Z80TestMachine m;
    ASSERT_TRUE(z80LoadProgram(m.image.data(), m.image.size(), "interrupts", 0));
    m.image[0xF010] = 0x38;
    m.image[kMode] = 2; // the mode does not matter to this build
    z80Reset<Z80SoundBuild>(m.s);
    for (int n = 0; n < 12; ++n)
        z80RunSoundSlice(m.s);
    EXPECT_EQ(m.s.pc, 0x0038); // the last slice's interrupt was just taken
    EXPECT_EQ(Word(m.image, kIrqCount) + PendingRoutine(m.s), 12);
    EXPECT_EQ(Word(m.image, kIsrSp), 0xEFFC);
    // 12 slices of 2,593 T-states were charged; the overrun of the last one is carried.
    EXPECT_LE(m.s.cycles, -1);
    EXPECT_GT(m.s.cycles, -24);
}

TEST(Z80Programs, SoundCpuDropsLowWritesAndReadsFloatingPorts) {
    Z80TestMachine m;
    ASSERT_TRUE(z80LoadProgram(m.image.data(), m.image.size(), "soundcpu", 0));
    const std::vector<uint8_t> before = m.image;
    z80Reset<Z80SoundBuild>(m.s);
    for (int n = 0; n < 4; ++n)
        z80RunSoundSlice(m.s);
    EXPECT_EQ(m.image[0x4000], 0);    // LD (0x4000),A dropped
    EXPECT_EQ(m.image[0x8002], 0x22); // LD (0x8002),A stored
    EXPECT_EQ(m.image[0x7FFF], 0);    // low byte of the word store dropped ...
    EXPECT_EQ(m.image[0x8000], 0x33); // ... high byte kept
    EXPECT_EQ(m.image[0x8010], 0xFF); // IN A,(n)
    EXPECT_EQ(m.image[0x8011], 0xFF); // IN B,(C)
    EXPECT_EQ(m.image[0x8012], 0x84); // flags of an IN of 0xFF: S, P/V
    EXPECT_TRUE(m.ports.empty());     // the board's hooks are never called
    for (size_t a = 0; a < 0x8000; ++a)
        ASSERT_EQ(m.image[a], before[a]) << "write below 0x8000 at " << a;
}

} // namespace
