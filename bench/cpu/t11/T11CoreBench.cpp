// Instructions per second of the T-11 core on a mixed program: register arithmetic, every memory mode,
// byte operations, branches, subroutine calls and a loop counter, as game code mixes them.
#include <benchmark/benchmark.h>

#include <array>

#include "testkit/cpu/t11/T11Assembler.h"
#include "cpu/t11/T11Core.h"

using namespace t11asm;

namespace {

// A 64 KB machine built from eight 8 KB pages in its page table, holding the mixed program at
// 0x8000 and a 256-word table at 0x0400.
struct BenchMachine {
    std::array<std::array<uint8_t, 0x2000>, 8> pages{};
    T11State s;

    BenchMachine() {
        for (int i = 0; i < 8; ++i)
            s.t11PageTable[i] = pages[i].data();
        t11AttachTable(s, t11OpcodeTableFor(t11BuildBrisko));
        t11ResetCore(s);
        T11Assembler a(0x8000);
        // R5 stays at 0x0400 as the table base. Each outer pass reloads R4=64 and R0=R5, so the
        // inner loop walks the words 0x0400–0x047E.
        a.Mov(Imm(0x0400), R5); // table in RAM
        a.Label("outer");
        a.Mov(Imm(64), R4);
        a.Mov(R5, R0);
        a.Label("loop");
        a.Mov(PostInc(R0), R1);
        // R3:R2 is a 32-bit sum: ADC carries into R3, and ASL/ROL later shift the pair left.
        a.Add(R1, R2);
        a.Adc(R3);
        a.Movb(Idx(3, R0), R1);
        // MOVB into a register sign-extends, so BIC 0xFF00 keeps the unsigned byte. Bytes below
        // 0x80 bump the byte at 0x0401; the others bump the word at 0x0200.
        a.Bic(Imm(0xFF00), R1);
        a.Cmp(R1, Imm(0x80));
        a.Blo("low");
        a.Inc(Abs(0x0200));
        a.Br("join");
        a.Label("low");
        a.Incb(Idx(1, R5));
        a.Label("join");
        a.Asl(R2);
        a.Rol(R3);
        a.Jsr(PC, Rel("sub"));
        // On even R4 the sum is pushed, then popped over -2(R0), the word just read, so the table
        // changes from pass to pass.
        a.Bitb(Imm(1), R4);
        a.Bne("odd");
        a.Mov(R2, PreDec(SP));
        a.Mov(PostInc(SP), Idx(-2, R0));
        a.Label("odd");
        a.Xor(R3, R2);
        a.Sob(R4, "loop");
        a.Br("outer");
        a.Label("sub");
        a.Swab(R3);
        a.Tst(Rel("var"));
        a.Add(Ind(R5), R3);
        a.Rts(PC);
        a.Label("var");
        a.Word(0x1234);
        std::vector<uint16_t> words = a.Finish();
        for (size_t i = 0; i < words.size(); ++i)
            t11PokeWord(s, static_cast<uint16_t>(0x8000 + 2 * i), words[i]);
        // The word at 0x0400+i holds i*0x0103+7; for example, i=2 gives 0x020D.
        for (uint16_t i = 0; i < 0x200; i += 2)
            t11PokeWord(s, static_cast<uint16_t>(0x0400 + i), static_cast<uint16_t>(i * 0x0103 + 7));
    }
};

void T11MixedProgram(benchmark::State &state) {
    BenchMachine m;
    constexpr int32_t kPerRun = 1'000'000;
    for (auto _ : state) {
        // The machine is never reset between iterations, so each budget continues the endless loop
        // where the last one stopped.
        m.s.budget = kPerRun;
        t11RunBudget(m.s);
        benchmark::DoNotOptimize(m.s.r);
    }
    state.SetItemsProcessed(state.iterations() * kPerRun);
    state.counters["Minstr/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPerRun / 1e6,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(T11MixedProgram)->Unit(benchmark::kMillisecond);

// Register-only code: the cost of dispatch alone, for comparison with the mixed program.
void T11RegisterLoop(benchmark::State &state) {
    // Reuses the mixed machine; the loop at 0x9000 takes over only because PC is set there.
    BenchMachine m;
    T11Assembler a(0x9000);
    a.Label("top");
    // SOB runs the body 100 times, then the branch to top reloads R4.
    a.Mov(Imm(100), R4);
    a.Label("loop");
    a.Add(R1, R2);
    a.Adc(R3);
    a.Mov(R2, R1);
    a.Asl(R2);
    a.Xor(R3, R2);
    a.Bic(R4, R1);
    a.Sob(R4, "loop");
    a.Br("top");
    std::vector<uint16_t> words = a.Finish();
    for (size_t i = 0; i < words.size(); ++i)
        t11PokeWord(m.s, static_cast<uint16_t>(0x9000 + 2 * i), words[i]);
    m.s.r[7] = 0x9000;
    constexpr int32_t kPerRun = 1'000'000;
    for (auto _ : state) {
        m.s.budget = kPerRun;
        t11RunBudget(m.s);
        benchmark::DoNotOptimize(m.s.r);
    }
    state.SetItemsProcessed(state.iterations() * kPerRun);
    state.counters["Minstr/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kPerRun / 1e6,
                                                    benchmark::Counter::kIsRate);
}
BENCHMARK(T11RegisterLoop)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
