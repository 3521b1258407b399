// Palette load and fades, the second game's fade loop, both screen-capture forms, the capture palette and
// position, and the third game's bank streaming around a match start.
#include "KelvishHooksFixture.h"

namespace {

constexpr uint32_t kRecord = 0x01070000, kList = 0x01071000;

// Game colour (red high) to the engine's order (red low), opaque: written out, not taken from the code.
uint16_t Engine(int r, int g, int b) {
    return uint16_t(0x8000 | (b << 10) | (g << 5) | r);
}
uint16_t GameColour(int r, int g, int b) {
    return uint16_t((r << 10) | (g << 5) | b);
}

} // namespace

using KelvishRoutines = KelvishHooksFixture;

TEST_F(KelvishRoutines, PaletteLoadAndFades) {
    struct Case {
        const char *name;
        int game;
        uint32_t trigger; // fade trigger with A2
        uint32_t a2;      // second game: factor / 512; third: the factor
        int r, g, b;      // faded components of the colour (31, 16, 1)
    };
    const Case cases[] = {
        {"second game full brightness", 1, 0xFF80FEF0, 0x10000 / 512, 31, 16, 1},
        {"second game 0x8000 halves", 1, 0xFF80FEF0, 0x8000 / 512, 15, 8, 0},
        {"second game twice as bright holds at 31", 1, 0xFF80FEF0, 0x20000 / 512, 31, 31, 2},
        {"second game below 0 holds at 0", 1, 0xFF80FEF0, uint32_t(-1), 0, 0, 0},
        {"third game full brightness", 2, 0xFF92C720, 128, 31, 16, 1},
        {"third game 64 halves", 2, 0xFF92C720, 64, 15, 8, 0},
        {"third game below 0 holds at 0", 2, 0xFF92C720, uint32_t(-5), 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Install(c.game);
        Poke(kRecord, 32, 0x02001000);
        Poke(kRecord + 32, 32, kList);
        Poke(kList, 16, 2);
        Poke(kList + 16, 16, GameColour(31, 16, 1));
        Poke(kList + 32, 16, GameColour(0, 0, 0));
        A(0) = kRecord;
        Run(c.game == 1 ? 0xFFA08BE0 : 0xFF9201B0);
        KelvishHackState &h = *gKelvishHooks.hack;
        ASSERT_EQ(h.colourCount, 2);
        EXPECT_EQ(h.palette[0], Engine(31, 16, 1));
        EXPECT_EQ(h.fadedPalette[0], Engine(31, 16, 1));
        EXPECT_EQ(A(1), 0x04001000u);
        EXPECT_EQ(A(0), kRecord + 32);
        EXPECT_EQ(gTmsBoard.hooks.fadeFactor, c.game == 1 ? 0x10000 : 128);

        A(2) = c.a2;
        gTmsBoard.hooks.fadeRequest = 1;
        Run(c.trigger);
        EXPECT_EQ(h.fadedPalette[0], Engine(c.r, c.g, c.b));
        EXPECT_EQ(h.fadedPalette[1], 0x8000);
        EXPECT_EQ(h.palette[0], Engine(31, 16, 1)) << "the loaded colours stay";
    }
}

TEST_F(KelvishRoutines, PaletteCountBeyondTheTableIsHeld) {
    Install(1);
    Poke(kRecord, 32, 0);
    Poke(kRecord + 32, 32, kList);
    Poke(kList, 16, 0xFFFF);
    A(0) = kRecord;
    Run(0xFFA08BE0);
    EXPECT_EQ(gKelvishHooks.hack->colourCount, 256);
}

TEST_F(KelvishRoutines, FadeLoopScalesAndIsBounded) {
    struct Case {
        uint32_t scale, colours;
        uint16_t out;
    };
    const Case cases[] = {{128, 2, 0x7FFF}, {256, 1, 0x7FFF}, {0, 1, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.scale);
        Install(1);
        Poke(0x01070000, 16, 0x7FFF);
        Poke(0x01070010, 16, 0x7FFF);
        A(1) = 0x01070000;
        A(0) = 0x01072000;
        A(2) = c.scale;
        A(4) = 0x7C00, A(8) = 0x03E0, A(6) = 0x001F;
        A(9) = 0x7C00 << 7, A(11) = 0x03E0 << 7, A(10) = 0x001F << 7;
        A(14) = c.colours;
        Run(0xFF8101D0);
        EXPECT_EQ(Pc(), 0xFF810360u);
        EXPECT_EQ(tmsReadBits(0x01072000, 16), c.out);
        EXPECT_EQ(A(0), 0x01072000 + 16 * c.colours);
    }
    Install(1);
    A(14) = 0; // left open by the game: stopped at 65,536 colours
    A(1) = 0x01070000;
    A(0) = 0x01200000;
    Run(0xFF8101D0);
    EXPECT_EQ(Pc(), 0xFF810360u);
    EXPECT_EQ(A(0), 0x01200000u + 16u * 65536u);
    EXPECT_TRUE(Logged("fade loop: stopped"));
}

TEST_F(KelvishRoutines, ScreenCapturesOfAPatternedVideoMemory) {
    const auto pattern = [] {
        uint8_t *v = gTmsBoard.pageTable[0];
        for (uint32_t i = 0; i < 512u * 256u; ++i) {
            v[2 * i] = uint8_t(i * 7);
            v[2 * i + 1] = uint8_t((i >> 9) & 0x0F);
        }
    };
    // 8-bit form (second and third game): pixel bytes at the capture's size and position.
    for (int g : {1, 2}) {
        SCOPED_TRACE(g);
        Install(g);
        pattern();
        A(10) = (100u << 12) | (40u << 3);
        Run(g == 1 ? 0xFF903640 : 0xFF928FC0);
        EXPECT_EQ(Pc(), (g == 1 ? 0xFF903640u : 0xFF928FC0u) + 32);
        Poke(0x01070000, 16, 320);
        Poke(0x01070010, 16, 200);
        A(8) = 0x01070000;
        Run(g == 1 ? 0xFF903BC0 : 0xFF929540);
        Poke(0x01078000, 32, 0xABCD0000);
        A(12) = 0x01078000;
        Run(g == 1 ? 0xFF9038E0 : 0xFF929260);
        EXPECT_EQ(A(7), 0xABCD0000u);
        EXPECT_EQ(A(12), 0x01078020u);
        ASSERT_EQ(hooks.images.size(), 1u);
        const HookRecord::Image &im = hooks.images[0];
        EXPECT_EQ(im.width, 320);
        EXPECT_EQ(im.height, 200);
        EXPECT_EQ(im.x, ((100 << 12 | 40 << 3) + 0x1C0) >> 3 & 0x1FF);
        EXPECT_EQ(im.y, 100);
        for (uint32_t i = 0; i < 512u * 256u; i += 4099)
            ASSERT_EQ(im.bytes[i], uint8_t(i * 7)) << i;
    }
    // Direct-colour form (first game): each pixel's 12-bit word through the palette RAM and colour table.
    Install(0);
    pattern();
    for (uint32_t k = 0; k < 4096; ++k)
        Poke(gTmsBoard.config.paletteStart + 16 * k, 16, (k * 5) & 0x7FFF);
    Run(0xFFC77BE0);
    EXPECT_EQ(A(0), 1u);
    ASSERT_EQ(hooks.images.size(), 1u);
    const HookRecord::Image &im = hooks.images[0];
    EXPECT_EQ(im.width, 512);
    EXPECT_EQ(im.height, 256);
    const uint16_t *px = reinterpret_cast<const uint16_t *>(im.bytes.data());
    for (uint32_t i = 1; i < 512u * 256u; i += 997) {
        const uint32_t word = (uint32_t(uint8_t(i * 7)) | (((i >> 9) & 0x0F) << 8)) & 0xFFF;
        const uint16_t want = word == 0 ? 0 : uint16_t(gTmsBoard.colourTable[(word * 5) & 0x7FFF] | 0x8000);
        ASSERT_EQ(px[i], want) << i;
    }
    EXPECT_EQ(px[0], 0) << "pixel word 0 is transparent";
}

TEST_F(KelvishRoutines, CapturePaletteLoadByPendingImages) {
    for (int pending : {0, 1, 2}) {
        SCOPED_TRACE(pending);
        Install(1);
        hooks.pending = pending;
        Poke(0x01070000, 16, 64);
        Poke(0x01070010, 16, 32);
        for (uint32_t i = 0; i < 256; ++i)
            Poke(0x01070040 + 16 * i, 16, GameColour(int(i & 31), 0, 0));
        const uint32_t keep[] = {A(0), A(1), A(8), A(13)};
        A(8) = 0x01070000;
        Run(0xFF903BC0);
        EXPECT_EQ(A(14), 0x01070000u);
        EXPECT_EQ(gKelvishHooks.hack->captureWidth, 64);
        EXPECT_EQ(gKelvishHooks.hack->captureHeight, 32);
        EXPECT_EQ(A(0), keep[0]);
        EXPECT_EQ(A(13), keep[3]);
        for (int n = 0; n < 2; ++n)
            EXPECT_EQ(hooks.screenPalette[256 * n + 5], n == pending ? Engine(5, 0, 0) : 0) << n;
    }
}

TEST_F(KelvishRoutines, MatchStartAndAlternatingBankLoads) {
    Install(2);
    RecordLoads(bankSetTablesFor(3));
    Run(0xFF944920);
    const std::vector<std::string> start = {
        "clear banks",       "character 63 0 1", "character 97 1 1", "character 61 2 1", "character 86 3 1",
        "level floor_1 1 1", "request 62 1",     "request 1 0",      "request 37 0",     "request 2 0",
        "request 38 0",      "request 39 0",     "request 0 0"};
    EXPECT_EQ(loader.calls, start);
    EXPECT_EQ(A(11), 3u);

    loader.calls.clear();
    const uint32_t sp = em_regs[kRegSP];
    Run(0xFF944C30);
    EXPECT_EQ(loader.calls, (std::vector<std::string>{"request 4 0", "request 7 0", "request 5 0",
                                                      "request 8 0", "request 6 0"}));
    EXPECT_EQ(Pc(), 0xFF926960u);
    EXPECT_EQ(A(0), 0x40u);
    EXPECT_EQ(em_regs[kRegSP], sp - 32);
    EXPECT_EQ(tmsReadBits(em_regs[kRegSP], 32), 0xFF944C30u) << "the routine returns onto the hook";

    loader.calls.clear();
    Poke(0x01070000, 16, 0x1234);
    A(11) = 0x01070000;
    Run(0xFF944C30);
    EXPECT_TRUE(loader.calls.empty());
    EXPECT_EQ(A(0), 0x1234u);
    EXPECT_EQ(A(11), 0x01070010u);
    EXPECT_EQ(Pc(), 0xFF944C40u);

    // Past the table's thirteen sub-lists the position is logged and nothing is requested.
    for (int run = 0; run < 40; ++run)
        Run(0xFF944C30);
    EXPECT_TRUE(Logged("past the table"));
    const size_t calls = loader.calls.size();
    Run(0xFF944C30);
    Run(0xFF944C30);
    EXPECT_EQ(loader.calls.size(), calls);
}
