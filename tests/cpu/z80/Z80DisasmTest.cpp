#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "cpu/z80/Z80Core.h"

namespace {

// The disassembler only serves failure messages, but it must name what this core executes and read
// any byte sequence without running past the instruction.
TEST(Z80Disassembler, NamesTheFormsThisCoreExecutes) {
    struct Case {
        std::vector<uint8_t> bytes;
        const char *text;
        int length;
    };
    const Case cases[] = {
        {{0x3E, 0x12}, "LD A,12h", 2},
        {{0xDD, 0x66, 0xFE}, "LD H,(IX-02h)", 3},
        {{0xDD, 0x65}, "LD IXh,IXl", 2},
        {{0xFD, 0xCB, 0x05, 0x00}, "RLC B", 4},
        {{0xDD, 0xCB, 0x05, 0x06}, "RLC (IX+05h)", 4},
        {{0xDD, 0xED, 0x6B, 0x34, 0x12}, "LD IX,(1234h)", 5},
        {{0xDD, 0x00}, "prefix", 1},
        {{0xED, 0x70}, "NOP*", 2},
        {{0xED, 0xB0}, "LDIR", 2},
        {{0x18, 0xFE}, "JR 0100h", 2},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> image(0x10000, 0);
        std::copy(c.bytes.begin(), c.bytes.end(), image.begin() + 0x100);
        int length = 0;
        EXPECT_EQ(z80Disassemble(image.data(), 0x100, &length), c.text);
        EXPECT_EQ(length, c.length) << c.text;
    }
    // Every opcode of every page, also at the top of the address space.
    std::vector<uint8_t> image(0x10000, 0);
    for (int prefix : {0x00, 0xCB, 0xED, 0xDD, 0xFD}) {
        for (int op = 0; op < 256; ++op) {
            uint16_t at = 0xFFFE;
            image[at] = uint8_t(prefix ? prefix : op);
            image[0xFFFF] = uint8_t(op);
            int length = 0;
            EXPECT_FALSE(z80Disassemble(image.data(), at, &length).empty());
            EXPECT_GE(length, 1);
            EXPECT_LE(length, 5);
        }
    }
}

} // namespace
