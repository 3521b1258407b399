// Rasteriser rules checked against an oracle: which texel each pixel shows under every vertex order,
// clipping, the blend arithmetic, clearing, and that fetches and writes stay inside their buffers
// (run under AddressSanitizer to see the latter fail loudly).
#include "GfxTestSupport.h"
#include "GfxTextures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>

namespace gfxtest {
namespace {

using namespace host;

uint32_t opaque(uint32_t c) {
    return c | 0xFF000000u;
}

// Every T8 index of the test texture is distinct per 2 x 2 texels; with a table of opaque, distinct
// colours each screen pixel names the texel it sampled.
void bindOpaqueT8(std::vector<uint8_t> &texels, std::vector<uint32_t> &clut) {
    clut.resize(256);
    for (int i = 0; i < 256; ++i)
        clut[i] = opaque(t8Colour(i));
    texels.resize(kTexSize * kTexSize);
    for (int y = 0; y < kTexSize; ++y)
        for (int x = 0; x < kTexSize; ++x)
            texels[y * kTexSize + x] = static_cast<uint8_t>(t8Index(x, y));
    geTexMode(kGeFormatT8, false);
    geClutMode(kGeFormat8888, 0, 0xFF);
    geClutLoad(32, clut.data());
    geTexImage(kTexSize, kTexSize, kTexSize, texels.data(), texels.size());
}

TEST(GfxRaster, VertexOrderTurnsAndMirrorsTheTexture) {
    const int s = kTexSize, X = 100, Y = 50;
    struct Case {
        const char *name;
        GeVertex a, b;
        // texel (u, v) shown at pixel (i, j) of the covered rectangle
        std::function<std::pair<int, int>(int, int)> texel;
    };
    const Case cases[] = {
        {"plain", vertex(0, 0, X, Y), vertex(s, s, X + s, Y + s),
         [](int i, int j) {
             return std::pair{i, j};
         }},
        {"vertices swapped", vertex(s, s, X + s, Y + s), vertex(0, 0, X, Y),
         [](int i, int j) {
             return std::pair{i, j};
         }},
        {"u exchanged", vertex(s, 0, X, Y), vertex(0, s, X + s, Y + s),
         [=](int i, int j) {
             return std::pair{s - 1 - i, j};
         }},
        {"v exchanged", vertex(0, s, X, Y), vertex(s, 0, X + s, Y + s),
         [=](int i, int j) {
             return std::pair{i, s - 1 - j};
         }},
        {"u and v exchanged", vertex(s, s, X, Y), vertex(0, 0, X + s, Y + s),
         [=](int i, int j) {
             return std::pair{s - 1 - i, s - 1 - j};
         }},
        // y exchanged: u runs up the screen from 0 at the bottom edge, v runs right.
        {"y exchanged", vertex(0, 0, X, Y + s), vertex(s, s, X + s, Y),
         [=](int i, int j) {
             return std::pair{s - 1 - j, i};
         }},
        {"x exchanged", vertex(0, 0, X + s, Y), vertex(s, s, X, Y + s),
         [=](int i, int j) {
             return std::pair{j, s - 1 - i};
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        resetScene(0xFF000000);
        std::vector<uint8_t> texels;
        std::vector<uint32_t> clut;
        bindOpaqueT8(texels, clut);
        const GeVertex v[2] = {c.a, c.b};
        geDrawSprites(v, 2);
        const Picture p = present();
        int wrong = 0;
        for (int j = -1; j <= s; ++j)
            for (int i = -1; i <= s; ++i) {
                const uint32_t got = p[(Y + j) * kScreenWidth + X + i];
                uint32_t want = 0xFF000000u;
                if (i >= 0 && j >= 0 && i < s && j < s) {
                    const auto [u, tv] = c.texel(i, j);
                    want = clut[t8Index(u, tv)];
                }
                if (got != want && wrong++ < 3)
                    ADD_FAILURE() << "pixel (" << i << ", " << j << "): " << std::hex << got
                                  << " != " << want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// A sprite cut by the screen edge or the scissor shows, in what remains, exactly what the whole sprite
// shows there: texel stepping starts at the sprite's own edge.
TEST(GfxRaster, ClippingKeepsTexelPositions) {
    const int w = 77, h = 45; // a ratio that does not divide
    auto draw = [&](int x, int y, bool scissor) {
        resetScene(0xFF000000);
        if (scissor)
            geScissor(x + 13, y + 7, 480, 272);
        else
            geDisable(kGeScissorTest);
        std::vector<uint8_t> texels;
        std::vector<uint32_t> clut;
        bindOpaqueT8(texels, clut);
        sprite(3, 5, x, y, 3 + kTexSize, 5 + kTexSize, x + w, y + h);
        return present();
    };
    const Picture whole = draw(100, 100, false);
    const Picture leftCut = draw(-20, 100, false);
    const Picture topCut = draw(100, -30, false);
    const Picture scissored = draw(100, 100, true);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i) {
            const uint32_t want = whole[(100 + j) * kScreenWidth + 100 + i];
            if (i >= 20) {
                ASSERT_EQ(leftCut[(100 + j) * kScreenWidth + i - 20], want) << i << "," << j;
            }
            if (j >= 30) {
                ASSERT_EQ(topCut[(j - 30) * kScreenWidth + 100 + i], want) << i << "," << j;
            }
            const uint32_t s = scissored[(100 + j) * kScreenWidth + 100 + i];
            ASSERT_EQ(s, (i >= 13 && j >= 7) ? want : 0xFF000000u) << i << "," << j;
        }
}

// Blend, alpha test and modulation against the arithmetic they promise, on both frame-buffer formats.
TEST(GfxRaster, FragmentArithmetic) {
    struct Case {
        uint32_t dst, colour;
        bool blend, alphaTest;
        int reference;
    };
    const Case cases[] = {
        {0xFF102030, 0x80F0E0D0, true, true, 0},    {0xFF102030, 0x00F0E0D0, true, true, 0},
        {0xFF102030, 0x00F0E0D0, true, false, 0},   {0xFFFFFFFF, 0x01000000, true, true, 0},
        {0xFF000000, 0xFEFFFFFF, true, true, 0},    {0xFF807060, 0x7F123456, true, true, 127},
        {0xFF807060, 0x80123456, false, true, 127}, {0xFF807060, 0x20123456, false, false, 0},
    };
    for (const GePixelFormat fb : {kGeFormat8888, kGeFormat5551})
        for (const Case &c : cases) {
            SCOPED_TRACE(testing::Message()
                         << std::hex << "fb " << fb << " dst " << c.dst << " colour " << c.colour);
            resetScene(c.dst);
            geDrawBuffer(fb, 0, 512);
            geClear(kGeClearColour | kGeClearStencil);
            geDisable(kGeTexture2D);
            c.blend ? geEnable(kGeBlend) : geDisable(kGeBlend);
            c.alphaTest ? geEnable(kGeAlphaTest) : geDisable(kGeAlphaTest);
            geAlphaTestGreater(c.reference);
            geColor(c.colour);
            sprite(0, 0, 10, 10, 0, 0, 20, 20);
            auto quantise = [&](uint32_t v) {
                if (fb == kGeFormat8888)
                    return v | 0xFF000000u;
                uint32_t out = 0xFF000000u;
                for (int k = 0; k < 3; ++k) {
                    const uint32_t ch = (v >> (8 * k)) >> 3 & 31;
                    out |= ((ch << 3) | (ch >> 2)) << (8 * k);
                }
                return out;
            };
            const uint32_t dst = quantise(c.dst);
            const uint32_t a = c.colour >> 24;
            uint32_t want = dst;
            if (!c.alphaTest || static_cast<int>(a) > c.reference) {
                want = 0;
                for (int k = 0; k < 3; ++k) {
                    const double s = (c.colour >> (8 * k)) & 0xFF, d = (dst >> (8 * k)) & 0xFF;
                    const uint32_t v =
                        c.blend ? static_cast<uint32_t>(std::floor((s * a + d * (255 - a)) / 255.0 + 0.5))
                                : static_cast<uint32_t>(s);
                    want |= v << (8 * k);
                }
                want = quantise(want);
            }
            const Picture p = present();
            EXPECT_EQ(p[15 * kScreenWidth + 15], want)
                << std::hex << p[15 * kScreenWidth + 15] << " " << want;
            EXPECT_EQ(p[9 * kScreenWidth + 15], dst);
        }
    // Modulation: texel * (colour + 1) >> 8 per channel, alpha included.
    resetScene(0xFF000000);
    geDisable(kGeBlend);
    geDisable(kGeAlphaTest);
    const uint32_t texel = 0xC0804020;
    geTexMode(kGeFormat8888, false);
    geTexImage(1, 1, 1, &texel, 4);
    geColor(0x80FF7F00);
    sprite(0, 0, 0, 0, 1, 1, 4, 4);
    geSwapBuffers();
    uint32_t raw;
    std::memcpy(&raw, geVideoMemory() + geDisplayBufferOffset(), 4);
    EXPECT_EQ(raw, (0x20u * 1 >> 8) | ((0x40u * 128 >> 8) << 8) | ((0x80u * 256 >> 8) << 16) |
                       ((0xC0u * 129 >> 8) << 24));
}

TEST(GfxRaster, ClearFlagsAndScissor) {
    struct Case {
        GePixelFormat fb;
        unsigned flags;
        uint32_t want8888;
        uint16_t want5551;
    };
    // Before: every pixel 0x11223344 (8888) or 0x8421 (5551); clear colour 0x00AABBCC.
    const Case cases[] = {
        {kGeFormat8888, kGeClearColour, 0x11AABBCC, 0},
        {kGeFormat8888, kGeClearStencil, 0x00223344, 0},
        {kGeFormat8888, kGeClearColour | kGeClearStencil | kGeClearFast, 0x00AABBCC, 0},
        {kGeFormat8888, kGeClearDepth, 0x11223344, 0},
        {kGeFormat5551, kGeClearColour, 0,
         static_cast<uint16_t>(0x8000 | (0xCC >> 3) | ((0xBB >> 3) << 5) | ((0xAA >> 3) << 10))},
        {kGeFormat5551, kGeClearStencil, 0, 0x0421},
    };
    for (const Case &c : cases) {
        geReset();
        geDrawBuffer(c.fb, 0x10000, 512);
        uint8_t *vram = geVideoMemory() + 0x10000;
        const std::size_t bpp = c.fb == kGeFormat8888 ? 4 : 2;
        for (std::size_t i = 0; i < 512 * 272; ++i) {
            const uint32_t before = bpp == 4 ? 0x11223344u : 0x8421u;
            std::memcpy(vram + i * bpp, &before, bpp);
        }
        geScissor(100, 50, 200, 60);
        geEnable(kGeScissorTest);
        geClearColor(0x00AABBCC);
        geClear(c.flags);
        auto at = [&](int x, int y) {
            uint32_t v = 0;
            std::memcpy(&v, vram + (static_cast<std::size_t>(y) * 512 + x) * bpp, bpp);
            return v;
        };
        const uint32_t want = bpp == 4 ? c.want8888 : c.want5551;
        const uint32_t before = bpp == 4 ? 0x11223344u : 0x8421u;
        EXPECT_EQ(at(100, 50), want) << c.flags;
        EXPECT_EQ(at(199, 59), want) << c.flags;
        EXPECT_EQ(at(200, 59), before) << c.flags;
        EXPECT_EQ(at(150, 60), before) << c.flags;
        EXPECT_EQ(at(99, 55), before) << c.flags;
    }
}

// Textures that claim more rows or columns than their buffer holds (the engine samples the power of two;
// the owner allocated less): nothing is read outside the buffer and the missing bytes read as 0.
TEST(GfxRaster, FetchesStayInsideTheTextureBuffer) {
    struct Case {
        GePixelFormat format;
        bool swizzled;
        int bufferWidth;
        std::size_t bytes;
    };
    const Case cases[] = {
        {kGeFormatT8, false, 64, 64 * 20 + 7},    {kGeFormatT8, true, 64, 64 * 8 + 3},
        {kGeFormatT4, false, 64, 32 * 20 + 1},    {kGeFormatT4, true, 64, 32 * 16},
        {kGeFormat5551, false, 64, 128 * 10 + 1}, {kGeFormat5551, true, 64, 128 * 24},
        {kGeFormat8888, false, 64, 256 * 30 + 2}, {kGeFormat8888, true, 64, 256 * 8 + 12},
        {kGeFormatT8, false, 200, 64 * 64}, // buffer width past the bytes given
    };
    for (const Case &c : cases) {
        for (int filter = 0; filter < 2; ++filter) {
            SCOPED_TRACE(testing::Message()
                         << "format " << c.format << " swizzled " << c.swizzled << " filter " << filter);
            resetScene(0xFF000000);
            std::vector<uint32_t> clut(256);
            for (int i = 0; i < 256; ++i)
                clut[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010101);
            clut[0] = 0xFF0000FF; // what bytes outside the buffer read as
            geClutLoad(32, clut.data());
            // Exactly `bytes` long on the heap, so that AddressSanitizer sees any read past it.
            std::unique_ptr<uint8_t[]> texels(new uint8_t[c.bytes]);
            std::memset(texels.get(), 0x77, c.bytes);
            geTexMode(c.format, c.swizzled);
            geTexImage(64, 64, c.bufferWidth, texels.get(), c.bytes);
            geTexFilter(filter ? kGeFilterLinear : kGeFilterNearest,
                        filter ? kGeFilterLinear : kGeFilterNearest);
            sprite(0, 0, 0, 0, 64, 64, 128, 128);                // whole texture, magnified
            sprite(60000, 65000, 130, 0, 65535, 65535, 170, 40); // far coordinates, wrapping, shrunk
            sprite(0, 0, 200, 0, 64, 64, 232, 32);               // shrunk
            const Picture p = present();
            if (c.format == kGeFormatT8 && !c.swizzled && filter == 0) {
                EXPECT_EQ(p[0], 0xFF777777u);                  // row 0 is inside the buffer
                EXPECT_EQ(p[126 * kScreenWidth], 0xFF0000FFu); // row 63 is not
            }
        }
    }
}

// Sprites with extreme coordinates, in every orientation and filter, write only inside the screen area of
// a frame buffer placed at the very end of video memory (AddressSanitizer guards what lies beyond).
TEST(GfxRaster, ExtremeVerticesStayInsideTheFrameBuffer) {
    const uint32_t offset = static_cast<uint32_t>(kVideoMemorySize - (271 * 512 + 480) * 2);
    resetScene();
    geDrawBuffer(kGeFormat5551, offset, 512);
    ASSERT_EQ(geDrawBufferOffset(), offset);
    geDisable(kGeScissorTest);
    std::memset(geVideoMemory(), 0x5A, offset);
    std::vector<uint8_t> texels;
    std::vector<uint32_t> clut;
    bindOpaqueT8(texels, clut);
    const int extremes[] = {-32768, 0, 480, 32767};
    for (int filter = 0; filter < 2; ++filter) {
        geTexFilter(filter ? kGeFilterLinear : kGeFilterNearest, kGeFilterNearest);
        for (int xa : extremes)
            for (int xb : extremes)
                for (int ya : {-32768, 271})
                    for (int yb : {1, 32767})
                        sprite(65535, 0, xa, ya, 0, 65535, xb, yb);
    }
    for (uint32_t i = 0; i < offset; i += 4093)
        ASSERT_EQ(geVideoMemory()[i], 0x5A) << i;
    // Row padding between the screen rows is not drawn either.
    EXPECT_EQ(geVideoMemory()[offset + 480 * 2], 0x00);
}

// A draw buffer that would run past video memory is refused (nothing is written out of bounds).
TEST(GfxRaster, FrameBufferOutsideVideoMemoryIsRefused) {
    resetScene();
    geDrawBuffer(kGeFormat8888, kVideoMemorySize - 0x1000, 512);
    geDrawBuffer(kGeFormat8888, 2, 512);      // not pixel-aligned
    geDrawBuffer(kGeFormatT8, 0x100000, 512); // not a frame-buffer format
    geDisable(kGeTexture2D);
    geColor(0xFFFFFFFF);
    sprite(0, 0, 0, 0, 0, 0, 480, 272);
    EXPECT_EQ(geDrawBufferOffset(), 0u);
    geDisplayBuffer(480, 272, kVideoMemorySize - 4, 512);
    Picture p(kScreenWidth * kScreenHeight);
    geReadDisplay(p.data());
    EXPECT_EQ(p[0], 0xFF000000u);
}

} // namespace
} // namespace gfxtest
