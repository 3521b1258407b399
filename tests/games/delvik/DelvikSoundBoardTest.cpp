// DELVIK's sound-board protocol, replayed.
#include <string>

#include "DelvikFixture.h"

// Each case presets credits, setting 11 and option word 0x1235, then replays writes W and expected
// reads R. In these replays 0xAA follows a command that waits for bytes and 0x55 follows a
// finished exchange: command 3 answers 123 then 0x55. Purchases with 0 credits succeed when
// setting 11 is 224; command 6 reports 25 credits when 40 are held and leaves the count at 25.
TEST(DelvikSoundBoard, ProtocolReplays) {
    struct Case {
        const char *name;
        int credits;
        int coinSetting;
        std::vector<ReplayOp> ops;
        int creditsAfter;
    } cases[] = {
        {"0xFF after reset", 0, 0, {R(0xFF), R(0xFF)}, 0},
        {"unknown command", 0, 0, {W(0x40), R(0xAA), R(0xAA)}, 0},
        {"command 3", 0, 0, {W(3), R(123), R(0x55)}, 0},
        {"command 4", 0, 0, {W(4), R(0), R(0x55)}, 0},
        {"purchase with credits", 2, 0, {W(5), R(0xAA), W(2), R(0xC0), R(0x55)}, 0},
        {"purchase without credits", 1, 0, {W(5), R(0xAA), W(2), R(0), R(0x55)}, 1},
        {"purchase in free play", 0, 224, {W(5), R(0xAA), W(1), R(0xC0)}, 0},
        {"credits to use 0x80", 2, 0, {W(5), R(0xAA), W(0x80), R(0xC0), W(6), R(1)}, 1},
        {"command 6", 3, 9, {W(6), R(0), R(9), R(12), R(0x35), R(0x55)}, 3},
        {"command 6 in free play", 3, 250, {W(6), R(0), R(250), R(8)}, 3},
        {"command 6 with more than 25", 40, 0, {W(6), R(0), R(0), R(100)}, 25},
        {"command 7", 0, 0, {W(7), R(0), R(0xF7), R(7), R(0xF7), R(7), R(0x55)}, 0},
        {"command 9: fourteen bytes, the fifteenth a command",
         0,
         0,
         {W(9), R(0xAA), W(1), W(2), W(3), W(4), W(5), W(6), W(7), W(8), W(9), W(10), W(11), W(12), W(13),
          W(14), R(0x55), W(3), R(123)},
         0},
        {"command 12", 0, 0, {W(12), R(0xAA), W(1), W(2), R(0x55), R(0), R(0x55), W(4), R(0)}, 0},
        {"commands 16, 17, 19",
         0,
         0,
         {W(16), R(0xAA), W(1), R(0x55), W(17), R(0xAA), W(1), W(2), W(3), W(4), R(0x55), W(19), R(0xAA),
          W(5), W(3), R(123)},
         0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DelvikFixture f;
        f.sound.coins.count = c.credits;
        // Setting 11 is the coin setting; 224 and 250 act as free play in these cases.
        f.settings.SetSetting(11, c.coinSetting);
        f.settings.SetOptionWord(0x1235);
        Replay(f.sound, c.ops);
        EXPECT_EQ(f.sound.coins.count, c.creditsAfter);
    }
}

// Command 14 answers 1 through 20 in order, and then 0x55.
TEST(DelvikSoundBoard, CountingReplies) {
    DelvikFixture f;
    f.sound.WriteCommand(14);
    for (int i = 1; i <= 20; ++i)
        EXPECT_EQ(f.sound.ReadReply(), i);
    EXPECT_EQ(f.sound.ReadReply(), 0x55);
}

// The first byte after command 10 selects the table: 0 to 59 table 0, 60 table 1, 130 and 179
// table 2, and 180 and above store nothing. The score bytes 0, 0x4E, 0x20 make 0x004E20, which is
// 20000, and 'N','E','W' are the initials.
TEST(DelvikSoundBoard, ScoresByTable) {
    struct Case {
        int first;
        int table; // -1: ignored
    } cases[] = {{0, 0}, {59, 0}, {60, 1}, {130, 2}, {179, 2}, {180, -1}, {240, -1}, {255, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.first);
        DelvikFixture f;
        std::vector<std::string> lines;
        f.sound.log = [&lines](const std::string &line) { lines.push_back(line); };
        Replay(f.sound,
               {W(10), R(0xAA), W(c.first), W(0), W(0x4E), W(0x20), W('N'), W('E'), W('W'), R(0x55)});
        for (int t = 0; t < 3; ++t) {
            const uint32_t top = f.store.GetScore(0, t);
            EXPECT_EQ(top, t == c.table ? 20000u : kDelvikHiscoreDefaults[10 * t].score) << t;
        }
        // An ignored entry logs exactly one line; a stored one logs none.
        EXPECT_EQ(lines.size(), c.table < 0 ? 1u : 0u);
    }
}

// Command 11 sends 180 bytes, three tables of ten entries at six bytes each (three score bytes,
// high first, then three initials). Table 2 comes first, and the last six bytes are table 0's
// entry 9. Dumping twice shows a dump leaves the tables as they were.
TEST(DelvikSoundBoard, DumpSendsTablesTwoOneZeroThen0x55) {
    DelvikFixture f;
    f.store.SetEntry(9, 0x010203, "XYZ", 0);
    for (int dump = 0; dump < 2; ++dump) {
        SCOPED_TRACE(dump);
        f.sound.WriteCommand(11);
        std::vector<uint8_t> bytes;
        for (int i = 0; i < 180; ++i)
            bytes.push_back(f.sound.ReadReply());
        EXPECT_EQ(f.sound.ReadReply(), 0x55);
        const uint32_t first = kDelvikHiscoreDefaults[20].score; // table 2, entry 0
        EXPECT_EQ(bytes[0], (first >> 16) & 0xFF);
        EXPECT_EQ(bytes[1], (first >> 8) & 0xFF);
        EXPECT_EQ(bytes[2], first & 0xFF);
        EXPECT_EQ(bytes[3], kDelvikHiscoreDefaults[20].initials[0]);
        EXPECT_EQ((std::vector<uint8_t>(bytes.end() - 6, bytes.end())),
                  (std::vector<uint8_t>{1, 2, 3, 'X', 'Y', 'Z'}));
    }
}

// The 1 that answers command 5 is data and is not played; 28 and 154 after it are played as calls.
TEST(DelvikSoundBoard, EveryCommandByteIsASoundCall) {
    DelvikFixture f;
    Replay(f.sound, {W(3), W(5), R(0xAA), W(1), W(28), W(154)});
    EXPECT_EQ(f.player.calls, (std::vector<int>{3, 5, 28, 154}));
}
