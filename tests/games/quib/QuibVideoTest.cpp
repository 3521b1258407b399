// QUIB's cartridge and video against an oracle: the nibble planes of "pfrom.Qub" decoded and encoded
// back, the cartridge's load and RAM clearing, the colour-RAM playfield (title block wiped in RAM, a
// bank change alone redrawing a cell, the 336 x 240 window), the motion objects' 1,024-record list and
// clipping, and the bank-15 cells drawn over the objects.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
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
    // Checks QUIB's graphics codec, cartridge and display planes against oracles computed directly
    // from the image. The codec turns two planes of kQuibGraphicsPlaneBytes into four pixels per
    // byte pair and back. QuibCart loads that ROM from an archive on Start and shares one decoded
    // buffer between the playfield, from its start, and the sprite plane, from byte 0x80000; Stop
    // frees all three. QuibScreen fills both palettes and the layer, then writes cells, colour-RAM
    // banks, object records and chain heads into the image, and each Draw is compared pixel by
    // pixel with PlayfieldPixel and TestTilePixel.
    void RunFrame() override {}
    void RunInstructions(int) override {}
    bool IsPredecoded() override { return false; }
    void DropPredecode() override {}
    bool VolatileHeld() override { return false; }
    // A reference to the budget field is handed out, so the cartridge can read and change it in
    // place.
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
    // The counters let tests see how often the cartridge powered the board on and reloaded the
    // EEPROM; the ClearRam test expects one more load per call.
    int powerOns = 0, eepromLoads = 0;
};

std::vector<uint8_t> encode(const std::vector<uint8_t> &tiles) {
    // The ROM is sized for both planes, and QuibEncodeGraphics writes every tile's nibbles into
    // it.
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
    // Only the chosen byte pairs are set, the last index of the plane among them, and the tiles
    // start as 0xEE so any unwritten output is caught; for k = 1, 0xF0 and 0x0F give pixels 4-7 as
    // 15, 0, 0 and 15.
    std::vector<uint8_t> rom(kQuibGraphicsRomBytes, 0), tiles(kQuibTilePixels, 0xEE);
    for (const Case &c : cases) {
        rom[c.k] = c.a;
        // The second plane starts kQuibGraphicsPlaneBytes after the first, at the same offset k.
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
    // With a pen table each decoded nibble is mapped through it, and this one turns pen p into 15
    // - p.
    for (int i = 0; i < 16; ++i)
        reversed[i] = uint8_t(15 - i);
    QuibDecodeGraphics(rom.data(), tiles.data(), reversed);
    // Pixel 0 comes from 0x12's high nibble, 1, and pixel 3 from 0x34's low nibble, 4, both
    // reversed.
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
        // The log directory is redirected under the test root and created there.
        host::hostOptionsForTest().logDir = (root / "log").string();
        std::filesystem::create_directories(root / "log");
    }
    void TearDown() override {
        cart.Stop();
        FilesFixture::TearDown();
    }
    // Writes an archive holding the given graphics file (none when empty) and starts the cartridge.
    void Start(const std::vector<uint8_t> &graphicsFile) {
        // The program file holds 16 zero bytes; only the graphics file changes between cases.
        std::vector<testkit::SrEntrySpec> entries = {{"fixedcpu.Qub", std::vector<uint8_t>(16, 0)}};
        if (!graphicsFile.empty())
            entries.push_back({kQuibGraphicsFile, graphicsFile});
        // Each call uses a new archive name (QUIB1.SR, QUIB2.SR and so on) after closing the
        // previous archive, so a case never reads an archive opened for an earlier one.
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
    // A ROM one byte short is handled like a missing one: the buffer is still allocated but stays
    // all zero.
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
        // At 64 pixels per 8 x 8 tile, byte 0x80000 of the decoded buffer is where tile 0x2000
        // begins.
        EXPECT_EQ(cart.Sprites()->graphics, cart.graphics.get() + 0x80000)
            << c.what << ": objects from tile 0x2000";
        EXPECT_EQ(cart.Playfield()->width, 512) << c.what;
        EXPECT_EQ(cart.Playfield()->height, 256) << c.what;
        // Stop releases the buffer and both planes, and the next case starts a fresh cartridge on
        // its own archive.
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
    // ClearRam must cause exactly one more EEPROM load on the board.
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
    // Each range is checked at its first byte, its last byte and in full: cleared ranges read 0
    // and the rest keep the 0xA5 fill, so 0x7400-0x77FF is zeroed while 0x7800 keeps 0xA5.
    for (const Case &c : cases) {
        const uint8_t want = c.cleared ? 0 : 0xA5;
        EXPECT_EQ(image[c.from], want) << std::hex << c.from;
        EXPECT_EQ(image[c.to - 1], want) << std::hex << c.to - 1;
        EXPECT_EQ(size_t(std::count(image + c.from, image + c.to, want)), size_t(c.to - c.from))
            << std::hex << c.from;
    }
}

// The cartridge started on the test graphics (every tile recognisable), both palettes filled, the layer
// bound: the planes as the module builds them.
class QuibScreen : public QuibCartTest {
protected:
    void SetUp() override {
        QuibCartTest::SetUp();
        BuildColorTable(ColorFormat::Ferrond);
        Start(encode(pictures));
        image = cart.Image();
        // Playfield entry e holds 0x1000 + 0x41 * e and object entry e holds 0x2000 + 0x23 * e, so
        // every pen and both palettes give different words.
        for (uint32_t e = 0; e < 256; ++e) {
            PaletteEntry(kQuibPlayfieldPalette, e, uint16_t(0x1000 + e * 0x41));
            PaletteEntry(kQuibObjectPalette, e, uint16_t(0x2000 + e * 0x23));
        }
        // The background value marks pixels that no plane has drawn.
        layer.Fill(kBackground);
    }
    void Put(uint32_t a, uint16_t v) {
        image[a] = uint8_t(v >> 8);
        image[a + 1] = uint8_t(v);
    }
    uint16_t Get(uint32_t a) const { return uint16_t(image[a] << 8 | image[a + 1]); }
    void PaletteEntry(uint32_t palette, uint32_t e, uint16_t word) {
        // A palette entry takes four bytes: its high byte at +0 and its low byte at +2.
        image[palette + 4 * e] = uint8_t(word >> 8);
        image[palette + 4 * e + 2] = uint8_t(word);
    }
    // Cells run down each column: cell (c, r) is c * 32 + r, so the 64 x 32 map has 2048 cells and
    // cell (7, 3) is 227.
    static uint32_t CellIndex(int c, int r) { return uint32_t(c * 32 + r); }
    void Cell(int c, int r, uint16_t word, unsigned bank) {
        Put(kQuibPlayfield + 2 * CellIndex(c, r), word);
        Put(kQuibColourRam + 2 * CellIndex(c, r), uint16_t(0xFFF0 | bank)); // bits 4-15 mean nothing
    }
    uint16_t PlayfieldColour(unsigned bank, unsigned p) const {
        return Host(uint16_t(image[kQuibPlayfieldPalette + 4 * (16 * bank + p)] << 8 |
                             image[kQuibPlayfieldPalette + 4 * (16 * bank + p) + 2]));
    }
    uint16_t ObjectColour(unsigned bank, unsigned p) const {
        return Host(uint16_t(image[kQuibObjectPalette + 4 * (16 * bank + p)] << 8 |
                             image[kQuibObjectPalette + 4 * (16 * bank + p) + 2]));
    }
    // What the playfield shows at window pixel (x, y), from RAM.
    uint16_t PlayfieldPixel(int x, int y) const {
        // The oracle reads the cell under the pixel, takes the low 14 bits of its word as the code
        // and bit 15 as a horizontal mirror, uses pen 0 for codes at or past kQuibTiles, and
        // colours the pen through the bank in the colour RAM's low nibble.
        const uint32_t index = CellIndex(x / 8, y / 8);
        const uint16_t v = Get(kQuibPlayfield + 2 * index);
        const unsigned bank = Get(kQuibColourRam + 2 * index) & 15;
        const uint32_t code = v & 0x3FFF;
        const int column = (v & 0x8000) ? 7 - x % 8 : x % 8;
        const unsigned p = code < kQuibTiles ? TestTilePixel(code, (y % 8) * 8 + column) : 0;
        return PlayfieldColour(bank, p);
    }
    // Motion object n: code, top-left (x, top row), w x h tiles, bank, flip, link.
    void Object(int n, uint16_t code, int x, int top, int w, int h, unsigned bank, bool flip, int link) {
        const uint32_t at = kQuibObjects + 8 * uint32_t(n);
        // The bottom row is top + 8h - 1, kept to 9 bits: for top 10 and two tiles that is 25,
        // stored inverted as 25 ^ 0x1FF = 486.
        const unsigned bottom = unsigned(top + 8 * h - 1) & 0x1FF;
        Put(at, uint16_t(link));
        Put(at + 2, code);
        // X goes into bits 7-15, with the bank in the low bits.
        Put(at + 4, uint16_t((x & 0x1FF) << 7 | bank));
        // The last word packs the inverted bottom row from bit 7, width minus one in bits 4-6, the
        // flip flag at bit 3 and height minus one in bits 0-2.
        Put(at + 6, uint16_t((bottom ^ 0x1FF) << 7 | (w - 1) << 4 | (flip ? 8 : 0) | (h - 1)));
    }
    // Every entry empty, every head 0 (the heads' words lie among the playfield's cells).
    void ClearObjects() {
        // 0x800 bytes cover all 256 records of eight bytes each.
        std::fill(image + kQuibObjects, image + kQuibObjects + 0x800, uint8_t(0));
        for (int k = 0; k < 8; ++k)
            Head(k, 0);
    }
    // Heads lie 16 bytes apart and carry 0xAB in their high byte; the chain tests still start at
    // entry n, so only the low byte names the first entry.
    void Head(int k, int n) { Put(kQuibChainHeads + 16 * uint32_t(k), uint16_t(0xAB00 | n)); }
    // Rows of the layer where the object pixels of column x show (object colours only).
    std::vector<int> RowsDrawn(int x) const {
        std::vector<int> rows;
        for (int y = 0; y < 256; ++y)
            if (layer.At(x, y) != kBackground)
                rows.push_back(y);
        return rows;
    }
    static constexpr uint16_t kBackground = 0x0421;
    const std::vector<uint8_t> pictures = MakeTestGraphics(kQuibTiles);
    uint8_t *image = nullptr;
    TestLayer layer;
};

TEST_F(QuibScreen, PlayfieldCellsTakeTheirBankFromTheColourRam) {
    // Codes vary with position and stay below 0x2000, every third diagonal is mirrored and banks
    // cycle through all 16, so one comparison covers many combinations of tile, mirror and bank.
    for (int c = 0; c < 64; ++c)
        for (int r = 0; r < 32; ++r)
            Cell(c, r, uint16_t(((c * 131 + r * 17) & 0x1FFF) | ((c + r) % 3 == 0 ? 0x8000 : 0)),
                 unsigned(c + 3 * r) & 15);
    // Cell (5, 6) covers pixel (44, 50), which is checked below against colour 0 of bank 4.
    Cell(5, 6, 0x3FFF, 4); // a code past the graphics paints colour 0 of its bank
    ASSERT_EQ(cart.Playfield()->Draw(), 1);
    int wrong = 0;
    for (int y = 0; y < 240; ++y)
        for (int x = 0; x < 336; ++x)
            wrong += layer.At(x, y) != PlayfieldPixel(x, y);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(layer.At(44, 50), PlayfieldColour(4, 0));
    // 336 x 240 of the buffer is shown, no more.
    for (int y = 0; y < 256; y += 5)
        EXPECT_EQ(layer.At(336, y), kBackground) << y;
    for (int x = 0; x < 512; x += 7)
        EXPECT_EQ(layer.At(x, 240), kBackground) << x;
}

TEST_F(QuibScreen, AChangedBankOrColourRedrawsTheCell) {
    for (int c = 0; c < 64; ++c)
        for (int r = 0; r < 32; ++r)
            Cell(c, r, uint16_t(0x100 + c + r), 2);
    // Only cell (10, 10) uses bank 3, so the second case's palette change reaches that cell alone.
    Cell(10, 10, 0x0123, 3);
    QuibTilePlane &plane = *cart.Playfield();
    ASSERT_EQ(plane.Draw(), 1);
    struct Case {
        const char *what;
        std::function<void()> change;
        int x, y; // a pixel that must show the change
    } cases[] = {
        {"the colour RAM alone", [this] { Put(kQuibColourRam + 2 * CellIndex(7, 3), 9); }, 7 * 8 + 3,
         3 * 8 + 5},
        {"the bank's colours",
         [this] {
             for (uint32_t p = 0; p < 16; ++p)
                 PaletteEntry(kQuibPlayfieldPalette, 3 * 16 + p, uint16_t(0x7C00 | p));
         },
         10 * 8 + 1, 10 * 8 + 1},
    };
    // The first case changes only the colour-RAM word of cell (7, 3), to bank 9, and checks pixel
    // (59, 29) inside it; the second rewrites bank 3's sixteen colours and checks pixel (81, 81)
    // in cell (10, 10). No code word changes, so only the bank or the palette can cause the
    // redraw.
    for (const Case &c : cases) {
        const uint16_t shown = layer.At(c.x, c.y);
        c.change();
        // The layer is not the plane's buffer: cells that are not repainted keep what the buffer has.
        layer.Fill(kBackground);
        ASSERT_EQ(plane.Draw(), 1);
        int wrong = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 336; ++x)
                wrong += layer.At(x, y) != PlayfieldPixel(x, y);
        EXPECT_EQ(wrong, 0) << c.what;
        EXPECT_NE(layer.At(c.x, c.y), shown) << c.what << ": shows the change";
    }
}

TEST_F(QuibScreen, TheTitleBlockIsWipedFromRam) {
    struct Case {
        const char *what;
        int column, row; // a cell of the block changed from the pattern (column -1: none)
        bool wiped;
    } cases[] = {{"the whole pattern", -1, 0, true},
                 {"the first column differs", 18, 20, false},
                 {"the last cell differs", 23, 24, false},
                 {"a blank cell of the pattern holds a tile", 22, 16, false}};
    for (const Case &c : cases) {
        for (int col = 0; col < 64; ++col)
            for (int r = 0; r < 32; ++r)
                Cell(col, r, uint16_t(0x200 + col), 1);
        // The title pattern goes in bank 5, over a map where every cell holds code 0x200 plus its
        // column in bank 1.
        for (int col = 0; col < kQuibTitleColumns; ++col)
            for (int r = 0; r < kQuibTitleRows; ++r)
                Cell(kQuibTitleFirstColumn + col, kQuibTitleFirstRow + r, kQuibTitleBlock[col][r], 5);
        if (c.column >= 0)
            Cell(c.column, c.row, uint16_t(Get(kQuibPlayfield + 2 * CellIndex(c.column, c.row)) ^ 0x0001), 5);
        std::vector<uint16_t> before(2048);
        for (uint32_t i = 0; i < 2048; ++i)
            before[i] = Get(kQuibPlayfield + 2 * i);
        ASSERT_EQ(cart.Playfield()->Draw(), 1);
        int changed = 0, wiped = 0;
        for (int col = 0; col < 64; ++col)
            for (int r = 0; r < 32; ++r) {
                const uint16_t now = Get(kQuibPlayfield + 2 * CellIndex(col, r));
                // The block spans columns 18-23 and rows 16-24, 6 x 9 = 54 cells. It is wiped only
                // when every cell matches, all 54 becoming 0; any mismatch leaves every cell of
                // RAM unchanged.
                const bool inBlock = col >= 18 && col <= 23 && r >= 16 && r <= 24;
                changed += now != before[CellIndex(col, r)];
                wiped += inBlock && now == 0;
                if (!inBlock) {
                    // Cells outside the block are never changed by the check.
                    EXPECT_EQ(now, before[CellIndex(col, r)]) << c.what << " " << col << "," << r;
                }
            }
        EXPECT_EQ(wiped == 54, c.wiped) << c.what;
        if (!c.wiped) {
            EXPECT_EQ(changed, 0) << c.what;
        }
        // Drawn from what RAM holds after the check: blank tiles (code 0) in bank 5 when wiped.
        int wrong = 0;
        for (int y = 16 * 8; y < 25 * 8; ++y)
            for (int x = 18 * 8; x < 24 * 8; ++x)
                wrong += layer.At(x, y) != PlayfieldPixel(x, y);
        EXPECT_EQ(wrong, 0) << c.what;
        if (c.wiped) {
            // The wiped cell (21, 20), sampled at offset (2, 3), shows tile 0's pen in bank 5.
            EXPECT_EQ(layer.At(21 * 8 + 2, 20 * 8 + 3), PlayfieldColour(5, TestTilePixel(0, 3 * 8 + 2)))
                << c.what;
        }
    }
}

TEST_F(QuibScreen, ObjectsAreCutToTheirChainsBand) {
    struct Case {
        const char *what;
        int chain, top, tiles; // a 1-tile-wide object of `tiles` rows of tiles at X 100
        int firstRow, rows;    // rows drawn (rows 0: none)
    } cases[] = {
        {"inside the first band", 0, 10, 2, 10, 16},
        {"cut at the band's end", 0, 56, 2, 56, 8},
        {"cut at the band's first row", 1, 60, 2, 64, 12},
        {"above the window: its lower part from row 0", 0, 244, 2, 0, 4},
        {"rows 240-255 show nothing", 0, 240, 1, 0, 0},
        {"the last band ends at row 240, even past row 255", 3, 230, 8, 230, 10},
        {"a first-band object reaching row 255 is below its band", 0, 200, 7, 0, 0},
    };
    // Chain k clips to rows 64k up to 64k + 64, capped at 240. Top 56 with two tiles spans 56-71
    // and keeps 56-63; chain 1 from 60 keeps 64-75; top 244 wraps past 255 and keeps rows 0-3;
    // chain 3 from 230 over 64 rows keeps 230-239; top 200 with seven tiles ends at 255 without
    // wrapping, outside band 0-63, so nothing shows.
    for (const Case &c : cases) {
        ClearObjects();
        // One tile wide, code 0x21, bank 3, with entry 1 linking to itself.
        Object(1, 0x21, 100, c.top, 1, c.tiles, 3, false, 1);
        Head(c.chain, 1);
        layer.Fill(kBackground);
        ASSERT_EQ(cart.Sprites()->Draw(), 1) << c.what;
        std::vector<int> want;
        for (int r = 0; r < c.rows; ++r)
            want.push_back(c.firstRow + r);
        std::vector<int> got;
        // Each row is recorded once, at the first non-background pixel among columns 100-107.
        for (int y = 0; y < 256; ++y)
            for (int x = 100; x < 108; ++x)
                if (layer.At(x, y) != kBackground) {
                    got.push_back(y);
                    break;
                }
        EXPECT_EQ(got, want) << c.what;
        // Where drawn, row y shows the object's row y - top.
        for (int y : got) {
            // The & 0xFF wraps rows above the window: y = 0 with top 244 gives object row 12.
            const int row = (y - c.top) & 0xFF;
            // Sampling column 100 + row % 7 spreads the checks across the tile's columns.
            const int x = 100 + (row % 7);
            // The tiles down a one-wide object are consecutive codes from kQuibObjectFirstTile +
            // 0x21, so object row r lies in tile r / 8, at pixel row r % 8.
            const unsigned p =
                TestTilePixel(kQuibObjectFirstTile + 0x21 + uint32_t(row / 8), (row % 8) * 8 + x - 100);
            // Pen 0 pixels are not compared.
            if (p) {
                EXPECT_EQ(layer.At(x, y), ObjectColour(3, p)) << c.what << " row " << y;
            }
        }
    }
}

TEST_F(QuibScreen, EightFullChainsFillTheListWithoutOverrunningIt) {
    // Every entry drawn, each chain a ring through all 256: 2,048 objects named for 1,024 records.
    for (int n = 0; n < 256; ++n)
        Object(n, uint16_t(1 + n), n, 100, 1, 1, 0, false, (n + 1) & 255);
    for (int k = 0; k < 8; ++k)
        Head(k, (37 * k) & 255);
    QuibSpritePlane &plane = *cart.Sprites();
    ASSERT_EQ(plane.Draw(), 1);
    // Eight chains of 256 entries each would name 2048 records, but the list holds 1024.
    ASSERT_EQ(plane.list.Size(), 1024);
    EXPECT_EQ(plane.list.count, 0);
    // The first four chains whole, in chain order, each in its band.
    int i = 0;
    plane.list.ForEachInDrawOrder([&](const ObjectRecord &r) {
        // Record i belongs to chain i / 256 and is entry 37k + i % 256; it carries chain k's band
        // although every object lies on rows 100-107, so chain 0's records get rows 0-64 and chain
        // 3's get 192-240.
        const int k = i / 256;
        EXPECT_EQ(r.entry, (37 * k + i % 256) & 255) << i;
        EXPECT_EQ(r.firstRow, 64 * k) << i;
        EXPECT_EQ(r.endRow, std::min(64 * k + 64, 240)) << i;
        ++i;
    });
    EXPECT_EQ(i, 1024);
    // Empty entries are passed over but their links followed.
    for (int n = 0; n < 256; ++n)
        Put(kQuibObjects + 8 * uint32_t(n) + 2, n % 2 ? 0xF000 : 0x0001);
    ASSERT_EQ(plane.Draw(), 1);
    EXPECT_EQ(plane.list.Size(), 8 * 128);
}

TEST_F(QuibScreen, BankFifteenCellsAreDrawnOverTheObjects) {
    for (int c = 0; c < 64; ++c)
        for (int r = 0; r < 32; ++r)
            Cell(c, r, uint16_t(0x300 + c), 3);
    Cell(12, 12, 0x8000 | 0x0456, 15);            // in front, flipped
    Cell(14, 12, 0x0457, 14);                     // the bank below it stays behind
    Cell(41, 29, 0x0458, 15);                     // the last cell of the window
    Object(4, 0x40, 96, 96, 3, 1, 6, false, 4);   // over cells 12-14 of row 12
    Object(5, 0x50, 328, 232, 1, 1, 7, false, 5); // over cell (41, 29)
    // Object 4 on row 96 is on chain 1, whose band is 64-127, and object 5 on row 232 is on chain
    // 3, whose band is 192-240.
    Head(1, 4);
    Head(3, 5);
    // The oracle shows the playfield where the cell's bank is 15 or the object's pen is 0, and the
    // object's colour elsewhere; j picks one of the object's three tiles across.
    auto expected = [&](int x, int y, int left, int top, uint32_t code, unsigned bank) {
        const uint16_t colour = Get(kQuibColourRam + 2 * CellIndex(x / 8, y / 8));
        const int j = (x - left) / 8;
        const unsigned p =
            TestTilePixel(kQuibObjectFirstTile + code + uint32_t(j), (y - top) * 8 + (x - left) % 8);
        return (colour & 15) == 15 || p == 0 ? PlayfieldPixel(x, y) : ObjectColour(bank, p);
    };
    ASSERT_EQ(cart.Playfield()->Draw(), 1);
    ASSERT_EQ(cart.Sprites()->Draw(), 1);
    int wrong = 0, hidden = 0;
    for (int y = 96; y < 104; ++y)
        for (int x = 96; x < 120; ++x) {
            wrong += layer.At(x, y) != expected(x, y, 96, 96, 0x40, 6);
            // Pixels 96-103 of rows 96-103 lie in the bank-15 cell (12, 12), so all 64 must show
            // the playfield.
            hidden += x < 104 && layer.At(x, y) == PlayfieldPixel(x, y);
        }
    for (int y = 232; y < 240; ++y)
        for (int x = 328; x < 336; ++x)
            wrong += layer.At(x, y) != expected(x, y, 328, 232, 0x50, 7);
    EXPECT_EQ(wrong, 0);
    EXPECT_EQ(hidden, 64) << "the object never shows through the bank-15 cell";

    // With no object at all the front pass still runs.
    ClearObjects();
    layer.Fill(kBackground);
    ASSERT_EQ(cart.Sprites()->Draw(), 1);
    EXPECT_EQ(cart.Sprites()->list.Size(), 0);
    EXPECT_EQ(layer.At(12 * 8 + 3, 12 * 8 + 4), PlayfieldPixel(12 * 8 + 3, 12 * 8 + 4));
    EXPECT_EQ(layer.At(41 * 8 + 7, 29 * 8 + 7), PlayfieldPixel(41 * 8 + 7, 29 * 8 + 7));
    EXPECT_EQ(layer.At(14 * 8 + 3, 12 * 8 + 4), kBackground) << "other banks stay behind";
}

} // namespace
