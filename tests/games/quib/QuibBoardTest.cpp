// QUIB's vertical-blank board: the 22-bit address space, the table loop that tests the budget every sixth
// instruction, the voice chip's ports, no VBLANK bit, and the program patch of every load.
#include <gtest/gtest.h>

#include <vector>

#include "games/quib/QuibBoard.h"
#include "testkit/cpu/m68k/M68kCode.h"

namespace {

std::vector<uint8_t> gImage;
struct ChipWrite {
    bool reset;
    uint8_t command;
};
std::vector<ChipWrite> gChip;

class QuibBoardTest : public ::testing::Test {
protected:
    void SetUp() override {
        gImage.assign(kQuibImageBytes, 0);
        gChip.clear();
        QuibBoard::Bind(gImage.data());
        QuibBoard::print = [](const char *) {};
        QuibBoard::chipWrite = [](bool reset, uint8_t command) { gChip.push_back({reset, command}); };
    }
    void TearDown() override {
        QuibBoard::chipWrite = nullptr;
        QuibBoard::print = nullptr;
        QuibBoard::Bind(nullptr);
    }
};

} // namespace

TEST_F(QuibBoardTest, AddressesAreDecodedOn22Bits) {
    gImage[0x3E0000] = 0x12;
    gImage[0x3E0001] = 0x34;
    EXPECT_EQ(QuibBoard::ReadWord(0x7E0000), 0x1234u);
    EXPECT_EQ(QuibBoard::ReadWord(0xFE0000), 0x1234u);
    QuibBoard::WriteWord(0x7E0002, 0xABCD);
    EXPECT_EQ(gImage[0x3E0002], 0xAB);
    EXPECT_EQ(gImage[0x3E0003], 0xCD);
    // A long at the top of the image is decided by its first address and wraps inside the image.
    QuibBoard::WriteLong(0x3FFFFE, 0x11223344);
    EXPECT_EQ(gImage[0x3FFFFE], 0x11);
    EXPECT_EQ(gImage[0x3FFFFF], 0x22);
    EXPECT_EQ(gImage[0], 0x33);
    EXPECT_EQ(gImage[1], 0x44);
}

TEST_F(QuibBoardTest, TheTableLoopTestsTheBudgetEverySixthInstruction) {
    M68kCode code;
    code.ResetVectors(0x3FF000, 0x400).Org(0x400);
    for (int i = 0; i < 40; ++i)
        code.Word(0x5281); // ADDQ.L #1,D1
    code.PlaceInto([](uint32_t a, uint8_t v) { gImage[a] = v; });
    QuibBoard::ResetBoard();
    struct Case {
        int32_t budget;
        uint32_t instructions;
    } cases[] = {{1, 6}, {8, 6}, {24, 6}, {25, 12}, {48, 12}, {49, 18}};
    for (const Case &c : cases) {
        QuibBoard::SetPC(0x400);
        D(1) = 0;
        cpu68.clocks = c.budget;
        QuibBoard::state.vblank = true; // the next slice end finishes the frame
        QuibBoard::RunFrame();
        EXPECT_EQ(D(1), c.instructions) << "budget " << c.budget;
        EXPECT_EQ(cpu68.clocks, kVblankDisplayCycles);
    }
}

TEST_F(QuibBoardTest, TheVoiceChipPortsAndTheStatusBytes) {
    struct Case {
        uint32_t address;
        int size;
        uint32_t value;
        std::vector<std::pair<bool, int>> chip; // (reset, command)
    } cases[] = {
        {kQuibSoundCommand, 1, 0xEA, {{false, 0xEA}}},
        {kQuibSoundCommand - 1, 2, 0x0080, {{false, 0x80}}},
        {kQuibInputs0, 1, 0xFE, {{true, 0}}},
        {kQuibInputs0, 1, 0x01, {}},
        {kQuibInputs0 + 1, 1, 0x00, {}},
    };
    for (const Case &c : cases) {
        gChip.clear();
        gImage[c.address] = 0x5A;
        if (c.size == 1)
            QuibBoard::WriteByte(c.address, c.value);
        else
            QuibBoard::WriteWord(c.address, c.value);
        ASSERT_EQ(gChip.size(), c.chip.size()) << std::hex << c.address;
        for (size_t i = 0; i < c.chip.size(); ++i) {
            EXPECT_EQ(gChip[i].reset, c.chip[i].first);
            EXPECT_EQ(gChip[i].command, c.chip[i].second);
        }
        EXPECT_EQ(gImage[c.address], 0x5A) << "never stored";
    }
    // No VBLANK or sound-ready bit: the state is kept and the bytes are left alone.
    gImage[kQuibInputs1] = 0xFF;
    QuibBoard::SetVblank(true);
    QuibBoard::SetSoundReady(1);
    EXPECT_TRUE(QuibBoard::state.vblank);
    EXPECT_EQ(QuibBoard::GetSoundReady(), 0);
    QuibBoard::SetSwitchBit(1);
    EXPECT_EQ(gImage[kQuibInputs1], 0xF7);
    EXPECT_EQ(QuibBoard::GetSwitchBit(), 1);
}

TEST_F(QuibBoardTest, EveryProgramLoadIsPatched) {
    std::fill(gImage.begin() + 0xC2C8, gImage.begin() + 0xC2D6, 0xEE);
    quibPatchProgram(gImage.data());
    const uint8_t want[] = {0xEE, 0xEE, 0x00, 0x02, 0x77, 0x6E, 0xEE,
                            0xEE, 0x00, 0x03, 0x5C, 0x92, 0xEE, 0xEE};
    for (size_t i = 0; i < sizeof want; ++i)
        EXPECT_EQ(gImage[0xC2C8 + i], want[i]) << std::hex << 0xC2C8 + i;
}
