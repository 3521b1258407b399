// The sound board's protocol, replayed: command writes, data writes and reply reads; the coin counters,
// the table dump and insertion, and the wheel bytes.
#include "AldFixture.h"

TEST(AldSoundBoard, ProtocolReplays) {
    // Each case is replayed on a reset board. The expected reads follow these patterns: an unknown
    // command answers 0xAA on every read, and a finished command answers 0x55 on every read.
    // Command 27 fills the counters from its data bytes in the order counter 2, 1, 0. For example,
    // the bytes 30, 7 and 2 leave 25, 7 and 2, because 30 ends at 25. A status read before all the
    // bytes arrive stops the command; in the early-end case only counter 2 gets its 5.
    struct Case {
        const char *name;
        std::vector<ReplayOp> ops;
        std::vector<int> counters; // 0, 1, 2 after the replay
    } cases[] = {
        {"0xFF after reset", {R(0xFF), R(0xFF)}, {0, 0, 0}},
        {"unknown command", {W(0x30), R(0xAA), R(0xAA)}, {0, 0, 0}},
        {"command 8", {W(8), R(0x6B), R(0x55), R(0x55)}, {0, 0, 0}},
        {"command 9", {W(9), R(0), R(0x55)}, {0, 0, 0}},
        {"command 10 then 0x37, read back by 11",
         {W(10), R(0xAA), W(0x37), R(0xC0), R(0x55), W(11), R(0x37), R(224), R(0), R(0), R(0), R(0x10),
          R(0x55)},
         {0, 0, 0}},
        {"command 27 sets the counters, 11 reports them",
         {W(27), R(0xAA), W(30), W(7), W(2), W(9), R(0x55), W(11), R(0), R(224), R(28), R(8)},
         {2, 7, 25}},
        {"command 12: bit 0 counter 1, bit 1 counter 0", {W(12), R(0xAA), W(3), R(0x55)}, {1, 1, 0}},
        {"command 12 with bit 1 only", {W(12), R(0xAA), W(2)}, {1, 0, 0}},
        {"command 14: only the second data byte counts",
         {W(27), R(0xAA), W(0), W(3), W(2), W(0), W(14), R(0xAA), W(0), W(0), W(0), W(0), W(0),
          W(0),  W(0),    W(0), W(0), W(0), W(0), W(0),  W(0),    W(0), W(0), W(0), W(0), R(0x55)},
         {1, 1, 0}},
        {"command 14 takes nothing from a counter at 0", {W(14), R(0xAA), W(0xFF), W(0)}, {0, 0, 0}},
        {"command 14 with the second byte's bits set",
         {W(27), R(0xAA), W(0), W(3), W(2), W(0), W(14), R(0xAA), W(0), W(7)},
         {2, 3, 0}},
        {"command 13's fixed pattern",
         {W(13), R(0), R(0), R(0xFF), R(0), R(0xFF), R(0), R(0xFF), R(0x55), R(0x55)},
         {0, 0, 0}},
        {"command 17: two data bytes", {W(17), R(0xAA), W(1), W(2), R(0xFF), R(0x55)}, {0, 0, 0}},
        {"command 22: six data bytes, then a new command",
         {W(22), R(0xAA), W(1), W(2), W(3), W(4), W(5), W(6), R(0x55), W(8), R(0x6B)},
         {0, 0, 0}},
        {"commands 21 and 26 take one data byte",
         {W(21), R(0xAA), W(8), R(0x55), W(26), R(0xAA), W(8), R(0x55)},
         {0, 0, 0}},
        // Their status read does not advance the step, so the next byte is a command of its own.
        {"commands 24 and 25 answer 0xAA",
         {W(24), R(0xAA), W(8), R(0x6B), W(25), R(0xAA), R(0xAA)},
         {0, 0, 0}},
        {"a status read ends a multi-byte command early",
         {W(27), R(0xAA), W(5), R(0x55), W(9), R(0)},
         {0, 0, 5}},
        {"11 after a status read of nothing",
         {W(11), R(0), R(224), R(0), R(0), R(0), R(0x10), R(0x55), R(0x55)},
         {0, 0, 0}},
    };
    // Each case gets its own fixture, so the counters and the protocol step start from reset and
    // do not carry over from the previous case.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AldFixture f;
        // The same settings go in before every replay, so the case results differ only by their
        // ops.
        f.inputs.ApplySettings(0, 0, 0, std::vector<uint8_t>{1, 2, 0, 0, 0, 2, 0, 0, 0, 0}.data(), 0);
        // Replay writes each W byte and checks each R read against its value; the counters are
        // checked only after the whole sequence has run.
        Replay(f.sound, c.ops);
        EXPECT_EQ(f.sound.counters[0], c.counters[0]);
        EXPECT_EQ(f.sound.counters[1], c.counters[1]);
        EXPECT_EQ(f.sound.counters[2], c.counters[2]);
    }
}

// A long reply gives a fixed run of bytes and then 0x55. The second block also shows that 0x55
// repeats after the run ends, instead of starting the run over.
TEST(AldSoundBoard, LongRunsEndWith0x55) {
    {
        AldFixture f;
        f.sound.WriteCommand(19);
        for (int i = 0; i < 30; ++i)
            ASSERT_EQ(f.sound.ReadReply(), 0) << "read " << i;
        EXPECT_EQ(f.sound.ReadReply(), 0x55);
    }
    {
        AldFixture f;
        f.sound.WriteCommand(20);
        for (int b = 0; b < 34; ++b)
            ASSERT_EQ(f.sound.ReadReply(), (b & 1) ? 0 : b + 1) << "read " << b;
        EXPECT_EQ(f.sound.ReadReply(), 0x55);
        EXPECT_EQ(f.sound.ReadReply(), 0x55);
    }
}

// Only bytes taken as commands reach the player: 0x37 is data for 10, and 1, 2, 3, 4 are the four
// data bytes of 27. Command 8 takes no data, so 10 right after it is a command, and 66 and 200
// come after 27's data is complete.
TEST(AldSoundBoard, EveryCommandBytePlaysItsCallAndDataBytesDoNot) {
    AldFixture f;
    Replay(f.sound, {W(8), W(10), R(0xAA), W(0x37), W(27), R(0xAA), W(1), W(2), W(3), W(4), W(66), W(200)});
    EXPECT_EQ(f.player.calls, (std::vector<int>{8, 10, 27, 66, 200}));
}

// Command 16 sends 30 entries of 6 bytes each, 180 bytes in all, then 0x55 at index 180. The
// second round reads the same bytes, which shows every dump starts again at entry 0.
TEST(AldSoundBoard, TheDumpGivesTheTableThen0x55AndStartsOverEachTime) {
    AldFixture f;
    for (int round = 0; round < 2; ++round) {
        f.sound.WriteCommand(16);
        std::vector<int> bytes;
        for (int i = 0; i < 181; ++i)
            bytes.push_back(f.sound.ReadReply());
        EXPECT_EQ(bytes[180], 0x55);
        for (int e = 0; e < 30; ++e) {
            const T11HiscoreEntry &d = kAldHiscoreDefaults[size_t(e)];
            // The score comes high byte first in the first three bytes of each entry; for example,
            // 0x00, 0x27, 0x10 gives 10000. The initials follow in bytes 3 to 5.
            const int score = bytes[6 * e] << 16 | bytes[6 * e + 1] << 8 | bytes[6 * e + 2];
            EXPECT_EQ(score, int(d.score)) << "entry " << e;
            EXPECT_EQ(bytes[6 * e + 3], d.initials[0]);
            EXPECT_EQ(bytes[6 * e + 5], d.initials[2]);
        }
    }
}

// Command 15 takes three score bytes, high byte first, then three initials. In the expected ranks
// an equal score goes below the entry it ties with, and one equal to the last entry does not get
// in at all.
TEST(AldSoundBoard, Command15InsertsWithTheGamesLogLines) {
    struct Case {
        const char *name;
        uint32_t score;
        int rank; // -1: not on the charts
    } cases[] = {
        {"a new best", 12345, 0},
        {"equal to the second ranks below it", 9900, 2},
        {"equal to the last is not on the charts", 7100, -1},
        {"above the last replaces it", 7101, 29},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        AldFixture f;
        // The captured log is shared across the loop, so it is cleared for each case; otherwise a
        // find could match lines left by an earlier case.
        capturedLog().clear();
        f.sound.insertLog = &captureLog;
        // For example, 12345 is 0x003039 and goes in as 0x00, 0x30, 0x39.
        Replay(f.sound, {W(15), R(0xAA), W(int(c.score >> 16)), W(int(c.score >> 8 & 0xFF)),
                         W(int(c.score & 0xFF)), W('Q'), W('V'), W('L'), R(0x55)});
        const std::string &log = capturedLog();
        EXPECT_NE(
            log.find("Adding new high score to table 0:Score(" + std::to_string(c.score) + ")Name(QVL)\n"),
            std::string::npos)
            << log;
        EXPECT_NE(log.find("Checking score " + std::to_string(c.score) + " against 30 entries in 0 table\n"),
                  std::string::npos);
        EXPECT_NE(log.find("Entry 0 is 10000\n"), std::string::npos);
        if (c.rank < 0) {
            EXPECT_NE(log.find("Appropriate Rank is 30\nNot on the charts\n"), std::string::npos) << log;
            // A score that does not make the charts leaves the last entry at 7100.
            EXPECT_EQ(f.store.GetScore(29, 0), 7100u);
            continue;
        }
        EXPECT_NE(log.find("Appropriate Rank is " + std::to_string(c.rank) + "\n"), std::string::npos) << log;
        EXPECT_EQ(log.find("Not on the charts"), std::string::npos);
        EXPECT_EQ(f.store.GetScore(c.rank, 0), c.score);
        char name[4] = {};
        f.store.GetInitials(c.rank, name, 4, 0);
        EXPECT_STREQ(name, "QVL");
    }
}

// Command 23 answers with the low byte of each player's wheel step twice, player 2 first: 0x1234
// gives 0x34 and -5 gives 0xFB. It then answers 0x55.
TEST(AldSoundBoard, Command23GivesTheWheelBytesOfPlayers2Then1Then0) {
    AldFixture f;
    f.sound.SetWheelStep(0, -5);
    f.sound.SetWheelStep(1, 2);
    f.sound.SetWheelStep(2, 0x1234);
    // Player 3 does not exist, so the replay expects only three pairs of bytes.
    f.sound.SetWheelStep(3, 9); // no such player: nothing changes
    Replay(f.sound, {W(23), R(0x34), R(0x34), R(2), R(2), R(0xFB), R(0xFB), R(0x55)});
}
