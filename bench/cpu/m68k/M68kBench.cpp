// Emulated 68000 instructions per second on the mixed workload (CRC-32, bubble sort, block copy,
// subroutine calls with MOVEM): the predecoded loop of the test build, and the plain table loop of a
// build without predecode.
#include <benchmark/benchmark.h>

#include <cstdio>

#include "testkit/cpu/m68k/M68kCode.h"
#include "cpu/m68k/M68kTestBuild.h"

namespace {

constexpr uint64_t kMixInstructions = 29298285;  // from the workload's README
constexpr uint32_t kDoneAddress = 0xF00000;
constexpr uint32_t kCrcAddress = 0x20000;
constexpr uint32_t kExpectedCrc = 0x68E5302C;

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

const std::vector<uint8_t>& Program() {
    static const std::vector<uint8_t> program = [] {
        auto bytes = ReadM68kBinary(MIX68K_BIN);
        if (!bytes) {
            std::fprintf(stderr, "cannot read %s\n", MIX68K_BIN);
            std::abort();
        }
        return *bytes;
    }();
    return program;
}

template <class Board>
void RunMix(benchmark::State& state, std::vector<uint8_t>& image) {
    Board board;
    image.assign(0x1000000, 0);
    for (auto _ : state) {
        state.PauseTiming();
        std::fill(image.begin(), image.end(), 0);
        std::copy(Program().begin(), Program().end(), image.begin());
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
    if (Board::ReadLong(kCrcAddress) != kExpectedCrc) state.SkipWithError("wrong CRC: the run was not correct");
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * kMixInstructions));
}

void BM_Mix68kPredecoded(benchmark::State& state) {
    Cpu68TestBoard::nextSlice = [] { return SliceUntilDone<Cpu68TestBoard>(); };
    Cpu68TestBoard::volatileHeld = true;
    RunMix<Cpu68TestBoard>(state, Cpu68TestBoard::image);
}
BENCHMARK(BM_Mix68kPredecoded)->Unit(benchmark::kMillisecond);

void BM_Mix68kTableLoop(benchmark::State& state) { RunMix<TableLoopBoard>(state, TableLoopBoard::image); }
BENCHMARK(BM_Mix68kTableLoop)->Unit(benchmark::kMillisecond);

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
