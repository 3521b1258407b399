// OSTRANY's planes against an oracle that computes each expected pixel from video RAM: the column-major
// playfield under a wrapping scroll, the shadow index map and its margin as objects' shadow pixels see
// it, the object chains, and the alphanumerics' 32 banks.
#include <gtest/gtest.h>

#include <vector>

#include "games/ostrany/OstranyBoard.h"
#include "games/ostrany/OstranyVideo.h"
#include "tests/machines/m68k/VideoFixture.h"

namespace {

// Colour word e of bank b of a 16-colour palette (never 0, all different).
uint16_t PaletteWord(int bank, int entry, uint16_t salt) {
    // Within one salt the 256 bank and entry pairs give 256 different words because 0x25 is odd,
    // so it has no common factor with 0x1000; bank 3, entry 5, salt 2 gives (53 × 37 + 2) % 4096 =
    // 0x7AB, which is 0xF7AB.
    return uint16_t(0xF000 | ((bank * 16 + entry) * 0x25 + salt) % 0x1000);
}

// The shadow plane and the sprite plane read one shared image and one graphics set, and the sprite
// plane is given the shadow plane so that its shadow pixels can look up the shadow plane's index
// map.
class OstranyVideo : public ::testing::Test {
protected:
    void SetUp() override {
        BuildColorTable(ColorFormat::SysI);
        for (int b = 0; b < 16; ++b)
            for (int e = 0; e < 16; ++e) {
                // Only banks 0-7 are written for the playfield and shadow palettes, which are
                // metaPal16<8, 16>; the object palette gets all 16 banks.
                if (b < 8) {
                    Put(kOstranyPlayfieldPalette + 32 * b + 2 * e, PaletteWord(b, e, 1));
                    Put(kOstranyShadowPalette + 32 * b + 2 * e, PaletteWord(b, e, 2));
                }
                Put(kOstranyObjectPalette + 32 * b + 2 * e, PaletteWord(b, e, 3));
            }
        // The shadow plane builds its index map from the playfield's cell RAM, so writing
        // playfield cells changes what shadow pixels show.
        shadow.cellRam = image.data() + kOstranyPlayfield;
        shadow.SetGraphics(graphics.data(), graphics.size());
        shadow.palette = std::make_unique<metaPal16<8, 16>>(image.data() + kOstranyShadowPalette);
        sprites.SetGraphics(graphics.data(), graphics.size());
        // The sprite cache keeps its own source pointer, so a test that rewrites graphics sets it
        // again.
        sprites.cache.SetSource(graphics.data(), graphics.size());
        sprites.palette = std::make_unique<metaPal16<16, 16>>(image.data() + kOstranyObjectPalette);
    }
    void Put(uint32_t a, uint16_t v) {
        image[a] = uint8_t(v >> 8);
        image[a + 1] = uint8_t(v);
    }
    uint16_t Get(uint32_t a) const { return uint16_t(image[a] << 8 | image[a + 1]); }
    // Each object has four words at strides of 0x800: code, X << 7 | bank, the Y word, and link.
    // The Y word puts the bottom line inverted in 9 bits at bit 7, width − 1 at bit 3 and height −
    // 1 at bit 0; top 40 with one tile tall and eight wide gives 47 ^ 0x1FF = 0x1D0, so the word
    // is 0xE838.
    void Object(int n, uint16_t code, int x, int top, int widthTiles, int heightTiles, int bank, int link) {
        const uint32_t at = kOstranyObjectCodes + 2 * uint32_t(n);
        const int h = 8 * heightTiles;
        Put(at, code);
        Put(at + 0x800, uint16_t(x << 7 | bank));
        Put(at + 0x1000,
            uint16_t((((top + h - 1) ^ 0x1FF) & 0x1FF) << 7 | (widthTiles - 1) << 3 | (heightTiles - 1)));
        Put(at + 0x1800, uint16_t(link));
    }
    std::vector<uint8_t> image = std::vector<uint8_t>(kOstranyImageBytes, 0);
    std::vector<uint8_t> graphics = MakeTestGraphics(0x3000);
    TestLayer layer;
    OstranyShadowPlane shadow{image.data()};
    OstranySpritePlane sprites{image.data(), &shadow};
};

} // namespace

TEST_F(OstranyVideo, ThePlayfieldIsColumnMajorAndWrapsUnderTheScroll) {
    OstranyTilePlane plane(image.data());
    plane.AllocateOwnBuffer();
    plane.cellRam = image.data() + kOstranyPlayfield;
    plane.SetGraphics(graphics.data(), graphics.size());
    plane.palette = std::make_unique<metaPal16<8, 16>>(image.data() + kOstranyPlayfieldPalette);
    // Cells are column-major: the word for column c, row r is at 2 × (c × 64 + r). Bits 12-14 hold
    // the bank and bit 15 the mirror flag.
    for (uint32_t c = 0; c < 64; ++c)
        for (uint32_t r = 0; r < 64; ++r)
            Put(kOstranyPlayfield + 2 * (c * 64 + r),
                uint16_t(((c * 5 + r * 3) & 0x7FF) | ((c + r) & 7) << 12 | ((c ^ r) & 1) << 15));
    struct Case {
        int sx, sy;
    } cases[] = {{0, 0}, {500, 250 << 7}, {177, 17 << 7}, {511, 511 << 7}};
    for (const Case &k : cases) {
        Put(kOstranyHorizontalScroll, uint16_t(k.sx));
        Put(kOstranyVerticalScroll, uint16_t(k.sy));
        layer.Fill(0);
        ASSERT_EQ(plane.Draw(), 1);
        const int sx = k.sx & 0x1FF, sy = (k.sy >> 7) & 0x1FF;
        int wrong = 0;
        for (int y = 0; y < 240; ++y)
            for (int x = 0; x < 336; ++x) {
                // The oracle wraps the 336 × 240 window over the 512 × 512 map; scroll X 500 with
                // screen column 20 gives (500 + 20) & 511 = 8, which is cell column 1.
                const int px = (sx + x) & 511, py = (sy + y) & 511;
                const uint16_t v = Get(kOstranyPlayfield + 2 * uint32_t((px >> 3) * 64 + (py >> 3)));
                const int column = (v & 0x8000) ? 7 - (px & 7) : px & 7;
                const uint8_t pixel = TestTilePixel(v & 0x7FF, (py & 7) * 8 + column);
                // Each bank takes 32 bytes (16 words), so the colour word sits at bank × 32 +
                // pixel × 2.
                const uint16_t want = Host(Get(kOstranyPlayfieldPalette + 32 * ((v >> 12) & 7) + 2 * pixel));
                wrong += layer.At(x, y) != want;
            }
        EXPECT_EQ(wrong, 0) << "scroll " << sx << ", " << sy;
    }
}

TEST_F(OstranyVideo, AShadowPixelShowsThePlayfieldUnderItInItsShadowColour) {
    // Cell (column 2, row 5): a tile whose pixel (3, 4) is 5, in bank 3, flipped (the map never is).
    uint32_t code = 1;
    // The search looks for a tile whose pixel at row 4, column 3 is 5. The expected index is then
    // bank 3 × 16 + 5 = 53, taken at the unflipped spot even though bit 15 is set.
    while (TestTilePixel(code, 4 * 8 + 3) != 5)
        ++code;
    Put(kOstranyPlayfield + 2 * (2 * 64 + 5), uint16_t(code | 3 << 12 | 0x8000));
    ASSERT_EQ(shadow.Draw(), 1);
    EXPECT_EQ(shadow.IndexAt(8 * 2 + 3, 8 * 5 + 4), 53);
    // Column 528 is 512 + 16, so the margin past 512 repeats cell column 2.
    EXPECT_EQ(shadow.IndexAt(528 + 3, 8 * 5 + 4), 53) << "the margin repeats column 2 at 528";
    // Cells in the first rows repeat below 512; both at once in the corner.
    Put(kOstranyPlayfield + 2 * (1 * 64 + 1), uint16_t(code | 3 << 12));
    shadow.Draw();
    // Row 1 of the map reappears at 512 + 8, and cell (1, 1) appears at (520, 520), where both
    // margins meet.
    EXPECT_EQ(shadow.IndexAt(8 + 3, 512 + 8 + 4), 53);
    EXPECT_EQ(shadow.IndexAt(520 + 3, 520 + 4), 53);

    // An 8 x 1-tile object of shadow pixels at X 500 wraps to the left edge: its columns past 512 read
    // the margin, so screen column 16 + 3 shows cell column 2's index 53 in the shadow colour.
    std::vector<uint8_t> shadowTiles(64 * 8, 1);
    // The 512 bytes of 1 fill tiles 0x800-0x807, 64 bytes each, so every pixel of the object below
    // is a shadow pixel.
    std::copy(shadowTiles.begin(), shadowTiles.end(), graphics.begin() + 64 * 0x800);
    sprites.cache.SetSource(graphics.data(), graphics.size());
    // The object covers X 500 to 563. The part past 512 lands on columns 0-51, and screen column
    // 19 reads map X 531 = 528 + 3, which is cell column 2, pixel 3.
    Object(1, 0x800, 500, 40, 8, 1, 0, 1);
    Put(kOstranyChainHeads, 1);
    shadow.palette->Update();
    layer.Fill(0);
    ASSERT_EQ(sprites.Draw(), 1);
    // Row 44 is the object's top, 40, plus 4, so the shadow index 53 is shown through bank 3,
    // entry 5 of the salt-2 shadow palette.
    EXPECT_EQ(layer.At(16 + 3, 44), Host(PaletteWord(3, 5, 2)));
    EXPECT_EQ(layer.At(0, 39), 0) << "nothing above the object";
    EXPECT_EQ(layer.At(52, 44), 0) << "52 columns of 64 show after the wrap";
}

TEST_F(OstranyVideo, ChainsDrawEachObjectOnceInWalkOrder) {
    struct Case {
        const char *what;
        std::vector<uint16_t> heads;
        std::vector<std::pair<int, int>> links; // object -> next
        int drawn;
    } cases[] = {
        {"two equal heads in a row walk once", {5, 5}, {{5, 5}}, 1},
        {"a head equal to 0 first is skipped", {0, 5}, {{0, 0}, {5, 5}}, 1},
        {"an object reached from two heads", {5, 7}, {{5, 5}, {7, 5}}, 2},
        {"a chain looping back", {3}, {{3, 4}, {4, 6}, {6, 3}}, 3},
        {"all 1,024 objects in one chain", {1}, {}, 1024},
    };
    for (const Case &c : cases) {
        // The clear runs from the object codes through the 64 chain-head words, which are 128
        // bytes.
        std::fill(image.begin() + kOstranyObjectCodes, image.begin() + kOstranyChainHeads + 128, 0);
        // Only the case with no links builds one chain in which object n links to (n + 1) & 1023.
        for (int n = 0; n < 1024 && c.links.empty(); ++n)
            Object(n, 0x10, 100, 100, 1, 1, 2, (n + 1) & 1023);
        for (auto [n, next] : c.links)
            Object(n, 0x10, 100, 100, 1, 1, 2, next);
        // Heads past the listed ones repeat the last one, so {5, 5} makes all 64 heads equal to 5.
        for (size_t i = 0; i < 64; ++i)
            Put(kOstranyChainHeads + 2 * uint32_t(i), i < c.heads.size() ? c.heads[i] : c.heads.back());
        ASSERT_EQ(sprites.Draw(), 1);
        EXPECT_EQ(sprites.drawn, c.drawn) << c.what;
    }
    // A later object covers an earlier one: object 7 (bank 4) is walked after object 5 (bank 2).
    std::fill(image.begin() + kOstranyObjectCodes, image.begin() + kOstranyChainHeads + 128, 0);
    Object(5, 0x10, 100, 100, 1, 1, 2, 5);
    Object(7, 0x10, 100, 100, 1, 1, 4, 7);
    Put(kOstranyChainHeads, 5);
    for (uint32_t i = 1; i < 64; ++i)
        Put(kOstranyChainHeads + 2 * i, 7);
    layer.Fill(0);
    sprites.Draw();
    int x = 0;
    // This finds the first column of tile 0x10 whose pixel is at least 2, so the check reads
    // neither pixel 0 nor the value 1 used above for shadow pixels.
    while (TestTilePixel(0x10, x) < 2)
        ++x;
    EXPECT_EQ(layer.At(100 + x, 100), Host(PaletteWord(4, TestTilePixel(0x10, x), 3)));
}

TEST_F(OstranyVideo, ObjectPlacementAtTheEdges) {
    struct Case {
        int X, top, wTiles, hTiles, sx, sy;
        bool shown;
        OstranyObjectPlace want;
    } cases[] = {
        {100, 50, 2, 2, 0, 0, true, {100, 50, 16, 16, 0, 100, 50}},
        {330, 50, 2, 1, 0, 0, true, {330, 50, 6, 8, 0, 330, 50}},          // cut at the right edge
        {500, 50, 2, 1, 0, 0, true, {0, 50, 4, 8, 12, 512, 50}},           // wraps to the left edge
        {100, 236, 1, 2, 0, 0, true, {100, 236, 8, 4, 0, 100, 236}},       // cut at the bottom
        {100, 508, 1, 2, 0, 0, true, {100, 0, 8, 12, 32, 100, 512}},       // wraps from the top
        {400, 50, 2, 1, 0, 0, false, {}},                                  // right of the window
        {150, 100, 1, 1, 100, 80 << 0, true, {50, 20, 8, 8, 0, 150, 100}}, // scrolled
    };
    for (const Case &c : cases) {
        const int h = 8 * c.hTiles;
        const uint16_t xWord = uint16_t(c.X << 7);
        const uint16_t yWord =
            uint16_t((((c.top + h - 1) ^ 0x1FF) & 0x1FF) << 7 | (c.wTiles - 1) << 3 | (c.hTiles - 1));
        OstranyObjectPlace p{};
        ASSERT_EQ(OstranyPlaceObject(xWord, yWord, c.sx, c.sy, p), c.shown) << c.X << " " << c.top;
        if (!c.shown)
            continue;
        EXPECT_EQ(p.x, c.want.x) << c.X << " " << c.top;
        EXPECT_EQ(p.y, c.want.y) << c.X << " " << c.top;
        EXPECT_EQ(p.cols, c.want.cols) << c.X << " " << c.top;
        EXPECT_EQ(p.rows, c.want.rows) << c.X << " " << c.top;
        EXPECT_EQ(p.skip, c.want.skip) << c.X << " " << c.top;
        EXPECT_EQ(p.X, c.want.X) << c.X << " " << c.top;
        // Y is compared only in its low 9 bits.
        EXPECT_EQ(p.Y & 0x1FF, c.want.Y & 0x1FF) << c.X << " " << c.top;
    }
}

TEST_F(OstranyVideo, TheAlphanumericsHave32BanksInTwoBlocks) {
    const uint8_t *banks[32];
    for (uint32_t k = 0; k < 32; ++k) {
        // Banks 0-15 take 8 bytes each from the palette base, and banks 16-31 start 0x100 further
        // on. metaPal16Gap gets one pointer for each bank, which covers the gap between the two
        // blocks.
        const uint32_t at =
            k < 16 ? kOstranyAlphaPalette + 8 * k : kOstranyAlphaPalette + 0x100 + 8 * (k - 16);
        banks[k] = image.data() + at;
        for (uint32_t e = 0; e < 4; ++e)
            Put(at + 2 * e, uint16_t(0xF000 | (k * 4 + e) * 0x1F));
    }
    OstranyAlphaPlane alpha;
    alpha.cellRam = image.data() + kOstranyAlpha;
    // The graphics limit is 512 tiles of 64 bytes.
    alpha.SetGraphics(graphics.data(), 512 * 64);
    alpha.palette = std::make_unique<metaPal16Gap<32, 4>>(banks);
    struct Case {
        int column, row, bank;
        uint16_t code;
    } cases[] = {{0, 0, 0, 0x41}, {5, 3, 15, 0x42}, {41, 29, 16, 0x43}, {10, 12, 31, 0x1FF}};
    for (const Case &c : cases)
        Put(kOstranyAlpha + 2 * uint32_t(c.row * 64 + c.column), uint16_t(0x8000 | c.bank << 10 | c.code));
    // The picture is 336 pixels wide, which is 42 cells, so column 42 is one past the last one
    // drawn.
    Put(kOstranyAlpha + 2 * 42, 0x8041); // column 42 lies outside the picture
    layer.Fill(0);
    ASSERT_EQ(alpha.Draw(), 1);
    for (const Case &c : cases) {
        // Pixel 9 is row 1, column 1 of the tile, masked to 2 bits for the 4 colours of a bank,
        // and it is read at screen (8 × column + 1, 8 × row + 1).
        const uint8_t pixel = TestTilePixel(c.code, 9) & 3;
        const uint32_t at = c.bank < 16 ? kOstranyAlphaPalette + 8 * uint32_t(c.bank)
                                        : kOstranyAlphaPalette + 0x100 + 8 * uint32_t(c.bank - 16);
        EXPECT_EQ(layer.At(8 * c.column + 1, 8 * c.row + 1), Host(Get(at + 2 * pixel))) << c.bank;
    }
    EXPECT_EQ(layer.At(8 * 42 + 1, 1), 0);
}
