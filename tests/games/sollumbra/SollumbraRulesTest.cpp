// SOLLUMBRA's game side in process, on a small archive: the trackball's turn and gains, the start button's
// rules (ignored at first, start 2 in wireless play, the two screen texts), the players in the game, the
// settings and the EEPROM's defaults from the program, the development keys, and the sample table.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "games/sollumbra/SollumbraInputs.h"
#include "games/sollumbra/SollumbraMachine.h"
#include "games/sollumbra/SollumbraSound.h"
#include "machines/m68k/TrobGlue.h"
#include "machines/m68k/TrobInput.h"
#include "tests/framework/FilesFixture.h"

namespace {

// Builds a zero-filled program image of kSollumbraProgramBytes with the byte 0x5A and the
// big-endian word 0x2345 at the default addresses. The EEPROM test below expects word 12 to read
// 0x2345 and the low byte of word 18 to read 0x5A, so the cart's defaults come from these bytes.
std::vector<uint8_t> program() {
    std::vector<uint8_t> p(kSollumbraProgramBytes, 0);
    p[kSollumbraDefaultByteAddress] = 0x5A;
    p[kSollumbraDefaultOptionAddress] = 0x23;
    p[kSollumbraDefaultOptionAddress + 1] = 0x45;
    return p;
}

// Each test gets a one-entry archive holding only program(), opened before the module is bound and
// the cart started. The image pointer taken after Start is what Put and StartBits read and write.
class SollumbraGame : public FilesFixture {
protected:
    void SetUp() override {
        FilesFixture::SetUp();
        host::hostOptionsForTest().logDir = (root / "log").string();
        std::filesystem::create_directories(root / "log");
        testkit::writeSrArchive(discFile("SOLLT.SR"), {{"fixedcpu.sll", program()}});
        ASSERT_GE(srOpenArchive("SOLLT.SR"), 0);
        sollumbraBindModule();
        SollumbraBoardMachine().eeprom.ForgetSnapshot();
        SollumbraGameCart().Start();
        image = SollumbraGameCart().Image();
        ASSERT_NE(image, nullptr);
        SollumbraInputs().Restart();
        // Frame 200 is past frame 110, before which the start test shows START presses are
        // ignored, so Step presses count unless a case sets an earlier frame.
        gTrobGlue.frameCount = 200;
    }
    void TearDown() override {
        SollumbraGameCart().Stop();
        FilesFixture::TearDown();
    }
    // Stores high byte first, the order the EEPROM and game-state checks read words in.
    void Put(uint32_t a, uint16_t v) {
        image[a] = uint8_t(v >> 8);
        image[a + 1] = uint8_t(v);
    }
    // One input step with player p's pad word.
    void Step(int p, uint32_t word) {
        // Only player p's pad word is non-zero, so the other three players press nothing during
        // this step.
        uint32_t buttons[4] = {};
        buttons[p] = word;
        int16_t x[16], y[16];
        // Every one of the 16 axes sits at 128, the centre, which the trackball cases show moves
        // nothing; only the pad word changes the result.
        for (int i = 0; i < 16; ++i)
            x[i] = y[i] = 128;
        SollumbraInputStep(kGlueSollumbra, buttons, x, y);
    }
    // Bits 0 and 1 of the status byte read 3 when idle. A counted start 1 clears bit 0, giving 2,
    // and a start 2 clears bit 1, giving 1.
    uint8_t StartBits() const { return image[kSollumbraStatus] & 3; }
    uint8_t *image = nullptr;
};

} // namespace

// Stick right is +127 from centre and moves both counters by -28 at speed 40, so the 45-degree
// turn puts one axis into both counters. Full left reads 0, counted as -127 rather than -128, so
// it gives exactly +28. Go Fast raises the gain to 60 (-42) and Go Slow lowers it to 10 (-7), and
// Go Slow wins when both are held. Game state 2 gives 7 even with Go Fast held.
TEST(SollumbraTrackball, TurnsTheStickBy45DegreesAtTheFramesGain) {
    struct Case {
        const char *what;
        uint32_t word;
        int x, y;
        unsigned state;
        int speed, dx, dy;
    } cases[] = {
        {"stick right", 0, 255, 128, 0, 40, -28, -28},
        {"d-pad right", 1u << 13, 128, 128, 0, 40, -28, -28},
        {"stick fully left (-128 counts as -127)", 0, 0, 128, 0, 40, 28, 28},
        {"stick down", 0, 128, 255, 0, 40, 28, -28},
        {"Go Fast", 1u << 18, 255, 128, 0, 60, -42, -42},
        {"Go Slow", 1u << 19, 255, 128, 0, 10, -7, -7},
        {"both: Go Slow wins", 3u << 18, 255, 128, 0, 10, -7, -7},
        {"game state 2", 1u << 18, 255, 128, 2, 7, -4, -4},
        {"centred", 0, 128, 128, 0, 40, 0, 0},
    };
    for (const Case &c : cases) {
        SollumbraPlayer pl;
        // Both counters start at 100 so each case's change can be read as a difference from 100.
        pl.trackX = pl.trackY = 100;
        pl.speed = SollumbraSpeed(c.word, c.state);
        EXPECT_EQ(pl.speed, c.speed) << c.what;
        SollumbraTurnTrackball(pl, c.word, c.x, c.y);
        EXPECT_EQ(pl.trackX - 100, c.dx) << c.what;
        EXPECT_EQ(pl.trackY - 100, c.dy) << c.what;
    }
}

TEST_F(SollumbraGame, StartIsIgnoredAtFirstAndIsStart2InWirelessPlay) {
    struct Case {
        const char *what;
        int frame, mode, player;
        uint8_t bits;
    } cases[] = {
        {"frame 50", 50, 1, 0, 3},  {"frame 109", 109, 1, 1, 3},         {"frame 110", 110, 1, 0, 2},
        {"player 1", 200, 1, 1, 2}, {"wireless: start 2", 200, 2, 0, 1}, {"wireless, player 1", 200, 2, 1, 1},
    };
    // A press before frame 110 leaves 3 for either player. From frame 110 either player's press in
    // mode 1 gives 2, and any press in mode 2 gives 1. Releasing always restores 3.
    for (const Case &c : cases) {
        gTrobGlue.frameCount = c.frame;
        SollumbraInputs().twoPlayerMode = c.mode;
        Step(c.player, kPadStart);
        EXPECT_EQ(StartBits(), c.bits) << c.what;
        Step(c.player, 0);
        EXPECT_EQ(StartBits(), 3) << c.what;
    }
    // The counters reach the board's bytes.
    SollumbraInputs().twoPlayerMode = 1;
    uint32_t buttons[4] = {};
    int16_t x[16], y[16];
    for (int i = 0; i < 16; ++i)
        x[i] = y[i] = 128;
    // Player 1's X axis is x[2]. Its -28 turn lands in the bytes at offsets 4 and 6 of the
    // trackball area.
    x[2] = 255; // player 1's stick right
    SollumbraInputStep(kGlueSollumbra, buttons, x, y);
    EXPECT_EQ(image[kSollumbraTrackballs + 4], uint8_t(-28));
    EXPECT_EQ(image[kSollumbraTrackballs + 6], uint8_t(-28));
}

TEST_F(SollumbraGame, TheScreenTextsSteerJoining) {
    // In state 3 with one player whose record byte is 1, player 0 counts as active (mask 1). Once
    // the alone text is on screen, the mask drops to 0.
    SollumbraInputSettings &in = SollumbraInputs();
    // "PRESS START 1 TO GO ON ALONE" in state 3: nobody is reported in the game.
    Put(kSollumbraGameState, 3);
    Put(kSollumbraPlayerCount, 1);
    image[kSollumbraPlayerRecords] = 1;
    Step(0, 0);
    EXPECT_EQ(in.GetActivePlayers(), 1);
    const char text[] = "PRESS START 1 TO GO ON ALONE";
    // Each of the 28 characters is stored with 0x2000 in the high bits. Spaces are written as 'x'
    // here, while the side text below writes them as 0.
    for (uint32_t i = 0; i < 28; ++i)
        Put(kSollumbraAloneText + 2 * i, uint16_t(0x2000 | (text[i] == ' ' ? 'x' : text[i])));
    Step(0, 0);
    EXPECT_EQ(in.GetActivePlayers(), 0);
    // "LEFT PLAYER" in state 2 holds player 0's start back, not player 1's.
    Put(kSollumbraGameState, 2);
    const char left[] = "   LEFT PLAYER  ";
    for (uint32_t i = 0; i < 16; ++i)
        Put(kSollumbraSideText + 2 * i, uint16_t(0x2000 | (left[i] == ' ' ? 0 : left[i])));
    // While "LEFT PLAYER" shows in state 2, player 0's press leaves the bits at 3, but player 1's
    // press clears bit 0.
    Step(0, kPadStart);
    EXPECT_EQ(StartBits(), 3);
    Step(1, kPadStart);
    EXPECT_EQ(StartBits(), 2);
}

// Bit n of the mask stands for player n. State 5 takes the count alone. State 3 also needs a
// record byte of 1 or 3 (2 counts as out). States 1 and 2 give 0. A count of 65535 still yields
// only mask 3. IsInGame is 1 unless the mask is 0 in state 1.
TEST_F(SollumbraGame, PlayersInTheGame) {
    struct Case {
        unsigned state, count;
        uint8_t record0, record1;
        int mask;
    } cases[] = {
        {5, 2, 0, 0, 3}, {5, 1, 0, 0, 1}, {3, 2, 1, 3, 3},     {3, 2, 2, 0, 0}, {1, 2, 1, 1, 0},
        {2, 2, 1, 1, 0}, {3, 0, 1, 1, 0}, {3, 65535, 1, 1, 3}, // only the board's two players are examined
    };
    for (const Case &c : cases) {
        Put(kSollumbraGameState, uint16_t(c.state));
        Put(kSollumbraPlayerCount, uint16_t(c.count));
        image[kSollumbraPlayerRecords] = c.record0;
        // The second player's record begins 226 bytes after the first.
        image[kSollumbraPlayerRecords + 226] = c.record1;
        EXPECT_EQ(SollumbraInputs().GetActivePlayers(), c.mask) << c.state << " " << c.count;
        EXPECT_EQ(SollumbraInputs().IsInGame(), (c.mask != 0 || c.state != 1) ? 1 : 0);
    }
}

TEST_F(SollumbraGame, EepromDefaultsFromTheProgramAndTheDifficulty) {
    SollumbraMachine &m = SollumbraBoardMachine();
    EXPECT_EQ(m.EepromWord(12), 0x2345);
    EXPECT_EQ(m.EepromWord(10), 0xE01F);
    EXPECT_EQ(m.EepromWord(18) & 0xFF, 0x5A);
    struct Case {
        uint8_t difficulty, byte1;
        uint16_t word;
    } cases[] = {{0, 0, 0x0340}, {4, 0, 0x0344}, {2, 1, 0x1342}, {7, 3, 0x3347}, {9, 6, 0x2341}};
    // Settings rebuild word 12 as 0x0340, plus difficulty & 7 in the low bits, plus byte1 & 3 in
    // bits 12-13. For example, {9, 6} gives 0x0340 | 1 | 0x2000 = 0x2341. Word 10 stays 0xE01F
    // throughout.
    for (const Case &c : cases) {
        const uint8_t record[8] = {c.difficulty, c.byte1, 0, 0, 0, 0, 0, 0};
        SollumbraInputs().ApplySettings(0, 0, 0, record, 0);
        EXPECT_EQ(m.EepromWord(12), c.word) << int(c.difficulty);
        EXPECT_EQ(m.EepromWord(10), 0xE01F);
    }
}

TEST_F(SollumbraGame, DebugKeysPokeOnlyTheirWords) {
    struct Case {
        int key;
        uint32_t address; // 0: the key changes nothing
    } cases[] = {{10, 0x400082}, {11, 0x400164}, {-1, 0}, {0, 0}, {9, 0}, {12, 0}, {13, 0}, {255, 0}};
    const size_t bytes = SollumbraGameCart().ImageBytes();
    // Both target words are reset before each key, and the whole image is compared afterwards. Key
    // 10 must write 99 to 0x400082 only, key 11 must write it to 0x400164 only, and keys -1, 0, 9,
    // 12, 13 and 255 must change no byte.
    for (const Case &c : cases) {
        Put(0x400082, 0x1234);
        Put(0x400164, 0x5678);
        const std::vector<uint8_t> before(image, image + bytes);
        SollumbraGameCart().DebugKey(c.key);
        std::vector<uint8_t> expected = before;
        if (c.address) {
            expected[c.address] = 0;
            expected[c.address + 1] = 99;
        }
        EXPECT_TRUE(std::equal(expected.begin(), expected.end(), image)) << "key " << c.key;
    }
}

TEST(SollumbraSoundTable, RecordsByCall) {
    struct Case {
        int id;
        const char *name;
        int type, param, priority;
    } cases[] = {
        {0, nullptr, 27, 0, 0},      {8, "U008.wav", 19, 0, 0},    {9, nullptr, 20, 8, 0},
        {26, "U026.wav", 19, 0, 62}, {30, "U030.wav", 19, 0, 61},  {63, "U063.wav", 3, 0, 0},
        {64, nullptr, 15, 63, 0},    {65, "U065.wav", 4, 0, 63},   {69, "U069df.wav", 3, 0, 0},
        {71, "U071.wav", 5, 0, 0},   {72, nullptr, 15, 71, 0},     {89, "U089.wav", 7, 0, 0},
        {96, "U096.wav", 3, 0, 0},   {255, "NOT_a_file", 0, 0, 0},
    };
    // Entries without a name point on to another call through param, for example 72 to 71 and 64
    // to 63. Ids 3, 18 and 97 have no entry at all and return null.
    for (const Case &c : cases) {
        const sSoundListEntry *e = sollumbraSoundEntry(c.id);
        ASSERT_NE(e, nullptr) << c.id;
        EXPECT_EQ(e->name ? std::string(e->name) : "", c.name ? std::string(c.name) : "") << c.id;
        EXPECT_EQ(e->type, c.type) << c.id;
        EXPECT_EQ(e->param, c.param) << c.id;
        EXPECT_EQ(e->priority, c.priority) << c.id;
    }
    for (int missing : {3, 18, 97})
        EXPECT_EQ(sollumbraSoundEntry(missing), nullptr) << missing;
}
