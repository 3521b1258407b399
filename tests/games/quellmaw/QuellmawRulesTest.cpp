// The maze module's rules: settings, START credits, pad bits, the active-player vote, the BCD table and
// its transfer to and from the persistent data.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "games/quellmaw/MazeBoard.h"
#include "games/quellmaw/MazeMachine.h"
#include "games/quellmaw/MazeRules.h"
#include "framework/state/PersistentDataManager.h"

namespace {

// Tests the maze module's rule layer through shared board state: gMazeBoard's input ports and
// gMazeImage's memory, which mazeInitBoard resets before each test and again before each case that
// reuses the board. A MazeMachine turns a 180-byte settings record into lives, the extended and
// expensive flags, the player count and port 3. PressStart and the pad functions write the credits
// and ports 0 to 2, and GetActivePlayers votes over readings taken once per frame. Two-byte BCD
// score entries move between the board image and a cPersistentDataManager according to settings
// byte 2.
class QuellmawRules : public ::testing::Test {
protected:
    void SetUp() override { mazeInitBoard(); }
};

TEST_F(QuellmawRules, Settings) {
    // Each row is one settings record and what ApplySettingsFrom must leave behind: lives byte 2
    // with bonus byte 1 gives 5 lives, both flags set and port 3 at 0xFF, while lives byte 9,
    // beyond the other rows, leaves lives at 0 and port 3 at 0xCF; only the wireless row reports
    // two players.
    struct Case {
        int lives; // settings byte 3
        int bonus; // settings byte 4
        bool wireless;
        int32_t wantLives; // 0: unchanged from 0
        uint8_t extended, expensive;
        uint8_t port13;
        int32_t players;
    };
    const Case cases[] = {
        {0, 0, false, 2, 0, 1, 0xDF, 1}, {1, 0, false, 3, 0, 0, 0xCF, 1}, {2, 1, false, 5, 1, 1, 0xFF, 1},
        {3, 1, true, 7, 1, 0, 0xEF, 2},  {9, 0, false, 0, 0, 0, 0xCF, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.lives);
        // ApplySettingsFrom writes the global port, so without this reset a case would start from
        // the port value the previous case left.
        mazeInitBoard();
        MazeMachine m;
        uint8_t record[180] = {};
        record[3] = uint8_t(c.lives);
        record[4] = uint8_t(c.bonus);
        m.ApplySettingsFrom(record, c.wireless);
        EXPECT_EQ(m.lives, c.wantLives);
        EXPECT_EQ(m.extended, c.extended);
        EXPECT_EQ(m.expensive, c.expensive);
        EXPECT_EQ(m.players, c.players);
        EXPECT_EQ(gMazeBoard.input[3], c.port13);
    }
    // Without a record only the player count changes.
    mazeInitBoard();
    MazeMachine m;
    m.lives = 3;
    m.ApplySettingsFrom(nullptr, false);
    EXPECT_EQ(m.lives, 3);
    EXPECT_EQ(gMazeBoard.input[3], 0xEF);
}

TEST_F(QuellmawRules, StartCredits) {
    struct Case {
        int32_t players;
        uint8_t extended;
        uint8_t credits, port10;
    };
    // Credits are the player count, doubled when extended is set: 1, 2, 2 and 4. One player clears
    // bit 5 of port 0 (0xDF), two players clear bit 6 (0xBF).
    const Case cases[] = {{1, 0, 1, 0xDF}, {1, 1, 2, 0xDF}, {2, 0, 2, 0xBF}, {2, 1, 4, 0xBF}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.players * 10 + c.extended);
        mazeInitBoard();
        MazeMachine m;
        m.players = c.players;
        m.extended = c.extended;
        m.PressStart();
        EXPECT_EQ(gMazeImage[kMazeCredits], c.credits);
        EXPECT_EQ(gMazeBoard.input[0], c.port10);
        gMazeImage[kMazeCredits] = 0;
        m.PressStart(); // the start bit stays cleared
        EXPECT_EQ(gMazeBoard.input[0], c.port10);
    }
}

TEST_F(QuellmawRules, PadBits) {
    struct Case {
        const char *name;
        uint32_t buttons;
        uint8_t port; // from 0xEF
    };
    // Each case starts from a 0xEF port: pad left (0x100) clears bit 2, stick right (0x2000) bit
    // 3, up (0x40 or 0x400) bit 0, stick down (0x800) bit 1 and cross (0x40000) bit 5; in
    // "everything" left, up and fire win, so 0xEF becomes 0xEE, then 0xEA, then 0xCA.
    const Case cases[] = {
        {"nothing", 0, 0xEF},
        {"pad left", 0x100, 0xEB},
        {"left and right: left wins", 0x300, 0xEB},
        {"stick left, pad right: left wins", 0x1200, 0xEB},
        {"stick right", 0x2000, 0xE7},
        {"up and down: up wins", 0xC0, 0xEE},
        {"stick up", 0x400, 0xEE},
        {"stick down", 0x800, 0xED},
        {"cross fires", 0x40000, 0xCF},
        {"START and other buttons leave the port alone", 0x10 | 0x80000 | 0x1, 0xEF},
        {"everything", 0x43FD0, 0xCA},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(mazePadPort(0xEF, c.buttons), c.port);
        // Released inputs set their bits again; bits 4, 6 and 7 are the port's own.
        EXPECT_EQ(mazePadPort(mazePadPort(0x1F, c.buttons), 0), 0x3F);
    }
    MazeMachine m;
    m.ApplyPadButtons(0, 0x100); // pad 0 -> port 0x12
    m.ApplyPadButtons(1, 0x40);  // pad 1 -> port 0x11
    EXPECT_EQ(gMazeBoard.input[2], 0xEB);
    EXPECT_EQ(gMazeBoard.input[1], 0xEE);
    // Passing no buttons restores bit 2, so port 2 is back at 0xEF.
    m.ApplyPadButtons(0, 0);
    EXPECT_EQ(gMazeBoard.input[2], 0xEF);
}

TEST_F(QuellmawRules, ActivePlayers) {
    struct Case {
        int32_t players;
        std::vector<int> readings; // per frame: 1 = player 1 in, 2 = player 2 in, 3 = both
        uint32_t want;
    };
    // The result is the reading seen most often in the last seven frames, ties going to the
    // smaller value: in the first row 3 appears three times against two each for 1 and 0, in the
    // second 1 and 3 tie at three and 1 wins; with one player a reading of 3 counts as 1.
    const Case cases[] = {
        {2, {1, 1, 3, 3, 0, 0, 3}, 3}, {2, {1, 1, 1, 3, 3, 3, 0}, 1}, // a tie goes to the smaller value
        {2, {3, 3, 3, 3, 2, 2, 2}, 3}, {1, {3, 3, 3, 3, 3, 3, 3}, 1}, // player 2 counts only with two players
        {2, {0, 0, 0, 0, 3, 3, 3}, 0},
    };
    for (const Case &c : cases) {
        mazeInitBoard();
        MazeMachine m;
        m.players = c.players;
        uint32_t got = 0;
        for (int r : c.readings) {
            gMazeImage[kMazePlayer1] = r & 1;
            // Player 2's byte is 5 rather than 1, and the first row's result of 3 shows such a
            // value counts as in.
            gMazeImage[kMazePlayer2] = (r & 2) ? 5 : 0;
            // Each reading in these cases comes with the flag set, so each frame adds exactly one
            // reading to the vote.
            m.frameFlag = 1;
            got = m.GetActivePlayers();
        }
        EXPECT_EQ(got, c.want);
    }
    // Only one reading a frame, however often the framework asks.
    mazeInitBoard();
    MazeMachine m;
    gMazeImage[kMazePlayer1] = 1;
    for (int frame = 0; frame < 3; ++frame) {
        m.frameFlag = 1;
        for (int ask = 0; ask < 5; ++ask)
            m.GetActivePlayers();
    }
    EXPECT_EQ(m.GetActivePlayers(), 0u) << "three readings of 1 against four of 0";
    // A fourth flagged reading of 1 now outweighs the three zeros left in the seven-frame window.
    m.frameFlag = 1;
    EXPECT_EQ(m.GetActivePlayers(), 1u);
}

TEST(QuellmawScores, BcdEntries) {
    struct Case {
        uint32_t score;
        uint8_t high, low; // bytes at +1 and +0
        uint32_t readBack;
    };
    // An entry keeps the score divided by 100 as four BCD digits, high pair at +1: 12345 loses its
    // last two digits and reads back as 12300, and 1500000 is capped at 0x99 0x99, read back as
    // 999900.
    const Case cases[] = {
        {12300, 0x01, 0x23, 12300},   {12345, 0x01, 0x23, 12300},    {0, 0x00, 0x00, 0},
        {999900, 0x99, 0x99, 999900}, {1500000, 0x99, 0x99, 999900}, {100, 0x00, 0x01, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.score);
        // Both bytes start at 0xEE, so each case proves the write touched both, zeros included.
        uint8_t entry[2] = {0xEE, 0xEE};
        mazeWriteScore(entry, c.score);
        EXPECT_EQ(entry[1], c.high);
        EXPECT_EQ(entry[0], c.low);
        EXPECT_EQ(mazeReadScore(entry), c.readBack);
    }
    // Entries are two bytes, five to a board: board 1 rank 4 lies 1 * 10 + 4 * 2 = 18 bytes past
    // board 0 rank 0.
    EXPECT_EQ(mazeScoreAddress(0, 0), 0xD304);
    EXPECT_EQ(mazeScoreAddress(1, 4), 0xD304 + 18);
}

// Scores move between the board and the persistent data by settings byte 2: the custom setting keeps
// both boards in variant 2 (entries 0-4 and 5-9), the others in variants 1 and 0.
TEST_F(QuellmawRules, TransferByVariant) {
    struct Case {
        uint8_t preset; // settings byte 2
        int variant[2], firstEntry[2];
    };
    const Case cases[] = {{0, {2, 2}, {0, 5}}, {1, {1, 0}, {0, 0}}, {3, {1, 0}, {0, 0}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(int(c.preset));
        cPersistentDataManager store;
        store.DefineAllHighScoreTables();
        store.GetGameSettings(kQuellmawGameIndex)[2] = c.preset;
        mazeInitBoard();
        for (int board = 0; board < 2; ++board)
            for (int rank = 0; rank < 5; ++rank)
                mazeWriteScore(gMazeImage + mazeScoreAddress(board, rank),
                               uint32_t(100000 * (board + 1) + 100 * rank));
        MazeMachine m;
        m.SaveHighScoresTo(store);
        for (int board = 0; board < 2; ++board)
            for (int rank = 0; rank < 5; ++rank) {
                uint32_t score = 0;
                char *name = nullptr;
                ASSERT_EQ(store.GetHighScore(kQuellmawGameIndex, 0, &name, c.firstEntry[board] + rank, &score,
                                             c.variant[board]),
                          1);
                // Only the low 30 bits are compared, so whatever the store keeps in the top two
                // bits does not affect the check.
                EXPECT_EQ(score & 0x3FFFFFFF, uint32_t(100000 * (board + 1) + 100 * rank))
                    << "board " << board << " rank " << rank;
            }
        // And back into a cleared board.
        mazeInitBoard();
        // Loading into the cleared board reverses the mapping, so equal values show both
        // directions use the same variant and entry for each board.
        m.LoadHighScoresFrom(store);
        for (int board = 0; board < 2; ++board)
            for (int rank = 0; rank < 5; ++rank)
                EXPECT_EQ(mazeReadScore(gMazeImage + mazeScoreAddress(board, rank)),
                          uint32_t(100000 * (board + 1) + 100 * rank));
    }
}

TEST_F(QuellmawRules, WirelessPlayStoresNothing) {
    cPersistentDataManager store;
    store.DefineAllHighScoreTables();
    std::vector<uint8_t> before(store.GetData(), store.GetData() + 26176);
    // Byte 25988 is set to 1 in both the store and the snapshot of its first 26176 bytes, so the
    // comparison sees only what SaveHighScoresTo writes; a 50000 score on board 0 must leave every
    // byte as it was.
    store.GetData()[25988] = 1;
    before[25988] = 1;
    mazeWriteScore(gMazeImage + mazeScoreAddress(0, 0), 50000);
    MazeMachine m;
    m.SaveHighScoresTo(store);
    EXPECT_EQ(std::memcmp(before.data(), store.GetData(), before.size()), 0);
}

} // namespace
