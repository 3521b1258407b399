// Emulated instructions per second of the 6809 and 6800-family interpreters on mixed programs.
// Each workload is counted once by stepping it instruction by instruction; the timed runs then go through
// the interpreters' ordinary entry points (m6809Run a frame band at a time, m6800Run a sample at a time).
#include <benchmark/benchmark.h>

#include <cstring>
#include <stdexcept>
#include <vector>

#include "cpu/cpu8/M6800State.h"
#include "testkit/cpu/cpu8/M6809Encoder.h"
#include "cpu/cpu8/M6809State.h"

namespace {

using namespace m6809asm;
using L = M6809Encoder::Label;

// ---- 6809 ---------------------------------------------------------------------------------------

std::vector<uint8_t> gBlock(0x20000);
// Set only by DoneStore; both the counting and the timed loops poll it, and Reset6809 clears it.
bool gDone;

// Default write handler: the store lands in the flat block, so addresses that go through handlers
// still behave as RAM.
void RamStore(uint16_t a, uint8_t v) { m6809Image[a] = v; }
// Installed for 0xCF00 alone, the address of the workload's final store.
void DoneStore(uint16_t, uint8_t) { gDone = true; }

// Per pass: LCG fill of 1 KB, bitwise CRC-16 over it, bubble sort of 48 bytes, 8 x 8 MULs through JSR
// with PSHS/PULS, and a palette store through a handler. 30 passes, then a store to 0xCF00 ends the run.
uint16_t Build6809() {
    M6809Encoder e(0x4000);
    L entry = e.NewLabel(), pass = e.NewLabel(), fill = e.NewLabel(), byte = e.NewLabel(), bit = e.NewLabel(),
      noXor = e.NewLabel(), outer = e.NewLabel(), inner = e.NewLabel(), noSwap = e.NewLabel(),
      mulLoop = e.NewLabel(), mulSub = e.NewLabel(), idle = e.NewLabel();
    // Placed first, so the entry point lies past it. PSHS/PULS postbyte 0x10 saves and restores X
    // around the call, so the caller's walk through the table survives, and the 16-bit product is
    // added into the word at U (0x0040).
    e.Bind(mulSub); // D = A x B, keeps X
    e.Post(PSHS, 0x10);
    e.Inh(MUL);
    e.Idx(ADDD, Indexed::Zero(Reg::U));
    e.Idx(STD, Indexed::Zero(Reg::U));
    e.Post(PULS, 0x10);
    e.Inh(RTS);
    e.Bind(entry);
    e.Imm(LDS, 0x8000);
    e.Imm(LDU, 0x0040);
    // The pass counter at direct address 0x10 also seeds each fill, so every pass writes different
    // data.
    e.Imm(LDA, 30);
    e.Dir(STA, 0x10);
    e.Bind(pass);
    e.Imm(LDX, 0x2000);
    e.Dir(LDA, 0x10);
    // Each byte is stored, then A becomes (A*2 + counter) xor 0x5A. In the first pass A=0x1E:
    // 0x3C+0x1E = 0x5A, xor 0x5A gives 0x00, and 0x44 follows.
    e.Bind(fill);
    e.Idx(STA, Indexed::PostInc1(Reg::X));
    e.Inh(ASLA);
    e.Dir(ADDA, 0x10);
    e.Imm(EORA, 0x5A);
    e.Imm(CMPX, 0x2400);
    e.Branch(BNE, fill);
    e.Imm(LDX, 0x2000);
    e.Imm(LDD, 0xFFFF);
    // CRC over 0x2000–0x23FF from D=0xFFFF: each byte is xored into A, then D shifts left eight
    // times, and D is xored with 0x1021 whenever a 1 leaves bit 15.
    e.Bind(byte);
    e.Idx(EORA, Indexed::PostInc1(Reg::X));
    e.Imm(LDY, 8);
    e.Bind(bit);
    e.Inh(ASLB);
    e.Inh(ROLA);
    e.Branch(BCC, noXor);
    e.Imm(EORA, 0x10);
    e.Imm(EORB, 0x21);
    e.Bind(noXor);
    // LEAY sets Z, so BNE repeats the bit loop exactly eight times.
    e.Idx(LEAY, Indexed::Offset5(Reg::Y, -1));
    e.Branch(BNE, bit);
    e.Imm(CMPX, 0x2400);
    e.Branch(BNE, byte);
    // Stored big-endian at 0x0100, the same order the benchmark uses to read the reference and the
    // check.
    e.Ext(STD, 0x0100);
    // One bubble pass makes 47 unsigned comparisons over the first 48 bytes, swapping through 0x12
    // and counting swaps in 0x11. Passes repeat until one makes no swap.
    e.Bind(outer);
    e.Dir(CLR, 0x11);
    e.Imm(LDX, 0x2000);
    e.Imm(LDB, 47);
    e.Bind(inner);
    e.Idx(LDA, Indexed::Zero(Reg::X));
    e.Idx(CMPA, Indexed::Offset5(Reg::X, 1));
    e.Branch(BLS, noSwap);
    e.Dir(STA, 0x12);
    e.Idx(LDA, Indexed::Offset5(Reg::X, 1));
    e.Idx(STA, Indexed::Zero(Reg::X));
    e.Dir(LDA, 0x12);
    e.Idx(STA, Indexed::Offset5(Reg::X, 1));
    e.Dir(INC, 0x11);
    e.Bind(noSwap);
    e.Idx(LEAX, Indexed::Offset5(Reg::X, 1));
    e.Inh(DECB);
    e.Branch(BNE, inner);
    e.Dir(TST, 0x11);
    e.Branch(BNE, outer);
    e.Imm(LDX, 0x2000);
    e.Bind(mulLoop);
    // 64 calls, each multiplying a byte by the byte after it.
    e.Idx(LDA, Indexed::PostInc1(Reg::X));
    e.Idx(LDB, Indexed::Zero(Reg::X));
    e.Ext(JSR, mulSub);
    e.Imm(CMPX, 0x2040);
    e.Branch(BNE, mulLoop);
    e.Dir(LDA, 0x10);
    // 0xC000 maps to handler slot 0, which is RamStore.
    e.Ext(STA, 0xC000); // palette-like device store through a handler
    e.Dir(DEC, 0x10);
    e.Branch(LBNE, pass);
    // After 30 passes this store sets gDone, and the idle loop keeps the interpreter busy until
    // the caller sees it.
    e.Ext(STA, 0xCF00);
    e.Bind(idle);
    e.Branch(BRA, idle);
    e.Place(gBlock.data());
    return e.AddressOf(entry);
}

void Reset6809(uint16_t entry) {
    m6809State = M6809State{};
    // Clears only 0x0000–0x3FFF, so the data, the counters, the CRC and the product sum restart at
    // zero while the program at 0x4000 stays.
    std::memset(gBlock.data(), 0, 0x4000);
    m6809Image = gBlock.data();
    for (auto& page : m6809ReadPages) page = gBlock.data();
    for (auto& handler : m6809WriteHandlers) handler = RamStore;
    // Handler slots are indexed by address minus 0xC000.
    m6809WriteHandlers[0xCF00 - 0xC000] = DoneStore;
    m6809State.lineCounter = &gBlock[0xCB00];
    m6809State.irqControlA = &gBlock[0xC80C];
    m6809State.irqControlB = &gBlock[0xC80E];
    m6809State.lineStep = 4;
    m6809State.cc = 0x50;
    m6809State.pc = entry;
    gDone = false;
}

int64_t Count6809(uint16_t entry) {
    Reset6809(entry);
    // With every line code 1 and cycles cleared before each call, each m6809Run call is taken as
    // one instruction; the count includes the final store.
    std::memset(m6809LineCodes, 1, sizeof m6809LineCodes);
    int64_t count = 0;
    while (!gDone) {
        m6809State.cycles = 0;
        m6809Run();
        ++count;
    }
    return count;
}

void BM_M6809Mixed(benchmark::State& state) {
    const uint16_t entry = Build6809();
    const int64_t instructions = Count6809(entry);
    // The counting run leaves its CRC at 0x0100, and the timed runs must reproduce it.
    const uint16_t crc = static_cast<uint16_t>(gBlock[0x100] << 8 | gBlock[0x101]);
    for (auto _ : state) {
        Reset6809(entry);
        // The boards' codes: return at four lines a frame.
        std::memset(m6809LineCodes, 0, sizeof m6809LineCodes);
        m6809LineCodes[0x00] = 1;
        m6809LineCodes[0x40] = m6809LineCodes[0x80] = m6809LineCodes[0xC0] = 2;
        while (!gDone) benchmark::DoNotOptimize(m6809Run());
    }
    // Only the state after the last iteration is checked.
    if (static_cast<uint16_t>(gBlock[0x100] << 8 | gBlock[0x101]) != crc) state.SkipWithError("CRC differs");
    state.counters["instructions"] = static_cast<double>(instructions);
    state.counters["instr/s"] = benchmark::Counter(static_cast<double>(instructions) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
}
BENCHMARK(BM_M6809Mixed)->Unit(benchmark::kMillisecond);

// ---- 6800 ---------------------------------------------------------------------------------------

std::vector<uint8_t> gSoundRom;

// The S-record file is read into gSoundRom only once, and a load failure throws with the loader's
// error text. Each call then copies the whole 64 KB image fresh and clears the state and both
// command slots.
void Load6800() {
    if (gSoundRom.empty()) {
        gSoundRom.assign(0x10000, 0);
        std::string error;
        if (!LoadSRecords(std::string(CPU8_BENCH_DIR) + "/mix6800.s19", gSoundRom.data(), &error))
            throw std::runtime_error(error);
    }
    std::memcpy(m6800Image, gSoundRom.data(), 0x10000);
    m6800State = M6800State{};
    m6800Command = m6800NextCommand = kM6800NoCommand;
}

int64_t Count6800() {
    Load6800();
    // This first call is left out of the count. After it, each call with cycles zeroed counts as
    // one instruction until 0xA5 appears at 0x50.
    m6800Run(3); // reset and first sample
    int64_t count = 0;
    while (m6800Image[0x50] != 0xA5) {
        m6800State.cycles = 0;
        m6800Run(3);
        ++count;
    }
    return count;
}

void BM_M6800Mixed(benchmark::State& state) {
    const int64_t instructions = Count6800();
    // Counts every m6800Run call across all iterations, which gives samples/s.
    int64_t samples = 0;
    for (auto _ : state) {
        Load6800();
        while (m6800Image[0x50] != 0xA5) {
            benchmark::DoNotOptimize(m6800Run(3));
            ++samples;
        }
    }
    state.counters["instructions"] = static_cast<double>(instructions);
    state.counters["instr/s"] = benchmark::Counter(static_cast<double>(instructions) * state.iterations(),
                                                   benchmark::Counter::kIsRate);
    state.counters["samples/s"] = benchmark::Counter(static_cast<double>(samples), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_M6800Mixed)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
