// Emulated 68000 instructions per second on the project's mixed workload (bench/cpu/m68k/mixed68k.s) and,
// when it is beside the checkout, the shared one: the predecoded loop of the test build, and the plain
// table loop of a build without predecode.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "testkit/cpu/m68k/M68kCode.h"
#include "cpu/m68k/M68kTestBuild.h"

namespace {

// A workload runs from reset to its end marker; the long it leaves tells whether the run was correct.
struct Workload {
    const char* path;
    uint64_t instructions;  // one run, counted by the program test that steps it
    uint32_t checksum;
};

constexpr uint32_t kDoneAddress = 0xF00000;
constexpr uint32_t kChecksumAddress = 0x20000;

// The project's own workload.
constexpr Workload kMixed{MIXED68K_BIN, 3375332, 0xF0E0D3DA};
#ifdef MIX68K_BIN
// The shared workload (from its README), when it is beside the checkout.
constexpr Workload kShared{MIX68K_BIN, 29298285, 0x68E5302C};
#endif

// The same flat 16 MB machine without a predecoded window: every instruction through the opcode table.
struct TableLoopBoard : generic68<TableLoopBoard>, Cpu68BoardBase<0xFFFFFF> {
    static constexpr uint32_t kPredecodeEnd = 0;
    static inline std::vector<uint8_t> image;
    static int NextSlice();
    static void Print(const char*) {}
};

template <class Board>
int SliceUntilDone() {
    if (Board::ReadLong(kDoneAddress) == 1) return 1;
    cpu68.clocks = 100000;
    return 0;
}

int TableLoopBoard::NextSlice() { return SliceUntilDone<TableLoopBoard>(); }

template <class Board>
void RunMix(benchmark::State& state, std::vector<uint8_t>& image, const Workload& workload) {
    const auto program = ReadM68kBinary(workload.path);
    if (!program) {
        state.SkipWithError((std::string("cannot read ") + workload.path).c_str());
        return;
    }
    Board board;
    image.assign(0x1000000, 0);
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(image.begin(), image.end(), 0);
        std::copy(program->begin(), program->end(), image.begin());
        cpu68.memory = image.data();
        Board::Reset();
        if constexpr (Board::kPredecodeEnd > 0) {
            Board::Predecode();
            cpu68.predecoded = 1;
        }
        cpu68.clocks = 100000;
        state.ResumeTiming();
        Board::RunFrame();
    }
    if (Board::ReadLong(kChecksumAddress) != workload.checksum)
        state.SkipWithError("wrong checksum: the run was not correct");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * workload.instructions));
}

void MixPredecoded(benchmark::State& state, const Workload& workload) {
    Cpu68TestBoard::nextSlice = [] { return SliceUntilDone<Cpu68TestBoard>(); };
    Cpu68TestBoard::volatileHeld = true;
    RunMix<Cpu68TestBoard>(state, Cpu68TestBoard::image, workload);
}

void MixTableLoop(benchmark::State& state, const Workload& workload) {
    RunMix<TableLoopBoard>(state, TableLoopBoard::image, workload);
}

void BM_Mixed68kPredecoded(benchmark::State& state) { MixPredecoded(state, kMixed); }
BENCHMARK(BM_Mixed68kPredecoded)->Unit(benchmark::kMillisecond);
void BM_Mixed68kTableLoop(benchmark::State& state) { MixTableLoop(state, kMixed); }
BENCHMARK(BM_Mixed68kTableLoop)->Unit(benchmark::kMillisecond);

#ifdef MIX68K_BIN
void BM_Mix68kPredecoded(benchmark::State& state) { MixPredecoded(state, kShared); }
BENCHMARK(BM_Mix68kPredecoded)->Unit(benchmark::kMillisecond);
void BM_Mix68kTableLoop(benchmark::State& state) { MixTableLoop(state, kShared); }
BENCHMARK(BM_Mix68kTableLoop)->Unit(benchmark::kMillisecond);
#endif

void BM_OpcodeTableConstruction(benchmark::State& state) {
    Cpu68TestBoard board;
    for (auto _ : state) {
        for (uint32_t w = 0; w < 0x10000; ++w) cpu68.opcodeTable[w] = &Cpu68TestBoard::BadOpcode;
        Cpu68TestBoard::RegisterAll();
    }
}
BENCHMARK(BM_OpcodeTableConstruction)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
