// 6800 programs assembled with crasm at build time: computations with known answers, and a sound
// program that turns a latched command into a known DAC sample sequence.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Cpu8TestMachine.h"
#include "testkit/cpu/cpu8/M6809Encoder.h"

namespace {

void LoadProgram(const std::string& name) {
    std::memset(m6800Image, 0, sizeof m6800Image);
    std::string error;
    ASSERT_TRUE(LoadSRecords(Cpu8ProgramPath(name), m6800Image, &error)) << error;
    m6800State = M6800State{};
    m6800Command = m6800NextCommand = kM6800NoCommand;
}

TEST(M6800Programs, CrcMultiplySortAndRecursion) {
    LoadProgram("m6800_programs.s19");
    int calls = 0;
    while (m6800Image[0x0050] != 0xA5 && calls < 200000) {
        m6800Run(1);
        ++calls;
    }
    ASSERT_EQ(m6800Image[0x0050], 0xA5) << "program did not finish; PC at " << m6800Disassemble(m6800State.pc);

    // CRC-16/CCITT of "123456789" is 0x29B1.
    EXPECT_EQ(m6800Image[0x10] << 8 | m6800Image[0x11], 0x29B1);

    const int factors[][2] = {{0, 0}, {1, 255}, {255, 255}, {12, 11}, {200, 3}, {128, 2}, {17, 15}, {99, 100}};
    for (int i = 0; i < 8; ++i) {
        const int product = m6800Image[0x30 + 2 * i] << 8 | m6800Image[0x31 + 2 * i];
        EXPECT_EQ(product, factors[i][0] * factors[i][1]) << factors[i][0] << " x " << factors[i][1];
    }

    std::vector<uint8_t> values = {200, 3, 77, 77, 0, 255, 128, 127, 1, 64, 32, 250, 9, 160, 45, 90};
    std::sort(values.begin(), values.end());
    EXPECT_EQ(std::vector<uint8_t>(m6800Image + 0x100, m6800Image + 0x110), values);

    EXPECT_EQ(m6800Image[0x22] << 8 | m6800Image[0x23], 610) << "fib(15)";
    EXPECT_EQ(m6800State.sp, 0x07FF) << "the recursion left the stack balanced";
}

class M6800Sound : public ::testing::Test {
protected:
    void SetUp() override {
        LoadProgram("m6800_sound.s19");
        // The board's reset: 1,000 calls let the sound program start before any command.
        for (int i = 0; i < 1000; ++i) m6800Run(3);
    }
    static int Sample(int dac) { return (255 - dac) * 16; }
};

TEST_F(M6800Sound, IdleProgramIsSilent) {
    for (int i = 0; i < 10; ++i) EXPECT_EQ(m6800Run(3), 0);
}

TEST_F(M6800Sound, CommandGivesAStaircaseOfFourSampleSteps) {
    m6800Command = 0x30;
    std::vector<int> samples;
    for (int i = 0; i < 42; ++i) samples.push_back(m6800Run(3));
    EXPECT_EQ(m6800Image[0x0402], 0x30);
    EXPECT_EQ(samples[0], Sample(0x30)) << "the command takes effect in the sample that takes it";
    // After the first step the DAC falls by one every 81 cycles: exactly every fourth sample.
    std::vector<int> runs;
    int dac = 0x30, run = 0;
    for (int s : samples) {
        if (s == Sample(dac)) {
            ++run;
            continue;
        }
        ASSERT_EQ(s, Sample(dac - 1)) << "the DAC moves one step at a time";
        runs.push_back(run);
        --dac;
        run = 1;
    }
    ASSERT_GE(runs.size(), 8u);
    for (size_t i = 1; i < runs.size(); ++i) EXPECT_EQ(runs[i], 4) << "step " << i;
}

TEST_F(M6800Sound, SecondCommandWaitsOneSampleAndAThirdReplacesIt) {
    m6800Command = 0x05;
    m6800NextCommand = 0x09;
    EXPECT_EQ(m6800Run(3), Sample(0x05));
    EXPECT_EQ(m6800Command, 0x09);
    EXPECT_EQ(m6800NextCommand, kM6800NoCommand);
    EXPECT_EQ(m6800Run(3), Sample(0x09));
    EXPECT_EQ(m6800Command, kM6800NoCommand);

    // A third command arriving while the first still waits replaces the second in the latch.
    m6800Command = 0x10;
    m6800NextCommand = 0x11;
    m6800NextCommand = 0x12;
    EXPECT_EQ(m6800Run(3), Sample(0x10));
    EXPECT_EQ(m6800Run(3), Sample(0x12));
    EXPECT_EQ(m6800Command, kM6800NoCommand);
}

} // namespace
