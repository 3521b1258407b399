// KRELLOS's game side without a module: input bytes, players and game in progress, sound commands and
// the sample table, preset choice, names and the score transfers against an in-memory persistent block.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/state/PersistentDataManager.h"
#include "games/krellos/KrellosBoard.h"
#include "games/krellos/KrellosRules.h"
#include "games/krellos/KrellosScores.h"
#include "games/krellos/KrellosSound.h"

namespace {

// Each case maps a pad bitmask to an active-low input byte: 0xFF when nothing is pressed, and each
// control clears one bit. Start and circle share bit 0, and the pad's and stick's right (0x200,
// 0x2000) both clear bit 4, so 0x40 (up) gives 0x7F. Opposite directions pressed together clear
// both of their bits: left with right (0x3300) clears bits 4 and 5, giving 0xCF.
TEST(KrellosInputs, PadBitsIntoTheActiveLowByte) {
    struct Case {
        uint32_t pad;
        uint8_t byte;
    } cases[] = {
        {0, 0xFF},
        {0x10, 0xFE},            // start
        {0x80000, 0xFE},         // circle
        {0x40000, 0xFD},         // cross
        {0x2000000, 0xFB},       // right shoulder
        {0x1000000, 0xF7},       // left shoulder
        {0x200, 0xEF},           // right (pad)
        {0x2000, 0xEF},          // right (stick)
        {0x100, 0xDF},           // left
        {0x80, 0xBF},            // down
        {0x40, 0x7F},            // up
        {0x1100 | 0x2200, 0xCF}, // left and right together clear both
        {0x440 | 0x880, 0x3F},   // so do up and down
    };
    // The pad is streamed in hex, so a failing case names its mask as written in the table.
    for (const Case &c : cases)
        EXPECT_EQ(krellosInputByte(c.pad), c.byte) << std::hex << c.pad;
}

// Players come back as a bitmask, bit 0 for player 1 and bit 1 for player 2, so states {2, 5} give
// 3. A state of 8 counts as activity for the game-in-progress result but not as a player. A mode
// word of 0x8000 or more, negative as a signed word, gives no players and no game even when both
// states are 1.
TEST(KrellosInputs, PlayersAndGameInProgressFromTheStateBytes) {
    struct Case {
        uint8_t p1, p2;
        uint16_t mode;
        uint32_t players;
        int inProgress;
    } cases[] = {
        {0, 0, 0, 0, 0},      {1, 0, 0, 1, 1},      {0, 3, 0, 2, 1},
        {2, 5, 0x7FFF, 3, 1}, {8, 0, 0, 0, 1},      // 8 is not a player, but is activity
        {8, 8, 0, 0, 1},      {1, 1, 0x8000, 0, 0}, // a negative mode word: nobody, no game
        {0, 0, 0xFFFF, 0, 0},
    };
    // A 16-byte zeroed program is enough to power the board on and give gKrellos a memory map,
    // whose state bytes each case then overwrites.
    std::vector<uint8_t> program(16, 0);
    krellosPowerOn(program.data(), program.size());
    MemoryPageTable &m = gKrellos.memory;
    for (const Case &c : cases) {
        m.WriteByte(kKrellosPlayer1State, c.p1);
        m.WriteByte(kKrellosPlayer2State, c.p2);
        m.WriteWord(kKrellosModeWord, c.mode);
        const KrellosGameState s = krellosReadState(m);
        EXPECT_EQ(krellosActivePlayers(s), c.players) << int(c.p1) << "," << int(c.p2) << " mode " << c.mode;
        EXPECT_EQ(krellosGameInProgress(s), c.inProgress)
            << int(c.p1) << "," << int(c.p2) << " mode " << c.mode;
    }
}

// The callbacks given to the decoder are lambdas that capture nothing, so they append to these
// globals, which each case clears before it runs.
std::vector<int> gPlayed;
std::vector<int> gReplies;

// Command 9 replies 0xAA and the byte after it is echoed back, so 9, 9, 9 gives 0xAA, 9, 0xAA.
// Commands 3, 4, 5 and 7 reply 0 and 6 replies 0xFA. Command 194 plays the remembered music plus
// 256 (191 gives 447, 193 gives 449); 194 and 189 clear that memory. After 188, a 194 plays plain
// 194.
TEST(KrellosSoundCommands, RepliesEchoAndRememberedMusic) {
    struct Case {
        std::vector<uint8_t> commands;
        std::vector<int> replies;
        std::vector<int> calls;
    } cases[] = {
        {{9, 0x33}, {0xAA, 0x33}, {}},
        {{9, 9, 9}, {0xAA, 9, 0xAA}, {}},
        {{3, 4, 5, 7, 6}, {0, 0, 0, 0, 0xFA}, {}},
        {{191, 194}, {}, {191, 447}},
        {{190, 194, 194}, {}, {190, 446, 194}}, // 194 forgets the music
        {{193, 100, 194}, {}, {193, 100, 449}}, // other commands keep it
        {{191, 189, 194}, {}, {191, 189, 194}}, // 189 forgets
        {{188, 194}, {}, {188, 194}},           // 188 is remembered but has no ending
        {{196, 181, 100, 8}, {}, {196, 181, 100, 8}},
    };
    for (const Case &c : cases) {
        gPlayed.clear();
        gReplies.clear();
        KrellosSoundDecoder d;
        d.reply = [](uint8_t v) { gReplies.push_back(v); };
        d.play = [](int call) { gPlayed.push_back(call); };
        for (uint8_t command : c.commands)
            d.Command(command);
        EXPECT_EQ(gReplies, c.replies) << int(c.commands[0]);
        EXPECT_EQ(gPlayed, c.calls) << int(c.commands[0]);
    }
}

// The table is walked until the id -1 sentinel and each record is indexed by its call id. The
// ASSERTs stop the walk before an id outside 0-511 could index byCall, and a second record for an
// id fails the test. Kinds 3, 5, 14 and 19 name a file "krellos-<call>.wav"; kind 20 instead
// carries another call in param, 447 pointing to 191 and 189 to 188.
TEST(KrellosSoundCommands, TheTableHoldsEachCallOnce) {
    const sSoundListEntry *t = krellosSoundTable();
    std::vector<const sSoundListEntry *> byCall(512, nullptr);
    int records = 0;
    for (; t->id != -1; ++t, ++records) {
        ASSERT_GE(t->id, 0);
        ASSERT_LT(t->id, 512);
        EXPECT_EQ(byCall[size_t(t->id)], nullptr) << "call " << t->id << " twice";
        byCall[size_t(t->id)] = t;
    }
    EXPECT_EQ(records, 219);
    struct Case {
        int call, kind;
        const char *name; // null: no file
        int param;
    } cases[] = {
        {12, 3, "krellos-12.wav", 0},   {249, 3, "krellos-249.wav", 0},  {20, 5, "krellos-20.wav", 0},
        {129, 5, "krellos-129.wav", 0}, {191, 14, "krellos-191.wav", 0}, {184, 19, "krellos-184.wav", 0},
        {447, 20, nullptr, 191},        {189, 20, nullptr, 188},
    };
    for (const Case &c : cases) {
        const sSoundListEntry *e = byCall[size_t(c.call)];
        ASSERT_NE(e, nullptr) << c.call;
        EXPECT_EQ(e->type, c.kind) << c.call;
        if (c.name)
            EXPECT_STREQ(e->name, c.name);
        else
            EXPECT_EQ(e->param, c.param) << c.call;
    }
    // Call 119 has kind 36, and its name pointer is read as a byte list of calls 113 to 118 ending
    // in 0. Call 85 has no record at all.
    ASSERT_NE(byCall[119], nullptr);
    EXPECT_EQ(byCall[119]->type, 36);
    const auto *list = reinterpret_cast<const uint8_t *>(byCall[119]->name);
    EXPECT_EQ(std::vector<uint8_t>(list, list + 7), (std::vector<uint8_t>{113, 114, 115, 116, 117, 118, 0}));
    EXPECT_EQ(byCall[85], nullptr);
}

// The preset file is chosen by settings byte 3. Values 0 to 7 select their own file, while 8 and
// above, and a null settings pointer, fall back to file 0.
TEST(KrellosScores, PresetByDifficultyAndNames) {
    uint8_t settings[8] = {};
    struct Case {
        int difficulty;
        const char *name;
    } cases[] = {{0, "krellos_eeprom-0.bin"},
                 {1, "krellos_eeprom-1.bin"},
                 {7, "krellos_eeprom-7.bin"},
                 {8, "krellos_eeprom-0.bin"},
                 {255, "krellos_eeprom-0.bin"}};
    for (const Case &c : cases) {
        settings[3] = uint8_t(c.difficulty);
        EXPECT_EQ(krellosPresetName(settings), c.name) << c.difficulty;
    }
    EXPECT_EQ(krellosPresetName(nullptr), "krellos_eeprom-0.bin");

    // Three characters pack as base-40 digits, c0 * 1600 + c1 * 40 + c2. In these cases space is
    // 0, A to Z are 1 to 26, 9 is 36, and ':', ';' and '<' are 37 to 39. 65535 splits as 40, 38
    // and 15, and the first digit of 40 decodes as a space. When encoding, lowercase 'a' becomes
    // 0, and a missing character also counts as 0 ("Z" gives 26 * 1600).
    EXPECT_EQ(krellosDecodeName(11 * 1600 + 18 * 40 + 12), "KRL");
    EXPECT_EQ(krellosDecodeName(39 * 1600 + 37 * 40 + 38), "<:;");
    EXPECT_EQ(krellosDecodeName(65535), " ;O"); // 40 x 1,600 and more wraps into the alphabet
    EXPECT_EQ(krellosEncodeName("KRL"), 11 * 1600 + 18 * 40 + 12);
    EXPECT_EQ(krellosEncodeName("a9<"), 0 * 1600 + 36 * 40 + 39); // outside the alphabet: a space
    EXPECT_EQ(krellosEncodeName("Z"), 26 * 1600);
}

// Each test powers the board on, defines every high-score table in a fresh persistent manager and
// points the game's table at 0xFF9100.
class KrellosScoreTransfer : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<uint8_t> program(16, 0);
        krellosPowerOn(program.data(), program.size());
        store.DefineAllHighScoreTables();
        SetTable(0xFF9100);
    }
    void SetTable(uint32_t pointer) { m.WriteLong(kKrellosTablePointer, pointer); }
    // Entry i starts at table + 30 + 5i: a 24-bit big-endian score in three bytes, then a two-byte
    // encoded name.
    uint32_t Score(uint32_t table, int i) {
        const uint32_t a = table + 30 + 5 * uint32_t(i);
        return m.ReadByte(a) << 16 | m.ReadByte(a + 1) << 8 | m.ReadByte(a + 2);
    }
    std::string Name(uint32_t table, int i) {
        return krellosDecodeName(uint16_t(m.ReadWord(table + 30 + 5 * uint32_t(i) + 3)));
    }
    MemoryPageTable &m = gKrellos.memory;
    cPersistentDataManager store;
};

// Only the pointer's low 16 bits are used, placed in the 0xFF0000 page. A table is accepted from
// 0xFF9000 up to 0xFFDF1A; that end point is 0xFFDFFF minus the 229 bytes that follow it (a
// 30-byte header plus 40 five-byte entries). Any other pointer gives 0.
TEST_F(KrellosScoreTransfer, TheTablePointerMustLeaveAllEntriesInTheWorkRam) {
    struct Case {
        uint32_t pointer, table;
    } cases[] = {
        {0xFF9000, 0xFF9000}, {0x00009100, 0xFF9100}, // only the low 16 bits count
        {0xFF8FFF, 0},        {0xFF0000, 0},          // below the work RAM
        {0xFFDF1A, 0xFFDF1A},                         // the last entry ends at 0xFFDFFF
        {0xFFDF1B, 0},        {0xFFFFF0, 0},          // past the RAM
    };
    for (const Case &c : cases) {
        SetTable(c.pointer);
        EXPECT_EQ(KrellosScores::TableAddress(m), c.table) << std::hex << c.pointer;
    }
    // Out of range: nothing is written, not even the flags.
    SetTable(0xFF0100);
    // With the table out of range, both transfers return false and leave the flags byte and
    // s.entries as they were.
    KrellosScores s;
    s.entries[0].score = 5;
    const uint8_t flags = uint8_t(m.ReadByte(kKrellosScoreFlags));
    EXPECT_FALSE(s.WriteToGame(m));
    EXPECT_EQ(m.ReadByte(kKrellosScoreFlags), flags);
    EXPECT_FALSE(s.ReadFromGame(m));
    EXPECT_EQ(s.entries[0].score, 5u);
}

// Before the write, the whole table is filled with 0x11 so that a skipped entry shows up.
// WriteToGame turns on bit 0 of the first flags byte (0x02 to 0x03) and the high nibble of the
// second (0x05 to 0xF5). The lowercase 'k' in "k9Q" lands as a space.
TEST_F(KrellosScoreTransfer, StoredScoresGoInExceptZerosAndAllFortyComeBack) {
    KrellosScores s;
    s.Load(store, kKrellosGameIndex);
    s.entries[0] = {123456, "ACE"};
    s.entries[1] = {0, "ZER"};
    s.entries[2] = {7, "k9Q"};
    for (uint32_t a = 0xFF9100; a < 0xFF9100 + kKrellosTableBytes; ++a)
        m.WriteByte(a, 0x11);
    m.WriteByte(kKrellosScoreFlags, 0x02);
    m.WriteByte(kKrellosScoreFlags + 1, 0x05);
    ASSERT_TRUE(s.WriteToGame(m));
    EXPECT_EQ(Score(0xFF9100, 0), 123456u);
    EXPECT_EQ(Name(0xFF9100, 0), "ACE");
    EXPECT_EQ(Score(0xFF9100, 1), 0x111111u); // a zero score is not written
    EXPECT_EQ(Name(0xFF9100, 2), " 9Q");
    EXPECT_EQ(m.ReadByte(kKrellosScoreFlags), 0x03u);
    EXPECT_EQ(m.ReadByte(kKrellosScoreFlags + 1), 0xF5u);

    // The game's table comes back whole and every entry goes to table 8.
    for (int i = 0; i < kKrellosScoreEntries; ++i) {
        // The score bytes make entry i's score equal i. The name bytes are written one at a time
        // because an odd entry's name sits at an odd address.
        const uint32_t a = 0xFF9100 + 30 + 5 * uint32_t(i);
        m.WriteByte(a, 0);
        m.WriteByte(a + 1, 0);
        m.WriteByte(a + 2, uint8_t(i));
        // (entries are 5 bytes long: their name words are not all on even addresses)
        m.WriteByte(a + 3, uint8_t(krellosEncodeName("DOG") >> 8));
        m.WriteByte(a + 4, uint8_t(krellosEncodeName("DOG")));
    }
    ASSERT_TRUE(s.ReadFromGame(m));
    s.Save(store, kKrellosGameIndex);
    for (int i = 0; i < kKrellosScoreEntries; ++i) {
        char *name = nullptr;
        uint32_t score = 99;
        // Only the low 24 bits of each stored score are compared, and only the first three
        // characters of each name.
        ASSERT_TRUE(store.GetHighScore(kKrellosGameIndex, 0, &name, i, &score, -1)) << i;
        EXPECT_EQ(score & 0xFFFFFF, uint32_t(i)) << i;
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(std::string(name, 3), "DOG") << i;
    }
}

// While wireless is set, Save leaves the first stored score as it was. The same entries saved with
// wireless cleared store 777, compared in its low 24 bits.
TEST_F(KrellosScoreTransfer, AWirelessRunWritesNothingToTheTable) {
    KrellosScores s;
    s.Load(store, kKrellosGameIndex);
    char *name = nullptr;
    uint32_t before = 0;
    store.GetHighScore(kKrellosGameIndex, 0, &name, 0, &before, -1);
    s.entries[0] = {777, "WIN"};
    s.wireless = true;
    s.Save(store, kKrellosGameIndex);
    uint32_t after = 0;
    store.GetHighScore(kKrellosGameIndex, 0, &name, 0, &after, -1);
    EXPECT_EQ(after, before);
    s.wireless = false;
    s.Save(store, kKrellosGameIndex);
    store.GetHighScore(kKrellosGameIndex, 0, &name, 0, &after, -1);
    EXPECT_EQ(after & 0xFFFFFF, 777u);
}

} // namespace
