// The alphanumerics plane in OSTRANY's and SOLLUMBRA's cell layouts: opaque cells paint colour 0, other
// cells leave colour-0 pixels (and code-0 cells entirely) to what lies below, columns 42-63 stay unseen.
#include <gtest/gtest.h>

#include "machines/m68k/MetaAlphaPlane.h"
#include "machines/m68k/MetaPal16.h"
#include "tests/machines/m68k/VideoFixture.h"

namespace {

// The layer is filled with this before each draw, so any pixel the plane leaves alone reads back
// as kBelow and the checks can tell untouched pixels from drawn ones.
constexpr uint16_t kBelow = 0x1234; // what the planes drawn before left (bit 15 clear: no plane colour)

// opaqueBit is ORed into a cell word to make it opaque, bankShift puts the bank number above the
// code, and banks gives the last bank the table uses; for SOLLUMBRA code 0x1FF in bank 7 becomes
// 0x1FF | 7 << 10 = 0x1DFF.
struct AlphaCase {
    const char *module;
    uint16_t opaqueBit;
    int bankShift, banks;
};

// Runs a table of cells through an alphanumerics plane of the given layout and checks each cell's block.
template <typename Layout, typename Palette>
void CheckLayout(const AlphaCase &m, std::unique_ptr<Palette> palette,
                 const std::function<uint16_t(int, int)> &colour) {
    // Both layouts' palettes are filled with SysI-format words, so the table is built for that
    // format before anything is drawn.
    BuildColorTable(ColorFormat::SysI);
    std::vector<uint8_t> characters(512 * 64);
    // Each pixel is (character + byte index) & 3, for example character 1, pixel 1: (1 + 65) & 3 =
    // 2; forcing pixel 0 to zero gives every character, code 0 included, at least one colour-0
    // pixel to test see-through cells.
    for (size_t i = 0; i < characters.size(); ++i) // pixels 0-3, 0 at the top-left of each character
        characters[i] = uint8_t((i % 64) == 0 ? 0 : ((i / 64) + i) & 3);
    // Thirty rows of 64 words each; cells are addressed as row * 64 + column, so columns 42-63
    // exist in RAM but the checks expect them never drawn.
    WordRam cells(30 * 64);
    metaAlphaPlaneH<42, 30, 64, Pixel16, unsigned short, wintile8, Layout> plane;
    plane.SetGraphics(characters.data(), characters.size());
    plane.cellRam = cells.data();
    plane.palette = std::move(palette);
    TestLayer layer;
    layer.Fill(kBelow);

    struct Cell {
        int row, column;
        uint16_t code;
        int bank;
        bool opaque;
    } table[] = {
        {0, 0, 0, 1, true},                // code 0, opaque: a block of its bank's colour 0
        {0, 1, 0, 2, false},               // code 0, see-through: nothing
        {1, 5, 0x1FF, m.banks - 1, false}, // the last character and bank; colour-0 pixels show below
        {29, 41, 0x42, 0, true},           // bottom-right visible cell
        {3, 42, 0x10, 1, true},            // columns 42-63 never drawn
        {3, 63, 0x10, 1, true},
    };
    // An opaque OSTRANY cell at 29,41 with code 0x42 in bank 0 is written as 0x42 | 0x8000 =
    // 0x8042.
    for (const Cell &c : table)
        cells.Set(size_t(c.row * 64 + c.column),
                  uint16_t(c.code | c.bank << m.bankShift | (c.opaque ? m.opaqueBit : 0)));
    // Draw returns 1 here because a render target exists; the last call returns 0 after the target
    // is cleared.
    ASSERT_EQ(plane.Draw(), 1);
    for (const Cell &c : table) {
        int wrong = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const int px = 8 * c.column + x, py = 8 * c.row + y;
                const uint8_t p = characters[size_t(c.code) * 64 + size_t(y * 8 + x)];
                uint16_t want = kBelow;
                // Opaque cells paint even colour-0 pixels with the bank's colour 0, see-through
                // cells paint only non-zero pixels of non-zero codes, and columns from 42 on stay
                // kBelow.
                if (c.column < 42 && (c.opaque || (c.code != 0 && p != 0)))
                    want = colour(c.bank, p);
                // Mismatches are counted, not asserted per pixel, so one failure line reports each
                // bad cell.
                wrong += layer.At(px, py) != want;
            }
        EXPECT_EQ(wrong, 0) << m.module << " cell " << c.row << "," << c.column;
    }
    // Nothing beyond the 336 x 240 window.
    for (int y = 0; y < 256; ++y)
        for (int x = 336; x < 512; ++x)
            ASSERT_EQ(layer.At(x, y), kBelow) << x << "," << y;
    // Nothing to draw into.
    TrobRenderTarget = TrobRenderSurface{};
    EXPECT_EQ(plane.Draw(), 0);
}

TEST(AlphaPlane, OstranyCells) {
    std::vector<uint8_t> ram(0x200);
    const uint8_t *banks[32];
    for (int k = 0; k < 32; ++k)
        banks[k] = ram.data() + (k < 16 ? 8 * k : 0x100 + 8 * (k - 16));
    // Every bank and entry gets a distinct word, for example bank 1 entry 2 is 0xF000 | 10 << 2 =
    // 0xF028, so a wrong bank or entry shows up as a wrong colour.
    auto word = [](int bank, int e) { return uint16_t(0xF000 | (bank * 8 + e) << 2); };
    for (int k = 0; k < 32; ++k)
        for (int e = 0; e < 4; ++e) {
            uint8_t *at = const_cast<uint8_t *>(banks[k]) + 2 * e;
            // Words are stored high byte first at bank base + 2 * entry.
            at[0] = uint8_t(word(k, e) >> 8);
            at[1] = uint8_t(word(k, e));
        }
    CheckLayout<OstranyAlphaCells>({"OSTRANY", 0x8000, 10, 32}, std::make_unique<metaPal16Gap<32, 4>>(banks),
                                   [&](int b, int p) { return Host(word(b, p)); });
}

TEST(AlphaPlane, SollumbraCells) {
    WordRam ram(8 * 4);
    for (int i = 0; i < 32; ++i)
        ram.Set(size_t(i), uint16_t(0x8000 | i * 0x0117));
    CheckLayout<SollumbraAlphaCells>({"SOLLUMBRA", 0x2000, 10, 8},
                                     std::make_unique<metaPal16<8, 4>>(ram.data()),
                                     [&](int b, int p) { return Host(ram.Get(size_t(b * 4 + p))); });
}

// A turned plane with 2048 characters, 48 rows of 64 columns and 16 banks of 4 Ferrond colours;
// cells carry the bank at bit 12 and no opaque bit.
TEST(AlphaPlane, RivuloTurnedCells) {
    BuildColorTable(ColorFormat::Ferrond);
    std::vector<uint8_t> characters(2048 * 64);
    for (size_t i = 0; i < characters.size(); ++i)
        characters[i] = uint8_t((i % 64) == 0 ? 0 : ((i / 64) + i) & 3);
    WordRam cells(48 * 64), palette(16 * 4);
    for (int i = 0; i < 64; ++i)
        palette.Set(size_t(i), uint16_t(0x8000 | i * 0x0211));
    metaAlphaPlaneV<64, 48, 64, Pixel16, unsigned short, wintile8, RivuloAlphaCells> plane;
    plane.SetGraphics(characters.data(), characters.size());
    plane.cellRam = cells.data();
    plane.palette = std::make_unique<metaPal16<16, 4>>(palette.data());
    // The layer is 48 * 8 = 384 pixels wide and 64 * 8 = 512 tall, matching the turned mapping
    // below.
    TestLayer layer(384, 512);
    layer.Fill(kBelow);
    struct Cell {
        int row, column;
        uint16_t code;
        int bank;
    } table[] = {{0, 0, 0x7FF, 15}, {47, 63, 0x001, 3}, {10, 20, 0, 2}};
    for (const Cell &c : table)
        cells.Set(size_t(c.row * 64 + c.column), uint16_t(c.code | c.bank << 12));
    ASSERT_EQ(plane.Draw(), 1);
    for (const Cell &c : table) {
        int wrong = 0;
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                const uint8_t p = characters[size_t(c.code) * 64 + size_t(y * 8 + x)];
                const uint16_t want = c.code && p ? Host(palette.Get(size_t(c.bank * 4 + p))) : kBelow;
                // Cell row r lands at x = 8r and column c at y = 8 * (63 - c), so column 63 is the
                // top strip and row 47 the rightmost.
                wrong += layer.At(8 * c.row + x, 8 * (63 - c.column) + y) != want;
            }
        EXPECT_EQ(wrong, 0) << "cell " << c.row << "," << c.column;
    }
    // Only characters 0x7FF and 1 are drawn with non-zero codes, so every pixel except their
    // non-zero ones must still hold kBelow.
    EXPECT_EQ(std::count(layer.pixels.begin(), layer.pixels.end(), kBelow),
              long(layer.pixels.size()) -
                  std::count_if(characters.begin() + 0x7FF * 64, characters.begin() + 0x800 * 64,
                                [](uint8_t p) { return p != 0; }) -
                  std::count_if(characters.begin() + 64, characters.begin() + 128,
                                [](uint8_t p) { return p != 0; }));
}

} // namespace
