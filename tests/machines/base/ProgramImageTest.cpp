// The one rule every board loads its program by: the archive's first entry of the name, at least the
// board's program size, else an error naming archive and member with nothing of the program loaded.
#include <gtest/gtest.h>

#include "machines/base/ProgramImage.h"
#include "tests/framework/FilesFixture.h"

namespace {

std::vector<uint8_t> counting(size_t size, uint8_t first) {
    std::vector<uint8_t> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = uint8_t(first + i);
    return bytes;
}

} // namespace

using ProgramImageRule = FilesFixture;

TEST_F(ProgramImageRule, FirstMatchAtLeastTheBoardsSizeElseAnErrorNamingTheMember) {
    // The second "twice.bin" is whole; a lookup takes the first, which is short.
    testkit::writeSrArchive(discFile("P.SR"), {{"whole.bin", counting(64, 1)},
                                               {"long.bin", counting(80, 2)},
                                               {"short.bin", counting(63, 3)},
                                               {"twice.bin", counting(10, 4)},
                                               {"twice.bin", counting(64, 5)},
                                               {"again.bin", counting(64, 6)},
                                               {"again.bin", counting(10, 7)},
                                               {"empty.bin", {}}});
    ASSERT_EQ(srOpenArchive("P.SR"), 8);
    const std::string error = " is missing or shorter than 64 bytes";
    struct Case {
        const char *member;
        uint8_t first; // the loaded program's first byte (0: not loaded)
    };
    const Case cases[] = {{"whole.bin", 1}, {"long.bin", 2},  {"short.bin", 0},   {"twice.bin", 0},
                          {"again.bin", 6}, {"empty.bin", 0}, {"missing.bin", 0}, {nullptr, 0}};
    for (const Case &c : cases) {
        const std::string name = c.member ? c.member : "(none)";
        SCOPED_TRACE(name);
        std::vector<uint8_t> buffer(64, 0xEE);
        std::string failure;
        EXPECT_EQ(LoadProgramImage(c.member, buffer.data(), buffer.size(), failure), c.first != 0);
        if (c.first) {
            EXPECT_EQ(failure, "");
            EXPECT_EQ(buffer, counting(64, c.first));
        } else {
            EXPECT_EQ(failure, "P.SR: the program image " + name + error);
            EXPECT_EQ(buffer, std::vector<uint8_t>(64, 0)) << "nothing of a short program is left to run";
        }
        // A board that maps a program of any length from a least size up.
        const ProgramImage image = ReadProgramImage(c.member, 64, 72);
        EXPECT_EQ(image.failure, failure);
        EXPECT_EQ(image.bytes.size(), c.first == 2 ? 72u : c.first ? 64u : 0u);
    }
    // A board that asks for no bytes takes even an empty entry as whole, and nothing is copied.
    std::vector<uint8_t> untouched(4, 0xEE);
    std::string none;
    EXPECT_TRUE(LoadProgramImage("empty.bin", untouched.data(), 0, none)) << none;
    EXPECT_EQ(untouched, std::vector<uint8_t>(4, 0xEE));
    // An archive that cannot be opened is named the same way.
    srCloseArchive();
    EXPECT_EQ(srOpenArchive("NONE.SR"), -1);
    std::vector<uint8_t> buffer(64);
    std::string failure;
    EXPECT_FALSE(LoadProgramImage("whole.bin", buffer.data(), buffer.size(), failure));
    EXPECT_EQ(failure, "NONE.SR: the program image whole.bin" + error);
}
