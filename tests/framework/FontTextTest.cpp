// Font blocks, the project's font, and the text operations of text layers, up to the drawn picture.
#include <cstdlib>
#include <cstring>
#include <set>

#include "FilesFixture.h"
#include "tests/host/GfxTestSupport.h"
#include "framework/text/Font.h"
#include "framework/text/FontData.h"
#include "framework/flow/Services.h"
#include "host/GraphicsEngine.h"
#include "host/Presenter.h"
#include "testkit/common/FontBlock.h"

namespace {

// A small font with chosen metrics: 'a' 9, 'b' 5, 'c' 7 and 'M' 13 wide, every other printable character
// 7 wide; 'M' 14 rows high while the lines are 16 apart; the space 0 wide in the block.
testkit::FontBlockSpec testFontSpec() {
    // Each printable glyph sits at u = c − 33 on a sheet filled entirely with colour index 2, so
    // every glyph is inked and neighbouring glyphs share columns.
    testkit::FontBlockSpec spec;
    spec.palette = {{0, 0, 0, 0}, {240, 3, 128, 0}, {255, 255, 255, 255}, {10, 20, 30, 40}};
    spec.imageHeight = 16;
    spec.image.assign(256 * 16, 2);
    spec.lineHeight = 16;
    for (int c = 33; c < 127; ++c)
        spec.glyphs[c] = {uint16_t(c - 33), 0, 7, 16};
    spec.glyphs[int('a')].width = 9;
    spec.glyphs[int('b')].width = 5;
    spec.glyphs[int('M')] = {100, 0, 13, 14};
    spec.glyphs[int(' ')] = {0, 0, 0, 16};
    return spec;
}

// Names the first part of two attached fonts that differs, or returns empty; the palette takes 4
// bytes per colour and the image 256 bytes per row.
std::string fontFieldsDiffer(const Font &a, const Font &b) {
    if (a.colourCount != b.colourCount || a.lineHeight != b.lineHeight || a.imageHeight != b.imageHeight)
        return "metrics";
    if (std::memcmp(a.glyphs, b.glyphs, 256 * sizeof(sFontGlyph)) != 0)
        return "glyphs";
    if (std::memcmp(a.palette, b.palette, 4 * size_t(a.colourCount)) != 0)
        return "palette";
    if (std::memcmp(a.image, b.image, 256 * size_t(a.imageHeight)) != 0)
        return "image";
    return "";
}

// Compares with tests/framework/golden/<name>.png; QVL_UPDATE_GOLDENS=1 rewrites it (look at the PNG and
// give the reason in the commit).
::testing::AssertionResult matchesGolden(const std::string &name, const gfxtest::Picture &picture) {
    const std::string path = std::string(QVL_SOURCE_DIR) + "/tests/framework/golden/" + name + ".png";
    // Any nonempty value other than "0" rewrites the golden instead of comparing.
    const char *update = std::getenv("QVL_UPDATE_GOLDENS");
    if (update && *update && std::string(update) != "0") {
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        if (!host::writePng(path, picture.data(), host::kScreenWidth, host::kScreenHeight))
            return ::testing::AssertionFailure() << "cannot write " << path;
        return ::testing::AssertionSuccess();
    }
    gfxtest::Picture golden;
    int w = 0, h = 0;
    if (!gfxtest::readPng(path, golden, w, h))
        return ::testing::AssertionFailure() << "no golden " << path << " (QVL_UPDATE_GOLDENS=1 makes it)";
    if (gfxtest::samePicture(golden, picture))
        return ::testing::AssertionSuccess();
    // On a mismatch, the drawn picture is saved under golden-failures in the working directory,
    // next to the message that names it.
    const std::string actual = "golden-failures/" + name + ".png";
    std::filesystem::create_directories("golden-failures");
    host::writePng(actual, picture.data(), host::kScreenWidth, host::kScreenHeight);
    return ::testing::AssertionFailure() << name << ": " << gfxtest::samePicture(golden, picture).message()
                                         << "; drawn picture in " << actual;
}

// The marker word sits at byte offset 4 of a font block; the swapped build carries a different
// marker from the native one.
uint32_t markerOf(const std::vector<uint8_t> &block) {
    uint32_t m;
    std::memcpy(&m, block.data() + 4, 4);
    return m;
}

} // namespace

TEST(FontBlock, BothByteOrdersGiveTheSameFontAndThePaletteIsClamped) {
    auto native = testkit::buildFontBlock(testFontSpec(), false);
    auto swapped = testkit::buildFontBlock(testFontSpec(), true);
    EXPECT_EQ(markerOf(swapped), testkit::kFontMarkerSwapped);
    Font a, b;
    ASSERT_TRUE(Font::Attach(&a, native.data(), uint32_t(native.size())));
    ASSERT_TRUE(Font::Attach(&b, swapped.data(), uint32_t(swapped.size())));
    EXPECT_EQ(fontFieldsDiffer(a, b), "");
    EXPECT_EQ(markerOf(native), 0x11223344u);
    EXPECT_EQ(a.colourCount, 4);
    EXPECT_EQ(a.lineHeight, 16);
    // The space, 0 wide in the block, becomes 13 >> 1 = 6 after attaching; the tab becomes 8 wide
    // and 16 high.
    EXPECT_EQ(a.glyphs[int(' ')].width, 6) << "half of 'M'";
    EXPECT_EQ(a.glyphs[int('\t')].width, 8);
    EXPECT_EQ(a.glyphs[int('\t')].height, 16);
    EXPECT_EQ(a.glyphs[int('a')].width, 9);
    // Colour bytes 0 to 2 are clamped to 15..235 and byte 3 is kept, so {240, 3, 128, 0} becomes
    // {235, 15, 128, 0}.
    const uint8_t clamped[] = {15, 15, 15, 0, 235, 15, 128, 0, 235, 235, 235, 255, 15, 20, 30, 40};
    EXPECT_EQ(std::memcmp(a.palette, clamped, sizeof clamped), 0);
}

TEST(FontBlock, ASecondAttachSharesThePreparedBlockWithoutChangingIt) {
    auto block = testkit::buildFontBlock(testFontSpec(), true);
    Font first, second;
    // The first attach rewrites the swapped block in place. The second finds it already prepared,
    // and both fonts point into the same bytes.
    ASSERT_TRUE(Font::Attach(&first, block.data(), uint32_t(block.size())));
    const auto prepared = block;
    EXPECT_TRUE(Font::Attach(&second, block.data(), uint32_t(block.size())));
    EXPECT_EQ(block, prepared) << "nothing is swapped or clamped twice";
    EXPECT_EQ(second.glyphs, first.glyphs);
    EXPECT_EQ(second.image, first.image);
    EXPECT_EQ(second.lineHeight, 16);
}

TEST(FontBlock, MalformedBlocksLeaveTheFontEmpty) {
    const auto good = testkit::buildFontBlock(testFontSpec());
    auto put32 = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    auto put16 = [](std::vector<uint8_t> b, size_t at, uint16_t v) {
        std::memcpy(b.data() + at, &v, 2);
        return b;
    };
    // A 12-byte header and four 4-byte palette entries put the glyph table at 28. Its 256 entries
    // of 8 bytes take 2048 bytes, and the metrics follow.
    const size_t table = 12 + 4 * 4, metrics = table + 2048;
    struct Case {
        const char *what;
        std::vector<uint8_t> block;
    } cases[] = {
        {"unknown marker", put32(good, 4, 0xDEADBEEF)},
        {"300 colours", put32(good, 8, 300)},
        {"ends inside the glyph table", std::vector<uint8_t>(good.begin(), good.begin() + 1000)},
        {"image past the end", put16(good, metrics + 2, 500)},
        {"glyph off the sheet", put16(good, table + 8 * 'A', 250)},
        {"too short for a header", std::vector<uint8_t>(good.begin(), good.begin() + 8)},
    };
    // Each failure must name Font::Attach on stdout and leave glyphs and image null. The cases
    // include 1000 bytes, where the table ends at 2076; 'A' moved to u = 250, where 250 + 7 > 256;
    // and 8 bytes, shorter than the 12-byte header.
    for (Case &c : cases) {
        Font font;
        testing::internal::CaptureStdout();
        const bool attached = Font::Attach(&font, c.block.data(), uint32_t(c.block.size()));
        const std::string log = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(attached) << c.what;
        EXPECT_NE(log.find("Font::Attach"), std::string::npos) << c.what;
        EXPECT_EQ(font.glyphs, nullptr) << c.what;
        EXPECT_EQ(font.image, nullptr) << c.what;
    }
}

TEST(ProjectFont, HasTheMetricsTheTextCodeExpects) {
    auto block = testkit::buildFontBlock(testkit::makeProjectFont());
    // 0xBA0 + 256 × 171 = 0xB6A0, so the 171-row image fills the block to its end.
    EXPECT_EQ(block.size(), 0xB6A0u);
    EXPECT_EQ(gFontBlockSize, 0xB6A0u) << "the linked block is the generated one";
    Font font;
    ASSERT_TRUE(Font::Attach(&font, block.data(), uint32_t(block.size())));
    EXPECT_EQ(font.colourCount, 226);
    EXPECT_EQ(font.lineHeight, 16);
    EXPECT_EQ(font.imageHeight, 171);
    EXPECT_EQ(font.image - block.data(), 0xBA0);
    EXPECT_EQ(std::memcmp(font.image, gFontBlock + 0xBA0, 256 * 171), 0);
    EXPECT_EQ(font.glyphs[int(' ')].width, font.glyphs[int('M')].width >> 1);
    EXPECT_EQ(font.glyphs[int('\t')].width, 8);
    // owner maps each sheet pixel to the glyph that claims it, so any overlap among the printable
    // glyphs and 0x80..0x87 is reported; each glyph must also hold an inked pixel.
    std::vector<int> owner(256 * 171, -1);
    std::set<int> drawn;
    for (int c = 33; c < 127; ++c)
        drawn.insert(c);
    for (int c = 0x80; c <= 0x87; ++c)
        drawn.insert(c);
    for (int c : drawn) {
        const sFontGlyph &g = font.glyphs[c];
        ASSERT_GT(g.width, 0) << c;
        EXPECT_EQ(g.height, 16) << c;
        ASSERT_LE(g.u + g.width, 256) << c;
        ASSERT_LE(g.v + g.height, 171) << c;
        bool inked = false;
        for (int y = g.v; y < g.v + g.height; ++y)
            for (int x = g.u; x < g.u + g.width; ++x) {
                EXPECT_EQ(owner[y * 256 + x], -1) << "glyphs " << c << " and " << owner[y * 256 + x] << " overlap";
                owner[y * 256 + x] = c;
                inked |= font.image[y * 256 + x] != 0;
            }
        EXPECT_TRUE(inked) << c;
    }
    // Only colour 0 may be fully transparent, and the colour bytes stay within 15..235, as attach
    // clamps them.
    for (int i = 0; i < font.colourCount; ++i) {
        EXPECT_EQ(font.palette[4 * i + 3] == 0, i == 0) << "only colour 0 is fully transparent";
        for (int k = 0; k < 3; ++k) {
            EXPECT_GE(font.palette[4 * i + k], 15);
            EXPECT_LE(font.palette[4 * i + k], 235);
        }
    }
}

class LayerText : public FrameworkFilesFixture {
protected:
    void SetUp() override {
        FrameworkFilesFixture::SetUp();
        block = testkit::buildFontBlock(testFontSpec());
        ASSERT_TRUE(Font::Attach(&font, block.data(), uint32_t(block.size())));
        framework->font = &font;
    }
    Layer *textLayer(LayerRect source, int capacity = 256) {
        Layer *layer = framework->CreateLayer(7, source, 100, 0);
        layer->AllocTextItems(capacity);
        return layer;
    }
    // Walks the ring from textFirst up to, but not including, textNext, wrapping at textCapacity.
    static std::string ringText(const Layer *layer) {
        std::string s;
        for (int i = layer->textFirst; i != layer->textNext; i = (i + 1) % layer->textCapacity)
            s += char(layer->textItems[i].character);
        return s;
    }
    std::vector<uint8_t> block;
    Font font;
};

TEST_F(LayerText, CharactersAdvanceByTheirWidthPlusOne) {
    Layer *layer = textLayer(LayerRect(20, 10, 300, 200));
    layer->PrintText("ab");
    ASSERT_EQ(layer->textNext, 2);
    // Each character advances by its width plus one: 'a' at 20 moves the cursor to 30, and 'b', 5
    // wide, leaves it at 36.
    EXPECT_EQ(layer->textItems[0].x, 20);
    EXPECT_EQ(layer->textItems[0].y, 10);
    EXPECT_EQ(layer->textItems[0].character, 'a');
    EXPECT_EQ(layer->textItems[1].x, 30);
    EXPECT_EQ(layer->textItems[0].colour, 7);
    int x, y;
    layer->GetTextCursor(x, y);
    EXPECT_EQ(x, 36);
    EXPECT_EQ(y, 10);
}

TEST_F(LayerText, AWordCrossingTheRightEdgeMovesWholeToTheNextLine) {
    Layer *layer = textLayer(LayerRect(0, 0, 100, 64));
    // Traced at width + 1 per character: the four 'a' sit at 0..30, the 6-wide space takes 40 to
    // 47, the second word ends at 87 and the next space at 94. The third word would run past 100,
    // so it starts at (0, 16). Spaces are not stored in the ring.
    layer->PrintText("aaaa aaaa aaaa");
    ASSERT_EQ(ringText(layer), "aaaaaaaaaaaa");
    const int expected[12][2] = {{0, 0},  {10, 0},  {20, 0},  {30, 0},  {47, 0},  {57, 0},
                                 {67, 0}, {77, 0},  {0, 16},  {10, 16}, {20, 16}, {30, 16}};
    for (int i = 0; i < 12; ++i) {
        EXPECT_EQ(layer->textItems[i].x, expected[i][0]) << i;
        EXPECT_EQ(layer->textItems[i].y, expected[i][1]) << i;
    }
    int x, y;
    layer->GetTextCursor(x, y);
    EXPECT_EQ(x, 40);
    EXPECT_EQ(y, 16);
}

TEST_F(LayerText, NewLinesReturnToTheTopAtTheBottomAndTabsStopAtMultiplesOfTheTabWidth) {
    Layer *layer = textLayer(LayerRect(0, 0, 1000, 40));
    struct Step {
        const char *text;
        int x, y;
    } steps[] = {{"\n", 0, 16}, {"\n", 0, 0}, {"\t", 250, 0}, {"\t", 500, 0}, {"a\t", 750, 0}, {"\n\n\n", 0, 16}};
    for (const Step &s : steps) {
        layer->PrintText(s.text);
        int x, y;
        layer->GetTextCursor(x, y);
        EXPECT_EQ(x, s.x) << s.text;
        EXPECT_EQ(y, s.y) << s.text;
    }
    layer->SetTextScale(0.5f);
    layer->SetTextCursor(0, 0);
    layer->PrintText("\n");
    int x, y;
    layer->GetTextCursor(x, y);
    EXPECT_EQ(y, 8) << "the line step follows the text scale";
}

TEST_F(LayerText, TheRingKeepsTheNewestCapacityMinusOneCharacters) {
    // With capacity 4, one slot stays empty, so only the newest three characters remain. A
    // capacity of 1 stores nothing, and a null text only has to return.
    Layer *layer = textLayer(LayerRect(0, 0, 1000, 100), 4);
    layer->PrintText("abcdef");
    EXPECT_EQ(ringText(layer), "def");
    layer->ClearText();
    EXPECT_EQ(ringText(layer), "");
    Layer *tiny = textLayer(LayerRect(0, 0, 100, 100), 1);
    tiny->PrintText("abc");
    EXPECT_EQ(tiny->textNext, 0) << "fewer than two slots print nothing";
    layer->PrintText(nullptr);
}

TEST_F(LayerText, ColoursRecolouringAndTheDefaultPalette) {
    Layer *layer = textLayer(LayerRect(0, 0, 300, 100));
    // Colour c appears at palette entry 8c + 1: red at 9 for colour 1, grey at 113 for colour 14,
    // and entry 121 for colour 15 is left with alpha 0.
    const PaletteEntry *p = layer->palette;
    EXPECT_EQ(std::memcmp(&p[9], "\xFF\x00\x00\xC8", 4), 0) << "colour 1 is red";
    EXPECT_EQ(std::memcmp(&p[2], "\xFF\xFF\xFF\xC8", 4), 0);
    EXPECT_EQ(std::memcmp(&p[10], "\x00\x00\x00\xC8", 4), 0);
    EXPECT_EQ(std::memcmp(&p[113], "\xC4\xC4\xC4\xC8", 4), 0);
    EXPECT_EQ(p[121].a, 0) << "colour 15 is left empty";

    layer->PrintText("ab");
    layer->RecolourText(7);
    EXPECT_EQ(layer->textItems[0].colour, 7);
    layer->RecolourText(3);
    EXPECT_EQ(layer->textItems[0].colour, 3);
    EXPECT_EQ(layer->textItems[1].colour, 3);
    EXPECT_EQ(layer->textColour, 3);
    struct Case {
        uint16_t asked, kept;
    } cases[] = {{0, 0}, {31, 31}, {32, 7}, {1000, 7}, {0xFFFF, 7}};
    for (const Case &c : cases) {
        layer->SetTextColour(c.asked);
        EXPECT_EQ(layer->textColour, c.kept) << c.asked << ": entry 8c + 1 must lie in the palette";
    }
    // After the last case the colour is 7, and 500 also resolves to 7; the stored items keep
    // colour 3.
    layer->RecolourText(500);
    EXPECT_EQ(layer->textItems[0].colour, 3) << "already colour 7";
}

TEST_F(LayerText, MeasuringWidthAndHeight) {
    Layer *layer = textLayer(LayerRect(0, 0, 300, 100));
    struct Case {
        const char *text;
        int width, height;
    } cases[] = {{"", 0, 0},          {"a", 9, 14},      {"ab", 15, 14},    {"ab\nabc", 23, 28},
                 {"abc\nab", 23, 28}, {"\t", 8, 14},     {"a b", 22, 14},   {"\n", 0, 28}};
    for (const Case &c : cases) {
        EXPECT_EQ(layer->TextWidth(c.text), c.width) << c.text;
        EXPECT_EQ(layer->TextHeight(c.text), c.height) << c.text;
    }
    // A 600 × 200 display over the 300 × 100 source doubles the on-screen measures: 15 becomes 30
    // and 14 becomes 28.
    layer->display = LayerRect(0, 0, 600, 200);
    EXPECT_EQ(layer->TextWidthOnScreen("ab"), 30);
    EXPECT_EQ(layer->TextHeightOnScreen("a"), 28);
}

TEST_F(LayerText, PrintfCutsLongTextsAndAMissingFontPrintsNothing) {
    Layer *layer = textLayer(LayerRect(0, 0, 400, 272), 2048);
    const std::string longText(3000, 'c');
    // The ring's 2048 slots could hold all 3000 characters, so the 1023 that are stored show the
    // formatting limit, not the ring's.
    layer->Printf("%s", longText.c_str());
    EXPECT_EQ(layer->textNext, 1023) << "cut to the 1,024-byte buffer";
    // Without a font, both printing and measuring yield nothing.
    framework->font = nullptr;
    layer->ClearText();
    layer->PrintText("abc");
    EXPECT_EQ(layer->textNext, 0);
    EXPECT_EQ(layer->TextWidth("abc"), 0);
}

// Drawing with the framework's own font: the batches the engine gets, and the picture.
class TextDrawing : public FrameworkFilesFixture {
protected:
    void SetUp() override {
        FrameworkFilesFixture::SetUp();
        host::geReset();
        // The framework's own font is attached after the video setup, and the asserts stop the
        // test if no glyph table came with it.
        framework->InitVideo();
        fwAttachFont();
        ASSERT_NE(framework->font, nullptr);
        ASSERT_NE(framework->font->glyphs, nullptr);
    }
};

TEST_F(TextDrawing, ThreeHundredCharactersGoOutInTwoBatches) {
    Layer *layer = framework->CreateLayer(7, LayerRect(0, 0, 480, 272), 100, 0);
    layer->AllocTextItems(400);
    // Eleven characters per call, with the space not stored, give 30 × 10 = 300 sprites, which the
    // engine receives in two draw calls.
    for (int i = 0; i < 30; ++i)
        layer->PrintText("QVLqvl0123 ");
    host::geResetCounters();
    framework->DrawLayers();
    EXPECT_EQ(host::geCounters().draws, 2u);
    EXPECT_EQ(host::geCounters().sprites, 300u);
}

TEST_F(TextDrawing, GoldenFrameOfATextLayer) {
    Layer *layer = framework->CreateLayer(7, LayerRect(0, 0, 480, 272), 100, 0);
    layer->AllocTextItems(1024);
    layer->SetTextCursor(8, 8);
    layer->PrintText("Settings and Scores Lost\nPress \x80 To Continue.\n\n");
    layer->SetTextColour(4);
    layer->PrintText("\x80 SELECT \x82 BACK  \x81 \x83 \x84 \x85 \x86 \x87\n");
    // Prints each colour number from 0 to 14 in its own colour, followed by the character table,
    // tab columns and a line that wraps by whole words.
    for (int colour = 0; colour < 15; ++colour) {
        layer->SetTextColour(uint16_t(colour));
        layer->Printf("%d ", colour);
    }
    layer->SetTextColour(7);
    layer->PrintText("\n\n !\"#$%&'()*+,-./0123456789:;<=>?@\nABCDEFGHIJKLMNOPQRSTUVWXYZ[\\]^_`\n"
                     "abcdefghijklmnopqrstuvwxyz{|}~\n\tTabbed\tcolumns\n"
                     "A long line of words that wraps at the right edge of the layer, moving whole words.");
    framework->DrawLayers();
    host::geFinishList();
    EXPECT_TRUE(matchesGolden("text_layer", gfxtest::present()));
}
