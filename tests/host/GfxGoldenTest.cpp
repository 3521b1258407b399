// Rasteriser goldens: every texture format and colour-table format drawn 1:1, magnified, shrunk, turned,
// mirrored, modulated, wrapped and clipped; blending and the alpha test; the 5-5-5-1 frame buffer with a
// scissor. Swizzled textures must give exactly the pictures of their linear twins.
#include "GfxTestSupport.h"
#include "GfxTextures.h"

#include <gtest/gtest.h>

#include <string>

namespace gfxtest {
namespace {

using namespace host;

// Draws the bound 32 x 32 texture in the placements that exercise the sampling rules.
void drawShowcase() {
    const int s = kTexSize;
    sprite(0, 0, 16, 16, s, s, 48, 48);   // 1:1
    sprite(0, 0, 64, 16, s, s, 160, 112); // magnified 3x (nearest)
    sprite(0, 0, 176, 16, s, s, 196, 36); // shrunk to 20 x 20 (bilinear)
    sprite(0, 0, 208, 80, s, s, 272, 16); // y values exchanged: a quarter turn, 2x
    sprite(s, 0, 288, 16, 0, s, 352, 80); // u exchanged: mirrored left-right
    sprite(0, s, 368, 16, s, 0, 432, 80); // v exchanged: mirrored top-bottom
    sprite(0, 0, 176, 48, s, s, 199, 71); // shrunk to 23 x 23, not a whole ratio
    geColor(0xFF40C0FF);
    sprite(0, 0, 16, 128, s, s, 80, 192); // modulated by a colour
    geColor(0xFFFFFFFF);
    sprite(0, 0, 96, 128, 3 * s, s, 192, 160); // u 0..96: the texture repeats 3 times
    sprite(0, 0, 208, 128, s, s, 253, 173);    // magnified 45/32
    sprite(0, 0, 456, 248, s, s, 520, 312);    // runs off the bottom-right corner
    sprite(0, 0, -40, 220, s, s, 24, 284);     // runs off the left edge and the bottom
}

struct FormatCase {
    const char *golden;
    GePixelFormat format;
    GePixelFormat clutFormat;
};

const FormatCase kFormats[] = {
    {"t4_clut5551", kGeFormatT4, kGeFormat5551},  {"t4_clut8888", kGeFormatT4, kGeFormat8888},
    {"t8_clut5551", kGeFormatT8, kGeFormat5551},  {"t8_clut8888", kGeFormatT8, kGeFormat8888},
    {"direct5551", kGeFormat5551, kGeFormat8888}, {"direct8888", kGeFormat8888, kGeFormat8888},
};

Picture drawFormat(const FormatCase &c, bool swizzled) {
    resetScene();
    const TestTexture t = makeTexture(c.format, c.clutFormat);
    const std::vector<uint8_t> bytes = bindTexture(t, swizzled);
    drawShowcase();
    return present();
}

TEST(GfxGolden, EachTextureAndColourTableFormat) {
    for (const FormatCase &c : kFormats) {
        SCOPED_TRACE(c.golden);
        EXPECT_TRUE(matchesGolden(c.golden, drawFormat(c, false)));
    }
}

// The swizzled layout is only a different arrangement of the same texels.
TEST(GfxGolden, SwizzledTexturesMatchTheirLinearGoldens) {
    for (const FormatCase &c : kFormats) {
        SCOPED_TRACE(c.golden);
        EXPECT_TRUE(matchesGolden(c.golden, drawFormat(c, true)));
    }
}

TEST(GfxGolden, BlendAndAlphaTest) {
    resetScene(0xFF203040);
    // Flat colours: opaque red, then half-transparent blue, quarter green, and alpha 1 white over it.
    geDisable(kGeTexture2D);
    geColor(0xFF0000FF);
    sprite(0, 0, 16, 16, 0, 0, 112, 112);
    geColor(0x80FF0000);
    sprite(0, 0, 48, 48, 0, 0, 144, 144);
    geColor(0x4000FF00);
    sprite(0, 0, 80, 32, 0, 0, 176, 96);
    geColor(0x01FFFFFF);
    sprite(0, 0, 0, 100, 0, 0, 200, 110);
    geColor(0xFFFFFFFF);
    geEnable(kGeTexture2D);
    const TestTexture t = makeTexture(kGeFormat8888);
    const std::vector<uint8_t> bytes = bindTexture(t, false);
    const int s = kTexSize;
    struct Mode {
        bool blend, alphaTest;
        int reference;
        int x;
    };
    const Mode modes[] = {{true, true, 0, 208},
                          {false, true, 0, 272},
                          {true, false, 0, 336},
                          {false, false, 0, 400},
                          {true, true, 128, 208}};
    for (const Mode &m : modes) {
        m.blend ? geEnable(kGeBlend) : geDisable(kGeBlend);
        m.alphaTest ? geEnable(kGeAlphaTest) : geDisable(kGeAlphaTest);
        geAlphaTestGreater(m.reference);
        const int y = m.reference ? 160 : 16;
        // Over the background and over a white bar, so blending and holes both show.
        sprite(0, 0, m.x, y, s, s, m.x + 2 * s, y + 2 * s);
        geDisable(kGeTexture2D);
        geColor(0xFFFFFFFF);
        geDisable(kGeBlend);
        sprite(0, 0, m.x, y + 2 * s + 8, 0, 0, m.x + 2 * s, y + 2 * s + 40);
        geEnable(kGeTexture2D);
        m.blend ? geEnable(kGeBlend) : geDisable(kGeBlend);
        sprite(0, 0, m.x, y + 2 * s + 8, s, s / 2, m.x + 2 * s, y + 2 * s + 40);
    }
    EXPECT_TRUE(matchesGolden("blend_alpha", present()));
}

// The fighting games' layout: 5-5-5-1 buffers at 0 and 0x44000, T8 with a 5-5-5-1 table, a scissor.
TEST(GfxGolden, FrameBuffer5551WithScissor) {
    resetScene();
    geDrawBuffer(kGeFormat5551, 0, 512);
    geDisplayBuffer(480, 272, 0x44000, 512);
    geClearColor(0xFF402010);
    geClear(kGeClearColour | kGeClearStencil);
    geScissor(40, 10, 440, 262);
    const TestTexture t = makeTexture(kGeFormatT8, kGeFormat5551);
    const std::vector<uint8_t> bytes = bindTexture(t, false);
    drawShowcase();
    geDisable(kGeTexture2D);
    geColor(0x80FFFF00);
    sprite(0, 0, 0, 200, 0, 0, 480, 240);
    EXPECT_EQ(geDisplayFormat(), kGeFormat5551);
    const Picture picture = present();
    EXPECT_EQ(geDisplayBufferOffset(), 0u);
    EXPECT_TRUE(matchesGolden("fb5551_scissor", picture));
}

} // namespace
} // namespace gfxtest
