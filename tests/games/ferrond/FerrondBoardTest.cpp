// The first driver's board with assembled programs: the scan-line clock, its interrupts and VBLANK, the
// memory map's stored and dropped writes, the catch-up loop, the volatile-block rule and the voice chip.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "games/ferrond/FerrondBoard.h"
#include "testkit/cpu/m68k/M68kCode.h"

namespace {

std::vector<uint8_t> gImage;
std::vector<OpcodeHandler> gPredecode;
bool gHeld = true;
int gPredecodes = 0;
struct SoundOp {
    FerrondSoundOp op;
    int call, level;
    bool operator==(const SoundOp &o) const { return op == o.op && call == o.call && level == o.level; }
};
std::vector<SoundOp> gSounds;

uint32_t longAt(uint32_t a) {
    return uint32_t(gImage[a]) << 24 | uint32_t(gImage[a + 1]) << 16 | uint32_t(gImage[a + 2]) << 8 |
           gImage[a + 3];
}

class FerrondBoardTest : public ::testing::Test {
protected:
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
        ASSERT_TRUE(bytes.has_value()) << program;
        std::copy(bytes->begin(), bytes->end(), gImage.begin());
        ferrondInitBoard(gImage.data());
        FerrondBoard::ResetBoard();
    }
    void TearDown() override {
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
    EXPECT_GT(cpu68.r[7], 10000u);
}

TEST_F(FerrondBoardTest, OnlyRamAndTheEepromWindowStoreWrites) {
    Load("writes");
    const std::vector<uint8_t> before = gImage;
    FerrondBoard::RunFrame();
    ASSERT_EQ(gImage[0x3F0000], 1);
    struct Case {
        uint32_t address;
        bool stored;
    } cases[] = {{0x001000, false}, {0x200000, true},  {0x3FFFFF, true}, {0x400000, false}, {0x4FFFFF, false},
                 {0x480002, false}, {0x500000, true},  {0x500FFF, true}, {0x501000, false}, {0x640003, false},
                 {0x6C0000, false}, {0x6C0001, false}, {0x700000, false}};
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
        gFerrondBoard.sound = SoundChipState{};
        gSounds.clear();
        for (uint8_t b : c.bytes)
            FerrondBoard::WriteIo(kFerrondSoundCommand, b, 1);
        EXPECT_EQ(gSounds, c.expected) << int(c.bytes[0]) << " " << int(c.bytes[1]);
    }
    // A status write with bit 0 clear drops a selection in progress.
    gSounds.clear();
    FerrondBoard::WriteIo(kFerrondSoundCommand, 0xF4, 1);
    FerrondBoard::WriteIo(kFerrondStatus, 0, 1);
    FerrondBoard::WriteIo(kFerrondSoundCommand, 0x80, 1);
    EXPECT_TRUE(gSounds.empty());
}

} // namespace
