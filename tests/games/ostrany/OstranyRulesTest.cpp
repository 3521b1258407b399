// OSTRANY's game side in process, on a small archive: the EEPROM's defaults from the program, its file
// read once and its snapshot after ClearRam, the settings' option word and the four-player build, the
// join rules of the four players, the dropped player, the high-score entries and the sample table.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "games/ostrany/OstranyInputs.h"
#include "games/ostrany/OstranyMachine.h"
#include "games/ostrany/OstranySound.h"
#include "machines/m68k/TrobGlue.h"
#include "machines/m68k/TrobInput.h"
#include "tests/framework/FilesFixture.h"

namespace {

constexpr uint32_t kMarker = 0x40000;

std::vector<uint8_t> program(uint8_t marker) {
    std::vector<uint8_t> p(kOstranyProgramBytes, 0);
    p[3] = 0x20;         // SSP 0x2000 (never run here)
    p[6] = 0x04;         // PC 0x400
    p[kMarker] = marker; // which build is loaded
    p[0x40070] = 0x12;   // the default option word
    p[0x40071] = 0x34;
    return p;
}

class OstranyGame : public FilesFixture {
protected:
    void SetUp() override {
        FilesFixture::SetUp();
        host::hostOptionsForTest().logDir = (root / "log").string();
        std::filesystem::create_directories(root / "log");
        Open({});
    }
    // Writes OSTRA.SR (with an EEPROM file when one is given) and starts the cartridge on it.
    void Open(const std::vector<uint8_t> &eepromFile) {
        std::vector<testkit::SrEntrySpec> entries = {{"FixedCpu.os2", program(2)},
                                                     {"FixedCpu.os4", program(4)}};
        if (!eepromFile.empty())
            entries.push_back({"EEROM.ost", eepromFile});
        // A fresh name each time: the reader keeps what it read of an archive it knows.
        const std::string name = "OSTRA" + std::to_string(++opened) + ".SR";
        srCloseArchive();
        testkit::writeSrArchive(discFile(name), entries);
        ASSERT_GE(srOpenArchive(name.c_str()), 0);
        ostranyBindModule();
        OstranyBoardMachine().eeprom.ForgetSnapshot();
        OstranyBoardMachine().eeprom.fileReads = 0;
        OstranyGameCart().Start();
        image = OstranyGameCart().Image();
        ASSERT_NE(image, nullptr);
        OstranyInputs().Restart();
        OstranyBoardMachine().sound.coinCounters = 0;
    }
    void TearDown() override {
        OstranyGameCart().Stop();
        FilesFixture::TearDown();
    }
    uint16_t Word(uint32_t a) const { return uint16_t(image[a] << 8 | image[a + 1]); }
    // One input step with player p's pad word.
    void Step(int p, uint32_t word) {
        uint32_t buttons[4] = {};
        buttons[p] = word;
        int16_t x[16], y[16];
        for (int i = 0; i < 16; ++i)
            x[i] = y[i] = 128;
        OstranyInputStep(kGlueOstrany, buttons, x, y);
    }
    uint8_t InputByte(int p) const { return image[kOstranyInputs + 2 * uint32_t(p)]; }
    int Coins(int counter) const { return (OstranyBoardMachine().sound.coinCounters >> (2 * counter)) & 3; }
    uint8_t *image = nullptr;
    int opened = 0;
};

} // namespace

TEST_F(OstranyGame, ABlankEepromTakesItsDefaultsFromTheProgramAndClearRamRestoresTheSnapshot) {
    OstranyMachine &m = OstranyBoardMachine();
    EXPECT_EQ(m.EepromWord(kOstranyOptionWord), 0x1234);
    EXPECT_EQ(m.EepromWord(kOstranyWord10), 0xE01F);
    EXPECT_EQ(image[kOstranyEeprom + 4095], 0xFF);
    EXPECT_EQ(m.eeprom.fileReads, 1);
    // The game writes into the window; a new game start clears RAM and brings back the snapshot.
    image[kOstranyEeprom + 4000] = 0xAB;
    struct Kept {
        uint32_t address;
        bool kept;
    } cases[] = {{0x000100, true},  {0x00FFFF, true},  {0x010000, false}, {0x02FFFF, false}, {0x030000, true},
                 {0x04FFFF, true},  {0x050000, false}, {0x801FFF, false}, {0x802000, true},  {0x8033FF, true},
                 {0x803400, false}, {0x904DE8, false}, {0xFFFFFF, false}};
    for (const Kept &c : cases)
        image[c.address] = 0x77;
    OstranyGameCart().ClearRam();
    for (const Kept &c : cases)
        if (c.address < kOstranyEeprom || c.address >= kOstranyEeprom + 0x1000) {
            EXPECT_EQ(image[c.address], c.kept ? 0x77 : 0) << std::hex << c.address;
        }
    EXPECT_EQ(image[kOstranyEeprom + 4000], 0xFF) << "the snapshot, not the game's write";
    EXPECT_EQ(m.eeprom.fileReads, 1) << "the file is read once a run";
}

TEST_F(OstranyGame, AnEepromFileIsReadOnceAndUsedAsItIs) {
    OstranyGameCart().Stop();
    std::vector<uint8_t> file(4096);
    for (size_t i = 0; i < file.size(); ++i)
        file[i] = uint8_t(i * 13);
    Open(file);
    EXPECT_EQ(std::memcmp(image + kOstranyEeprom, file.data(), file.size()), 0);
    OstranyGameCart().ClearRam();
    OstranyGameCart().ClearRam();
    EXPECT_EQ(OstranyBoardMachine().eeprom.fileReads, 1);
    EXPECT_EQ(std::memcmp(image + kOstranyEeprom, file.data(), file.size()), 0);
}

TEST_F(OstranyGame, SettingsWriteTheOptionWordAndLoadTheFourPlayerBuild) {
    EXPECT_EQ(image[kMarker], 2) << "a game starts with the two-player build";
    struct Case {
        int value;
        uint8_t record[5];
        uint16_t word;
    } cases[] = {
        {16, {4, 3, 1, 0, 0}, 0x4070}, // 750 health, difficulty 3
        {16, {4, 3, 1, 1, 1}, 0x4C70}, // and both help options
        {31, {4, 7, 0, 0, 0}, 0x00FF}, // 2000 health, difficulty 7, bit 14 from the record
        {32, {4, 9, 3, 2, 2}, 0x4020}, // an index outside 0-31 is 0; fields keep their bits
        {-1, {4, 0, 1, 0, 0}, 0x4000},
    };
    for (const Case &c : cases) {
        const uint8_t record[8] = {c.record[0], c.record[1], c.record[2], c.record[3], c.record[4], 0, 0, 0};
        OstranyInputs().ApplySettings(0, c.value, 0, record, 0);
        uint8_t r33[10] = {};
        OstranyBoardMachine().eeprom.ReadRecord(kOstranyOptionRecord, r33);
        EXPECT_EQ(r33[6] << 8 | r33[7], c.word) << c.value;
        EXPECT_EQ(OstranyBoardMachine().EepromWord(kOstranyOptionWord), c.word) << c.value;
        EXPECT_EQ(OstranyBoardMachine().EepromWord(kOstranyWord10), 0x00FF);
        EXPECT_EQ(image[kMarker], 4) << "the four-player build was loaded";
        EXPECT_EQ(OstranyGameCart().storedVariant, 1);
    }
    // A record for two players goes back to the two-player build.
    const uint8_t two[8] = {2, 0, 0, 0, 0, 0, 0, 0};
    OstranyInputs().ApplySettings(0, 0, 0, two, 0);
    EXPECT_EQ(image[kMarker], 2);
    EXPECT_EQ(OstranyInputs().playerCount, 2);

    struct Amount {
        int index, health;
    } amounts[] = {{0, 100}, {6, 250}, {7, 300}, {16, 750}, {21, 1000}, {22, 1100}, {31, 2000}, {32, 100}};
    for (const Amount &a : amounts)
        EXPECT_EQ(OstranyHealthAmount(a.index), a.health) << a.index;
}

TEST_F(OstranyGame, InputBytesAreActiveLowFromThePadBits) {
    image[kOstranyGameState + 1] = 0; // a game runs and all four play
    for (int p = 0; p < 4; ++p)
        image[kOstranyPlaying + uint32_t(p)] = 1;
    struct Case {
        uint32_t pad;
        uint8_t byte;
    } cases[] = {{0, 0xFF},        {kPadMagic, 0xFE}, {1u << 18, 0xFD}, {1u << 13, 0xEF},
                 {1u << 12, 0xDF}, {1u << 11, 0xBF},  {1u << 10, 0x7F}, {1u << 9, 0xEF}, // d-pad right
                 {kPadCoin, 0xFF}};
    for (const Case &c : cases)
        for (int p = 0; p < 4; ++p) {
            Step(p, c.pad);
            EXPECT_EQ(InputByte(p), c.byte) << std::hex << c.pad << " player " << p;
        }
    // Outside the game Magic and the coin button are held back.
    image[kOstranyPlaying + 1] = 0;
    Step(1, kPadMagic);
    EXPECT_EQ(InputByte(1), 0xFF);
}

TEST_F(OstranyGame, StartInsertsACoinThenPressesMagicOnTwoFrames) {
    image[kOstranyGameState + 1] = 2; // no game
    for (int p = 0; p < 4; ++p) {
        // The first press: a coin in counter 3 - p, no button.
        Step(p, kPadStart);
        EXPECT_EQ(Coins(3 - p), 1) << p;
        EXPECT_EQ(InputByte(p), 0xFF) << p;
        // Holding it does not repeat the coin.
        for (int i = 0; i < 5; ++i)
            Step(p, kPadStart);
        EXPECT_EQ(Coins(3 - p), 1) << p;
        Step(p, 0);
        // The next press is Magic/Start on two frames, held or not.
        Step(p, kPadStart);
        EXPECT_EQ(InputByte(p), 0xFE) << p;
        Step(p, kPadStart);
        EXPECT_EQ(InputByte(p), 0xFE) << p;
        Step(p, kPadStart);
        EXPECT_EQ(InputByte(p), 0xFF) << p;
        Step(p, 0);
    }
    // A second of idle calls outside a game (players x 60) forgets the joins: the next press is a coin.
    for (int i = 0; i < 60; ++i)
        Step(0, 0);
    Step(0, kPadStart);
    EXPECT_EQ(Coins(3), 2);
    EXPECT_EQ(InputByte(0), 0xFF);
}

TEST_F(OstranyGame, APlayerWhoLeavesTheGameJoinsAgainWithACoin) {
    image[kOstranyGameState + 1] = 0;
    image[kOstranyPlaying + 2] = 1;
    Step(2, kPadStart); // joined: a coin
    Step(2, 0);
    for (int i = 0; i < 4; ++i)
        Step(2, 0);
    image[kOstranyPlaying + 2] = 0; // the character left the game
    Step(2, 0);
    Step(2, kPadStart);
    EXPECT_EQ(Coins(1), 2) << "a new coin";
    EXPECT_EQ(InputByte(2), 0xFF);
}

TEST_F(OstranyGame, ADroppedPlayersCounterBecomesOne) {
    struct Case {
        int controller;
        uint32_t counter, before, after;
    } cases[] = {{0, 0x9048D6, 250, 1}, {3, 0x9048E2, 0x10000, 1}, {1, 0x9048DA, 0, 0}, {5, 0x9048DA, 7, 1}};
    for (const Case &c : cases) {
        for (int i = 0; i < 4; ++i)
            image[c.counter + uint32_t(i)] = uint8_t(c.before >> (24 - 8 * i));
        OstranyInputs().PlayerDropped(c.controller);
        EXPECT_EQ(uint32_t(Word(c.counter)) << 16 | Word(c.counter + 2), c.after) << c.controller;
    }
}

TEST_F(OstranyGame, HighScoreEntriesAndTheNvramArea) {
    OstranyInputSettings &in = OstranyInputs();
    std::vector<uint8_t> area(kOstranyNvramBytes);
    // Entry 3 of table 2: 123,456 and the name word 0xFFFF (65,535: each character modulo 40).
    uint8_t *e = area.data() + 2 * 50 + 3 * 5;
    e[0] = 0x01, e[1] = 0xE2, e[2] = 0x40, e[3] = 0xFF, e[4] = 0xFF;
    in.LoadNvram(area.data(), 1000); // longer than the area: 200 bytes only
    EXPECT_EQ(image[kOstranyNvram + 200], 0);
    std::vector<uint8_t> back(300, 0xEE);
    in.SaveNvram(back.data(), 300);
    EXPECT_TRUE(std::equal(area.begin(), area.end(), back.begin()));
    EXPECT_EQ(back[200], 0xEE);
    struct Case {
        int entry, table;
        int32_t score;
        const char *name;
    } cases[] = {{3, 2, 123456, " ;O"}, {0, 0, 0, "   "}, {3, 4, -1, ""}, {10, 2, 0, ""}, {3, -1, -1, ""}};
    for (const Case &c : cases) {
        int32_t score = 99;
        char name[4] = "xyz";
        in.GetHighScoreEntry(c.entry, c.table, area.data(), &score, name);
        EXPECT_EQ(score, c.score) << c.entry << " " << c.table;
        EXPECT_STREQ(name, c.name) << c.entry << " " << c.table;
    }
    // The factory tables: four tables of descending scores.
    const uint8_t *d = in.GetDefaultNvram();
    int32_t first = 0, last = 0;
    char name[4];
    in.GetHighScoreEntry(0, 3, d, &first, name);
    in.GetHighScoreEntry(9, 3, d, &last, name);
    EXPECT_GT(first, last);
}

TEST(OstranySoundTable, RecordsByCall) {
    struct Case {
        int id;
        const char *name;
        int type, param, priority;
    } cases[] = {
        {1, nullptr, 26, 0, 0},       {2, nullptr, 25, 0, 0},      {9, "O009.apm", 3, 0, 0},
        {34, "O034.apm", 3, 0, 0},    {36, nullptr, 17, 34, 0},    {42, nullptr, 17, 39, 0},
        {47, "O047.wav", 5, 0, 0},    {50, nullptr, 15, 47, 0},    {53, nullptr, 17, 47, 0},
        {55, "O055.wav", 4, 0, 63},   {66, "O066.wav", 19, 0, 61}, {67, nullptr, 21, 0, 0},
        {76, "O076.wav", 3, 0, 0},    {81, "O081.apm", 10, 0, 0},  {220, "O220.apm", 10, 0, 0},
        {255, "NOT_a_file", 0, 0, 0},
    };
    const sSoundListEntry *table = ostranySoundTable();
    for (const Case &c : cases) {
        const sSoundListEntry *found = nullptr;
        for (const sSoundListEntry *e = table; e->id != -1; ++e)
            if (e->id == c.id)
                found = e;
        ASSERT_NE(found, nullptr) << c.id;
        EXPECT_EQ(found->name ? std::string(found->name) : "", c.name ? std::string(c.name) : "") << c.id;
        EXPECT_EQ(found->type, c.type) << c.id;
        EXPECT_EQ(found->param, c.param) << c.id;
        EXPECT_EQ(found->priority, c.priority) << c.id;
    }
    for (int missing : {3, 8, 92, 221}) {
        bool present = false;
        for (const sSoundListEntry *e = table; e->id != -1; ++e)
            present = present || e->id == missing;
        EXPECT_FALSE(present) << missing;
    }
}
