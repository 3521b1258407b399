// The cartridge: loading, RAM clearing, tile-bank invalidation, start and stop, and a program that
// draws all three planes with a sprite that moves within the frame.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "T11CartFixture.h"
#include "machines/t11/T11Planes.h"

using namespace t11asm;

namespace {

constexpr int W = kT11ScreenWidth, H = kT11ScreenHeight;

struct Layers {
    std::vector<uint8_t> l[3];
    Layers() {
        for (auto &v : l)
            v.assign(W * H, 0);
    }
    void Attach(CGameCart &cart) { cart.SetLayers(l[0].data(), l[1].data(), l[2].data(), W, H); }
};

// The three layers over each other as the module shows them: the playfield opaque, colour 0 of the
// sprite and alphanumeric layers transparent.
uint64_t CompositeHash(const Layers &layers, const CGame &machine) {
    uint64_t h = 1469598103934665603ull;
    for (int i = 0; i < W * H; ++i) {
        uint8_t index = layers.l[0][i];
        if (layers.l[1][i])
            index = layers.l[1][i];
        if (layers.l[2][i])
            index = layers.l[2][i];
        for (int c = 0; c < 3; ++c) {
            h ^= machine.colours[index][c];
            h *= 1099511628211ull;
        }
    }
    return h;
}

void AssembleIdle(T11Assembler &a) {
    a.Label("idle");
    a.Br("idle");
}

} // namespace

TEST(T11Cart, ProgramImagesMissingOrShortAreAFailureNamingTheMember) {
    struct Case {
        const char *name;
        bool fixed, paged;
        size_t pagedSize;
        const char *named;
    } cases[] = {{"both there", true, true, 0x60000, nullptr},
                 {"fixed missing", false, true, 0x60000,
                  "Brisko.sr: the program image fixedcpu.brs is missing or shorter than 32768 bytes"},
                 {"paged short", true, true, 0x5FFFF,
                  "Brisko.sr: the program image pagedmmu.brs is missing or shorter than 393216 bytes"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        T11CartFixture f;
        f.AddBriskoGraphics();
        T11Assembler a(0x8000);
        AssembleIdle(a);
        f.AddProgram(a, "fixedcpu.brs", "pagedmmu.brs", c.pagedSize);
        if (!c.fixed)
            f.members.erase("fixedcpu.brs");
        f.cart.Start();
        const std::string failure = f.cart.LoadFailure();
        EXPECT_EQ(failure.empty(), c.named == nullptr) << failure;
        EXPECT_TRUE(c.named == nullptr || failure.find(c.named) != std::string::npos) << failure;
    }
}

TEST(T11Cart, MissingGraphicsLogAndDrawBlank) {
    T11CartFixture f;
    T11Assembler a(0x8000);
    AssembleIdle(a);
    f.AddProgram(a);
    f.members["anrom.brs"] = std::vector<uint8_t>(0x100, 0xFF); // short
    f.cart.Start();
    ASSERT_EQ(f.logLines.size(), 3u);
    EXPECT_EQ(f.logLines[0], "CGameCart: Brisko.sr: anrom.brs: short, 256 of 16384 bytes");
    EXPECT_EQ(f.logLines[1], "CGameCart: Brisko.sr: pfrom.brs: missing");
    Layers layers;
    layers.Attach(f.cart);
    for (int i = 0; i < 64; ++i) // row 0: tiles 0-63
        t11StoreWord(f.cart.board.videoRam.data() + 2 * i, static_cast<uint16_t>(i));
    f.cart.board.RunFrame();
    f.cart.Render(-1);
    int alphaLit = 0;
    for (int i = 0; i < W * H; ++i)
        alphaLit += layers.l[2][i] != 0;
    EXPECT_GT(alphaLit, 0) << "the 16 tiles that were there draw";
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x)
            if (y >= 8 || x >= 8 * 16) {
                ASSERT_EQ(layers.l[2][y * W + x], 0) << x << "," << y;
            }
}

TEST(T11Cart, ClearRamKeepsTheInputWord) {
    T11CartFixture f;
    f.cart.board.workRam.fill(0x5A);
    f.cart.board.videoRam.fill(0xA5);
    f.cart.board.SetRamWord(0x1800, 0x7F3F);
    f.cart.ClearRam();
    EXPECT_EQ(f.cart.board.RamWord(0x1800), 0x7F3F);
    EXPECT_EQ(f.cart.board.RamWord(0x17FE), 0);
    EXPECT_EQ(f.cart.board.RamWord(0x1802), 0);
    for (uint8_t v : f.cart.board.videoRam)
        ASSERT_EQ(v, 0);
}

// A change of either latched tile-bank offset redraws every visible cell of the playfield and of the
// priority masks, once.
TEST(T11Cart, TileBankChangeInvalidatesBothPlanesOnce) {
    T11CartFixture f;
    f.AddBriskoGraphics();
    T11Assembler a(0x8000);
    AssembleIdle(a);
    f.AddProgram(a);
    f.cart.Start();
    Layers layers;
    layers.Attach(f.cart);
    for (int i = 0; i < 8192; ++i) // priority 1, bank select set on odd cells
        t11StoreWord(f.cart.board.videoRam.data() + kT11PlayfieldOffset + 2 * i,
                     static_cast<uint16_t>(0x4000 | (i & 1) << 10 | (i & 0x3FF)));
    f.cart.Render(-1);
    auto *masks = const_cast<uint8_t *>(f.cart.priority->Masks());
    auto spoil = [&] {
        std::memset(f.cart.playfield->pixels.get(), 0xEE, 64);
        std::memset(masks, 0xEE, 64);
    };
    auto spoiled = [&] { return f.cart.playfield->pixels[0] == 0xEE && masks[0] == 0xEE; };
    struct Step {
        const char *name;
        uint16_t bank0, bank1;
        bool redrawn;
    } steps[] = {{"offsets unchanged", 0, 0, false},
                 {"only offset 1 changes", 0, 0x0400, true},
                 {"same again", 0, 0x0400, false},
                 {"only offset 0 changes", 0x0800, 0x0400, true}};
    for (const Step &s : steps) {
        SCOPED_TRACE(s.name);
        spoil();
        f.cart.board.latch.bankOffset0 = s.bank0;
        f.cart.board.latch.bankOffset1 = s.bank1;
        f.cart.Render(-1);
        EXPECT_EQ(spoiled(), !s.redrawn);
    }
}

TEST(T11Cart, StartStopAndRenderBudget) {
    T11CartFixture f;
    f.AddBriskoGraphics();
    T11Assembler a(0x8000);
    AssembleIdle(a);
    f.AddProgram(a);
    f.store.SetLayout(2, 15);
    f.store.SetEntry(0, 5, "OLD", 0);
    GamePropsT11 props(f.store, 16);
    f.cart.props = &props;
    f.cart.Start();
    EXPECT_EQ(f.store.GetScore(0, 0), 100u) << "the tables start from their defaults";
    EXPECT_EQ(f.cart.board.cpu.r[7], 0x8000);
    EXPECT_EQ(f.cart.GetMachineSwitch(), 0);
    f.cart.SetMachineSwitch(1);
    EXPECT_EQ(f.cart.GetMachineSwitch(), 1);

    Layers layers;
    layers.Attach(f.cart);
    f.cart.board.RunFraction(2);
    const int32_t budget = f.cart.board.cpu.budget;
    f.cart.board.cpu.budget = budget;
    f.cart.Render(-1);
    EXPECT_EQ(f.cart.board.cpu.budget, budget);

    f.cart.Stop();
    EXPECT_EQ(f.cart.stopped, 1);
    EXPECT_EQ(f.cart.playfield, nullptr) << "the planes go with the graphics they read";
    f.cart.Render(-1);
}

TEST(T11Cart, DelvikSetsItsLayoutAndReadsItsSet) {
    T11CartFixture f(t11BoardDelvik, t11CartDelvik);
    f.members["anrom.dlv"] = T11CartFixture::PatternTiles(512, 3);
    f.members["pfrom.dlv"] = t11EncodeInterleaved(T11CartFixture::PatternTiles(3072, 15));
    f.members["mobrom.dlv"] = T11CartFixture::PatternImages(2048);
    T11Assembler a(0x8000);
    AssembleIdle(a);
    f.AddProgram(a, "fixedcpu.dlv", "pagedmmu.dlv", 0x20000);
    f.cart.Start();
    EXPECT_EQ(f.cart.LoadFailure(), "");
    EXPECT_TRUE(f.logLines.empty());
    EXPECT_EQ(f.store.TableCount(), 3);
    EXPECT_EQ(f.store.EntryCount(), 10);
    // Cell 0x0405 shows tile 0x0805 or 0x0405 by bit 1 of the latched Y word; 0x0005 always tile 5.
    Layers layers;
    layers.Attach(f.cart);
    t11StoreWord(f.cart.board.videoRam.data() + kT11PlayfieldOffset, 0x0405);
    t11StoreWord(f.cart.board.videoRam.data() + kT11PlayfieldOffset + 2, 0x0005);
    const std::vector<uint8_t> tiles = T11CartFixture::PatternTiles(3072, 15);
    struct Case {
        uint16_t y;
        int tile;
    } cases[] = {{0x0002, 0x0805}, {0x0000, 0x0405}, {0x0003, 0x0805}};
    for (const Case &c : cases) {
        f.cart.board.SetRamWord(0x1780, c.y);
        f.cart.board.RunFrame();
        f.cart.Render(-1);
        for (int x = 0; x < 8; ++x) {
            EXPECT_EQ(layers.l[0][W + x], tiles[c.tile * 64 + 8 + x] | 0x20) << c.y;
            EXPECT_EQ(layers.l[0][W + 8 + x], tiles[5 * 64 + 8 + x] | 0x20) << c.y;
        }
    }
}

// Remake the golden hash: run this test and take the hash it prints on a mismatch; T11_DUMP=file.ppm
// writes the composite picture to look at.
TEST(T11CartProgram, DrawsAllThreePlanesWithASpriteMovingWithinTheFrame) {
    T11CartFixture f;
    f.AddBriskoGraphics();
    T11Assembler a(0x8000);
    // Vectors: level 1 (frame) puts the sprite back at X 100, level 2 (slice) moves it 24 pixels right.
    a.Mov(Imm("frame"), Abs(0x0040));
    a.Mov(Imm(0x00E0), Abs(0x0042));
    a.Mov(Imm("slice"), Abs(0x0050));
    a.Mov(Imm(0x00E0), Abs(0x0052));
    // Palettes: 224 words of varied colours.
    a.Mov(Imm(0x1000), R0);
    a.Mov(Imm(224), R1);
    a.Mov(Imm(0x137F), R2);
    a.Label("pal");
    a.Mov(R2, PostInc(R0));
    a.Add(Imm(0x2935), R2);
    a.Sob(R1, "pal");
    // Playfield: bank 2 holds rows 0-31, bank 3 rows 32-63, each filled through page 1.
    a.Mov(Imm(0x0002), Abs(0x1600));
    a.Mov(Imm(0x2000), R0);
    a.Mov(Imm(4096), R1);
    a.Clr(R2);
    a.Label("pf2");
    a.Mov(R2, PostInc(R0));
    a.Inc(R2);
    a.Sob(R1, "pf2");
    a.Mov(Imm(0x0003), Abs(0x1600));
    a.Mov(Imm(0x2000), R0);
    a.Mov(Imm(4096), R1);
    a.Mov(Imm(0xC800), R2); // priority 3, palette bank 1
    a.Label("pf3");
    a.Mov(R2, PostInc(R0));
    a.Inc(R2);
    a.Bic(Imm(0x0400), R2);
    a.Sob(R1, "pf3");
    // Back to bank 0 with both interrupts on: alphanumerics on row 3, columns 4-35.
    a.Mov(Imm(0x000C), Abs(0x1600));
    a.Mov(Imm(0x2000 + 2 * (3 * 64 + 4)), R0);
    a.Mov(Imm(32), R1);
    a.Mov(Imm(0x2001), R2); // palette bank 1, tile 1
    a.Label("alpha");
    a.Mov(R2, PostInc(R0));
    a.Inc(R2);
    a.Sob(R1, "alpha");
    // Scroll, and two sprites: entry 0 (two images high) and entry 1 continuing to its right.
    a.Mov(Imm(40 << 6 | 1), Abs(0x1700));
    a.Mov(Imm(20 << 6), Abs(0x1780));
    a.Mov(Imm((512 - 200) << 6), Abs(0x3800));
    a.Mov(Imm(0x0805), Abs(0x3802));
    a.Mov(Imm(100 << 6), Abs(0x3804));
    a.Mov(Imm(0xD000 | 1 << 3), Abs(0x3806));
    a.Mov(Imm((512 - 200) << 6), Abs(0x3808));
    a.Mov(Imm(0xC806), Abs(0x380A));
    a.Mov(Imm(0xE000), Abs(0x380E));
    a.Mtps(Imm(0));
    AssembleIdle(a);
    a.Label("frame");
    a.Mov(Imm(100 << 6), Abs(0x3804));
    a.Rti();
    a.Label("slice");
    a.Add(Imm(24 << 6), Abs(0x3804));
    a.Rti();
    f.AddProgram(a);
    f.cart.Start();
    ASSERT_EQ(f.cart.LoadFailure(), "");
    Layers layers;
    layers.Attach(f.cart);
    for (int frame = 0; frame < 8; ++frame) // the fills take about four frames
        f.cart.board.RunFrame();
    f.cart.Render(-1);

    // The playfield cells went to banks 2 and 3, the alphanumerics to bank 0.
    EXPECT_EQ(t11LoadWord(f.cart.board.VideoBank(2) + 2 * 5), 5);
    EXPECT_EQ(t11LoadWord(f.cart.board.VideoBank(3) + 2 * 5), 0xC805);
    EXPECT_EQ(t11LoadWord(f.cart.board.VideoBank(0) + 2 * (3 * 64 + 4)), 0x2001);
    // Each band shows the sprite where its slice left it: bands 1-5 after slices 1-5, band 0 at the end
    // of the last frame, after all seven.
    int bandsSeen = 0;
    const int row = 200 - 24; // the middle of the first image
    for (int band = 0; band < 6; ++band) {
        const int x = 100 + 24 * (band == 0 ? 7 : band) + 8;
        bandsSeen += layers.l[1][row * W + x] != 0;
    }
    EXPECT_EQ(bandsSeen, 6);
    int alphaLit = 0;
    for (uint8_t v : layers.l[2])
        alphaLit += v != 0;
    EXPECT_GT(alphaLit, 32 * 8);

    if (const char *dump = std::getenv("T11_DUMP")) {
        FILE *out = std::fopen(dump, "wb");
        std::fprintf(out, "P6 %d %d 255\n", W, H);
        for (int i = 0; i < W * H; ++i) {
            uint8_t index = layers.l[2][i]   ? layers.l[2][i]
                            : layers.l[1][i] ? layers.l[1][i]
                                             : layers.l[0][i];
            std::fwrite(f.cart.colours[index], 1, 3, out);
        }
        std::fclose(out);
    }
    const uint64_t hash = CompositeHash(layers, f.cart);
    char text[32];
    std::snprintf(text, sizeof text, "0x%016llx", static_cast<unsigned long long>(hash));
    EXPECT_STREQ(text, "0xb8711cddf5d95b6f");
}
