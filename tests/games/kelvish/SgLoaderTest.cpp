// The image-bank loader's set-up, bank tables, image index and image holes over synthetic archives.
#include "games/kelvish/SgLoader.h"
#include "KelvishBoardFixture.h"

namespace {

// Packs each pair as two little-endian 32-bit words, eight bytes per entry, so {0x100, 0x40}
// becomes 00 01 00 00 40 00 00 00.
std::vector<uint8_t> Records(const std::vector<std::pair<uint32_t, uint32_t>> &entries) {
    std::vector<uint8_t> bytes;
    for (const auto &[a, b] : entries)
        for (uint32_t v : {a, b})
            for (int i = 0; i < 4; ++i)
                bytes.push_back(uint8_t(v >> (8 * i)));
    return bytes;
}

// Makes bytes that differ from block to block: i * 7 repeats every 256 bytes, and i >> 8 shifts
// each later block by one, so byte 256 is seed + 1 rather than seed, and data landing 256 bytes
// off is caught.
std::vector<uint8_t> Pattern(size_t n, uint8_t seed) {
    std::vector<uint8_t> bytes(n);
    for (size_t i = 0; i < n; ++i)
        bytes[i] = uint8_t(seed + i * 7 + (i >> 8));
    return bytes;
}

} // namespace

class SgLoader : public KelvishBoardFixture {
protected:
    // Reboots the board with an archive for game g that holds the given entries, after a one-byte
    // sgN.rom entry put first. The two loader links are set after BindLinks and before
    // tmsMachineInit, so the boot uses them. An ASSERT failure here leaves only this helper, not
    // the calling test.
    void BootWithLoader(int g, std::vector<testkit::SrEntrySpec> entries) {
        entries.insert(entries.begin(), {std::string("sg") + char('1' + g) + ".rom", {0}});
        tmsMachineShutdown();
        tmsResetBoardState();
        record = BoardRecord{};
        BindLinks();
        gTmsBoard.links.loadImageIndex = blitLoadImageIndex;
        gTmsBoard.links.loadImageHoles = blitLoadImageHoles;
        std::string file = std::string("SG") + char('1' + g) + ".SR";
        testkit::writeSrArchive(discFile(file), entries);
        ASSERT_GT(srOpenArchive(file.c_str()), 0);
        tmsConfigureBoard(kGames[g].type);
        tmsSelectRomSet(kGames[g].set);
        tmsMachineInit();
    }
    // True when any log line since the last BootWithLoader contains text, because each boot clears
    // record.
    bool Logged(const std::string &text) const {
        for (const std::string &line : record.logs)
            if (line.find(text) != std::string::npos)
                return true;
        return false;
    }
};

TEST_F(SgLoader, BankTablesPinned) {
    struct Case {
        int game;
        int bank;
        const char *name;
    };
    const Case cases[] = {
        {19, 0, "misc_0a"},      {19, 2, "DASH_VORa"},
        {19, 20, "OSKRINa"},     {19, 24, "GLOVRAK_TAMSKIRN_POLMERAa"},
        {19, 28, "VUDa"},        {19, 34, "TORV_MELKa"},
        {19, 37, "misc_1a"},     {19, 39, "character_misc_2a"},
        {19, 43, "misc_2a"},     {19, 46, "BG_00002"},
        {19, 54, "BG_0001D"},    {19, 55, "bonus_1a"},
        {19, 56, "fatal_1a"},    {19, 58, "friendship_1a"},
        {20, 0, "dreba"},        {20, 46, "vorthbelima"},
        {20, 53, "quentaa"},     {20, 58, "torvmelka"},
        {20, 85, "textcharsa"},  {20, 99, "backgrounds_1n"},
        {18, 0, "SG1IMAGEDATA"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sgBankNames(c.game)[size_t(c.bank)].shortName, c.name) << c.game << " " << c.bank;
    EXPECT_EQ(sgBankNames(18).size(), 1u);
    EXPECT_EQ(sgBankNames(19).size(), 61u);
    EXPECT_EQ(sgBankNames(20).size(), 100u);
    EXPECT_EQ(sgBankNames(18)[0].fileName, "SG1IMAGEDATA.GFX");
    EXPECT_EQ(sgBankNames(20)[85].size, 959456u);
    EXPECT_EQ(sgBankNames(19)[2].fighter, 1u);
    EXPECT_EQ(sgBankNames(19)[46].fighter, 0u);
}

// The derived rows check the layout order: character slots end the general area and hole slots end
// the whole layout. For game 19 the first character slot is 18 - 3 = 15 and the first hole slot is
// 26 - 8 = 18. Game 18 has neither and no level buffer.
TEST_F(SgLoader, SlotLayoutPerGame) {
    struct Case {
        int game;
        int total, general, holes, characters;
        int firstCharacter, firstHole;
    };
    const Case cases[] = {
        {18, 35, 35, 0, 0, 35, 35}, {19, 26, 18, 8, 3, 15, 18}, {20, 36, 20, 12, 4, 16, 24}};
    for (const Case &c : cases) {
        cSG_Loader loader;
        loader.Setup(c.game);
        EXPECT_EQ(loader.totalSlots, c.total) << c.game;
        EXPECT_EQ(loader.generalSlots, c.general) << c.game;
        EXPECT_EQ(loader.holeSlots, c.holes) << c.game;
        EXPECT_EQ(loader.characterSlots, c.characters) << c.game;
        EXPECT_EQ(loader.generalSlots - loader.characterSlots, c.firstCharacter) << c.game;
        EXPECT_EQ(loader.totalSlots - loader.holeSlots, c.firstHole) << c.game;
        EXPECT_EQ(loader.levelBuffers[0] != nullptr, c.game != 18);
    }
}

// The font is bank 85's full 959456 bytes. It takes the four general slots 20 to 23, since 959456
// / 262144 ≈ 3.66 rounds up to four slots of the 262144 bytes the hole case below counts per slot.
// The bank is found at the first slot's memory, while an unloaded bank gives null.
TEST_F(SgLoader, TheThirdGamesFontStaysInItsSlots) {
    const std::vector<uint8_t> font = Pattern(959456, 3);
    BootWithLoader(2, {{"textcharsa", font}});
    cSG_Loader &loader = sgLoader();
    for (int s = 20; s < 24; ++s)
        EXPECT_EQ(loader.general[size_t(s)].state, 3) << s;
    EXPECT_EQ(loader.general[20].bank, 85);
    uint8_t *at = loader.FindBank(85);
    ASSERT_EQ(at, loader.SlotMemory(20));
    EXPECT_TRUE(std::equal(font.begin(), font.end(), at));
    EXPECT_EQ(loader.FindBank(3), nullptr);

    BootWithLoader(2, {});
    EXPECT_TRUE(Logged("Failed to load textcharsa"));
}

TEST_F(SgLoader, ImageIndexChecked) {
    struct Case {
        const char *what;
        int game;
        std::vector<uint8_t> bytes;
        size_t entries; // the terminator included
    };
    // Bit 24 of a record's second word is the packed flag and bits 25 up hold the bank. For the
    // second game bank 60 is accepted and bank 61 rejected.
    const uint32_t packed = 1u << 24;
    // A start below the one before, a bank beyond the game's table, a length that is not a
    // multiple of eight, or no bytes each leave only the terminator and a log line. Equal starts,
    // such as the two 0x200 records, are accepted.
    const Case cases[] = {
        {"good", 1, Records({{0x100, (2u << 25) | 0x40}, {0x200, (60u << 25) | packed}, {0x200, 0}}), 4},
        {"good first game", 0, Records({{0x100, 0x10}}), 2},
        {"unsorted", 1, Records({{0x200, 0}, {0x100, 0}}), 1},
        {"bank past the table", 1, Records({{0x100, 61u << 25}}), 1},
        {"bank past the first game's table", 0, Records({{0x100, 1u << 25}}), 1},
        {"not whole entries", 1, std::vector<uint8_t>(12, 0), 1},
        {"empty", 1, {}, 1},
    };
    for (const Case &c : cases) {
        const char *name = c.game == 0 ? "SG1IMAGEDATA.IDX" : "SG2.IDX";
        BootWithLoader(c.game, {{name, c.bytes}});
        const cSG_Loader &loader = sgLoader();
        ASSERT_EQ(loader.index.size(), c.entries) << c.what;
        // The terminator appended after the records starts at the image ROM's length, so three
        // good records give four entries.
        EXPECT_EQ(loader.index.back().start, gTmsBoard.config.imageRomEnd - gTmsBoard.config.imageRomStart);
        if (c.entries == 1) {
            EXPECT_FALSE(record.logs.empty()) << c.what;
        }
    }
}

TEST_F(SgLoader, TheFirstGamesImageData) {
    const std::vector<uint8_t> data = Pattern(5000, 9);
    BootWithLoader(0, {{"SG1IMAGEDATA.IDX", Records({{0, 0}})}, {"SG1IMAGEDATA.GFX", data}});
    uint8_t *at = sgLoader().FindBank(0);
    ASSERT_EQ(at, sgLoader().imageSpace.get());
    EXPECT_TRUE(std::equal(data.begin(), data.end(), at));
    EXPECT_EQ(at[5000], 0);
}

// Each hole record pairs an image ROM byte offset with a data offset, and a hole runs to the next
// record's data offset or the end of the data. So 0x10000 takes data 0 to 0x7FFF, and ROM byte
// 0x30FFF holds data[0x30FFF - 0x30100 + 0x8000] = data[0x8EFF].
TEST_F(SgLoader, HolesMappedIntoTheImageRom) {
    const std::vector<uint8_t> data = Pattern(0x9000, 1);
    BootWithLoader(
        1, {{"sg2imageholes.idx", Records({{0x10000, 0}, {0x30100, 0x8000}})}, {"sg2imageholes.gfx", data}});
    const uint32_t rom = gTmsBoard.config.imageRomStart;
    // Image ROM addresses count bits, so ROM byte n is the eight bits at rom + n * 8.
    auto romByte = [&](uint32_t byte) { return Read(rom + byte * 8, 8); };
    EXPECT_EQ(romByte(0x10000), data[0]);
    EXPECT_EQ(romByte(0x17FFF), data[0x7FFF]);
    EXPECT_EQ(romByte(0x30100), data[0x8000]);
    EXPECT_EQ(romByte(0x30FFF), data[0x8EFF]);
    EXPECT_EQ(romByte(0x20000), 0xFFu) << "between holes the filler";
    EXPECT_EQ(gTmsBoard.writePages[(rom >> 19) + 1], gTmsBoard.discard) << "image ROM takes no direct writes";
    EXPECT_TRUE(Logged("Loading Image Holes"));

    sgLoader().ClearImageHoles();
    EXPECT_EQ(romByte(0x10000), 0xFFu);
    EXPECT_EQ(romByte(0x30100), 0xFFu);

    struct Case {
        const char *what;
        std::vector<uint8_t> index;
        size_t dataBytes;
    };
    // Each rejected hole file leaves all 0x300 image ROM pages on the filler. A page is 2^19 bits,
    // or 0x10000 bytes, so the checked range is 0x3000000 bytes and the first case starts just
    // past it. The last case is one byte more than eight 262144-byte slots.
    const Case bad[] = {
        {"hole past the image ROM", Records({{0x3000000, 0}}), 0x100},
        {"data offsets out of order", Records({{0x10000, 0x80}, {0x20000, 0x40}}), 0x100},
        {"data offset past the data", Records({{0x10000, 0x200}}), 0x100},
        {"index not whole entries", std::vector<uint8_t>(10, 0), 0x100},
        {"data larger than the hole slots", Records({{0x10000, 0}}), 8 * 262144 + 1},
    };
    for (const Case &c : bad) {
        BootWithLoader(1, {{"sg2imageholes.idx", c.index}, {"sg2imageholes.gfx", Pattern(c.dataBytes, 5)}});
        for (uint32_t p = 0; p < 0x300; ++p)
            ASSERT_EQ(gTmsBoard.pageTable[(rom >> 19) + p], gTmsBoard.filler) << c.what << " page " << p;
        EXPECT_GE(record.logs.size(), 4u) << c.what;
    }
}
