// The first driver's board with assembled programs: the scan-line clock, its interrupts and VBLANK, the
// memory map's stored and dropped writes, the catch-up loop, the volatile-block rule and the voice chip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/ferrond/FerrondBoard.h"
#include "games/ferrond/FerrondHacks.h"
#include "testkit/cpu/m68k/M68kCode.h"

namespace {

// Globals, because the hooks Load installs are captureless lambdas that can reach only file-scope
// state.
std::vector<uint8_t> gImage;
// One handler slot per 16-bit program word, indexed by address / 2.
std::vector<OpcodeHandler> gPredecode;
// What the volatileHeld hook reports; false stands for a released volatile block.
bool gHeld = true;
// Counts the board's "\npredecoding..." prints, one per predecode of the block.
int gPredecodes = 0;
struct SoundOp {
    FerrondSoundOp op;
    int call, level;
    // Needed for EXPECT_EQ on vectors of SoundOp.
    bool operator==(const SoundOp &o) const { return op == o.op && call == o.call && level == o.level; }
};
std::vector<SoundOp> gSounds;

// Big-endian 32-bit read from the image, used for the program's counters at 0x3F0000 and 0x3F0004.
uint32_t longAt(uint32_t a) {
    return uint32_t(gImage[a]) << 24 | uint32_t(gImage[a + 1]) << 16 | uint32_t(gImage[a + 2]) << 8 |
           gImage[a + 3];
}

class FerrondBoardTest : public ::testing::Test {
protected:
    // Resets every global before each program: zeroed image and empty predecode table, the
    // volatile block held, and fresh hooks. The binary is copied to address 0, and only then are
    // the board initialised and reset.
    void Load(const char *program) {
        gImage.assign(kFerrondImageBytes, 0);
        gPredecode.assign(kFerrondProgramBytes / 2, nullptr);
        gHeld = true;
        gPredecodes = 0;
        gSounds.clear();
        FerrondBoard::volatileHeld = [] { return gHeld; };
        FerrondBoard::volatileBlock = [] { return gPredecode.data(); };
        FerrondBoard::print = [](const char *text) {
            gPredecodes += std::string(text) == "\npredecoding...";
        };
        gFerrondSound = [](FerrondSoundOp op, int call, int level) { gSounds.push_back({op, call, level}); };
        const auto bytes = ReadM68kBinary(std::string(FERROND_TEST_PROGRAMS) + "/" + program + ".bin");
        // ASSERT_TRUE returns from Load on an unreadable binary, so the test fails without a board
        // being started.
        ASSERT_TRUE(bytes.has_value()) << program;
        std::copy(bytes->begin(), bytes->end(), gImage.begin());
        ferrondInitBoard(gImage.data());
        FerrondBoard::ResetBoard();
    }
    // Puts native routines back on and clears every hook and the board's image, so the next test
    // starts from the same defaults.
    void TearDown() override {
        FerrondBoard::nativeRoutines = true;
        FerrondBoard::volatileHeld = nullptr;
        FerrondBoard::volatileBlock = nullptr;
        FerrondBoard::print = nullptr;
        gFerrondSound = nullptr;
        ferrondInitBoard(nullptr);
    }
};

TEST_F(FerrondBoardTest, TheScanLineClock) {
    Load("idle");
    cpu68.sr = 0x2700; // requests stay pending, so each one can be seen
    std::vector<int> requests;
    int64_t budget = 0;
    int ends = 0;
    for (int slice = 1; slice <= 480; ++slice) {
        const bool end = FerrondBoard::NextSlice();
        budget += cpu68.clocks;
        const bool vblank = (gImage[kFerrondStatus] & kFerrondVblankBit) != 0;
        // VBLANK reads 1 exactly in the slice that follows the frame end.
        EXPECT_EQ(vblank, end) << slice;
        EXPECT_EQ(gFerrondBoard.vblank, end);
        // Only the second frame is counted, so the frame that starts from reset adds nothing.
        if (cpu68.pendingLevel[4] && slice > 240)
            requests.push_back(gFerrondBoard.line);
        ends += end;
        // A request left pending is dropped when the blank ends, so clear nothing here but the lines.
        if (!end)
            cpu68.pendingLevel[4] = 0;
    }
    EXPECT_EQ(ends, 2);
    EXPECT_EQ(requests, (std::vector<int>{64, 128, 192, 0}));
    // Two frames: each 239 line slices of 497 cycles and one VBLANK slice of 17,900.
    EXPECT_EQ(budget, 2 * 136683);
}

TEST_F(FerrondBoardTest, APendingLevelFourDiesWithTheBlank) {
    Load("idle");
    cpu68.sr = 0x2700;
    gFerrondBoard.line = 239;
    ASSERT_EQ(FerrondBoard::NextSlice(), 1);
    EXPECT_EQ(cpu68.pendingLevel[4], 1);
    FerrondBoard::NextSlice();
    EXPECT_EQ(cpu68.pendingLevel[4], 0);
    EXPECT_EQ(gImage[kFerrondStatus] & kFerrondVblankBit, 0);
}

// After the first frame has predecoded once, each frame runs 240 slices while the program counts
// one VBLANK interrupt at 0x3F0000 and three line interrupts at 0x3F0004.
TEST_F(FerrondBoardTest, SteadyFramesRunTheProgramWithFourInterrupts) {
    Load("idle");
    FerrondBoard::RunFrame(); // the first frame starts from reset at line 0
    EXPECT_EQ(gPredecodes, 1);
    for (int frame = 0; frame < 10; ++frame) {
        const int slices = gFerrondBoard.slices;
        const uint32_t vblanks = longAt(0x3F0000), lines = longAt(0x3F0004);
        FerrondBoard::RunFrame();
        EXPECT_EQ(gFerrondBoard.slices - slices, 240);
        EXPECT_EQ(longAt(0x3F0000) - vblanks, 1u);
        EXPECT_EQ(longAt(0x3F0004) - lines, 3u);
    }
    // r[7] is D7; Run shows r[0..7] are the data registers and r[8..15] the address registers.
    EXPECT_GT(cpu68.r[7], 10000u);
}

TEST_F(FerrondBoardTest, OnlyRamAndTheEepromWindowStoreWrites) {
    Load("writes");
    const std::vector<uint8_t> before = gImage;
    FerrondBoard::RunFrame();
    // Checks the writes program reached its end before its stores are judged.
    ASSERT_EQ(gImage[0x3F0000], 1);
    struct Case {
        uint32_t address;
        bool stored;
    } cases[] = {{0x001000, false}, {0x200000, true},  {0x3FFFFF, true}, {0x400000, false}, {0x4FFFFF, false},
                 {0x480002, false}, {0x500000, true},  {0x500FFF, true}, {0x501000, false}, {0x640003, false},
                 {0x6C0000, false}, {0x6C0001, false}, {0x700000, false}};
    // Stored writes are 0x200000 to 0x3FFFFF and 0x500000 to 0x500FFF; every other address keeps
    // its loaded byte.
    for (const Case &c : cases)
        EXPECT_EQ(gImage[c.address], c.stored ? 0x5A : before[c.address]) << std::hex << c.address;
    // The status byte keeps its bits; only the board sets VBLANK.
    EXPECT_EQ(gImage[kFerrondStatus] & ~kFerrondVblankBit, before[kFerrondStatus] & ~kFerrondVblankBit);
}

TEST_F(FerrondBoardTest, CatchUpCrossesTheFrameEndWithoutStopping) {
    Load("idle");
    FerrondBoard::RunFrame();
    gFerrondBoard.line = 230;
    const int slices = gFerrondBoard.slices;
    const uint32_t vblanks = longAt(0x3F0000);
    FerrondBoard::RunInstructions(1);
    EXPECT_EQ(gFerrondBoard.slices - slices, 44);
    EXPECT_EQ(gFerrondBoard.line, 34);
    EXPECT_FALSE(gFerrondBoard.vblank);
    // The blank the last frame left in progress, and the one the catch-up crossed into.
    EXPECT_EQ(longAt(0x3F0000) - vblanks, 2u);
}

TEST_F(FerrondBoardTest, FiftyHertzRunsSixFramesOfSlicesInFive) {
    Load("idle");
    FerrondBoard::RunFrame();
    const int slices = gFerrondBoard.slices;
    // The glue's order over five displayed frames.
    for (int k = 1; k <= 4; ++k) {
        FerrondBoard::RunFrame();
        FerrondBoard::RunInstructions(k);
    }
    FerrondBoard::RunFrame();
    FerrondBoard::RunFrame();
    EXPECT_EQ(gFerrondBoard.slices - slices, 1440);
    EXPECT_EQ(gFerrondBoard.line, 0);
}

// With the block released a frame runs no slices and leaves registers, pc and the predecoded count
// as they were. Once the block is held again it is predecoded a second time and a full frame runs.
TEST_F(FerrondBoardTest, WithoutTheVolatileBlockTheCpuStandsStill) {
    Load("idle");
    FerrondBoard::RunFrame();
    gHeld = false;
    Cpu68State before = cpu68;
    const int slices = gFerrondBoard.slices;
    FerrondBoard::RunFrame();
    EXPECT_EQ(gFerrondBoard.slices, slices);
    EXPECT_EQ(std::vector<uint32_t>(cpu68.r, cpu68.r + 16), std::vector<uint32_t>(before.r, before.r + 16));
    EXPECT_EQ(cpu68.pc, before.pc);
    EXPECT_EQ(cpu68.predecoded, 0);
    // Held again: a fresh predecode (the host poisons a released block) and the program goes on.
    std::fill(gPredecode.begin(), gPredecode.end(), nullptr);
    gHeld = true;
    FerrondBoard::RunFrame();
    EXPECT_EQ(gPredecodes, 2);
    EXPECT_EQ(gFerrondBoard.slices - slices, 240);
    EXPECT_GT(cpu68.r[7], before.r[7]);
}

// The first byte selects a phrase: 0xEA (234) is call 0, 0xF4 is 10, and 0x85 (133) gives 133 −
// 234 + 256 = 155. In the second byte, bits 4, 5 and 6 pick the channel and the low nibble is the
// volume (0x1F gives 15, 0x2A gives 10). A byte with no channel bit cancels the selection.
TEST_F(FerrondBoardTest, VoiceChipPhrases) {
    Load("idle");
    using Op = FerrondSoundOp;
    struct Case {
        std::vector<uint8_t> bytes;
        std::vector<SoundOp> expected;
    } cases[] = {
        {{0xEA, 0x80}, {{Op::Play, 0, 0}, {Op::Volume, 0, 0}}},      // phrase byte 0xEA is call 0
        {{0xF4, 0x1F}, {{Op::Play, 10, 0}, {Op::Volume, 10, 15}}},   // bit 4: channel 3
        {{0xF4, 0x2A}, {{Op::Play, 10, 0}, {Op::Volume, 10, 10}}},   // bit 5: channel 2
        {{0x85, 0x8F}, {{Op::Play, 155, 0}, {Op::Volume, 155, 15}}}, // below 106 wraps, never negative
        {{0xF4, 0x0F}, {}},                                          // no channel bit: cancelled
        {{0xF4, 0x0F, 0x10}, {{Op::Stop, 0, 0}}},                    // the next byte stops channel 2
        {{0xF4, 0x40, 0x20}, {{Op::Play, 10, 0}, {Op::Volume, 10, 0}, {Op::Stop, 10, 0}}}, // channel 1
        {{0x07}, {}}, // a stop with no channel bit
    };
    for (const Case &c : cases) {
        // A fresh chip state per case, so no selection from one case carries into the next.
        gFerrondBoard.sound = SoundChipState{};
        gSounds.clear();
        for (uint8_t b : c.bytes)
            FerrondBoard::WriteIo(kFerrondSoundCommand, b, 1);
        EXPECT_EQ(gSounds, c.expected) << int(c.bytes[0]) << " " << int(c.bytes[1]);
    }
    // A status write with bit 0 clear drops a selection in progress.
    gSounds.clear();
    FerrondBoard::WriteIo(kFerrondSoundCommand, 0xF4, 1);
    // A status write with bit 0 clear, between the selection and its volume byte.
    FerrondBoard::WriteIo(kFerrondStatus, 0, 1);
    FerrondBoard::WriteIo(kFerrondSoundCommand, 0x80, 1);
    EXPECT_TRUE(gSounds.empty());
}

// A loop's starting state: registers and bytes of RAM.
struct LoopCase {
    const char *what;
    uint32_t pc;
    uint32_t d[8];
    uint32_t a[8];
    // Address and value pairs poked into the image after loading; d and a members left out are
    // zero.
    std::vector<std::pair<uint32_t, uint8_t>> bytes;
};

struct LoopResult {
    std::vector<uint32_t> registers;
    std::vector<uint8_t> ram;
    uint32_t pc;
};

class FerrondLoops : public FerrondBoardTest {
protected:
    // Loads the program afresh, so the native run and the game's own loop start from identical
    // images. Interrupts are masked so only the routine runs, for one frame.
    LoopResult Run(const LoopCase &c, bool native) {
        Load("loops");
        FerrondBoard::nativeRoutines = native;
        cpu68.sr = 0x2700;
        for (int i = 0; i < 8; ++i) {
            cpu68.r[i] = c.d[i];
            cpu68.r[8 + i] = c.a[i];
        }
        for (auto [address, value] : c.bytes)
            gImage[address] = value;
        cpu68.pc = c.pc;
        FerrondBoard::RunFrame();
        // Registers, the 2 MiB of RAM from 0x200000 and the final pc.
        return {std::vector<uint32_t>(cpu68.r, cpu68.r + 16),
                std::vector<uint8_t>(gImage.begin() + 0x200000, gImage.begin() + 0x400000), cpu68.pc};
    }
};

TEST_F(FerrondLoops, NativeRoutinesEndLikeTheGamesOwnLoops) {
    const uint32_t sp = 0x3F0000;
    const LoopCase cases[] = {
        {"run fill", kFerrondRunFill, {0xAB00FF, 20, 0x0100, 0, 3}, {0x210000, 0x200100}, {{0x210000, 5}}},
        {"run fill, one byte", kFerrondRunFill, {0, 0, 7, 0, 0}, {0x210000, 0x200100}, {{0x210000, 9}}},
        {"packed run", kFerrondPackedRun, {0x0123, 0, 0x40, 0, 6}, {0, 0x2001F0}, {}},
        {"fill span", kFerrondFillSpan, {0x77, 700, 0, 0, 5, 16}, {0, 0x200000}, {}},
        {"fill span, wide step", kFerrondFillSpan, {0x12, 40, 0, 0, 0, 600}, {0, 0x200008}, {}},
        {"scale rows",
         kFerrondScaleRows,
         {},
         {0, 0, 0, 0, 0, 0, 0, sp},
         {{sp + 41, 0x20},
          {sp + 42, 0x04},
          {sp + 47, 0x30},
          {sp + 51, 5},
          {sp + 55, 9},
          {0x21E000, 1},
          {0x21E001, 2},
          {0x21E002, 3},
          {0x21E003, 4},
          {0x21E004, 5}}},
        {"scale rows, none", kFerrondScaleRows, {}, {0, 0, 0, 0, 0, 0, 0, sp}, {{sp + 47, 0x10}}},
        {"clear flag", kFerrondClearFlag, {1, 2}, {}, {{kFerrondIdleFlag, 1}}},
    };
    for (const LoopCase &c : cases) {
        const LoopResult own = Run(c, false);
        const LoopResult native = Run(c, true);
        EXPECT_EQ(native.registers, own.registers) << c.what;
        // == inside EXPECT_TRUE, so a failure does not print both 2 MiB vectors.
        EXPECT_TRUE(native.ram == own.ram) << c.what;
        EXPECT_EQ(native.pc, own.pc) << c.what;
    }
}

TEST_F(FerrondLoops, ARowRunOfZeroWritesOneByte) {
    // A fill span with count word D1 = 0 writes one byte at 0x200010, leaves A1 at 0x200011 and
    // D1.w at 0xFFFF.
    const LoopResult r = Run({"", kFerrondFillSpan, {0x5A, 0, 0, 0, 9}, {0, 0x200010}, {}}, true);
    EXPECT_EQ(r.ram[0x10], 0x5A);
    EXPECT_EQ(r.ram[0x11], 0);
    EXPECT_EQ(r.registers[8 + 1], 0x200011u);
    EXPECT_EQ(r.registers[1] & 0xFFFF, 0xFFFFu);
}

TEST_F(FerrondLoops, ScaledRowsWithoutAStepEnd) {
    const uint32_t sp = 0x3F0000;
    // D1.w = 0 never brings the error term down: the bound ends the loop and the slice.
    const LoopResult r =
        Run({"", kFerrondScaleRows, {}, {0, 0, 0, 0, 0, 0, 0, sp}, {{sp + 41, 0x20}, {sp + 51, 3}}}, true);
    // The bound stops the routine at kFerrondScaleRowsDone with A1 advanced 512 and D6 at 65536,
    // and the byte at 0x20FFFF is left zero.
    EXPECT_EQ(r.pc, kFerrondScaleRowsDone);
    EXPECT_EQ(r.registers[8 + 1], 0x200000u + 512);
    EXPECT_EQ(r.ram[0xFFFF], 0);
    EXPECT_EQ(r.registers[6], 65536u);
}

// Each turn of the idle wait rotates D0 to D3 one place, so 240 turns restore 1, 2, 3, 4 and three
// turns give 4, 1, 2, 3. Setting the flag lets it leave at kFerrondIdleDone.
TEST_F(FerrondLoops, TheIdleWaitEndsEverySliceUntilTheFlagIsSet) {
    LoopCase c{"", kFerrondIdleWait, {1, 2, 3, 4}, {}, {}};
    Load("loops");
    cpu68.sr = 0x2700;
    for (int i = 0; i < 4; ++i)
        cpu68.r[i] = c.d[i];
    cpu68.pc = kFerrondIdleWait;
    FerrondBoard::RunFrame(); // predecodes, 240 slices: 240 turns
    EXPECT_EQ(cpu68.pc, kFerrondIdleWait);
    EXPECT_EQ(std::vector<uint32_t>(cpu68.r, cpu68.r + 4), (std::vector<uint32_t>{1, 2, 3, 4}));
    gFerrondBoard.line = 237; // three slices to the frame end: three turns
    FerrondBoard::RunFrame();
    EXPECT_EQ(std::vector<uint32_t>(cpu68.r, cpu68.r + 4), (std::vector<uint32_t>{4, 1, 2, 3}));
    gImage[kFerrondIdleFlag] = 1;
    FerrondBoard::RunFrame();
    EXPECT_EQ(cpu68.pc, kFerrondIdleDone);
}

// After a release and a fresh predecode, all six routine handlers sit in their slots again.
TEST_F(FerrondLoops, TheRoutinesReturnWithEveryPredecode) {
    Load("loops");
    cpu68.sr = 0x2700;
    FerrondBoard::RunFrame();
    EXPECT_EQ(gPredecode[kFerrondIdleWait / 2], &ferrondHackIdleWait);
    gHeld = false;
    FerrondBoard::RunFrame();
    std::fill(gPredecode.begin(), gPredecode.end(), nullptr); // the host poisons a released block
    gHeld = true;
    FerrondBoard::RunFrame();
    const std::pair<uint32_t, OpcodeHandler> installed[] = {
        {kFerrondIdleWait, &ferrondHackIdleWait},   {kFerrondClearFlag, &ferrondHackClearFlag},
        {kFerrondScaleRows, &ferrondHackScaleRows}, {kFerrondRunFill, &ferrondHackRunFill},
        {kFerrondPackedRun, &ferrondHackPackedRun}, {kFerrondFillSpan, &ferrondHackFillSpan}};
    for (auto [address, handler] : installed)
        EXPECT_EQ(gPredecode[address / 2], handler) << std::hex << address;
}

// The same opcode behaves as a hook only at its own address. 0x60F6 at 0x1A3AE takes 10 cycles
// with D0 = 0 and 14 with D0 = 1, but at 0x1A3B0 it takes 10 regardless. 0x303B at 0x1A1FC plays
// call 5, and at 0x1A1FE it plays nothing.
TEST_F(FerrondBoardTest, ProgramHooksAtTheirAddressesOnly) {
    Load("idle");
    struct Case {
        uint32_t address;
        uint16_t opcode;
        uint32_t d0;
        int cycles;
        std::vector<SoundOp> sounds;
    } cases[] = {
        {0x1A3AE, 0x60F6, 0, 10, {}}, {0x1A3AE, 0x60F6, 1, 14, {}},
        {0x1A3B0, 0x60F6, 1, 10, {}}, {0x1A1FC, 0x303B, 0, 14, {{FerrondSoundOp::Play, 5, 0}}},
        {0x1A1FE, 0x303B, 0, 14, {}},
    };
    for (const Case &c : cases) {
        gSounds.clear();
        gImage[c.address] = uint8_t(c.opcode >> 8);
        gImage[c.address + 1] = uint8_t(c.opcode);
        gImage[c.address + 2] = 0x10; // brief extension word of the PC-relative read: D1.w + 4
        gImage[c.address + 3] = 0x04;
        cpu68.pc = c.address;
        D(0) = c.d0;
        D(1) = 0;
        D(2) = 0x0105;
        EXPECT_EQ(FerrondBoard::Step(), c.cycles) << std::hex << c.address;
        EXPECT_EQ(gSounds, c.sounds) << std::hex << c.address;
    }
}

} // namespace
