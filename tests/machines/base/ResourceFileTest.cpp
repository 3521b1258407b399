// ReadResourceFile against a synthetic archive: whole entries, exact lengths, and buffers too small.
#include <gtest/gtest.h>

#include "machines/base/ResourceFile.h"
#include "tests/framework/FilesFixture.h"

namespace {

class ResourceFile : public FilesFixture {
protected:
    void SetUp() override {
        FilesFixture::SetUp();
        std::vector<uint8_t> rom(100);
        for (size_t i = 0; i < rom.size(); ++i)
            rom[i] = uint8_t(i + 1);
        testkit::writeSrArchive(discFile("T.SR"), {{"rom.bin", rom}, {"empty", {}}});
        ASSERT_EQ(srOpenArchive("T.SR"), 2);
    }
};

} // namespace

TEST_F(ResourceFile, ReadsWholeExactAndNeverPastTheBuffer) {
    struct Case {
        const char *name;
        int32_t length;
        size_t capacity;
        bool ok;
        size_t filled; // bytes of the pattern expected at the start of the buffer
    };
    const Case cases[] = {
        {"rom.bin", 0, 128, true, 100},    // whole entry
        {"rom.bin", -1, 100, true, 100},   // whole entry, exact fit
        {"rom.bin", 40, 128, true, 40},    // exact length
        {"rom.bin", 0, 64, false, 64},     // entry larger than the buffer
        {"rom.bin", 120, 128, false, 100}, // more asked than the entry has
        {"rom.bin", 80, 50, false, 50},    // length larger than the buffer
        {"missing", 0, 128, false, 0},     {"empty", 0, 16, true, 0},
    };
    for (const Case &c : cases) {
        std::vector<uint8_t> buffer(160, 0xEE);
        EXPECT_EQ(ReadResourceFile(c.name, buffer.data(), c.length, c.capacity), c.ok)
            << c.name << " " << c.length;
        for (size_t i = 0; i < buffer.size(); ++i) {
            const uint8_t want = i < c.filled ? uint8_t(i + 1) : 0xEE;
            ASSERT_EQ(buffer[i], want) << c.name << " " << c.length << " byte " << i;
        }
    }
}
