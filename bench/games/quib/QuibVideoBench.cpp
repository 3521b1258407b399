// Render time of QUIB's two planes as the cartridge builds them, into a 512 x 256 layer: the playfield
// with every cell, colour-RAM word and palette entry rewritten each frame (every cell repainted, the
// window copied), and the whole picture with that playfield, eight chains naming 2,048 objects of
// 2 x 2 tiles (the list keeps 1,024) and a quarter of the cells drawn again in front.
#include <benchmark/benchmark.h>

#include <vector>

#include "games/quib/QuibCart.h"
#include "games/quib/QuibGraphics.h"
#include "games/quib/QuibPlayfield.h"
#include "games/quib/QuibSprites.h"
#include "machines/m68k/ColorTable.h"
#include "machines/m68k/TrobGlue.h"

namespace {

struct NullBoard : Board68 {
    void RunFrame() override {}
    void RunInstructions(int) override {}
    bool IsPredecoded() override { return false; }
    void DropPredecode() override {}
    bool VolatileHeld() override { return false; }
    int32_t &Budget() override { return budget; }
    void BindImage(uint8_t *) override {}
    void PowerOn() override {}
    void Reset() override {}
    void LoadEeprom() override {}
    void SaveEeprom() override {}
    void StopSound() override {}
    int GetSwitchBit() override { return 0; }
    void SetSwitchBit(int) override {}
    int32_t budget = 0;
};

struct Screen {
    NullBoard board;
    QuibCart cart{board, nullptr};
    std::vector<uint16_t> layer = std::vector<uint16_t>(512 * 256);
    uint8_t *image = nullptr;

    Screen() {
        BuildColorTable(ColorFormat::Ferrond);
        cart.Start(); // no archive: blank graphics, filled below
        image = cart.Image();
        for (size_t i = 0; i < kQuibTilePixels; ++i)
            cart.graphics[i] = uint8_t((i * 7 + i / 64) & 15);
        TrobRenderTarget = TrobRenderSurface{layer.data(), 512, 256, 2};
    }
    ~Screen() {
        TrobRenderTarget = TrobRenderSurface{};
        cart.Stop();
    }
    void Put(uint32_t a, uint16_t v) {
        image[a] = uint8_t(v >> 8);
        image[a + 1] = uint8_t(v);
    }
    // Every cell, colour-RAM word and palette entry takes a new value.
    void RewritePlayfield(int frame) {
        for (uint32_t i = 0; i < 2048; ++i) {
            Put(kQuibPlayfield + 2 * i,
                uint16_t(((i * 13 + uint32_t(frame)) & 0x1FFF) | (i & 4 ? 0x8000 : 0)));
            Put(kQuibColourRam + 2 * i, uint16_t((i + uint32_t(frame)) & 15));
        }
        for (uint32_t e = 0; e < 512; ++e)
            Put(kQuibObjectPalette + 4 * e, uint16_t(e * 37 + uint32_t(frame)));
    }
    void RewriteObjects(int frame) {
        for (uint32_t n = 0; n < 256; ++n) {
            const uint32_t at = kQuibObjects + 8 * n;
            Put(at, uint16_t((n + 1) & 255));
            Put(at + 2, uint16_t(1 + ((n * 4 + uint32_t(frame)) & 0xFF0)));
            Put(at + 4, uint16_t(((n * 11 + uint32_t(frame)) % 340) << 7 | (n & 15)));
            Put(at + 6, uint16_t((((n * 5) & 0xFF) ^ 0x1FF) << 7 | 1 << 4 | 1));
        }
        for (uint32_t k = 0; k < 8; ++k)
            Put(kQuibChainHeads + 16 * k, uint16_t(k * 32));
    }
};

void BM_QuibPlayfieldRewritten(benchmark::State &state) {
    Screen s;
    int frame = 0;
    for (auto _ : state) {
        s.RewritePlayfield(++frame);
        benchmark::DoNotOptimize(s.cart.playfield->Draw());
    }
}
BENCHMARK(BM_QuibPlayfieldRewritten)->Unit(benchmark::kMicrosecond);

void BM_QuibPicture(benchmark::State &state) {
    Screen s;
    int frame = 0;
    for (auto _ : state) {
        ++frame;
        s.RewritePlayfield(frame);
        s.RewriteObjects(frame);
        s.cart.Render(CGame::kPlayfieldBit | CGame::kSpriteBit);
    }
    state.counters["objects"] = double(s.cart.Sprites()->list.Size());
}
BENCHMARK(BM_QuibPicture)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
