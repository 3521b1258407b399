// The machine class: CMOS load and reload per board, the colour table for two layer layouts, and the
// per-frame palette conversion.
#include "games/kelvish/TmsMachine.h"
#include "KelvishBoardFixture.h"
#include "games/kelvish/KelvishSound.h"

using TmsMachine = KelvishBoardFixture;

namespace {

// Starts at 1 rather than 0, so a loaded file differs from a zero or 0xCD fill, and i >> 9 shifts
// each 512-byte block so a misplaced block shows.
std::vector<uint8_t> CmosPattern() {
    std::vector<uint8_t> bytes(kTmsCmosBytes);
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = uint8_t(i * 13 + (i >> 9) + 1);
    return bytes;
}

} // namespace

// Without a CMOS file the first game fills with 0xCD and the others with zero. The first game's
// image sits at 0x4000 of the CMOS page, with its first 0x1000 bytes repeated at the page start.
// The other boards load at the page start and leave 0x4000 up zero.
TEST_F(TmsMachine, CmosLoadAndReloadPerBoard) {
    const std::vector<uint8_t> file = CmosPattern();
    struct Case {
        int game;
        bool withFile;
    };
    const Case cases[] = {{0, true}, {0, false}, {1, true}, {1, false}, {2, true}};
    for (const Case &c : cases) {
        // The unused entry means the archive still has an entry when no CMOS file is added.
        std::vector<testkit::SrEntrySpec> archive = {{"unused", {1}}};
        if (c.withFile)
            archive.push_back({std::string("sg") + char('1' + c.game) + "eerom.rom", file});
        tmsMachineShutdown();
        tmsResetBoardState();
        BindLinks();
        const std::string name = std::string("SG") + char('1' + c.game) + ".SR";
        testkit::writeSrArchive(discFile(name), archive);
        ASSERT_GT(srOpenArchive(name.c_str()), 0);
        tmsConfigureBoard(kGames[c.game].type);
        tmsSelectRomSet(kGames[c.game].set);
        {
            CGameCart cart;
            cart.Start();
            ASSERT_NE(cart.playfield, nullptr);
            EXPECT_EQ(static_cast<GlariPlane *>(cart.playfield.get())->videoRam, gTmsBoard.videoRam);
            const uint8_t *page = gTmsBoard.pageTable[kTmsCmosPage];
            // Keeps the page as loaded, to compare with the live page after ClearRam.
            std::vector<uint8_t> image(page, page + 0x8000);
            const std::string what = "game " + std::to_string(c.game) + (c.withFile ? " with" : " without");
            if (c.game == 0) {
                const std::vector<uint8_t> want =
                    c.withFile ? file : std::vector<uint8_t>(kTmsCmosBytes, 0xCD);
                EXPECT_TRUE(std::equal(want.begin(), want.end(), image.begin() + 0x4000)) << what;
                EXPECT_TRUE(std::equal(want.begin(), want.begin() + 0x1000, image.begin())) << what;
            } else {
                const std::vector<uint8_t> want = c.withFile ? file : std::vector<uint8_t>(kTmsCmosBytes, 0);
                EXPECT_TRUE(std::equal(want.begin(), want.end(), image.begin())) << what;
                EXPECT_TRUE(
                    std::all_of(image.begin() + 0x4000, image.end(), [](uint8_t v) { return v == 0; }));
            }
            // The program changes the CMOS; the reload at the next game start restores what was loaded first.
            uint8_t *live = gTmsBoard.pageTable[kTmsCmosPage];
            std::fill(live + 0x4000, live + 0x8000, 0x77);
            live[0x10] = 0x99;
            // ClearRam rewrites 0x4000 up from the first load, undoing the 0x77 fill. On the first
            // game it also refreshes the 0x1000-byte window at the page start, so byte 0x10
            // returns to image[0x4010].
            cart.ClearRam();
            EXPECT_TRUE(std::equal(image.begin() + 0x4000, image.end(), live + 0x4000)) << what;
            if (c.game == 0)
                EXPECT_EQ(live[0x10], image[0x4010]) << what << ": the bank 0 window is refreshed";
            else
                EXPECT_EQ(live[0x10], 0x99) << what << ": the image below 0x4000 is left alone";
        }
        srCloseArchive();
    }
}

// Shifts and widths place the three 5-bit colour fields, highest first, and bit 15 is dropped. In
// the 5-6-5 layout the middle field doubles into six bits, so 0x4210, with 16 in each field,
// becomes 16 << 11 | 32 << 5 | 16 = 0x8410.
TEST_F(TmsMachine, ColourTableForTwoLayerLayouts) {
    Boot(0);
    struct Case {
        int shifts[3], widths[3];
        uint32_t colour;
        uint16_t pixel;
    };
    const Case cases[] = {
        {{0, 5, 10}, {5, 5, 5}, 0x7C00, 0x001F}, {{0, 5, 10}, {5, 5, 5}, 0x001F, 0x7C00},
        {{0, 5, 10}, {5, 5, 5}, 0x03E0, 0x03E0}, {{0, 5, 10}, {5, 5, 5}, 0x8000, 0x0000},
        {{11, 5, 0}, {5, 6, 5}, 0x7C00, 0xF800}, {{11, 5, 0}, {5, 6, 5}, 0x03E0, 0x07C0},
        {{11, 5, 0}, {5, 6, 5}, 0x001F, 0x001F}, {{11, 5, 0}, {5, 6, 5}, 0x4210, 0x8410},
    };
    for (const Case &c : cases) {
        tmsBuildColourTable(c.shifts, c.widths);
        EXPECT_EQ(gTmsBoard.colourTable[c.colour], c.pixel) << std::hex << "colour " << c.colour;
    }
}

TEST_F(TmsMachine, PaletteConversionPerBoard) {
    // First game: 64 banks of 64 colours at their table positions, colour 0 of each bank transparent.
    Boot(0);
    // Palette addresses count bits, so colour index i is the 16-bit word at start + 16 * i.
    const uint32_t start = gTmsBoard.config.paletteStart;
    auto setColour = [&](uint32_t index, uint16_t value) { Poke(start + 16 * index, 16, value); };
    setColour(23 * 64 + 0, 0x7FFF); // bank 23 sits at 0xC500 (PALETTE 0xC5)
    setColour(23 * 64 + 5, 0x001F);
    setColour(23 * 64 + 6, 0x0000);
    tmsConvertPalette(0, 254);
    const uint16_t *out = gTmsBoard.convertedPalette.get();
    const uint16_t *table = gTmsBoard.colourTable.get();
    EXPECT_EQ(out[0xC500], 0) << "colour 0 is transparent";
    EXPECT_EQ(out[0xC505], table[0x001F] | 0x8000);
    EXPECT_EQ(out[0xC506], 0x8000) << "a black colour is not transparent";
    EXPECT_EQ(out[0xC540], 0) << "entries outside the 64-colour banks stay zero";
    tmsConvertPalette(5, 254);
    EXPECT_EQ(out[0xC505], table[0x001F] | 0x8000) << "only a range from the first line converts";

    // The other boards convert each index to the same position. 0x4500 reads 0 even though it was
    // set, the unset 0x4502 gets only bit 15, and 0x8001 past the last index stays zero.
    for (int g : {1, 2}) {
        Boot(g);
        const uint32_t base = gTmsBoard.config.paletteStart;
        Poke(base + 16 * 0x4500, 16, 0x03E0);
        Poke(base + 16 * 0x4501, 16, 0x03E0);
        Poke(base + 16 * 0x7FFF, 16, 0x7C00);
        tmsConvertPalette(0, 254);
        const uint16_t *o = gTmsBoard.convertedPalette.get();
        const uint16_t *t = gTmsBoard.colourTable.get();
        EXPECT_EQ(o[0x4500], 0) << "game " << g;
        EXPECT_EQ(o[0x4501], t[0x03E0] | 0x8000) << "game " << g;
        EXPECT_EQ(o[0x4502], 0x8000) << "game " << g;
        EXPECT_EQ(o[0x7FFF], t[0x7C00] | 0x8000) << "game " << g;
        EXPECT_EQ(o[0x8001], 0) << "game " << g;
    }
}

// The pair (1, 0xFFFF) builds the module's cart and makes it gCurrentMachine, and (0, 0xFFFF)
// clears it. Hold(1) and Release(1) pause and resume the sound.
TEST_F(TmsMachine, TheModuleMachineAndStopBeforeStart) {
    gameCartStaticInitDestroy(1, 0xFFFF);
    CGameCart *cart = &GetGameCart();
    EXPECT_EQ(gCurrentMachine, cart);
    gameCartStaticInitDestroy(1, 0x1234);
    gameCartStaticInitDestroy(2, 0xFFFF);
    EXPECT_EQ(&GetGameCart(), cart) << "other argument pairs do nothing";
    cart->Stop();
    EXPECT_EQ(cart->stopped, 1) << "a stop before any start frees nothing and reaches the base";
    EXPECT_EQ(gTmsBoard.mainPool, nullptr);
    cart->Hold(1);
    EXPECT_TRUE(kelvishSound().paused);
    cart->Release(1);
    EXPECT_FALSE(kelvishSound().paused);
    gameCartStaticInitDestroy(0, 0xFFFF);
    EXPECT_EQ(gCurrentMachine, nullptr);
}

// Each of ROM sets 2 to 4 has an address table and set 6 has none. tmsResetHookState sets each
// player's source to 0xFFFFFFFF and its object attribute to 16, and fadeFactor to -1. It also
// points addresses at the given set's table.
TEST(TmsGameAddresses, TablesPerRomSet) {
    struct Case {
        int romSet;
        int entry;
        uint32_t address;
    };
    const Case cases[] = {{2, 0, 0x010080C0},
                          {2, 1, 0x0105D0B0},
                          {2, 48, 0x010601D0},
                          {3, kAddrBlitEnable, 0x0105D0B0},
                          {3, kAddrImageRecord2, 0x0105F230},
                          {4, kAddrBlitEnable, 0x0105D820},
                          {4, kAddrGameState, 0x01060960},
                          {4, kAddrFloorY, 0x0105D890}};
    for (const Case &c : cases)
        EXPECT_EQ(tmsGameAddressTable(c.romSet)->entry[c.entry], c.address) << "set " << c.romSet;
    EXPECT_EQ(tmsGameAddressTable(6), nullptr);
    EXPECT_EQ(tmsGameAddressTable(3)->callaSitesA[3], 0xFF8EADA0u);
    EXPECT_EQ(tmsGameAddressTable(3)->callaSitesA[4], 0xFFFFFFFFu);
    EXPECT_EQ(tmsGameAddressTable(4)->callaSitesB[0], 0xFF959370u);

    TmsHookState state;
    state.players[1].source = 7;
    state.fadeFactor = 3;
    state.levelId = 9;
    state.keepList = 1;
    tmsResetHookState(state, 3);
    EXPECT_EQ(state.players[1].source, 0xFFFFFFFFu);
    EXPECT_EQ(state.players[1].objectAttribute, 16);
    EXPECT_EQ(state.fadeFactor, -1);
    EXPECT_EQ(state.fadeRequest, 1);
    EXPECT_EQ(state.levelId, 0);
    EXPECT_EQ(state.floorRecord, 1);
    EXPECT_EQ(state.keepList, 1) << "the installer leaves the flags it does not name";
    EXPECT_EQ(state.addresses, tmsGameAddressTable(3));
}
