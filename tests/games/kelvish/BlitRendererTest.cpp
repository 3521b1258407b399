// The blit renderer drawing tiny banks through the graphics engine: pixel probes of the palettes by mode,
// shadows, mirroring with a first column, scales, the y rules, floors, borders and the clear colour, the
// first game's path and fills, and the limits (545th record, width 1,025, the call list of a full frame).
#include <algorithm>
#include <cstring>
#include <functional>

#include "KelvishBoardFixture.h"
#include "games/kelvish/BlitRenderer.h"
#include "games/kelvish/SgLoader.h"
#include "host/GraphicsEngine.h"

using namespace host;

namespace {

constexpr uint32_t kBackground = 0xFF404040; // the test's clear colour: transparent pixels show it
constexpr uint32_t kBlack = 0xFF000000;
constexpr uint32_t kRom = 0x2000000;

// 5-5-5-1 colours (red in the low bits) and their 8-8-8-8 screen form (red in the lowest byte).
constexpr uint16_t kRed = 0x801F, kGreen = 0x83E0, kBlue = 0xFC00, kWhite = 0xFFFF;
constexpr uint32_t kRedPx = 0xFF0000FF, kGreenPx = 0xFF00FF00, kBluePx = 0xFFFF0000, kWhitePx = 0xFFFFFFFF;

struct Rect {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0; // x1, y1 exclusive; all 0 when nothing was drawn
    bool operator==(const Rect &o) const { return x0 == o.x0 && y0 == o.y0 && x1 == o.x1 && y1 == o.y1; }
};
std::ostream &operator<<(std::ostream &out, const Rect &r) {
    return out << "(" << r.x0 << ", " << r.y0 << ")-(" << r.x1 << ", " << r.y1 << ")";
}

class BlitRendererTest : public KelvishBoardFixture {
protected:
    // Game g (1, 2, 3) on its board with an empty loader; bank 0 resident in general slot 0.
    void Start(int g) {
        Boot(g - 1);
        blitRenderer().Setup(g);
        cSG_Loader &loader = sgLoader();
        loader.Setup(17 + g);
        loader.general[0].bank = 0;
        loader.general[0].state = 2;
        bank = loader.SlotMemory(0);
        palette.fill(0);
        palette[1] = kRed;
        palette[2] = kGreen;
        palette[3] = kBlue;
        palette[4] = kWhite;
        gTmsBoard.hooks = TmsHookState{};
    }
    void TearDown() override {
        sgLoader().Setup(0);
        KelvishBoardFixture::TearDown();
    }
    // The index: entries {start, info} with the end entry added as the loader adds it.
    void Index(std::vector<sImageIndexEntry> entries) {
        entries.push_back({0x4000000, 0});
        sgLoader().index = entries;
    }
    static uint32_t Info(int bankNumber, bool packed, uint32_t offset) {
        return uint32_t(bankNumber) << 25 | (packed ? 1u << 24 : 0u) | offset;
    }
    // An unpacked w x h image of one byte a pixel at byte `offset` of bank 0 (rows 16-aligned).
    void Image(uint32_t offset, int w, int h, const std::function<uint8_t(int, int)> &pixel) {
        const int pitch = (w + 15) & ~15;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                bank[offset + uint32_t(y * pitch + x)] = pixel(x, y);
    }
    // One frame: the records given, drawn by the engine over the test's background.
    void Frame(const std::function<void()> &records) {
        geReset();
        geDrawBuffer(kGeFormat8888, 0, 512);
        geDisplayBuffer(kScreenWidth, kScreenHeight, 0, 512);
        geEnable(kGeBlend);
        geBlendSourceAlpha();
        geEnable(kGeAlphaTest);
        geAlphaTestGreater(0);
        list.assign(65536, 0);
        geBeginCallList(list.data(), list.size());
        blitBeginFrame();
        records();
        blitEndFrame(); // ends the recording
        geClearColor(kBackground);
        geClear(kGeClearColour);
        geCallList(list.data(), blitRenderer().lastCallListBytes);
        pixels.assign(size_t(kScreenWidth * kScreenHeight), 0);
        geReadDisplay(pixels.data());
    }
    uint32_t Pixel(int x, int y) const { return pixels[size_t(y * kScreenWidth + x)]; }
    // The box of pixels that differ from the background inside the game picture (borders left out).
    Rect Drawn() const {
        Rect r{kScreenWidth, kScreenHeight, 0, 0};
        const sBlitGameConstants &c = blitRenderer().constants;
        for (int y = c.borderTop; y < kScreenHeight - c.borderTop; ++y)
            for (int x = c.borderSide; x < kScreenWidth - c.borderSide; ++x)
                if (Pixel(x, y) != kBackground) {
                    r.x0 = std::min(r.x0, x);
                    r.y0 = std::min(r.y0, y);
                    r.x1 = std::max(r.x1, x + 1);
                    r.y1 = std::max(r.y1, y + 1);
                }
        return r.x1 == 0 ? Rect{} : r;
    }
    void Record(uint32_t source, int w, int h, int x, int y, uint16_t control, uint16_t colour = 4,
                int firstColumn = 0, uint16_t xScale = 256, uint16_t yScale = 256, bool floor = false) {
        blitRecord(source, firstColumn, w, h, x, y, control, colour, palette.data(), xScale, yScale, floor);
    }

    uint8_t *bank = nullptr;
    std::array<uint16_t, 256> palette{};
    std::vector<uint8_t> list;
    std::vector<uint32_t> pixels;
};

} // namespace

TEST_F(BlitRendererTest, PaletteByModeOnATwoByTwoImage) {
    Start(2);
    Index({{0, Info(0, false, 0)}});
    Image(0, 2, 2, [](int x, int y) { return uint8_t(y * 2 + x); }); // colours 0, 1 / 2, 3
    struct Case {
        int mode;
        uint32_t expect[4];
    };
    const Case cases[] = {
        {0, {kBackground, kRedPx, kGreenPx, kBluePx}},    // the record palette, 0 transparent
        {3, {kBlack, kRedPx, kGreenPx, kBluePx}},         // 0 opaque black
        {8, {kBackground, kWhitePx, kWhitePx, kWhitePx}}, // the constant colour, 0 transparent
        {9, {kBlack, kWhitePx, kWhitePx, kWhitePx}},      // the constant colour, 0 black
        {12, {kWhitePx, kWhitePx, kWhitePx, kWhitePx}},   // a solid rectangle
    };
    for (const Case &c : cases) {
        // Mode 9 before mode 8 of the same colour in one frame: its black zero stays its own.
        Frame([&] {
            Record(kRom, 2, 2, 100, 356, 9);
            Record(kRom, 2, 2, 100, 356 + 20, uint16_t(c.mode));
        });
        const int x = 100 - 15, y = 100 + 9 + 20;
        EXPECT_EQ(Pixel(x, y), c.expect[0]) << "mode " << c.mode;
        EXPECT_EQ(Pixel(x + 1, y), c.expect[1]) << "mode " << c.mode;
        EXPECT_EQ(Pixel(x, y + 1), c.expect[2]) << "mode " << c.mode;
        EXPECT_EQ(Pixel(x + 1, y + 1), c.expect[3]) << "mode " << c.mode;
    }
}

TEST_F(BlitRendererTest, PlacementMirroringScalesAndTheYRules) {
    Start(2);
    Index({{0, Info(0, false, 0)}});
    Image(0, 8, 8, [](int, int) { return uint8_t(1); });
    struct Case {
        const char *what;
        int w, h, x, y, control, firstColumn, xScale, yScale;
        uint8_t drawAll;
        uint32_t displayStartRow;
        uint16_t colour;
        Rect expect;
    };
    // Screen = record + picture offsets (-15, 9); y loses 256 on the page the game draws into.
    const Case cases[] = {
        {"plain", 4, 2, 100, 356, 0, 0, 256, 256, 0, 0, 4, {85, 109, 89, 111}},
        {"draw-all: 300 becomes 53", 4, 2, 100, 300, 0, 0, 256, 256, 1, 0, 4, {85, 53, 89, 55}},
        {"draw-all keeps a low y", 4, 2, 100, 100, 0, 0, 256, 256, 1, 0, 4, {85, 109, 89, 111}},
        {"display start row bit 8", 4, 2, 100, 100, 0, 0, 256, 256, 0, 0x100, 4, {85, 109, 89, 111}},
        {"mirrored: x - width + 1", 4, 2, 100, 356, 0x10, 0, 256, 256, 0, 0, 4, {82, 109, 86, 111}},
        {"mirrored with first column 1", 4, 2, 100, 356, 0x10, 1, 256, 256, 0, 0, 4, {83, 109, 86, 111}},
        {"first column 1, not mirrored", 4, 2, 100, 356, 0, 1, 256, 256, 0, 0, 4, {85, 109, 88, 111}},
        {"flipped: y - height + 1", 4, 2, 100, 356, 0x20, 0, 256, 256, 0, 0, 4, {85, 108, 89, 110}},
        {"x scale 128 doubles", 4, 2, 100, 356, 0, 0, 128, 256, 0, 0, 4, {85, 109, 93, 111}},
        {"y scale 512 halves", 4, 4, 100, 356, 0, 0, 256, 512, 0, 0, 4, {85, 109, 89, 111}},
        {"a shadow is a quarter high",
         4,
         8,
         100,
         356,
         0,
         0,
         256,
         256,
         0,
         0,
         kBlitShadowColour,
         {85, 109, 89, 111}},
        {"width 1,025 is never drawn", 1025, 1, 100, 356, 0, 0, 256, 256, 0, 0, 4, {}},
        {"a zero scale draws nothing", 4, 2, 100, 356, 0, 0, 0, 256, 0, 0, 4, {}},
    };
    for (const Case &c : cases) {
        gTmsBoard.hooks.drawAll = c.drawAll;
        gTmsBoard.displayStartRow = c.displayStartRow;
        Frame([&] {
            Record(kRom, c.w, c.h, c.x, c.y, uint16_t(c.control), c.colour, c.firstColumn, uint16_t(c.xScale),
                   uint16_t(c.yScale));
        });
        EXPECT_EQ(Drawn(), c.expect) << c.what;
    }
    // The shadow is opaque black over the picture.
    gTmsBoard.hooks.drawAll = 0;
    gTmsBoard.displayStartRow = 0;
    Frame([&] { Record(kRom, 4, 8, 100, 356, 0, kBlitShadowColour); });
    EXPECT_EQ(Pixel(86, 110), kBlack);
}

TEST_F(BlitRendererTest, PackedImagesUnpackOncePerRepeatedFrame) {
    Start(2);
    Index({{0, Info(0, true, 0x100)}});
    // Two rows of four 4-bit pixels (1, 2, 3, 0), least significant first.
    const uint8_t rows[] = {0x21, 0x03, 0x21, 0x03};
    std::memcpy(bank + 0x100, rows, sizeof rows);
    BlitRenderer &r = blitRenderer();
    const int before = r.drawSpace.unpacked;
    for (int frame = 0; frame < 2; ++frame)
        Frame([&] { Record(kRom, 4, 2, 100, 356, 0x4000); });
    EXPECT_EQ(r.drawSpace.unpacked, before + 1) << "the second frame reuses the pixels";
    EXPECT_EQ(Pixel(85, 109), kRedPx);
    EXPECT_EQ(Pixel(86, 110), kGreenPx);
    EXPECT_EQ(Pixel(87, 109), kBluePx);
    EXPECT_EQ(Pixel(88, 109), kBackground);
}

TEST_F(BlitRendererTest, MissingBanksAreSkippedAndRequested) {
    Start(2);
    Index({{0, Info(0, false, 0)}, {0x10000, Info(5, false, 0)}});
    Image(0, 2, 2, [](int, int) { return uint8_t(1); });
    Frame([&] {
        Record(kRom + 0x10000, 2, 2, 200, 356, 0); // bank 5 is not resident
        Record(kRom, 2, 2, 100, 356, 0);
    });
    EXPECT_EQ(Drawn(), (Rect{85, 109, 87, 111}));
    const std::string wanted = "Failed to load " + (*sgLoader().banks)[5].fileName;
    EXPECT_TRUE(std::any_of(record.logs.begin(), record.logs.end(), [&](const std::string &l) {
        return l.rfind(wanted, 0) == 0;
    })) << "bank 5 is asked for (and missing from this disc)";
}

TEST_F(BlitRendererTest, TheRecordListHolds544) {
    Start(2);
    Index({{0, Info(0, false, 0)}});
    Image(0, 1, 1, [](int, int) { return uint8_t(1); });
    BlitRenderer &r = blitRenderer();
    Frame([&] {
        for (int i = 0; i < kBlitMaxRecords + 1; ++i)
            Record(kRom, 1, 1, 40 + i % 400, 256 + 20 + i / 400, 0);
        EXPECT_EQ(r.count, kBlitMaxRecords);
    });
    EXPECT_NE(std::find(record.logs.begin(), record.logs.end(), "blew the blit cache: 544\n"),
              record.logs.end());
    EXPECT_EQ(r.spritesThisFrame, kBlitMaxRecords + 4) << "every record and the four borders";
}

TEST_F(BlitRendererTest, AFullFrameFitsTheFrameworksCallList) {
    // The worst frame: 544 records each with a palette of its own, plus floor strips and borders.
    Start(2);
    Index({{0, Info(0, false, 0)}});
    Image(0, 16, 16, [](int x, int) { return uint8_t(x & 3); });
    BlitRenderer &r = blitRenderer();
    Frame([&] {
        for (int i = 0; i < kBlitMaxRecords; ++i)
            Record(kRom, 16, 16, 40 + (i * 7) % 400, 256 + 20 + (i * 3) % 200, uint16_t(i % 2 ? 3 : 12),
                   uint16_t(i % 5));
    });
    EXPECT_GT(r.lastCallListBytes, 0u);
    EXPECT_LE(r.lastCallListBytes, kBlitCallListBytes);
}

TEST_F(BlitRendererTest, FloorStripsFromTheLevelSlot) {
    Start(2);
    Index({{0, Info(0, false, 0)}});
    Image(0, 2, 2, [](int, int) { return uint8_t(1); });
    cSG_Loader &loader = sgLoader();
    // Floor 0 of the second game: 62 rows; strip k filled with colour k + 1.
    const sFloorEntry &floor = blitRenderer().floorTable[0];
    ASSERT_EQ(floor.height, 62);
    for (int k = 0; k < 5; ++k)
        std::memset(loader.levelBuffers[0].get() + size_t(k) * 256 * 62, k + 1, 256 * 62);
    loader.level[0].bank = 0;
    loader.level[0].state = 2;
    loader.currentLevel = 0;
    // Origin = (x >> 16) - 78 = 40: strips at 0 and 256; the one at 512 is left out.
    const int x = (78 + 40) << 16;
    auto floorRecord = [&](int y) { Record(kRom + 0x5000000, 0, 0, x, y, 0, 0, 0, 0, 0, true); };

    Frame([&] { floorRecord(0); });
    EXPECT_EQ(Drawn(), Rect{}) << "a floor before any blit draws nothing";
    EXPECT_NE(std::find(record.logs.begin(), record.logs.end(), "thereAreBlits = false, skipped floor\n"),
              record.logs.end());

    Frame([&] {
        Record(kRom, 2, 2, 100, 356, 0);
        floorRecord(0);
    });
    // d = 0: y = 263 - 62 = 201, 62 rows (cut by the bottom border at 260).
    EXPECT_EQ(Pixel(100, 200), kBackground);
    EXPECT_EQ(Pixel(100, 201), kRedPx);
    EXPECT_EQ(Pixel(300, 250), kGreenPx);

    Frame([&] {
        Record(kRom, 2, 2, 100, 356, 0);
        floorRecord(-60); // d = -60: 6 rows at y 261, under the bottom border
    });
    EXPECT_EQ(Pixel(100, 230), kBackground);

    loader.level[0].state = 1; // still loading: nothing
    Frame([&] {
        Record(kRom, 2, 2, 100, 356, 0);
        floorRecord(0);
    });
    EXPECT_EQ(Pixel(100, 230), kBackground);
}

TEST_F(BlitRendererTest, BordersAndClearColour) {
    struct Case {
        int game;
        int32_t fade;
        uint8_t request, blackClear;
        uint32_t expect; // engine clear colour
    };
    // Colour 63 of palette RAM: red 31, green 16, blue 8.
    const uint16_t colour = 31 << 10 | 16 << 5 | 8;
    const Case cases[] = {
        {1, -1, 0, 0, 0xFF4284FF},    // the first game always takes colour 63
        {1, -1, 0, 1, kBlack},        // ... unless the hooks ask for black
        {2, -1, 0, 0, kBlack},        // the others only on request
        {2, 32768, 1, 0, 0xFF21427B}, // half of each component
        {3, 64, 1, 0, 0xFF21427B},    // the third game's factor is out of 128
        {3, 1024, 1, 0, 0xFFFFFFFF},  // held at 31
    };
    for (const Case &c : cases) {
        Start(c.game);
        Poke(gTmsBoard.config.paletteStart + 126 * 8, 16, colour);
        gTmsBoard.hooks.fadeFactor = c.fade;
        gTmsBoard.hooks.clearColourRequest = c.request;
        gTmsBoard.hooks.blackClear = c.blackClear;
        Frame([] {});
        const BlitRenderer &r = blitRenderer();
        SCOPED_TRACE(testing::Message() << "game " << c.game << " fade " << c.fade);
        EXPECT_EQ(r.clearColour, c.expect);
        EXPECT_EQ(gTmsBoard.hooks.clearColourRequest, 0) << "a request lasts one frame";
        const int top = r.constants.borderTop, side = r.constants.borderSide;
        EXPECT_EQ(Pixel(240, top - 1), kBlack);
        EXPECT_EQ(Pixel(240, top), kBackground);
        EXPECT_EQ(Pixel(side - 1, 100), kBlack);
        EXPECT_EQ(Pixel(side, 100), kBackground);
        EXPECT_EQ(Pixel(kScreenWidth - side, 100), kBlack);
        EXPECT_EQ(Pixel(240, kScreenHeight - top), kBlack);
    }
}

TEST_F(BlitRendererTest, FirstGamePathFillsImagesAndBadBlits) {
    Start(1);
    gFramework = nullptr;
    // Image at start 0x1000 (bit address): 32 x 40 pixels, pitch 32, colour by column band.
    Index({{0, Info(0, false, 0)}, {0x1000, Info(0, false, 0x400)}, {0x100000, Info(0, false, 0x8000)}});
    Image(0x400, 32, 40, [](int x, int y) { return uint8_t(y >= 20 ? 3 : x < 16 ? 1 : 2); });
    BlitRenderer &r = blitRenderer();
    auto type1 = [&](uint32_t source, int w, int h, int x, int y, int mode, int offset = 0) {
        const int stride = (w + offset + 3) & ~3, mirrored = (offset - w + 3) & ~3;
        r.records[size_t(r.count++)] = sBlitRecord{source,
                                                   uint16_t(w),
                                                   uint16_t(h),
                                                   0,
                                                   int16_t(stride),
                                                   int16_t(mirrored),
                                                   x,
                                                   y,
                                                   uint16_t(mode),
                                                   4,
                                                   palette.data(),
                                                   256,
                                                   256,
                                                   0};
    };
    // Screen = record + (44, 9).
    Frame([&] { type1(kRom + 0x1000, 32, 4, 100, 100, 1); });
    EXPECT_EQ(Drawn(), (Rect{144, 109, 176, 113}));
    EXPECT_EQ(Pixel(144, 109), kRedPx);
    EXPECT_EQ(Pixel(175, 109), kGreenPx);
    // A source 20 rows and 16 columns into the image (stride 32) starts there.
    Frame([&] { type1(kRom + 0x1000 + (20 * 32 + 16) * 8, 16, 2, 100, 100, 1, 16); });
    EXPECT_EQ(Drawn(), (Rect{144, 109, 160, 111}));
    EXPECT_EQ(Pixel(144, 109), kBluePx);
    Frame([&] { type1(kRom + 0x1000, 32, 4, 100, 100, 18); }); // mirrored
    EXPECT_EQ(Pixel(113, 109), kGreenPx);
    EXPECT_EQ(Pixel(144, 109), kRedPx);
    Frame([&] { type1(kRom, 10, 3, 100, 100, 12); }); // a fill reads no image
    EXPECT_EQ(Drawn(), (Rect{144, 109, 154, 112}));
    EXPECT_EQ(Pixel(150, 110), kWhitePx);
    Frame([&] { type1(kRom, 10, 3, 100, 100, 16); }); // draws nothing
    EXPECT_EQ(Drawn(), Rect{});
    Frame([&] { type1(kRom + 0x1000 + 300 * 32 * 8, 8, 2, 100, 100, 1); });
    EXPECT_EQ(Drawn(), Rect{});
    ASSERT_FALSE(record.logs.empty());
    EXPECT_EQ(record.logs.back().rfind("BAD BLIT: src = 0x2013c00, w = 8, h = 2, stride = 8", 0), 0u)
        << record.logs.back();
}

namespace {

// Where the test's fighter stands and its object list lies; the list has no end when `endless`.
struct ShadowScene {
    static inline uint32_t list = 0x01010000;
    static bool Source(int fighter, sShadowSource *s) {
        if (fighter != 0)
            return false;
        s->objectList = list;
        s->x = 200;
        s->yBase = 50;
        s->floorLine = 100;
        s->mirrored = false;
        return true;
    }
};

} // namespace

TEST_F(BlitRendererTest, ShadowsFollowTheFloorAndTheirListIsCapped) {
    Start(2);
    Index({{0, Info(0, false, 0)}});
    Image(0, 8, 8, [](int, int) { return uint8_t(1); });
    cSG_Loader &loader = sgLoader();
    loader.level[0].bank = 0;
    loader.level[0].state = 2;
    blitRenderer().links.shadowSource = ShadowScene::Source;
    sPlayerRecord &p = gTmsBoard.hooks.players[0];
    auto object = [&](int n, uint32_t source, int xOffset, int d) {
        const uint32_t at = ShadowScene::list + uint32_t(n) * 14 * 8;
        Poke(at, 32, source);
        Poke(at + 32, 16, 8);
        Poke(at + 48, 16, 8);
        Poke(at + 64, 16, 0);
        Poke(at + 80, 16, uint16_t(xOffset));
        Poke(at + 96, 16, uint16_t(d));
    };
    auto frame = [&] {
        Frame([&] {
            Record(kRom, 2, 2, 300, 256 + 20, 0);
            Record(kRom + 0x5000000, 0, 0, 0, 300, 0, 0, 0, 0, 0, true); // floor far below the screen
        });
    };
    object(0, kRom, 20, 40); // y = 100 - (100 - 40) / 4 + 50 = 135
    object(1, 0, 0, 0);
    p.taken = 1;
    p.objectAttribute = 0x10;
    frame();
    // x = 200 - 20 = 180, picture offset -15: 165; 8 rows at a quarter: 2 rows from 135 + 9.
    EXPECT_EQ(Pixel(165, 144), kBlack);
    EXPECT_EQ(Pixel(172, 145), kBlack);
    EXPECT_EQ(Pixel(165, 146), kBackground);
    EXPECT_EQ(Pixel(164, 144), kBackground);

    p.objectAttribute = 0x30; // bit 5: no shadow
    frame();
    EXPECT_EQ(Pixel(165, 144), kBackground);

    // A list that never ends draws a bounded number of shadows.
    p.objectAttribute = 0x10;
    for (int n = 0; n < kBlitMaxShadowObjects + 8; ++n)
        object(n, kRom, 20 - n, 40);
    frame();
    EXPECT_EQ(Pixel(165 + kBlitMaxShadowObjects - 1, 144), kBlack);
    EXPECT_EQ(Pixel(165 + 7 + kBlitMaxShadowObjects, 144), kBackground);
}

TEST_F(BlitRendererTest, ScreenImagesOfEachGame) {
    // Rows of 512 pixels in a 512 x 256 buffer; the images show their top-left corner.
    std::vector<uint8_t> eight(512 * 256, 1);
    std::vector<uint16_t> direct(512 * 256, kBlue);
    struct Case {
        int game;
        uint8_t request;
        bool withBlit;
        uint32_t first, second; // pixels of the first and second image
    };
    const Case cases[] = {
        {2, 1, false, kRedPx, kGreenPx},         // asked for by the hooks
        {2, 0, false, kBackground, kBackground}, // the second game: neither asked for nor drawn over
        {2, 0, true, kRedPx, kGreenPx},          // ... but drawn when the list drew something
        {3, 0, false, kRedPx, kGreenPx},         // the third game always
    };
    for (const Case &c : cases) {
        Start(c.game);
        Index({{0, Info(0, false, 0)}});
        Image(0, 1, 1, [](int, int) { return uint8_t(4); });
        BlitRenderer &r = blitRenderer();
        r.screenImagePalette[1] = kRed;
        r.screenImagePalette[256 + 1] = kGreen;
        gTmsBoard.hooks.screenImageRequest = c.request;
        Frame([&] {
            blitPushScreenImage(eight.data(), 4, 2, 100, 100);
            blitPushScreenImage(eight.data(), 4, 2, 200, 100);
            blitPushScreenImage(eight.data(), 4, 2, 300, 100); // a third is ignored
            if (c.withBlit)
                Record(kRom, 1, 1, 300, 256 + 200, 0);
        });
        SCOPED_TRACE(testing::Message() << "game " << c.game << " request " << int(c.request));
        EXPECT_EQ(Pixel(85, 109), c.first);
        EXPECT_EQ(Pixel(88, 110), c.first);
        EXPECT_EQ(Pixel(89, 109), kBackground);
        EXPECT_EQ(Pixel(185, 109), c.second);
        EXPECT_EQ(Pixel(285, 109), kBackground);
    }
    // The first game's one direct-colour image, at the picture offsets (44, 9).
    Start(1);
    Frame([&] {
        blitPushScreenImage(direct.data(), 8, 8, 10, 10);
        blitPushScreenImage(direct.data(), 8, 8, 100, 10);
    });
    EXPECT_EQ(Pixel(54, 19), kBluePx);
    EXPECT_EQ(Pixel(61, 26), kBluePx);
    EXPECT_EQ(Pixel(62, 19), kBackground);
    EXPECT_EQ(Pixel(144, 19), kBackground) << "one image only";
}
