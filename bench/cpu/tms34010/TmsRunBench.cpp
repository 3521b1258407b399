// Instructions per second of the pre-decoded run loop, and the cost of pre-decoding a 1 MB program.
#include "cpu/tms34010/Tms34010.h"
#include "testkit/cpu/tms34010/TmsAssembler.h"
#include "testkit/cpu/tms34010/TmsTestMachine.h"

#include <benchmark/benchmark.h>

using namespace tms;

namespace {

constexpr uint32_t kOrigin = TmsTestMachine::kProgramStart;
constexpr uint32_t kRam = TmsTestMachine::kRamStart;

// A loop of 20 executed instructions: 10 ALU, 3 jumps, 4 field moves, 1 multiply, a call and its
// return. A14 counts iterations.
void MixedLoop(TmsAssembler& a) {
    // SP, plus A12 and A13 as pointers for the field moves. A8=1 and A9=2 make the compare
    // unequal, so the NE jump always skips the Nop.
    a.MoviL(kRam + 0x40000, SP);
    a.MoviL(kRam + 0x1000, A12);
    a.MoviL(kRam + 0x2000, A13);
    a.Movk(1, A8);
    a.Movk(2, A9);
    a.Label("loop");
    a.Add(A1, A2);
    a.Sub(A3, A4);
    a.Addk(3, A5);
    a.Xor(A6, A7);
    a.Cmp(A8, A9);
    a.JrShort(NE, "s1"); // always taken
    a.Nop();
    a.Label("s1");
    a.JrShort(EQ, "s2"); // never taken
    a.And(A8, A10);
    a.Label("s2");
    a.Or(A9, A10);
    // A12 is post-incremented, then pre-decremented, and A13 never changes, so both pointers stay
    // fixed across iterations.
    a.MoveRsPostinc(A2, A12, 1);
    a.MovePredecRd(A12, A4, 1);
    a.MoveRsInd(A5, A13, 0);
    a.MoveIndRd(A13, A6, 0);
    a.Sll(1u, A11);
    a.Mpys(A1, A7);
    a.Callr("sub");
    a.Addk(1, A14);
    a.Srl(1u, A11);
    a.JrShort(UC, "loop");
    a.Label("sub");
    a.Rets();
}

// Per iteration this counts 10 ALU instructions, 3 jumps, 4 moves, MPYS, CALLR and RETS. The
// skipped Nop and the setup before the loop are left out.
constexpr uint32_t kMixedLoopLength = 20;

// 19 register additions and the jump back.
void AluLoop(TmsAssembler& a) {
    a.Label("loop");
    a.Addk(1, A14);
    for (int i = 0; i < 18; ++i) a.Add(A1, A2);
    a.JrShort(UC, "loop");
}

// ADDK, 18 ADDs and the jump.
constexpr uint32_t kAluLoopLength = 20;

void RunLoop(benchmark::State& state, void (*program)(TmsAssembler&), uint32_t loopLength) {
    TmsTestMachine m;
    m.linesPerFrame = 64;
    TmsAssembler a(kOrigin);
    program(a);
    a.Finish();
    m.Place(a);
    m.SetVector(0, kOrigin);
    m.Start(4096);
    uint64_t instructions = 0;
    for (auto _ : state) {
        // A14 rises once per loop iteration. The unsigned difference survives wraparound, and
        // multiplied by the loop length it gives the instructions run by this em_run call.
        const uint32_t before = em_regs[14];
        em_run();
        instructions += uint64_t(em_regs[14] - before) * loopLength;
    }
    state.SetItemsProcessed(int64_t(instructions));
    state.counters["instructions/s"] = benchmark::Counter(double(instructions), benchmark::Counter::kIsRate);
}

void BM_RunLoopMixed(benchmark::State& state) { RunLoop(state, MixedLoop, kMixedLoopLength); }
void BM_RunLoopAlu(benchmark::State& state) { RunLoop(state, AluLoop, kAluLoopLength); }

void BM_Predecode1MB(benchmark::State& state) {
    TmsTestMachine m;
    uint32_t x = 1;
    // Fills the whole image with LCG bytes from a fixed seed, so every run predecodes the same
    // arbitrary data.
    for (uint8_t& b : m.Image()) {
        x = x * 1103515245u + 12345u;
        b = uint8_t(x >> 16);
    }
    m.Start();
    for (auto _ : state) em_predecode_program();
    // Reports em_slot_count as it stands after the last predecode.
    state.counters["slots"] = double(em_slot_count);
}

} // namespace

BENCHMARK(BM_RunLoopMixed);
BENCHMARK(BM_RunLoopAlu);
BENCHMARK(BM_Predecode1MB)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
