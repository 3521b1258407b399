// The fighting games' Game classes on a booted board: the factory's keys, settings and saved scores carried
// into CMOS (and not when another game is current), the CMOS table carried back, who is playing and who
// continues, and the busy image of the idle frames.
#include <cstring>

#include "KelvishBoardFixture.h"
#include "framework/flow/PSPFramework.h"
#include "framework/state/PersistentDataManager.h"
#include "games/kelvish/KelvishBusyImage.h"
#include "games/kelvish/KelvishGame.h"
#include "games/kelvish/SgLoader.h"
#include "host/GraphicsEngine.h"
#include "tools/KelvishDemoProgram.h"

namespace {

constexpr int kFirstIndex = 18;

class KelvishGameClasses : public KelvishBoardFixture {
protected:
    void BootFirst() {
        const std::vector<testkit::SrEntrySpec> archive = {{"sg1.rom", makeKelvishDemoProgram()},
                                                           {"sg1eerom.rom", makeKelvishCmosImage()}};
        Boot(0, &archive);
        tmsLoadCmos();
        store.DefineAllHighScoreTables();
        // The store writes a game's tables only after the game has read them.
        char *name = nullptr;
        uint32_t value = 0;
        store.GetHighScore(kFirstIndex, 0, &name, 0, &value, -1);
    }
    uint8_t *Cmos() { return gTmsBoard.pageTable[40]; }
    cPersistentDataManager store;
};

} // namespace

TEST(KelvishFactory, KeysMakeTheirGamesAndNothingElse) {
    struct Case {
        const char *key;
        const char *name; // null: no game
    };
    const Case cases[] = {{"sg1", "Sanguir"}, {"sg2", "Sanguir II"}, {"sg3", "Sanguir 3"},
                          {"sg4", nullptr},   {"SG1", nullptr},      {"sg1 ", nullptr},
                          {"", nullptr},      {nullptr, nullptr}};
    for (const Case &c : cases) {
        gGame = nullptr;
        Game *game = kelvishCreateGame(c.key);
        if (!c.name) {
            EXPECT_EQ(game, nullptr) << (c.key ? c.key : "(no key)");
            EXPECT_EQ(gGame, nullptr);
            continue;
        }
        ASSERT_NE(game, nullptr) << c.key;
        EXPECT_EQ(gGame, game);
        EXPECT_STREQ(game->GetName(), c.name);
        EXPECT_EQ(game->padCount, 2);
        EXPECT_EQ(game->width, 0) << "Init sets the size";
    }
    EXPECT_STREQ(kKelvishGameKeys[2], "sg3");
    EXPECT_EQ(kKelvishGameKeys[3], nullptr);
}

TEST_F(KelvishGameClasses, SettingsAndScoresGoIntoCmosOnlyForTheCurrentGame) {
    BootFirst();
    const KelvishCmosLayout &layout = *kelvishCmosLayout(1);
    const std::vector<uint8_t> loaded(Cmos(), Cmos() + 0x8000);
    GameSG1 game;

    // Another current game: the CMOS stays as loaded and the switches are the base word.
    EXPECT_EQ(game.ApplySettings(store, kFirstIndex + 1), 0x7000);
    EXPECT_EQ(std::memcmp(loaded.data(), Cmos(), loaded.size()), 0);

    uint8_t *settings = store.GetGameSettings(kFirstIndex);
    ASSERT_NE(settings, nullptr);
    settings[3] = 4;
    settings[4] = 0; // low blows off
    settings[5] = 1;
    settings[6] = 1;
    store.SetHighScore(kFirstIndex, 0, "ZAP", 0, 4321, -1);
    store.SetHighScore(kFirstIndex, 1, "ZAP", 0, 123456, -1);
    store.SetHighScore(kFirstIndex, 0, "NIL", 1, 0, -1); // a zero score leaves the entry as loaded
    EXPECT_EQ(game.ApplySettings(store, kFirstIndex), 0x7020);

    EXPECT_EQ(Cmos()[layout.difficulty], 5);
    EXPECT_EQ(Cmos()[layout.checksumHigh] << 8 | Cmos()[layout.checksumLow],
              kelvishSettingsChecksum(layout, Cmos()));
    const KelvishScore first = kelvishReadScore(layout, Cmos(), 0);
    EXPECT_STREQ(first.initials, "ZAP");
    EXPECT_EQ(first.value, 4321u);
    EXPECT_EQ(first.second, 123456u);
    const KelvishScore second = kelvishReadScore(layout, Cmos(), 1);
    EXPECT_STREQ(second.initials, "SGR");
    EXPECT_EQ(second.value, 1400u);
    std::vector<uint8_t> copy(Cmos(), Cmos() + 0x8000);
    kelvishStoreTableChecksum(layout, copy.data());
    EXPECT_EQ(copy[layout.tableChecksumLow], Cmos()[layout.tableChecksumLow]);
    EXPECT_EQ(copy[layout.tableChecksumHigh], Cmos()[layout.tableChecksumHigh]);
}

TEST_F(KelvishGameClasses, TheCmosTableIsCarriedBackWithBothValues) {
    BootFirst();
    const KelvishCmosLayout &layout = *kelvishCmosLayout(1);
    KelvishScore score;
    std::memcpy(score.initials, "JOE", 4);
    score.value = 777;
    score.second = 70000;
    kelvishWriteScore(layout, Cmos(), 14, score);
    GameSG1 game;
    game.SaveScores(store);
    char *name = nullptr;
    uint32_t value = 0;
    ASSERT_TRUE(store.GetHighScore(kFirstIndex, 0, &name, 14, &value, -1));
    EXPECT_EQ(value, 777u);
    EXPECT_EQ(std::string(name).substr(0, 3), "JOE");
    ASSERT_TRUE(store.GetHighScore(kFirstIndex, 1, &name, 14, &value, -1));
    EXPECT_EQ(value, 70000u);
    ASSERT_TRUE(store.GetHighScore(kFirstIndex, 0, &name, 0, &value, -1));
    EXPECT_EQ(value, 1500u) << "the demo image's first entry";
}

TEST_F(KelvishGameClasses, PlayersAndGameInProgressFromTheStateWords) {
    Boot(2);
    GameSG3 game;
    const KelvishStateWords &w = *kelvishStateWords(3);
    struct Case {
        uint16_t state, p1, p2;
        int inProgress;
        uint32_t players;
    };
    const Case cases[] = {{0, 0, 0, 0, 0}, {11, 0, 0, 1, 0}, {19, 0, 0, 1, 0}, {2, 3, 0, 1, 1},
                          {2, 2, 4, 1, 2}, {2, 1, 3, 1, 3},  {12, 0, 0, 0, 0}};
    for (const Case &c : cases) {
        Poke(w.gameState, 16, c.state);
        Poke(w.player1, 16, c.p1);
        Poke(w.player2, 16, c.p2);
        EXPECT_EQ(game.IsGameInProgress(), c.inProgress) << c.state << " " << c.p1 << " " << c.p2;
        EXPECT_EQ(game.GetActivePlayers(), c.players) << c.state << " " << c.p1 << " " << c.p2;
    }
}

namespace {

// The Game classes with a framework of their own (the store their scores go to, the flags they set).
class KelvishGameWithFramework : public KelvishGameClasses {
protected:
    void SetUp() override {
        KelvishGameClasses::SetUp();
        gFramework = &fw;
    }
    void TearDown() override {
        gFramework = nullptr;
        KelvishGameClasses::TearDown();
    }
    PSPFramework fw;
};

} // namespace

TEST_F(KelvishGameWithFramework, SecondGameContinuesAndItsTwoPlayerGamesKeepNoScores) {
    Boot(1);
    const KelvishStateWords &w = *kelvishStateWords(2);
    struct Case {
        uint16_t p1, p2;
        int16_t position1, position2;
        uint32_t continuing, active;
        uint8_t twoPlayer; // both players have been in one game
    };
    const Case cases[] = {
        {1, 0, 0, 0, 1, 0, 0},    // player 1 at the continue screen
        {4, 0, 0, 0, 0, 1, 0},    // player 1 playing
        {3, 1, 0, 100, 0, 3, 1},  // positions 100 apart: nobody continues
        {1, 1, -10, 50, 3, 0, 1}, // 60 apart, signed: both continue
        {1, 1, -10, 54, 0, 3, 1}, // 64 apart
    };
    for (const Case &c : cases) {
        GameSG2 game;
        Poke(w.player1, 16, c.p1);
        Poke(w.player2, 16, c.p2);
        Poke(w.position1, 16, uint16_t(c.position1));
        Poke(w.position2, 16, uint16_t(c.position2));
        SCOPED_TRACE(testing::Message()
                     << c.p1 << " " << c.p2 << " at " << c.position1 << ", " << c.position2);
        EXPECT_EQ(game.GetContinuePlayers(), c.continuing);
        EXPECT_EQ(game.GetActivePlayers(), c.active);
        EXPECT_EQ(game.twoPlayer, c.twoPlayer);
    }

    // Exit: the CMOS table reaches the store after a one-player game only.
    constexpr int kSecondIndex = kFirstIndex + 1;
    fw.DefineAllHighScoreTables();
    char *name = nullptr;
    uint32_t value = 0;
    fw.GetHighScore(kSecondIndex, 0, &name, 0, &value, -1); // the store writes tables it has read
    const KelvishCmosLayout &layout = *kelvishCmosLayout(2);
    KelvishScore score;
    std::memcpy(score.initials, "ABC", 4);
    score.value = 4321;
    kelvishWriteScore(layout, Cmos(), 0, score);
    for (const bool both : {true, false}) {
        GameSG2 game;
        Poke(w.player1, 16, 3);
        Poke(w.player2, 16, both ? 3 : 0);
        game.GetActivePlayers();
        game.OnExit();
        ASSERT_TRUE(fw.GetHighScore(kSecondIndex, 0, &name, 0, &value, -1));
        EXPECT_EQ(value & 0xFFFF, both ? 0u : 4321u) << (both ? "two players" : "one player");
    }
}

TEST_F(KelvishGameWithFramework, IdleFramesShowTheBusyImageWhileBanksLoad) {
    Boot(1);
    host::geReset();
    host::geDrawBuffer(host::kGeFormat8888, 0, 512);
    host::geDisplayBuffer(host::kScreenWidth, host::kScreenHeight, 0, 512);
    host::geClearColor(0xFF404040);
    host::geClear(host::kGeClearColour);
    GameSG2 game;
    cSG_Loader &loader = sgLoader();
    loader.Setup(19);
    fw.waitForVolatileMemory = 1;
    loader.recovering = 1; // the banks the volatile memory held are coming back
    fw.busyFlag = 1;
    fw.alwaysDraw = 1;
    fw.pcmMute = 0;
    gPresentRequest = 0;
    game.IdleFrame();
    EXPECT_EQ(fw.loading, 1);
    EXPECT_EQ(fw.pcmMute, 1);
    EXPECT_EQ(fw.alwaysDraw, 0);
    EXPECT_EQ(gPresentRequest, 1);
    std::vector<uint32_t> screen(size_t(host::kScreenWidth * host::kScreenHeight));
    host::geReadDisplay(screen.data());
    auto at = [&](int x, int y) { return screen[size_t(y * host::kScreenWidth + x)]; };
    EXPECT_EQ(at(10, 10), 0xFF000000u) << "the screen is cleared";
    EXPECT_EQ(at(kBusyImageX + 1, kBusyImageY), 0xFFFFFFFFu) << "the image's frame";
    const uint16_t dot = kelvishBusyImage()[7 * kBusyImageWidth + 11];
    EXPECT_NE(dot, 0);
    EXPECT_EQ(at(kBusyImageX + 11, kBusyImageY + 7) & 0xFF, uint32_t((dot & 31) << 3 | (dot & 31) >> 2));

    loader.recovering = 0;
    fw.waitForVolatileMemory = 0;
    game.IdleFrame();
    EXPECT_EQ(fw.loading, 0);
    EXPECT_EQ(fw.alwaysDraw, 1) << "always-draw comes back";
    EXPECT_EQ(fw.busyFlag, 0);
    loader.Setup(0);
}
