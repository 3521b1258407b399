// The EEPROM window: the record codec, the nibble-addressed settings words, the load from file,
// snapshot or defaults, and the debug log's separator lines.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>
#include <vector>

#include "host/Options.h"
#include "machines/m68k/DebugLog.h"
#include "machines/m68k/EepromWindow.h"

namespace {

uint8_t slotOf(const uint8_t *record, int k) {
    return record[2 * k + 1];
}

TEST(EepromCodec, TenZerosAndTheEvenBytes) {
    uint8_t record[30];
    std::fill(record, record + 30, 0xAA);
    const uint8_t zeros[10] = {};
    EncodeEepromRecord(record, zeros);
    EXPECT_EQ(slotOf(record, 0), 0xFF);
    for (int k : {1, 2, 4, 8, 3, 14})
        EXPECT_EQ(slotOf(record, k), 0) << k;
    for (int i = 0; i < 30; i += 2)
        EXPECT_EQ(record[i], 0xAA) << i;
}

TEST(EepromCodec, RandomRoundTripsKeepTheCheckRules) {
    std::mt19937 random(1234);
    for (int n = 0; n < 200; ++n) {
        uint8_t record[30] = {}, data[10], back[10];
        for (uint8_t &b : data)
            b = uint8_t(random());
        EncodeEepromRecord(record, data);
        DecodeEepromRecord(record, back);
        ASSERT_EQ(std::vector<uint8_t>(data, data + 10), std::vector<uint8_t>(back, back + 10));
        // Check byte 2^b is the XOR of the slots with bit b; slot 0 makes the XOR of all 15 slots 0xFF.
        for (int b = 0; b < 4; ++b) {
            uint8_t x = 0;
            for (int k = 3; k < 15; ++k)
                if ((k & (1 << b)) && k != 4 && k != 8)
                    x ^= slotOf(record, k);
            EXPECT_EQ(slotOf(record, 1 << b), x);
        }
        uint8_t all = 0;
        for (int k = 0; k < 15; ++k)
            all ^= slotOf(record, k);
        EXPECT_EQ(all, 0xFF);
    }
}

// A 64 KB space with the window at 0x1000 and the decoded copy at 0x8000.
struct SmallSpace {
    std::vector<uint8_t> image = std::vector<uint8_t>(0x10000, 0);
    int32_t budget = 1000;
    static void Defaults(EepromWindow &w) {
        w.WriteNibbleWord(57, 0xC015);
        w.WriteNibbleWord(53, 0xE01F);
    }
    EepromWindow window{EepromLayout{0x1000, 0x8000, 3, 0x801E, 4, 10, "EEROM.Frr"}, &Defaults};
    SmallSpace() { window.Bind(image.data(), 0xFFFF, &budget); }
};

TEST(EepromWindow, NibbleWords) {
    SmallSpace s;
    struct Case {
        int n;
        uint16_t value;
        std::vector<int> bytes; // decoded bytes j, j+1 (, j+2) afterwards
    } cases[] = {
        {4, 0x1234, {0x34, 0x12}},
        {5, 0xABCD, {0xD0, 0xBC, 0x0A}},
        {0, 0xFFFF, {0xFF, 0xFF}},
    };
    for (const Case &c : cases) {
        std::fill(s.image.begin() + 0x8000, s.image.begin() + 0x8040, 0);
        s.window.FromRam();
        EXPECT_EQ(s.window.WriteNibbleWord(c.n, c.value), c.value) << c.n;
        for (size_t i = 0; i < c.bytes.size(); ++i)
            EXPECT_EQ(s.image[0x8000 + size_t(c.n / 2) + i], c.bytes[i]) << c.n << " byte " << i;
        // Every write re-encodes the three records: decoding the window gives the bytes back.
        uint8_t data[10];
        s.window.ReadRecord(c.n / 20, data);
        EXPECT_EQ(data[(c.n / 2) % 10], c.bytes[0]);
    }
    // Each byte read is charged to the CPU.
    const int32_t before = s.budget;
    s.window.ReadNibbleWord(4);
    EXPECT_EQ(s.budget, before - 8);
}

TEST(EepromWindow, NoFileGivesABlankWindowWithTheDefaultWords) {
    SmallSpace s;
    s.window.Load(); // no archive open: the file cannot be read
    EXPECT_EQ(s.window.fileReads, 1);
    EXPECT_EQ(s.window.ReadNibbleWord(57), 0xC015);
    EXPECT_EQ(s.window.ReadNibbleWord(53), 0xE01F);
    int blank = 0;
    for (int i = 90; i < 4096; ++i)
        blank += s.image[0x1000 + size_t(i)] == 0xFF;
    EXPECT_EQ(blank, 4096 - 90);
    // A later start restores the window as it was after that load, without reading the file again.
    s.image[0x1000 + 200] = 0x12;
    s.window.Load();
    EXPECT_EQ(s.window.fileReads, 1);
    EXPECT_EQ(s.image[0x1000 + 200], 0xFF);
    // A snapshot takes the blocks into records 4-13 and keeps the window for the next start.
    s.image[0x801E] = 0x77;
    s.window.Snapshot();
    s.image[0x1000 + 4 * 30 + 7] = 0;
    s.window.Load();
    uint8_t data[10];
    s.window.ReadRecord(4, data);
    EXPECT_EQ(data[0], 0x77);
}

TEST(DebugLog, OpeningTwiceLeavesTwoFilesOfTwoSeparatorLines) {
    const std::string dir =
        std::filesystem::temp_directory_path() / ("qvl_debuglog_" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    host::hostOptionsForTest().logDir = dir;
    DebugLog log;
    EXPECT_EQ(log.Open("first.log"), 1);
    EXPECT_EQ(log.Open("second.log"), 1);
    EXPECT_EQ(log.Close(), 1);
    EXPECT_EQ(log.Close(), 1);
    const std::string line(32, '-');
    for (const char *name : {"first.log", "second.log"}) {
        std::ifstream in(dir + "/" + name);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_EQ(text.str(), line + "\n" + line + "\n") << name;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
