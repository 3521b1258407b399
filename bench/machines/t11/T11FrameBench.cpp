// One T-11 board frame emulated and rendered into three layers: a heavy scene (six full bands of
// 128-row sprites, the playfield redrawn whole, both scroll wraps, every alphanumeric cell drawn) and a
// typical one (a dozen sprites, a few changed cells, a line of text).
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "machines/t11/CGameT11.h"
#include "machines/t11/T11Planes.h"
#include "testkit/cpu/t11/T11Assembler.h"

using namespace t11asm;

namespace {

constexpr int W = kT11ScreenWidth, H = kT11ScreenHeight;

struct BenchCart {
    std::vector<T11HiscoreEntry> defaults{30};
    // Members are built in declaration order, so defaults exists before store, and store before
    // cart takes its address.
    T11HiscoreTable store{defaults, 15};
    CGameCart cart{t11BoardBrisko, t11CartBrisko, &store};
    std::vector<uint8_t> layers[3];

    BenchCart() {
        // Endless loop: R5 walks words from 0x0400, summing into R2 and reading the byte at R5+3;
        // the Bic keeps R5 below 0x400, so 0x03FE post-incremented to 0x0400 wraps to 0; the word
        // at 0x0200 counts passes.
        T11Assembler a(0x8000);
        a.Mov(Imm(0x0400), R5);
        a.Label("loop");
        a.Mov(PostInc(R5), R1);
        a.Add(R1, R2);
        a.Movb(Idx(3, R5), R1);
        a.Bic(Imm(0xFC00), R5);
        a.Inc(Abs(0x0200));
        a.Br("loop");
        std::vector<uint8_t> fixed(0x8000, 0);
        const std::vector<uint8_t> code = a.FinishBytes();
        std::copy(code.begin(), code.end(), fixed.begin());
        // The lambda holds its own copy of the image; known member names get fixed sizes and
        // fills, any other name gets 1 MiB of 0x3C, and every read succeeds.
        cart.readMember = [fixed](const char *name, std::vector<uint8_t> &bytes) {
            const std::string n = name;
            if (n == "fixedcpu.brs")
                bytes = fixed;
            else if (n == "pagedmmu.brs")
                bytes.assign(0x60000, 0);
            else if (n == "anrom.brs")
                bytes.assign(0x4000, 0x5A);
            else if (n == "pfrom.brs")
                bytes.assign(0x40000, 0x96);
            else
                bytes.assign(0x100000, 0x3C);
            return true;
        };
        cart.Start();
        for (auto &l : layers)
            l.assign(W * H, 0);
        cart.SetLayers(layers[0].data(), layers[1].data(), layers[2].data(), W, H);
        T11Board &b = cart.board;
        // i is even, so i*7+1 is odd and no video word is zero.
        for (size_t i = 0; i < b.videoRam.size(); i += 2)
            t11StoreWord(b.videoRam.data() + i, static_cast<uint16_t>(i * 7 + 1));
        for (int i = 0x1000; i < 0x1200; ++i)
            b.workRam[i] = static_cast<uint8_t>(i * 13);
    }

    void Sprites(int count, int heightImages, int spacing) {
        for (auto &cap : cart.board.spriteCapture) {
            // Each capture is zeroed first, so entries past count stay zero.
            std::fill(cap.begin(), cap.end(), 0);
            for (int e = 0; e < count; ++e) {
                uint8_t *p = cap.data() + 8 * e;
                t11StoreWord(p, static_cast<uint16_t>(((512 - 130 - (e * spacing) % 250) & 511) << 6));
                t11StoreWord(p + 2, static_cast<uint16_t>((heightImages - 1) << 11 | (1 + e)));
                t11StoreWord(p + 4, static_cast<uint16_t>(((e * 37) % 496) << 6));
                // Entries chain to the next and the last back to 0; with spacing 1, entry 0 gets
                // first word 382 << 6 = 0x5F80 and link word 0xC008.
                t11StoreWord(p + 6, static_cast<uint16_t>((e + 1 < count ? e + 1 : 0) << 3 | 0xC000));
            }
        }
    }
};

void HeavyFrame(benchmark::State &state) {
    BenchCart bc;
    bc.Sprites(256, 8, 1);
    T11Board &b = bc.cart.board;
    b.SetRamWord(0x1700, static_cast<uint16_t>(1000 << 6));
    b.SetRamWord(0x1780, static_cast<uint16_t>(300 << 6));
    uint16_t bank = 0;
    for (auto _ : state) {
        b.RunFrame();
        bc.Sprites(256, 8, 1);                // the program writes no sprites: the captures keep the scene
        // bank toggles between 0x0400 and 0 from frame to frame.
        b.latch.bankOffset0 = bank ^= 0x0400; // every visible cell redrawn
        bc.cart.Render(-1);
        // Keeps the render's writes to the layers from being treated as dead.
        benchmark::ClobberMemory();
    }
}
BENCHMARK(HeavyFrame)->Unit(benchmark::kMillisecond);

void TypicalFrame(benchmark::State &state) {
    BenchCart bc;
    T11Board &b = bc.cart.board;
    // The first 128 bytes (64 words) hold 0x2001; the rest of the first 0x1800 bytes are cleared.
    for (size_t i = 0; i < 0x1800; i += 2) // a line of text; the rest of the overlay blank
        t11StoreWord(b.videoRam.data() + i, i < 128 ? 0x2001 : 0);
    int frame = 0;
    for (auto _ : state) {
        b.RunFrame();
        bc.Sprites(12, 2, 30);
        // Eight word indices (frame*97 + i*131) & 8191 inside the playfield; frame 0 touches 0,
        // 131, and so on up to 917.
        for (int i = 0; i < 8; ++i) // a few cells change
            t11StoreWord(b.videoRam.data() + kT11PlayfieldOffset + 2 * ((frame * 97 + i * 131) & 8191),
                         static_cast<uint16_t>(frame + i));
        // scrollX advances one step of 1 << 6 a frame and wraps after 256 frames.
        b.latch.scrollX = static_cast<uint16_t>((frame & 255) << 6);
        ++frame;
        bc.cart.Render(-1);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(TypicalFrame)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
