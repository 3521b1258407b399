// The same handlers under another build policy: a 23-bit build with stored RAM windows and an I/O decoder
// (the first module's layout). Each policy is instantiated in a file of its own, which keeps the compile
// time of each file short.
#include <gtest/gtest.h>

#include <vector>

#include "cpu/m68k/M68kCore.h"
#include "testkit/cpu/m68k/M68kCode.h"

namespace {

struct IoWrite {
    uint32_t address, value;
    int size;
};

struct WindowBoard : generic68<WindowBoard>, Cpu68BoardBase<0x7FFFFF> {
    static inline std::vector<uint8_t> image = std::vector<uint8_t>(0x800000, 0);
    static inline std::vector<IoWrite> writes;
    static inline int store = 0;
    static bool IsStoredWrite(uint32_t a) {
        return (a >= 0x200000 && a <= 0x3FFFFF) || (a >= 0x500000 && a <= 0x500FFF);
    }
    static int WriteIo(uint32_t a, uint32_t v, int size) {
        writes.push_back({a, v, size});
        return store;
    }
    static void Print(const char *) {}
    WindowBoard() { cpu68.memory = image.data(); }
};

} // namespace

TEST(M68kBuilds, TwentyThreeBitBuildWithStoredWindows) {
    WindowBoard board;
    std::fill(WindowBoard::image.begin(), WindowBoard::image.end(), 0);
    WindowBoard::StoreWord(0x7F0000, 0x2468);
    struct Case {
        uint32_t address;
        bool reachesBoard;
    };
    for (const Case &c : {Case{0x3FFFFF, false}, Case{0x500FFF, false}, Case{0x400000, true},
                          Case{0x501000, true}, Case{0x1FFFFF, true}}) {
        WindowBoard::writes.clear();
        WindowBoard::StoreByte(c.address, 0);
        M68kCode code(0x1000);
        code.Words({0x13C0}).Long(c.address); // MOVE.B D0,abs.L
        code.PlaceInto([](uint32_t a, uint8_t v) { WindowBoard::StoreByte(a, v); });
        cpu68.pc = 0x1000;
        D(0) = 0x5A;
        WindowBoard::Step();
        EXPECT_EQ(WindowBoard::writes.size(), c.reachesBoard ? 1u : 0u) << std::hex << c.address;
        EXPECT_EQ(WindowBoard::ReadByte(c.address), c.reachesBoard ? 0u : 0x5Au) << std::hex << c.address;
    }
    // Bits above the 23-bit mask are dropped for data addresses and jump targets alike.
    M68kCode code(0x1000);
    code.Words({0x3239, 0x00FF, 0x0000, 0x4EF9, 0x00FF, 0x2000}); // MOVE.W 0xFF0000,D1; JMP 0xFF2000
    code.PlaceInto([](uint32_t a, uint8_t v) { WindowBoard::StoreByte(a, v); });
    cpu68.pc = 0x1000;
    WindowBoard::Step();
    EXPECT_EQ(D(1) & 0xFFFF, 0x2468u);
    WindowBoard::Step();
    EXPECT_EQ(cpu68.pc, 0x7F2000u);
}
