// Small 6809 programs, built with the test encoder, that compute answers known beforehand: a CRC, a
// multiplication, a sort and a recursive routine. They run through m6809Run in ordinary slices.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "Cpu8TestMachine.h"
#include "testkit/cpu/cpu8/M6809Encoder.h"

namespace {

using namespace m6809asm;
using L = M6809Encoder::Label;

// Programs sit at 0x1000 and their input data at 0x2000, so code and data do not overlap for the
// sizes used below.
constexpr uint16_t kStart = 0x1000;
constexpr uint16_t kData = 0x2000;

class M6809Programs : public ::testing::Test {
protected:
    // Places the program, points the PC at entry and runs frames until the PC rests on the final
    // BRA-to-itself. Returns the number of slices it took.
    int RunUntilDone(M6809Encoder& e, L entry, L done, int maxSlices = 100000) {
        e.Place(board_.Block());
        std::memset(m6809LineCodes, 0, sizeof m6809LineCodes);
        m6809LineCodes[0x00] = 1; // return once a frame, like a board
        m6809State.pc = e.AddressOf(entry);
        m6809State.cc = 0x50;
        const uint16_t end = e.AddressOf(done);
        int slices = 0;
        // If the program never reaches done, the loop gives up after maxSlices counted slices and
        // the expectation below reports where the PC stopped.
        while (m6809State.pc != end && slices < maxSlices) {
            m6809Run();
            // One m6809Run call here is one pass of the line counter, which the slice tests
            // measure as 65 slices.
            slices += 65;
        }
        EXPECT_EQ(m6809State.pc, end) << "program did not finish; PC at " << m6809Disassemble(m6809State.pc);
        return slices;
    }

    M6809TestBoard board_;
};

// Reference CRC for the 6809 program: start at 0xFFFF, xor each byte into the high byte, then
// shift left eight times, xoring 0x1021 whenever bit 15 falls out; there is no final xor.
uint16_t Crc16Ccitt(const uint8_t* data, size_t size) {
    uint16_t crc = 0xFFFF;
    for (size_t i = 0; i < size; ++i) {
        crc ^= static_cast<uint16_t>(data[i] << 8);
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x8000) ? static_cast<uint16_t>(crc << 1 ^ 0x1021) : crc << 1;
    }
    return crc;
}

TEST_F(M6809Programs, Crc16) {
    const size_t kSize = 300;
    for (size_t i = 0; i < kSize; ++i) board_.Mem(kData + i) = static_cast<uint8_t>(i * 37 + (i >> 3));
    M6809Encoder e(kStart);
    L entry = e.NewLabel(), byte = e.NewLabel(), bit = e.NewLabel(), noXor = e.NewLabel(), done = e.NewLabel();
    e.Bind(entry);
    // X walks the data, Y counts the bytes left and D holds the running CRC, playing the part of
    // crc in the reference.
    e.Imm(LDX, kData);
    e.Imm(LDY, kSize);
    e.Imm(LDD, 0xFFFF);
    e.Bind(byte);
    // EORA ,X+ is the reference's crc ^= byte << 8, and it also steps X to the next byte.
    e.Idx(EORA, Indexed::PostInc1(Reg::X));
    e.Imm(LDU, 8);
    e.Bind(bit);
    // ASLB then ROLA shift D left as one 16-bit value, so the carry holds the old bit 15, which
    // BCC tests.
    e.Inh(ASLB);
    e.Inh(ROLA);
    e.Branch(BCC, noXor);
    // Two byte xors apply the polynomial 0x1021 to A and B.
    e.Imm(EORA, 0x10);
    e.Imm(EORB, 0x21);
    e.Bind(noXor);
    // LEAU leaves Z unchanged (see the LeaFlags test), so the bit counter in U needs an explicit
    // CMPU #0; LEAY below does set Z, so its BNE can follow directly.
    e.Idx(LEAU, Indexed::Offset5(Reg::U, -1));
    e.Imm(CMPU, 0);
    e.Branch(BNE, bit);
    e.Idx(LEAY, Indexed::Offset5(Reg::Y, -1));
    e.Branch(BNE, byte);
    // STD stores the high byte first, the order Peek16 reads back.
    e.Ext(STD, 0x0100);
    e.Bind(done);
    e.Branch(BRA, done);
    RunUntilDone(e, entry, done);
    EXPECT_EQ(board_.Peek16(0x0100), Crc16Ccitt(board_.Block() + kData, kSize));
}

TEST_F(M6809Programs, SixteenBySixteenMultiply) {
    // result (4 bytes at 0x0114) = word at 0x0110 x word at 0x0112, from four 8 x 8 MULs.
    M6809Encoder e(kStart);
    L entry = e.NewLabel(), done = e.NewLabel();
    e.Bind(entry);
    // All four result bytes start at zero before the partial products are summed.
    e.Imm(LDD, 0);
    e.Ext(STD, 0x0114);
    e.Ext(STD, 0x0116);
    // Partial products by byte weight: low x low at 0x0116, the two cross products at 0x0115, and
    // high x high at 0x0114; a carry out of an ADDD is added into the byte above.
    const struct {
        uint16_t a, b, at; // byte addresses of the factors and where the partial product adds in
    } parts[] = {{0x0111, 0x0113, 0x0116}, {0x0110, 0x0113, 0x0115}, {0x0111, 0x0112, 0x0115}, {0x0110, 0x0112, 0x0114}};
    for (const auto& p : parts) {
        L noCarry = e.NewLabel();
        e.Ext(LDA, p.a);
        e.Ext(LDB, p.b);
        e.Inh(MUL);
        e.Ext(ADDD, p.at);
        e.Ext(STD, p.at);
        e.Branch(BCC, noCarry);
        // High x high lands at the top of the 32-bit result, so there is no byte above it to carry
        // into; for 0xFFFF x 0xFFFF the total 0xFFFE0001 still fits.
        if (p.at > 0x0114) e.Ext(INC, static_cast<uint16_t>(p.at - 1));
        e.Bind(noCarry);
    }
    e.Bind(done);
    e.Branch(BRA, done);
    const std::pair<uint16_t, uint16_t> cases[] = {{0, 0}, {1, 0xFFFF}, {0xFFFF, 0xFFFF}, {0x1234, 0x5678},
                                                    {0x00FF, 0xFF00}, {0x8000, 2}, {0xABCD, 0x00EF}};
    for (const auto& [a, b] : cases) {
        board_.Poke16(0x0110, a);
        board_.Poke16(0x0112, b);
        RunUntilDone(e, entry, done);
        const uint32_t got = uint32_t(board_.Peek16(0x0114)) << 16 | board_.Peek16(0x0116);
        EXPECT_EQ(got, uint32_t(a) * b) << a << " x " << b;
    }
}

TEST_F(M6809Programs, BubbleSort) {
    const int kCount = 64;
    std::vector<uint8_t> values(kCount);
    for (int i = 0; i < kCount; ++i) values[i] = static_cast<uint8_t>((i * 97 + 13) ^ (i << 2));
    for (int i = 0; i < kCount; ++i) board_.Mem(kData + i) = values[i];
    M6809Encoder e(kStart);
    L entry = e.NewLabel(), outer = e.NewLabel(), inner = e.NewLabel(), noSwap = e.NewLabel(), done = e.NewLabel();
    e.Bind(entry);
    // Each outer pass walks X over the array comparing neighbours; direct 0x20 counts this pass's
    // swaps and 0x21 holds one byte during a swap.
    e.Bind(outer);
    e.Imm(LDX, kData);
    e.Dir(CLR, 0x20); // swapped this pass
    e.Imm(LDB, kCount - 1);
    e.Bind(inner);
    e.Idx(LDA, Indexed::Zero(Reg::X));
    e.Idx(CMPA, Indexed::Offset5(Reg::X, 1));
    // BLS is unsigned, so the order matches std::sort on uint8_t and equal neighbours stay put; a
    // pass makes at most 63 swaps, so the counter at 0x20 cannot wrap back to zero.
    e.Branch(BLS, noSwap);
    e.Dir(STA, 0x21);
    e.Idx(LDA, Indexed::Offset5(Reg::X, 1));
    e.Idx(STA, Indexed::Zero(Reg::X));
    e.Dir(LDA, 0x21);
    e.Idx(STA, Indexed::Offset5(Reg::X, 1));
    e.Dir(INC, 0x20);
    e.Bind(noSwap);
    e.Idx(LEAX, Indexed::Offset5(Reg::X, 1));
    e.Inh(DECB);
    e.Branch(BNE, inner);
    // Another pass runs while the last one swapped anything.
    e.Dir(TST, 0x20);
    e.Branch(BNE, outer);
    e.Bind(done);
    e.Branch(BRA, done);
    RunUntilDone(e, entry, done);
    std::sort(values.begin(), values.end());
    for (int i = 0; i < kCount; ++i) EXPECT_EQ(board_.Mem(kData + i), values[i]) << i;
}

TEST_F(M6809Programs, RecursiveFibonacci) {
    M6809Encoder e(kStart);
    L entry = e.NewLabel(), fib = e.NewLabel(), recurse = e.NewLabel(), done = e.NewLabel();
    e.Bind(fib); // B = n; returns D = fib(n)
    // BCC after CMPB #2 branches for n >= 2 unsigned; for 0 and 1, clearing A leaves D = n, which
    // is fib(n).
    e.Imm(CMPB, 2);
    e.Branch(BCC, recurse);
    e.Inh(CLRA);
    e.Inh(RTS);
    e.Bind(recurse);
    e.Post(PSHS, 0x04); // n
    e.Inh(DECB);
    e.Branch(LBSR, fib);
    // After this push the stack holds fib(n - 1) at 0,S and 1,S and the saved n at 2,S, which LDB
    // 2,S reloads.
    e.Post(PSHS, 0x06); // fib(n - 1)
    e.Idx(LDB, Indexed::Offset5(Reg::S, 2));
    e.Imm(SUBB, 2);
    e.Branch(BSR, fib);
    // ADDD ,S++ pops fib(n - 1) into the sum and LEAS 1,S drops n, so each call leaves S as it
    // found it, which the loop below checks at 0x8000.
    e.Idx(ADDD, Indexed::PostInc2(Reg::S));
    e.Idx(LEAS, Indexed::Offset5(Reg::S, 1));
    e.Inh(RTS);
    e.Bind(entry);
    e.Imm(LDS, 0x8000);
    e.Dir(LDB, 0x30);
    e.Branch(LBSR, fib);
    e.Ext(STD, 0x0100);
    e.Bind(done);
    e.Branch(BRA, done);
    const uint16_t known[] = {0, 1, 1, 2, 3, 5, 8, 13, 21, 34, 55};
    for (int n = 0; n <= 10; ++n) {
        board_.Mem(0x30) = static_cast<uint8_t>(n);
        RunUntilDone(e, entry, done);
        EXPECT_EQ(board_.Peek16(0x0100), known[n]) << "fib(" << n << ")";
        EXPECT_EQ(m6809State.s, 0x8000);
    }
    // fib(20) = 6765 still fits in D's 16 bits.
    board_.Mem(0x30) = 20;
    RunUntilDone(e, entry, done);
    EXPECT_EQ(board_.Peek16(0x0100), 6765);
}

} // namespace
