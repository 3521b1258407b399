// The same handlers under another build policy: a 22-bit build without predecode whose table loop tests
// the budget every sixth instruction and whose catch-up runs a fraction of the budget. Each policy is
// instantiated in a file of its own, which keeps the compile time of each file short.
#include <gtest/gtest.h>

#include <vector>

#include "cpu/m68k/M68kCore.h"
#include "testkit/cpu/m68k/M68kCode.h"

namespace {

struct TableOnlyBoard : generic68<TableOnlyBoard>, Cpu68BoardBase<0x3FFFFF> {
    static constexpr uint32_t kPredecodeEnd = 0;
    static constexpr int kTableUnroll = 6;
    static constexpr bool kFastMoves = false;
    static constexpr Cpu68CatchUp kCatchUp = Cpu68CatchUp::BudgetFraction;
    static inline std::vector<uint8_t> image = std::vector<uint8_t>(0x400000, 0);
    static inline int slices = 0;
    static int NextSlice() {
        ++slices;
        cpu68.clocks = 100;
        return 1;
    }
    static void Print(const char *) {}
    TableOnlyBoard() { cpu68.memory = image.data(); }
};

} // namespace

TEST(M68kBuilds, TableOnlyBuildTestsTheBudgetEverySixthInstruction) {
    TableOnlyBoard board;
    std::fill(TableOnlyBoard::image.begin(), TableOnlyBoard::image.end(), 0);
    M68kCode code;
    code.ResetVectors(0x8000, 0x400).Org(0x400);
    for (int i = 0; i < 40; ++i)
        code.Word(0x5281); // ADDQ.L #1,D1
    code.PlaceInto([](uint32_t a, uint8_t v) { TableOnlyBoard::StoreByte(a, v); });
    TableOnlyBoard::Reset();
    cpu68.clocks = 8;
    TableOnlyBoard::RunFrame(); // no volatile block needed: the build has no predecode
    EXPECT_EQ(D(1), 6u) << "a group of six runs before the first budget test";
    EXPECT_EQ(TableOnlyBoard::slices, 1);
    EXPECT_EQ(cpu68.opcodeTable[0x7000], &TableOnlyBoard::OpMoveq) << "no single-form handlers in this build";

    // Catch-up: until the budget has dropped by 2/5 of its value at entry.
    cpu68.clocks = 100;
    const uint32_t before = D(1);
    TableOnlyBoard::RunInstructions(2);
    EXPECT_EQ(D(1) - before, 10u);
    EXPECT_EQ(cpu68.clocks, 60);
}
