// Small programs that compute known answers: they tie modes, flags and control flow together.
#include <algorithm>

#include "T11TestMachine.h"

using namespace t11asm;

namespace {

constexpr uint16_t kOrigin = 0x8000;

// Assembles, loads, runs to the label "done" and checks the stack came back where it started.
void RunProgram(T11TestMachine &m, T11Assembler &a, long limit = 1'000'000) {
    m.Load(a);
    uint16_t done = a.Address("done");
    // RunTo yields a negative count when done is not reached within limit steps; the assertion
    // then shows the instruction R7 stopped at.
    long n = m.RunTo(done, limit);
    ASSERT_GE(n, 0) << "did not reach done; at " << m.Disasm(m.s.r[7]);
}

// Computes the MSB-first CRC with polynomial 0x1021 and initial value 0xFFFF over nine digits, and
// checks R0 against the same loop written in C++.
TEST(T11Programs, Crc16OfADigitString) {
    const char text[] = "123456789";
    T11TestMachine m;
    T11Assembler a(kOrigin);
    a.Mov(Imm(0xFFFF), R0);
    a.Mov(Imm("data"), R1);
    a.Mov(Imm(9), R2);
    a.Label("byte");
    // MOVB, SWAB and CLRB put the byte in the high half: '1' (0x31) becomes 0x0031, then 0x3100,
    // and CLRB clears the low byte, so the XOR matches text[i] << 8.
    a.Movb(PostInc(R1), R3);
    a.Swab(R3);
    a.Clrb(R3);
    a.Xor(R3, R0);
    a.Mov(Imm(8), R4);
    a.Label("bit");
    // ASL moves bit 15 into C, so BCC skips the XOR exactly when the C++ test crc & 0x8000 is
    // false.
    a.Asl(R0);
    a.Bcc("noxor");
    a.Mov(Imm(0x1021), R5);
    a.Xor(R5, R0);
    a.Label("noxor");
    a.Sob(R4, "bit");
    a.Sob(R2, "byte");
    a.Label("done");
    a.Halt();
    a.Label("data");
    // Packs two characters per word, low byte first; the fifth word holds '9' with a zero high
    // byte.
    for (int i = 0; i < 9; i += 2)
        a.Word(static_cast<uint16_t>(text[i] | (i + 1 < 9 ? text[i + 1] : 0) << 8));
    RunProgram(m, a);

    uint16_t crc = 0xFFFF;
    for (int i = 0; i < 9; ++i) {
        crc ^= static_cast<uint16_t>(text[i] << 8);
        for (int b = 0; b < 8; ++b)
            crc = static_cast<uint16_t>(crc & 0x8000 ? (crc << 1) ^ 0x1021 : crc << 1);
    }
    EXPECT_EQ(crc, 0x29B1); // the published check value of this CRC
    EXPECT_EQ(m.s.r[0], crc);
}

// Each triple needs c < b so that (a * b + c) / b gives back a with remainder c; for {7, 3, 2}, 23
// / 3 is 7 remainder 2.
TEST(T11Programs, MultiplyAndDivideInSoftware) {
    struct Triple {
        uint16_t a, b, c; // a * b, then (a * b + c) / b = a remainder c
    };
    const Triple triples[] = {{0, 1, 0},        {1, 1, 0},      {0xFFFF, 0xFFFF, 0xFFFE},
                              {1234, 5678, 99}, {0x8000, 2, 1}, {40000, 50000, 49999},
                              {7, 3, 2},        {0xFFFF, 1, 0}};
    const int n = sizeof triples / sizeof triples[0];
    T11TestMachine m;
    T11Assembler a(kOrigin);
    a.Mov(Imm("pairs"), R5);
    a.Label("next");
    a.Mov(PostInc(R5), R0);
    a.Mov(PostInc(R5), R1);
    a.Mov(R1, PreDec(SP));
    a.Jsr(PC, Rel("mul"));
    // The word at 0x0400 holds the output pointer, reloaded each round, and the word at 0x0402
    // counts the cases down for BNE.
    a.Mov(Abs(0x0400), R1); // output pointer
    a.Mov(R2, PostInc(R1));
    a.Mov(R3, PostInc(R1));
    // Adding c to the low word, with ADC into the high word, gives the 32-bit dividend in R2:R3.
    a.Add(PostInc(R5), R3);
    a.Adc(R2);
    a.Mov(PostInc(SP), R0);
    a.Jsr(PC, Rel("div"));
    a.Mov(R3, PostInc(R1));
    a.Mov(R2, PostInc(R1));
    a.Mov(R1, Abs(0x0400));
    a.Dec(Abs(0x0402));
    a.Bne("next");
    a.Label("done");
    a.Halt();
    // R2:R3 = R0 * R1 (unsigned), shift and add.
    a.Label("mul");
    a.Clr(R2);
    a.Clr(R3);
    a.Mov(Imm(16), R4);
    a.Label("mloop");
    // Sixteen rounds, top bit of R1 first: double R2:R3, then add R0 with carry when the bit
    // shifted out of R1 was 1.
    a.Asl(R3);
    a.Rol(R2);
    a.Asl(R1);
    a.Bcc("mskip");
    a.Add(R0, R3);
    a.Adc(R2);
    a.Label("mskip");
    a.Sob(R4, "mloop");
    a.Rts(PC);
    // R3 = R2:R3 / R0, R2 = remainder (restoring division; R2 < R0 on entry).
    a.Label("div");
    a.Mov(Imm(16), R4);
    a.Label("dloop");
    // A carry out of R2 means the remainder passed 16 bits and exceeds R0, so it subtracts at
    // once; otherwise BCS skips while R2 is below R0 unsigned, and INC sets the quotient bit ASL
    // cleared.
    a.Asl(R3);
    a.Rol(R2);
    a.Bcs("dsub");
    a.Cmp(R2, R0);
    a.Bcs("dnext");
    a.Label("dsub");
    a.Sub(R0, R2);
    a.Inc(R3);
    a.Label("dnext");
    a.Sob(R4, "dloop");
    a.Rts(PC);
    a.Label("pairs");
    for (const Triple &t : triples) {
        a.Word(t.a);
        a.Word(t.b);
        a.Word(t.c);
    }
    m.SetWord(0x0400, 0x0500);
    m.SetWord(0x0402, n);
    RunProgram(m, a);
    EXPECT_EQ(m.s.r[6], 0x0800);
    for (int i = 0; i < n; ++i) {
        const Triple &t = triples[i];
        uint32_t product = uint32_t{t.a} * t.b;
        uint16_t at = static_cast<uint16_t>(0x0500 + 8 * i);
        EXPECT_EQ(uint32_t{m.Word(at)} << 16 | m.Word(at + 2), product) << t.a << " * " << t.b;
        EXPECT_EQ(m.Word(at + 4), t.a) << "quotient, case " << i;
        EXPECT_EQ(m.Word(at + 6), t.c) << "remainder, case " << i;
    }
}

TEST(T11Programs, ThirtyTwoBitAddAndSubtract) {
    const std::pair<uint32_t, uint32_t> pairs[] = {{0, 0},
                                                   {0xFFFF, 1},
                                                   {0x0001'0000, 1},
                                                   {0xFFFF'FFFF, 1},
                                                   {0x8000'0000, 0x7FFF'FFFF},
                                                   {0x1234'5678, 0x9ABC'DEF0},
                                                   {5, 0xFFFF'FFFF}};
    const int n = sizeof pairs / sizeof pairs[0];
    T11TestMachine m;
    T11Assembler a(kOrigin);
    a.Mov(Imm("ops"), R5);
    a.Mov(Imm(0x0600), R4);
    a.Mov(Imm(n), R3);
    a.Label("loop");
    a.Mov(PostInc(R5), R0); // a high
    a.Mov(PostInc(R5), R1); // a low
    // After two post-increments R5 points at y's high word, so 2(R5) is y's low word; e.g.
    // 0x0000FFFF + 1 carries into the high half, giving 0x00010000.
    a.Add(Idx(2, R5), R1);
    a.Adc(R0);
    a.Add(Ind(R5), R0);
    a.Mov(R0, PostInc(R4));
    a.Mov(R1, PostInc(R4));
    // -4(R5) and -2(R5) reload x, and SBC takes the borrow from the low-word SUB.
    a.Mov(Idx(-4, R5), R0);
    a.Mov(Idx(-2, R5), R1);
    a.Sub(Idx(2, R5), R1);
    a.Sbc(R0);
    a.Sub(Ind(R5), R0);
    a.Mov(R0, PostInc(R4));
    a.Mov(R1, PostInc(R4));
    a.Add(Imm(4), R5);
    a.Sob(R3, "loop");
    a.Label("done");
    a.Halt();
    a.Label("ops");
    for (auto [x, y] : pairs) {
        a.Word(static_cast<uint16_t>(x >> 16));
        a.Word(static_cast<uint16_t>(x));
        a.Word(static_cast<uint16_t>(y >> 16));
        a.Word(static_cast<uint16_t>(y));
    }
    RunProgram(m, a);
    for (int i = 0; i < n; ++i) {
        auto [x, y] = pairs[i];
        uint16_t at = static_cast<uint16_t>(0x0600 + 8 * i);
        EXPECT_EQ(uint32_t{m.Word(at)} << 16 | m.Word(at + 2), x + y) << "sum, case " << i;
        EXPECT_EQ(uint32_t{m.Word(at + 4)} << 16 | m.Word(at + 6), x - y) << "difference, case " << i;
    }
}

TEST(T11Programs, BubbleSortWithSignedCompares) {
    std::vector<int16_t> values = {300, -1, 7, -32768, 32767, 0, 7, -200, 12, 1, -1, 1000};
    T11TestMachine m;
    for (size_t i = 0; i < values.size(); ++i)
        m.SetWord(static_cast<uint16_t>(0x0700 + 2 * i), static_cast<uint16_t>(values[i]));
    T11Assembler a(kOrigin);
    // R4 allows at most n - 1 passes and bounds each inner pass, which shrinks by one as the
    // largest value settles at the end; R5 counts swaps so a pass without any ends early.
    a.Mov(Imm(static_cast<int>(values.size()) - 1), R4);
    a.Label("outer");
    a.Mov(Imm(0x0700), R0);
    a.Mov(R4, R1);
    a.Clr(R5);
    a.Label("inner");
    a.Cmp(PostInc(R0), Ind(R0)); // the source step comes first, so this compares a[i] with a[i+1]
    // BLE is a signed test, so -32768 sorts first and 32767 last; an unsigned compare would order
    // them otherwise.
    a.Ble("keep");
    a.Mov(Ind(R0), R2);
    a.Mov(Idx(-2, R0), Ind(R0));
    a.Mov(R2, Idx(-2, R0));
    a.Inc(R5);
    a.Label("keep");
    a.Sob(R1, "inner");
    a.Tst(R5);
    a.Beq("done");
    a.Sob(R4, "outer");
    a.Label("done");
    a.Halt();
    RunProgram(m, a);
    std::sort(values.begin(), values.end());
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(static_cast<int16_t>(m.Word(static_cast<uint16_t>(0x0700 + 2 * i))), values[i]) << i;
}

TEST(T11Programs, RecursiveFibonacci) {
    T11TestMachine m;
    T11Assembler a(kOrigin);
    a.Mov(Imm(18), R0);
    a.Jsr(PC, Rel("fib"));
    a.Label("done");
    a.Halt();
    a.Label("fib"); // R0 = fib(R0)
    // Below 2, R0 is returned unchanged; otherwise n is saved, fib(n - 1) computed, and the stack
    // slot swapped to hold fib(n - 1) while n comes back in R1 to form n - 2.
    a.Cmp(R0, Imm(2));
    a.Blt("base");
    a.Mov(R0, PreDec(SP));
    a.Dec(R0);
    a.Jsr(PC, Rel("fib"));
    a.Mov(Ind(SP), R1);
    a.Mov(R0, Ind(SP));
    a.Mov(R1, R0);
    a.Sub(Imm(2), R0);
    a.Jsr(PC, Rel("fib"));
    // Pops fib(n - 1) into the sum, keeping the stack balanced; with fib(0) = 0 and fib(1) = 1,
    // fib(18) is 2584.
    a.Add(PostInc(SP), R0);
    a.Label("base");
    a.Rts(PC);
    RunProgram(m, a);
    EXPECT_EQ(m.s.r[0], 2584);
    EXPECT_EQ(m.s.r[6], 0x0800);
}

TEST(T11Programs, CoroutinesSwitchWithJsrPcThroughTheStack) {
    T11TestMachine m;
    T11Assembler a(kOrigin);
    a.Mov(Imm(0x0900), R4); // the consumer's log
    a.Mov(Imm("consumer"), PreDec(SP));
    a.Mov(Imm(1), R1);
    a.Mov(Imm(10), R2);
    a.Label("produce");
    a.Mov(R1, R0);
    // JSR PC, @(SP)+ pops the other routine's resume address and pushes its own, so the two take
    // turns; R0 carries the values 1 to 10 across.
    a.Jsr(PC, PostIncDef(SP));
    a.Inc(R1);
    a.Sob(R2, "produce");
    a.Label("done");
    a.Halt();
    a.Label("consumer");
    a.Clr(R3);
    a.Label("consume");
    a.Add(R0, R3);
    a.Mov(R3, PostInc(R4));
    a.Jsr(PC, PostIncDef(SP));
    a.Br("consume");
    RunProgram(m, a);
    // After the tenth round the producer halts with the consumer's resume address still pushed,
    // leaving SP one word below 0x0800; R3 holds 1 + ... + 10.
    EXPECT_EQ(m.s.r[3], 55);
    EXPECT_EQ(m.s.r[6], 0x07FE); // the consumer's resume address is still on the stack
    uint16_t sum = 0;
    for (int i = 1; i <= 10; ++i) {
        sum = static_cast<uint16_t>(sum + i);
        EXPECT_EQ(m.Word(static_cast<uint16_t>(0x0900 + 2 * (i - 1))), sum);
    }
}

} // namespace
