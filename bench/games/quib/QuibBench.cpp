// One headless QUIB frame as the glue runs it - the board's frame of the demo program (every instruction
// through the opcode table), the input step, then the playfield, the motion objects and the playfield's
// bank-15 front pass into a 512 x 256 layer - with every playfield cell, every colour-RAM word, both
// palettes and a full 1,024-record object list (every entry in every chain, blocks of 1 x 1 to 2 x 4
// tiles) rewritten before each frame. Reported: the median and the 99th percentile.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/machines/m68k/GlueFrameTimes.h"
#include "games/quib/QuibCart.h"
#include "games/quib/QuibGraphics.h"
#include "games/quib/QuibMachine.h"
#include "games/quib/QuibPlayfield.h"
#include "games/quib/QuibSprites.h"
#include "machines/m68k/TrobGlue.h"
#include "testkit/cpu/m68k/M68kCode.h"

void CreateGame(const char *) {}

namespace {

std::vector<uint16_t> gLayer(512 * 256);

void put(uint8_t *image, uint32_t a, uint16_t v) {
    image[a] = uint8_t(v >> 8);
    image[a + 1] = uint8_t(v);
}

uint8_t *setUp() {
    const auto program = ReadM68kBinary(QUIB_DEMO_PROGRAM);
    if (!program)
        return nullptr;
    quibBindModule();
    QuibBoard::print = nullptr;
    TrobGlueStartGame(kGlueQuib);
    QuibCart &cart = QuibGameCart();
    uint8_t *image = cart.Image();
    if (!image || !cart.graphics || !cart.Sprites())
        return nullptr;
    std::copy(program->begin(), program->end(), image);
    quibPatchProgram(image);
    for (size_t i = 0; i < kQuibTilePixels; ++i)
        cart.graphics[i] = uint8_t((i * 7 + (i >> 6)) & 15);
    QuibBoard::ResetBoard();
    gTrobGlue.startupFrames = 0;
    for (int i = 0; i < 10; ++i)
        QuibBoardMachine().RunFrame();
    return image;
}

void rewriteEverything(uint8_t *image, int frame) {
    const uint32_t f = uint32_t(frame);
    for (uint32_t i = 0; i < 2048; ++i) {
        // Column 62 holds the chain heads: every chain starts at entry 0.
        const bool head = i >= 0x7C0 && (i & 7) == 0;
        put(image, kQuibPlayfield + 2 * i, head ? 0 : uint16_t(((i + f) & 0x1FFF) | (i & 1) << 15));
        put(image, kQuibColourRam + 2 * i, uint16_t((i + f) & 15));
    }
    for (uint32_t e = 0; e < 512; ++e) {
        const uint16_t colour = uint16_t((e * 0x259 + f) & 0x7FFF);
        image[kQuibObjectPalette + 4 * e] = uint8_t(colour >> 8);
        image[kQuibObjectPalette + 4 * e + 2] = uint8_t(colour);
    }
    // 256 entries linked in one ring: each of the eight chains records all of them until the list is full.
    for (uint32_t n = 0; n < 256; ++n) {
        const uint32_t at = kQuibObjects + 8 * n;
        const uint32_t w = n & 1, h = (n >> 1) & 3, top = (n * 37 + f) % 240, x = (n * 53 + f) % 400;
        put(image, at, uint16_t((n + 1) & 0xFF));
        put(image, at + 2, uint16_t(1 + (n * 8) % 0xF00));
        put(image, at + 4, uint16_t(x << 7 | (n & 15)));
        put(image, at + 6, uint16_t(((top + 8 * (h + 1) - 1) ^ 0x1FF) << 7 | w << 4 | (n & 8) | h));
    }
}

void BM_QuibFrameEverythingRewritten(benchmark::State &state) {
    uint8_t *image = setUp();
    if (!image) {
        state.SkipWithError("demo program missing");
        return;
    }
    TimeGlueFrames(state, kGlueQuib, gLayer.data(), 512, 256,
                   [image](int frame) { rewriteEverything(image, frame); });
    state.counters["records"] = QuibGameCart().Sprites()->list.Size();
}
BENCHMARK(BM_QuibFrameEverythingRewritten)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
