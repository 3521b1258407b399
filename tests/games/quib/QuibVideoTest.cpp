// QUIB's cartridge and video against an oracle: the nibble planes of "pfrom.Qub" decoded and encoded
// back, the cartridge's load and RAM clearing, the colour-RAM playfield (title block wiped in RAM, a
// bank change alone redrawing a cell, the 336 x 240 window), the motion objects' 1,024-record list and
// clipping, and the bank-15 cells drawn over the objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "games/quib/QuibCart.h"
#include "games/quib/QuibGraphics.h"
#include "games/quib/QuibPlayfield.h"
#include "games/quib/QuibSprites.h"
#include "tests/framework/FilesFixture.h"
#include "tests/machines/m68k/VideoFixture.h"

namespace {

// The board as the cartridge sees it: counts what the cartridge asks of it.
struct FakeBoard : Board68 {
    void RunFrame() override {}
    void RunInstructions(int) override {}
    bool IsPredecoded() override { return false; }
    void DropPredecode() override {}
    bool VolatileHeld() override { return false; }
    int32_t &Budget() override { return budget; }
    void BindImage(uint8_t *i) override { image = i; }
    void PowerOn() override { ++powerOns; }
    void Reset() override {}
    void LoadEeprom() override { ++eepromLoads; }
    void SaveEeprom() override {}
    void StopSound() override {}
    int GetSwitchBit() override { return 0; }
    void SetSwitchBit(int) override {}
    int32_t budget = 0;
    uint8_t *image = nullptr;
    int powerOns = 0, eepromLoads = 0;
};

std::vector<uint8_t> encode(const std::vector<uint8_t> &tiles) {
    std::vector<uint8_t> rom(kQuibGraphicsRomBytes);
    QuibEncodeGraphics(tiles.data(), rom.data());
    return rom;
}

TEST(QuibGraphics, NibblePlanesDecodeAndEncodeBack) {
    // Byte pair k (first half, second half) gives pixels 4k..4k+3: a >> 4, a & 15, b >> 4, b & 15.
    struct Case {
        size_t k;
        uint8_t a, b;
    } cases[] = {
        {0, 0x12, 0x34}, {1, 0xF0, 0x0F}, {0x1FFFF, 0xAB, 0xCD}, {kQuibGraphicsPlaneBytes - 1, 0x9E, 0x71}};
    std::vector<uint8_t> rom(kQuibGraphicsRomBytes, 0), tiles(kQuibTilePixels, 0xEE);
    for (const Case &c : cases) {
        rom[c.k] = c.a;
        rom[kQuibGraphicsPlaneBytes + c.k] = c.b;
    }
    QuibDecodeGraphics(rom.data(), tiles.data());
    for (const Case &c : cases) {
        const std::vector<uint8_t> got(tiles.begin() + long(4 * c.k), tiles.begin() + long(4 * c.k + 4));
        EXPECT_EQ(got, (std::vector<uint8_t>{uint8_t(c.a >> 4), uint8_t(c.a & 15), uint8_t(c.b >> 4),
                                             uint8_t(c.b & 15)}))
            << c.k;
    }
    EXPECT_EQ(std::count(tiles.begin(), tiles.end(), 0xEE), 0) << "every decoded byte is written";

    // Through the pen table.
    uint8_t reversed[16];
    for (int i = 0; i < 16; ++i)
        reversed[i] = uint8_t(15 - i);
    QuibDecodeGraphics(rom.data(), tiles.data(), reversed);
    EXPECT_EQ(tiles[0], 15 - 1);
    EXPECT_EQ(tiles[3], 15 - 4);

    // Every tile of every code back to the same ROM.
    const std::vector<uint8_t> pictures = MakeTestGraphics(kQuibTiles);
    const std::vector<uint8_t> written = encode(pictures);
    QuibDecodeGraphics(written.data(), tiles.data());
    EXPECT_TRUE(tiles == pictures);
    EXPECT_TRUE(encode(tiles) == written);
}

class QuibCartTest : public FilesFixture {
protected:
    void SetUp() override {
        FilesFixture::SetUp();
        host::hostOptionsForTest().logDir = (root / "log").string();
        std::filesystem::create_directories(root / "log");
    }
    void TearDown() override {
        cart.Stop();
        FilesFixture::TearDown();
    }
    // Writes an archive holding the given graphics file (none when empty) and starts the cartridge.
    void Start(const std::vector<uint8_t> &graphicsFile) {
        std::vector<testkit::SrEntrySpec> entries = {{"fixedcpu.Qub", std::vector<uint8_t>(16, 0)}};
        if (!graphicsFile.empty())
            entries.push_back({kQuibGraphicsFile, graphicsFile});
        const std::string name = "QUIB" + std::to_string(++opened) + ".SR";
        srCloseArchive();
        testkit::writeSrArchive(discFile(name), entries);
        ASSERT_GE(srOpenArchive(name.c_str()), 0);
        cart.Start();
        ASSERT_NE(cart.Image(), nullptr);
    }
    FakeBoard board;
    QuibCart cart{board, nullptr};
    int opened = 0;
};

TEST_F(QuibCartTest, LoadsTheGraphicsAndBuildsBothPlanes) {
    const std::vector<uint8_t> pictures = MakeTestGraphics(kQuibTiles);
    struct Case {
        const char *what;
        std::vector<uint8_t> file;
        bool decoded;
    } cases[] = {
        {"the whole ROM", encode(pictures), true},
        {"a short ROM", std::vector<uint8_t>(kQuibGraphicsRomBytes - 1, 0x55), false},
        {"no ROM", {}, false},
    };
    for (const Case &c : cases) {
        Start(c.file);
        ASSERT_TRUE(cart.graphics) << c.what;
        const std::vector<uint8_t> got(cart.graphics.get(), cart.graphics.get() + kQuibTilePixels);
        if (c.decoded)
            EXPECT_TRUE(got == pictures) << c.what;
        else
            EXPECT_EQ(size_t(std::count(got.begin(), got.end(), 0)), kQuibTilePixels) << c.what << ": blank";
        ASSERT_NE(cart.Playfield(), nullptr) << c.what;
        ASSERT_NE(cart.Sprites(), nullptr) << c.what;
        EXPECT_EQ(cart.Playfield()->graphics, cart.graphics.get()) << c.what;
        EXPECT_EQ(cart.Sprites()->graphics, cart.graphics.get() + 0x80000)
            << c.what << ": objects from tile 0x2000";
        EXPECT_EQ(cart.Playfield()->width, 512) << c.what;
        EXPECT_EQ(cart.Playfield()->height, 256) << c.what;
        cart.Stop();
        EXPECT_FALSE(cart.graphics) << c.what << ": freed with the cartridge";
        EXPECT_EQ(cart.playfield, nullptr) << c.what;
        EXPECT_EQ(cart.sprites, nullptr) << c.what;
    }
}

TEST_F(QuibCartTest, ClearRamZeroesItsRangesAndReadsTheEepromAgain) {
    Start({});
    uint8_t *image = cart.Image();
    std::fill(image, image + kQuibImageBytes, uint8_t(0xA5));
    const int loads = board.eepromLoads;
    cart.ClearRam();
    EXPECT_EQ(board.eepromLoads, loads + 1);
    struct Case {
        uint32_t from, to; // [from, to)
        bool cleared;
    } cases[] = {
        {0x0, 0x7400, false},        {0x7400, 0x7800, true},
        {0x7800, 0x36C00, false},    {0x36C00, 0x37400, true},
        {0x37400, 0x3A000, false},   {0x3A000, 0xE0000, true},
        {0xE0000, 0xE1000, false},   {0xE1000, 0x260000, true},
        {0x260000, 0x260400, false}, {0x260400, kQuibImageBytes, true},
    };
    for (const Case &c : cases) {
        const uint8_t want = c.cleared ? 0 : 0xA5;
        EXPECT_EQ(image[c.from], want) << std::hex << c.from;
        EXPECT_EQ(image[c.to - 1], want) << std::hex << c.to - 1;
        EXPECT_EQ(size_t(std::count(image + c.from, image + c.to, want)), size_t(c.to - c.from))
            << std::hex << c.from;
    }
}

} // namespace
