// The sound board's protocol, replayed: command writes, parameter writes and reply reads.
#include <string>

#include "BriskoFixture.h"

// Each case sets the credits and coin setting 11 before replaying. A purchase answers 0xC0 and
// takes the credits when there are enough: 2 credits buying 1 leaves 1. Otherwise it answers 0 and
// takes nothing: 1 credit buying 2 keeps 1. With setting 224 it answers 0xC0 but takes no credit.
// A count of 30 reads back through command 11 as 25.
TEST(BriskoSoundBoard, ProtocolReplays) {
    struct Case {
        const char *name;
        int credits;
        int coinSetting;
        std::vector<ReplayOp> ops;
        int creditsAfter;
    } cases[] = {
        {"0xFF after reset", 0, 0, {R(0xFF), R(0xFF)}, 0},
        {"unknown command", 0, 0, {W(0x30), R(0xAA), R(0xAA)}, 0},
        {"command 9", 0, 0, {W(9), R(0), R(0x55), R(0x55)}, 0},
        {"purchase with credits", 2, 0, {W(10), R(0xAA), W(1), R(0xC0), R(0x55)}, 1},
        {"purchase without credits", 0, 0, {W(10), R(0xAA), W(1), R(0), R(0x55)}, 0},
        {"purchase of two with one", 1, 0, {W(10), R(0xAA), W(2), R(0)}, 1},
        {"purchase in free play", 0, 224, {W(10), R(0xAA), W(3), R(0xC0)}, 0},
        {"credits to use 0x80 takes one", 3, 0, {W(10), R(0xAA), W(0x80), R(0xC0), W(11), R(1)}, 2},
        {"command 11",
         3,
         5,
         {W(10), R(0xAA), W(2), R(0xC0), W(11), R(2), R(5), R(4), R(0x40), R(0x82), R(0x55)},
         1},
        {"command 11 in free play", 3, 230, {W(11), R(0), R(230), R(8)}, 3},
        {"command 11 with more than 25", 30, 0, {W(11), R(0), R(0), R(100)}, 25},
        {"parameters of 12, 14, 26",
         0,
         0,
         {W(12), R(0xAA), W(7), R(0x55), W(14), R(0xAA), W(1), W(2), R(0x55), W(26), R(0xAA), W(9), R(0x55)},
         0},
        {"command 20", 0, 0, {W(20), R(0), R(0)}, 0},
        {"command 13 without a tune", 0, 0, {W(13), R(0), R(0x55)}, 0},
        {"a command after parameters", 0, 0, {W(12), R(0xAA), W(7), W(9), R(0)}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture per case, with the default option word set again, so credits and the
        // protocol step never carry over between cases.
        BriskoFixture f;
        f.sound.coins.count = c.credits;
        f.settings.SetSetting(11, c.coinSetting);
        f.settings.SetOptionWord(0x8240);
        Replay(f.sound, c.ops);
        EXPECT_EQ(f.sound.coins.count, c.creditsAfter);
    }
}

// Command 20 sends 26 zeros and command 21 sends 90 zeros; each then answers 0x55 on every later
// read.
TEST(BriskoSoundBoard, LongRunsEndWith0x55) {
    struct Case {
        int command;
        int zeros;
    } cases[] = {{20, 26}, {21, 90}};
    for (const Case &c : cases) {
        BriskoFixture f;
        f.sound.WriteCommand(static_cast<uint8_t>(c.command));
        for (int i = 0; i < c.zeros; ++i)
            ASSERT_EQ(f.sound.ReadReply(), 0) << c.command << " read " << i;
        EXPECT_EQ(f.sound.ReadReply(), 0x55);
        EXPECT_EQ(f.sound.ReadReply(), 0x55);
    }
}

TEST(BriskoSoundBoard, ScoresReachTheStore) {
    BriskoFixture f;
    // Command 15: 20001 (0x004E21) high byte first, then initials: rank 0 of table 0.
    Replay(f.sound, {W(15), R(0xAA), W(0x00), W(0x4E), W(0x21), W('A'), W('B'), W('C'), R(0x55)});
    // 20001 is above the default best of 20000, so it takes rank 0 and the old 20000 moves down to
    // rank 1.
    EXPECT_EQ(f.store.GetScore(0, 0), 20001u);
    EXPECT_EQ(f.store.GetScore(1, 0), 20000u);
    char name[4];
    f.store.GetInitials(0, name, 4, 0);
    EXPECT_STREQ(name, "ABC");
    // Command 16: 25 low byte first: between 26 and 24 of table 1.
    Replay(f.sound, {W(16), R(0xAA), W(25), W(0), W('X'), W('Y'), W('Z')});
    EXPECT_EQ(f.store.GetScore(5, 1), 25u);
    EXPECT_EQ(f.store.GetScore(6, 1), 25u);
    f.store.GetInitials(6, name, 4, 1);
    EXPECT_STREQ(name, "XYZ") << "an equal score goes below";
    EXPECT_EQ(f.player.calls, (std::vector<int>{15, 16})) << "parameter bytes are not sound calls";
}

// Command 17 sends 220 bytes. Table 0 comes first as 15 entries of 6 bytes, giving bytes 0 to 89:
// score high byte first, then the initials. Bytes 90 to 119 are zeros. Table 1 follows as 15
// entries of 5 bytes, giving bytes 120 to 194: two score bytes low byte first, then the initials.
// Bytes 195 to 219 are zeros.
TEST(BriskoSoundBoard, TableDumpSendsBothTablesThen0x55) {
    BriskoFixture f;
    f.store.SetEntry(0, 0x123456, "QRS", 0);
    f.store.SetEntry(14, 0xBEEF, "TUV", 1);
    for (int dump = 0; dump < 2; ++dump) {
        SCOPED_TRACE(dump);
        f.sound.WriteCommand(17);
        std::vector<uint8_t> bytes;
        for (int i = 0; i < 220; ++i)
            bytes.push_back(f.sound.ReadReply());
        EXPECT_EQ(f.sound.ReadReply(), 0x55);
        EXPECT_EQ(f.sound.ReadReply(), 0x55);
        EXPECT_EQ((std::vector<uint8_t>(bytes.begin(), bytes.begin() + 6)),
                  (std::vector<uint8_t>{0x12, 0x34, 0x56, 'Q', 'R', 'S'}));
        EXPECT_EQ(bytes[6], 19500 >> 16);
        EXPECT_EQ(bytes[7], (19500 >> 8) & 0xFF);
        for (int i = 90; i < 120; ++i)
            EXPECT_EQ(bytes[i], 0) << i;
        EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 120, bytes.begin() + 125)),
                  (std::vector<uint8_t>{30, 0, 'A', 'D', 'D'}));
        // Entry 14 of table 1 starts at 120 + 14 * 5 = 190, and 0xBEEF is sent as 0xEF, 0xBE.
        EXPECT_EQ((std::vector<uint8_t>(bytes.begin() + 190, bytes.begin() + 195)),
                  (std::vector<uint8_t>{0xEF, 0xBE, 'T', 'U', 'V'}));
        for (int i = 195; i < 220; ++i)
            EXPECT_EQ(bytes[i], 0) << i;
        f.sound.ReadReply(); // a left-over read does not shift the next dump
    }
}

// Command 23 sends the spin's low and high bytes (-3 gives 0xFD, 0xFF), then the two further
// inputs, then 0x55. Reading clears the spin and the first further input but keeps the second.
TEST(BriskoSoundBoard, SpinLatchAndClear) {
    BriskoFixture f;
    f.sound.spin = -3;
    f.sound.furtherInputs[0] = 7;
    f.sound.furtherInputs[1] = 9;
    Replay(f.sound, {W(23), R(0xFD), R(0xFF), R(7), R(9), R(0x55)});
    EXPECT_EQ(f.sound.spin, 0);
    EXPECT_EQ(f.sound.furtherInputs[0], 0);
    EXPECT_EQ(f.sound.furtherInputs[1], 9);
    f.sound.spin = 5;
    // In the second read the spin of 5 gives 5 and 0, the cleared first input gives 0, and the
    // kept second input still gives 9.
    Replay(f.sound, {W(23), R(5), R(0), R(0), R(9)});
}

// Two separate fixtures each issue command 24 three times, reading two bytes and then 0x55 each
// time. Equal sequences show the replies repeat run to run, and a sequence that is not one value
// six times shows they vary.
TEST(BriskoSoundBoard, RandomRepliesRepeatRunToRun) {
    BriskoFixture a, b;
    std::vector<int> first, second;
    for (BriskoFixture *f : {&a, &b}) {
        std::vector<int> &out = f == &a ? first : second;
        for (int i = 0; i < 3; ++i) {
            f->sound.WriteCommand(24);
            out.push_back(f->sound.ReadReply());
            out.push_back(f->sound.ReadReply());
            EXPECT_EQ(f->sound.ReadReply(), 0x55);
        }
    }
    EXPECT_EQ(first, second);
    EXPECT_NE(first, std::vector<int>(6, first[0]));
}

TEST(BriskoSoundBoard, ResetLineAndSampleLoadingClearCredits) {
    BriskoFixture f;
    f.sound.WriteCommand(9);
    f.sound.coins.count = 4;
    // After the word write to 0x15A0, the pending command 9 is dropped: the next read answers
    // 0xFF, as after reset, and the credits are cleared. MachineReset clears them as well.
    t11WriteWord(f.board.cpu, 0x15A0, 0);
    EXPECT_EQ(f.sound.ReadReply(), 0xFF);
    EXPECT_EQ(f.sound.coins.count, 0);
    f.sound.coins.count = 4;
    f.board.MachineReset();
    EXPECT_EQ(f.sound.coins.count, 0);
}

TEST(BriskoSoundBoard, EveryCommandByteIsASoundCall) {
    BriskoFixture f;
    // Every byte taken as a command reaches the player, including 255. The 2 is the parameter of
    // purchase command 10 and is not a call.
    Replay(f.sound, {W(9), W(10), R(0xAA), W(2), W(74), W(75), W(255)});
    EXPECT_EQ(f.player.calls, (std::vector<int>{9, 10, 74, 75, 255}));
}
