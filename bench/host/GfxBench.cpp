// Rasteriser throughput (Mpixel/s as items per second) per texture format and path, and the cost of
// typical frames: a fighting-game sprite list, a page of text, call-list replay and the presenter hash.
#include "host/GraphicsEngine.h"
#include "host/Presenter.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

using namespace host;

// Side of every texture in texels; the fighting frame slices 64 x 64 tiles out of the same 512 x
// 512 T8 bytes.
constexpr int kTex = 512;

// A 512 x 512 picture in runs of 8 texels: mostly opaque, one index in 16 transparent, one half-transparent.
struct Textures {
    // t4 holds two texels per byte, the direct copies two and four bytes per texel, and t8Swizzled
    // is t8's bytes in block order.
    std::vector<uint8_t> t8, t4, t8Swizzled, direct5551, direct8888;
    std::vector<uint32_t> clut8888 = std::vector<uint32_t>(256);
    std::vector<uint16_t> clut5551 = std::vector<uint16_t>(256);
    Textures() {
        t8.resize(kTex * kTex);
        t4.resize(kTex * kTex / 2);
        direct5551.resize(kTex * kTex * 2);
        direct8888.resize(kTex * kTex * 4);
        for (int i = 0; i < 256; ++i) {
            // Alpha goes by index mod 16: 0 gives 0, 1 gives 128 and the rest 255. In the 5-5-5-1
            // table any non-zero alpha sets the top bit, so index 17 is half-transparent through
            // the 8888 table but opaque through the 5551 one.
            const uint32_t a = i % 16 == 0 ? 0 : i % 16 == 1 ? 128 : 255;
            clut8888[i] = static_cast<uint32_t>(i * 0x00030507 & 0x00FFFFFF) | a << 24;
            clut5551[i] = static_cast<uint16_t>((i * 0x1234 & 0x7FFF) | (a ? 0x8000 : 0));
        }
        for (int y = 0; y < kTex; ++y)
            for (int x = 0; x < kTex; ++x) {
                // The index steps once per 8 texels across and down, so at x = 100, y = 20 it is
                // 12 + 2 = 14; over 512 x 512 it stays within 0 to 126.
                const uint8_t index = static_cast<uint8_t>(x / 8 + y / 8);
                const std::size_t i = static_cast<std::size_t>(y) * kTex + x;
                t8[i] = index;
                // Even x fills the low nibble and odd x the high one, keeping index & 15; the |=
                // relies on resize having zeroed t4.
                t4[i / 2] |= static_cast<uint8_t>((index & 15) << (x & 1 ? 4 : 0));
                const uint16_t p16 = clut5551[index];
                std::memcpy(&direct5551[2 * i], &p16, 2);
                std::memcpy(&direct8888[4 * i], &clut8888[index], 4);
            }
        t8Swizzled.resize(t8.size());
        // Blocks of 16 bytes by 8 rows (128 bytes), 32 blocks to each band of 8 rows; texel (20,
        // 10) lands at 4096 + 128 + 32 + 4 = 4260.
        for (std::size_t y = 0; y < kTex; ++y)
            for (std::size_t x = 0; x < kTex; ++x)
                t8Swizzled[(y / 8) * 8 * kTex + (x / 16) * 128 + (y % 8) * 16 + (x % 16)] = t8[y * kTex + x];
    }
};

const Textures &textures() {
    // Built once, on the first call, and shared by every benchmark; each first call comes before a
    // timed loop, so the build is never timed.
    static const Textures t;
    return t;
}

// The engine as the framework's video start-up leaves it for the ordinary modules.
void setUp(GePixelFormat frameBuffer = kGeFormat8888) {
    geReset();
    geDrawBuffer(frameBuffer, 0, 512);
    // 0x88000 is 512 x 272 x 4 bytes and 0x44000 is 512 x 272 x 2, so the display buffer starts
    // just past a 272-row draw buffer at 0, for either pixel size.
    geDisplayBuffer(480, 272, frameBuffer == kGeFormat8888 ? 0x88000 : 0x44000, 512);
    geScissor(0, 0, 480, 272);
    geEnable(kGeScissorTest);
    geEnable(kGeBlend);
    geBlendSourceAlpha();
    geEnable(kGeAlphaTest);
    // Texels with alpha 0 (index mod 16 == 0) are discarded; the rest are blended.
    geAlphaTestGreater(0);
    geEnable(kGeTexture2D);
    geTexFuncModulateRgba();
    geTexFilter(kGeFilterLinearMipLinear, kGeFilterNearest);
    geTexWrapRepeat();
    geColor(0xFFFFFFFF);
}

void bind(GePixelFormat format, GePixelFormat clut, bool swizzled = false) {
    const Textures &t = textures();
    geTexMode(format, swizzled);
    geClutMode(clut, 0, 0xFF);
    geClutLoad(32, clut == kGeFormat8888 ? static_cast<const void *>(t.clut8888.data()) : t.clut5551.data());
    // Only T8 has a swizzled copy; any format other than T8, T4 and 5551 reads the 8888 bytes.
    const std::vector<uint8_t> &bytes = format == kGeFormatT8     ? (swizzled ? t.t8Swizzled : t.t8)
                                        : format == kGeFormatT4   ? t.t4
                                        : format == kGeFormat5551 ? t.direct5551
                                                                  : t.direct8888;
    geTexImage(kTex, kTex, kTex, bytes.data(), bytes.size());
}

GeVertex vtx(int u, int v, int x, int y) {
    return GeVertex{static_cast<uint16_t>(u), static_cast<uint16_t>(v), static_cast<int16_t>(x),
                    static_cast<int16_t>(y), 0};
}

enum Shape { kOneToOne, kTurned, kShrunk, kStretched };

void fullScreen(benchmark::State &state, GePixelFormat format, GePixelFormat clut, bool swizzled, Shape shape,
                GePixelFormat frameBuffer = kGeFormat8888, bool textured = true) {
    setUp(frameBuffer);
    bind(format, clut, swizzled);
    // The untextured variant still binds a texture, then turns texturing off and draws a constant
    // colour with blending left on.
    if (!textured) {
        geDisable(kGeTexture2D);
        geColor(0x80FF8040);
    }
    GeVertex v[2];
    // Each shape maps a texel span onto the whole 480 x 272 screen: one to one; turned swaps the
    // spans (272 x 480 texels) and runs screen y upward; shrunk squeezes 512 x 384 texels;
    // stretched spreads 320 x 240 texels, 1.5 times across.
    switch (shape) {
    case kOneToOne:
        v[0] = vtx(0, 0, 0, 0), v[1] = vtx(480, 272, 480, 272);
        break;
    case kTurned:
        v[0] = vtx(0, 0, 0, 272), v[1] = vtx(272, 480, 480, 0);
        break; // a rotated layer
    case kShrunk:
        v[0] = vtx(0, 0, 0, 0), v[1] = vtx(512, 384, 480, 272);
        break; // bilinear
    case kStretched:
        v[0] = vtx(0, 0, 0, 0), v[1] = vtx(320, 240, 480, 272);
        break; // a game screen
    }
    for (auto _ : state)
        geDrawSprites(v, 2);
    // Items are screen pixels; the iteration-invariant rate counter multiplies the per-iteration
    // megapixels by the iteration count and divides by elapsed time, giving Mpixel/s.
    state.SetItemsProcessed(state.iterations() * kScreenWidth * kScreenHeight);
    state.counters["Mpixel/s"] = benchmark::Counter(static_cast<double>(kScreenWidth * kScreenHeight) / 1e6,
                                                    benchmark::Counter::kIsIterationInvariantRate);
}

BENCHMARK_CAPTURE(fullScreen, T8_clut8888_blend, kGeFormatT8, kGeFormat8888, false, kOneToOne);
BENCHMARK_CAPTURE(fullScreen, T8_clut5551_blend, kGeFormatT8, kGeFormat5551, false, kOneToOne);
BENCHMARK_CAPTURE(fullScreen, T4_clut8888_blend, kGeFormatT4, kGeFormat8888, false, kOneToOne);
BENCHMARK_CAPTURE(fullScreen, direct5551_blend, kGeFormat5551, kGeFormat8888, false, kOneToOne);
BENCHMARK_CAPTURE(fullScreen, direct8888_blend, kGeFormat8888, kGeFormat8888, false, kOneToOne);
BENCHMARK_CAPTURE(fullScreen, T8_swizzled_blend, kGeFormatT8, kGeFormat8888, true, kOneToOne);
BENCHMARK_CAPTURE(fullScreen, T8_turned_blend, kGeFormatT8, kGeFormat8888, false, kTurned);
BENCHMARK_CAPTURE(fullScreen, direct5551_stretched_blend, kGeFormat5551, kGeFormat8888, false, kStretched);
BENCHMARK_CAPTURE(fullScreen, T8_shrunk_bilinear_blend, kGeFormatT8, kGeFormat8888, false, kShrunk);
BENCHMARK_CAPTURE(fullScreen, T8_clut5551_into_fb5551, kGeFormatT8, kGeFormat5551, false, kOneToOne,
                  kGeFormat5551);
BENCHMARK_CAPTURE(fullScreen, flat_colour_blend, kGeFormatT8, kGeFormat8888, false, kOneToOne, kGeFormat8888,
                  false);

// A fighting-game frame: 544 T8 sprites of 48 x 64 with 5-5-5-1 tables, each with its own texture and
// table load, into the 5-5-5-1 frame buffer (what the blit renderer sends).
void fightingFrame(benchmark::State &state) {
    setUp(kGeFormat5551);
    const Textures &t = textures();
    geTexMode(kGeFormatT8, false);
    geClutMode(kGeFormat5551, 0, 0xFF);
    std::vector<GeVertex> v;
    // Sprite i spans 48 x 64 from ((i*37) mod 440 - 10, (i*53) mod 220), so i = 1 covers x 27 to
    // 75 and y 53 to 117; some sprites reach past the screen edges, where the scissor applies.
    for (int i = 0; i < 544; ++i)
        v.push_back(vtx(0, 0, (i * 37) % 440 - 10, (i * 53) % 220)),
            v.push_back(vtx(48, 64, (i * 37) % 440 + 38, (i * 53) % 220 + 64));
    for (auto _ : state) {
        for (int i = 0; i < 544; ++i) {
            geClutLoad(32, t.clut5551.data());
            // 64 slices of 4096 bytes (64 x 64 T8) cover the whole 262,144-byte t8, so successive
            // sprites read different texture bytes.
            geTexImage(64, 64, 64, t.t8.data() + (i % 64) * 4096, 4096);
            geDrawSprites(&v[2 * i], 2);
        }
    }
    state.SetItemsProcessed(state.iterations() * 544);
}
BENCHMARK(fightingFrame)->Unit(benchmark::kMicrosecond);

// A page of text: 600 glyph sprites of 8 x 12 drawn in batches of 256, the table reloaded per batch.
void textPage(benchmark::State &state) {
    setUp();
    bind(kGeFormatT8, kGeFormat8888);
    std::vector<GeVertex> v;
    for (int i = 0; i < 600; ++i) {
        // Glyph i samples columns (i*8) mod 256 of texture rows 0 to 11 and sits in a 60-column
        // grid of 12-pixel rows: i = 61 takes u = 232 and lands at (8, 12).
        const int u = (i * 8) % 256, x = (i % 60) * 8, y = (i / 60) * 12;
        v.push_back(vtx(u, 0, x, y)), v.push_back(vtx(u + 8, 12, x + 8, y + 12));
    }
    for (auto _ : state)
        for (int first = 0; first < 600; first += 256) {
            geClutLoad(32, textures().clut8888.data());
            // Batches start at 0, 256 and 512 and draw 256, 256 and 88 sprites, two vertices each.
            geDrawSprites(&v[2 * first], 2 * std::min(256, 600 - first));
        }
    state.SetItemsProcessed(state.iterations() * 600);
}
BENCHMARK(textPage)->Unit(benchmark::kMicrosecond);

// The presenter's per-vblank work with a frame log: read the displayed picture and hash it.
void presenterHash(benchmark::State &state) {
    setUp();
    // Nothing is drawn between iterations, so each one hashes the same display state;
    // DoNotOptimize keeps the result from being discarded.
    for (auto _ : state)
        benchmark::DoNotOptimize(presenterHashDisplay());
}
BENCHMARK(presenterHash)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
