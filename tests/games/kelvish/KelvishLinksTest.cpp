// The board bound to the module: latch writes reach the module's sound player and the framework's
// clear-each-frame flag; the machine start registers the game's sound list and sets up the loader.
#include "games/kelvish/KelvishLinks.h"
#include "KelvishBoardFixture.h"
#include "framework/flow/PSPFramework.h"
#include "framework/sound/SoundMixer.h"
#include "games/kelvish/KelvishSound.h"
#include "games/kelvish/SgLoader.h"

using KelvishLinks = KelvishBoardFixture;

TEST_F(KelvishLinks, TheBoardReachesThePlayerTheLoaderAndTheFramework) {
    auto framework = std::make_unique<PSPFramework>();
    gFramework = framework.get();
    tmsResetBoardState();
    kelvishBindBoard();
    testkit::writeSrArchive(discFile("SG1.SR"),
                            {{"sg1.rom", {0}},
                             {"SG1IMAGEDATA.IDX", std::vector<uint8_t>(8, 0)},
                             {"sg1-001.wav", std::vector<uint8_t>(4096, 0), 1, 22050, 16}});
    ASSERT_GT(srOpenArchive("sg1.sr"), 0);
    tmsConfigureBoard(1);
    tmsSelectRomSet(2);
    tmsMachineInit();
    HXSound::Initialize(); // the track streams through the mixer's buffers

    ASSERT_NE(kelvishSound().GetEntry(304), nullptr);
    EXPECT_STREQ(kelvishSound().GetEntry(304)->name, "sg1-304.apm");
    EXPECT_EQ(sgLoader().game, 18);
    EXPECT_EQ(sgLoader().index.size(), 2u);

    tmsWrite(0x01E00000, 16, 0xFF01);
    EXPECT_EQ(kelvishSound().music, kelvishSound().Channel(1));
    tmsWrite(0x01E00000, 16, 0xFE00);
    EXPECT_EQ(kelvishSound().music, nullptr);

    gFramework->clearEachFrame = 1;
    tmsWrite(0x01F00000, 16, 0x10);
    EXPECT_EQ(gFramework->clearEachFrame, 0);
    tmsWrite(0x01F00000, 16, 0x00);
    EXPECT_EQ(gFramework->clearEachFrame, 1);
    gFramework = nullptr;
    HXSound::Shutdown();
}
