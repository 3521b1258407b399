// Small programs assembled with binutils at build time run in the test build (predecoded loop and
// table loop) and give their known answers: CRC-32, multiply/divide routines, a sort and recursion.
#include <algorithm>
#include <string>

#include "M68kCaseRunner.h"
#include "testkit/cpu/m68k/M68kCode.h"

using namespace m68ktest;

namespace {

constexpr uint32_t kDone = 0xF00000;

std::vector<uint8_t> LoadProgram(const std::string& name) {
    const std::string path = std::string(M68K_PROGRAM_DIR) + "/" + name + ".bin";
    auto bytes = ReadM68kBinary(path);
    if (!bytes) ADD_FAILURE() << "cannot read " << path;
    return bytes.value_or(std::vector<uint8_t>{});
}

// Runs frames of 20 slices until the program writes its done marker; returns false on a time-out.
bool RunToDone(const std::string& name, int maxFrames = 2000) {
    FreshMachine();
    Board::LoadBytes(0, LoadProgram(name));
    Board::Reset();
    static int slices;
    slices = 0;
    Board::nextSlice = [] {
        cpu68.clocks = 5000;
        return ++slices % 20 == 0 ? 1 : 0;
    };
    for (int frame = 0; frame < maxFrames; ++frame) {
        Board::RunFrame();
        if (Board::ReadLong(kDone) == 1) return true;
    }
    return false;
}

}  // namespace

TEST(M68kPrograms, Crc32OfTheCheckString) {
    ASSERT_TRUE(RunToDone("crc32"));
    EXPECT_EQ(Board::ReadLong(0x2000), 0xCBF43926u);
}

TEST(M68kPrograms, MultiplyAndDivideRoutines) {
    ASSERT_TRUE(RunToDone("muldiv"));
    EXPECT_EQ(Board::ReadLong(0x2000), 123456u * 789u);
    EXPECT_EQ(Board::ReadLong(0x2004), 1000000007u / 13u);
    EXPECT_EQ(Board::ReadLong(0x2008), 1000000007u % 13u);
    EXPECT_EQ(Board::ReadLong(0x200C), static_cast<uint32_t>(-300 * 200));
    // DIVS -1000 / 7: quotient -142 in the low word, remainder -6 in the high word.
    EXPECT_EQ(Board::ReadLong(0x2010), (0xFFFAu << 16) | 0xFF72u);
}

TEST(M68kPrograms, InsertionSortOfSignedWords) {
    ASSERT_TRUE(RunToDone("sort"));
    std::vector<int16_t> want = {300, -5, 7, 32767, -32768, 0, 12, 12, -1, 999, 4, -200, 55, 1, 2, -3};
    std::sort(want.begin(), want.end());
    for (size_t i = 0; i < want.size(); ++i)
        EXPECT_EQ(static_cast<int16_t>(Board::ReadWord(0x3000 + 2 * static_cast<uint32_t>(i))), want[i]) << i;
}

TEST(M68kPrograms, RecursionWithStackFrames) {
    ASSERT_TRUE(RunToDone("recurse"));
    EXPECT_EQ(Board::ReadLong(0x2000), 6765u);
    EXPECT_EQ(Board::ReadLong(0x2004), 40320u);
    EXPECT_EQ(A(7), 0x10000u) << "every frame was unwound";
}

// The benchmark workloads, stepped one instruction at a time through the table: the instruction count of
// one run and the checksum of its last pass (the project's from an independent model of the program, the
// shared one's from its README).
TEST(M68kPrograms, MixedWorkloadCountAndResult) {
    struct Workload {
        const char* name;
        uint64_t instructions;
        uint32_t checksum;
    };
    const Workload workloads[] = {
        {"mixed68k", 3375332u, 0xF0E0D3DAu},
#ifdef M68K_SHARED_WORKLOAD
        {"mix68k", 29298285u, 0x68E5302Cu},
#endif
    };
    for (const Workload& w : workloads) {
        FreshMachine();
        Board::LoadBytes(0, LoadProgram(w.name));
        Board::Reset();
        uint64_t count = 0;
        while (Board::ReadLong(kDone) != 1 && count < 40000000) {
            Board::Step();
            ++count;
        }
        EXPECT_EQ(count, w.instructions) << w.name;
        EXPECT_EQ(Board::ReadLong(0x20000), w.checksum) << w.name;
    }
}

TEST(M68kPrograms, UnregisteredWordHoldsTheMachineWithAMessage) {
    FreshMachine();
    M68kCode code;
    code.ResetVectors(0x8000, 0x400).Org(0x400).Words({0x7001, 0x4AFC, 0x7002});  // MOVEQ; ILLEGAL; MOVEQ
    code.PlaceInto([](uint32_t a, uint8_t v) { Board::StoreByte(a, v); });
    Board::Reset();
    Board::nextSlice = [] {
        cpu68.clocks = 100;
        return 1;
    };
    Board::RunFrame();  // reset slice: MOVEQ #1
    Board::RunFrame();  // ILLEGAL holds
    Board::RunFrame();  // nothing more runs
    EXPECT_EQ(Board::holds, 1);
    EXPECT_EQ(Board::holdText.rfind("Whoa, bad opcode at 0x0402 (4afc)", 0), 0u) << Board::holdText;
    EXPECT_EQ(D(0), 1u) << "the word after the bad opcode never ran";
}
