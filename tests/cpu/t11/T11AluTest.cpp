// ALU and flag tables: every byte operand (and carry/flag input) against a reference model written here
// from the flag rules, independently of the core's ALU; words on boundary values and seeded random pairs.
#include <random>

#include "T11RefAlu.h"
#include "T11TestMachine.h"

namespace {

using namespace t11ref;

// CMP, BIT and TST only set the flags, so Check expects their destination to keep its old value.
// Every other op in the tables is expected to store the reference result.
bool Writes(Op op) {
    return op != Op::Cmp && op != Op::Bit && op != Op::Tst;
}

// One table row holds the reference-model operation, its mnemonic for failure messages, and opcode
// bases whose operand fields Encode fills in.
struct OpInfo {
    Op op;
    const char *name;
    uint16_t word; // word form, operands zeroed
    uint16_t byte; // byte form, 0 when there is none
};

// ADD and SUB have byte form 0, so the byte test skips them and only the word test runs them.
const OpInfo kBinary[] = {
    {Op::Mov, "MOV", 0x1000, 0x9000}, {Op::Cmp, "CMP", 0x2000, 0xA000}, {Op::Bit, "BIT", 0x3000, 0xB000},
    {Op::Bic, "BIC", 0x4000, 0xC000}, {Op::Bis, "BIS", 0x5000, 0xD000}, {Op::Add, "ADD", 0x6000, 0},
    {Op::Sub, "SUB", 0xE000, 0},
};
// SWAB and SXT likewise run only in the word test.
const OpInfo kUnary[] = {
    {Op::Clr, "CLR", 0x0A00, 0x8A00}, {Op::Com, "COM", 0x0A40, 0x8A40}, {Op::Inc, "INC", 0x0A80, 0x8A80},
    {Op::Dec, "DEC", 0x0AC0, 0x8AC0}, {Op::Neg, "NEG", 0x0B00, 0x8B00}, {Op::Adc, "ADC", 0x0B40, 0x8B40},
    {Op::Sbc, "SBC", 0x0B80, 0x8B80}, {Op::Tst, "TST", 0x0BC0, 0x8BC0}, {Op::Ror, "ROR", 0x0C00, 0x8C00},
    {Op::Rol, "ROL", 0x0C40, 0x8C40}, {Op::Asr, "ASR", 0x0C80, 0x8C80}, {Op::Asl, "ASL", 0x0CC0, 0x8CC0},
    {Op::Swab, "SWAB", 0x00C0, 0},    {Op::Sxt, "SXT", 0x0DC0, 0},
};

// Gathers the core's four flags in the reference model's Flags order, so Check compares them with
// one equality.
Flags FlagsOf(const T11State &s) {
    return {s.flagN, s.flagZ, s.flagV, s.flagC};
}
// Unpacks a 4-bit NZVC value, with N in bit 3 down to C in bit 0. For example, 0b1010 sets N and V
// and clears Z and C.
void SetFlags(T11State &s, unsigned nzvc) {
    s.flagN = nzvc >> 3 & 1;
    s.flagZ = nzvc >> 2 & 1;
    s.flagV = nzvc >> 1 & 1;
    s.flagC = nzvc & 1;
}

constexpr uint16_t kCode = 0x0100;
constexpr uint16_t kData = 0x0A01; // odd, so byte operands sit in a high byte

class T11AluTable : public ::testing::Test {
protected:
    T11TestMachine m;
    int failures = 0;

    // Runs one instruction word at kCode with R0 = src, R1 = dst or the operand at kData through R2.
    void RunOne(uint16_t word, uint16_t src, uint16_t dst, unsigned nzvc, bool memory, bool byte) {
        m.SetWord(kCode, word);
        m.s.r[0] = src;
        // R2 points at the memory operand. Bytes use the odd kData, so the high byte is addressed.
        // Words use 0x0A00, since they need an even address.
        m.s.r[2] = byte ? kData : kData & 0xFFFE;
        if (memory) {
            // The whole word is filled with 0x5A5A before a byte store, so Check can see that the
            // low byte at 0x0A00 still reads 0x5A afterwards.
            m.SetWord(kData & 0xFFFE, 0x5A5A);
            if (byte)
                m.SetByte(kData, static_cast<uint8_t>(dst));
            else
                m.SetWord(kData, dst);
        } else {
            m.s.r[1] = dst;
        }
        SetFlags(m.s, nzvc);
        m.s.r[7] = kCode;
        m.Step();
    }

    void Check(const OpInfo &info, bool byte, bool memory, uint16_t src, uint16_t dst, unsigned nzvc) {
        Width w{byte ? 8 : 16};
        Flags in{nzvc >> 3 & 1, nzvc >> 2 & 1, nzvc >> 1 & 1, nzvc & 1};
        // Operands are masked to the width before the reference sees them, so register high bytes
        // can never enter a byte result.
        RefOut want = Reference(info.op, w, src & w.Mask(), dst & w.Mask(), in);
        uint16_t got = memory ? (byte ? m.Byte(kData) : m.Word(kData)) : m.s.r[1];
        // For a memory byte test only dst's low byte was stored, so that byte alone is the
        // unchanged value the flag-only ops must leave.
        uint16_t operand = memory && byte ? static_cast<uint16_t>(dst & 0xFF) : dst;
        uint16_t expect = operand;
        if (Writes(info.op)) {
            // Word results, and byte results in memory, replace the whole operand. A byte op other
            // than MOVB on a register keeps the high byte: dst 0x12FF with result 0x00 expects
            // 0x1200.
            if (!byte || memory)
                expect = static_cast<uint16_t>(want.result);
            else if (info.op == Op::Mov) // MOVB into a register sign-extends
                expect = static_cast<uint16_t>(static_cast<int8_t>(want.result));
            else
                expect = static_cast<uint16_t>((dst & 0xFF00) | want.result);
        }
        bool ok = got == expect && FlagsOf(m.s) == want.f;
        if (memory && byte)
            ok = ok && m.Byte(kData & 0xFFFE) == 0x5A; // the other byte of the word is untouched
        // Only the first ten mismatches are printed. The count keeps growing, and the final
        // EXPECT_EQ on failures reports the total.
        if (!ok && ++failures <= 10) {
            ADD_FAILURE() << m.Disasm(kCode) << (memory ? " (memory)" : " (register)") << " src=0x"
                          << std::hex << src << " dst=0x" << dst << " nzvc=" << nzvc << ": got 0x" << got
                          << " flags " << m.s.flagN << m.s.flagZ << m.s.flagV << m.s.flagC << ", want 0x"
                          << expect << " flags " << want.f.n << want.f.z << want.f.v << want.f.c;
        }
    }
};

// Source R0 (0), destination R1 (mode 0) or (R2) (mode 1).
uint16_t Encode(uint16_t base, bool memory) {
    // The operand field is the low six bits, with mode in bits 5-3 and register in bits 2-0. Octal
    // 01 is R1 in mode 0 and octal 12 is (R2) in mode 1. The source field stays 0, meaning R0.
    return static_cast<uint16_t>(base | (memory ? 012 : 001));
}

TEST_F(T11AluTable, EveryByteOperandAndFlagInput) {
    // Covers all 256 x 256 byte pairs for MOV, CMP, BIT, BIC and BIS. The register pass tries all
    // 16 flag inputs; the memory pass tries only 0, 5, 10 and 15.
    for (bool memory : {false, true})
        for (const OpInfo &info : kBinary) {
            if (!info.byte)
                continue;
            uint16_t word = Encode(info.byte, memory);
            for (unsigned src = 0; src < 256; ++src)
                for (unsigned dst = 0; dst < 256; ++dst)
                    for (unsigned nzvc = 0; nzvc < 16; nzvc += memory ? 5 : 1) {
                        // Random-looking high bytes must never leak into a byte result.
                        uint16_t hs = static_cast<uint16_t>(src | ((src * 37 + dst) & 0xFF) << 8);
                        // For example, src 1 and dst 2 give hs 0x2701 and hd 0xB702, since 1*37+2
                        // is 0x27 and 2*91+1 is 0xB7.
                        uint16_t hd = static_cast<uint16_t>(dst | ((dst * 91 + src) & 0xFF) << 8);
                        RunOne(word, hs, hd, nzvc, memory, true);
                        Check(info, true, memory, hs, hd, nzvc);
                    }
        }
    for (bool memory : {false, true})
        for (const OpInfo &info : kUnary) {
            if (!info.byte)
                continue;
            uint16_t word = Encode(info.byte, memory);
            for (unsigned dst = 0; dst < 256; ++dst)
                for (unsigned nzvc = 0; nzvc < 16; ++nzvc) {
                    // Unary byte ops see every dst value with all 16 flag inputs. The source is
                    // unused and passed as 0.
                    uint16_t hd = static_cast<uint16_t>(dst | ((dst * 91 + 7) & 0xFF) << 8);
                    RunOne(word, 0, hd, nzvc, memory, true);
                    Check(info, true, memory, 0, hd, nzvc);
                }
        }
    EXPECT_EQ(failures, 0);
}

TEST_F(T11AluTable, WordBoundariesAndRandomPairs) {
    // Values on both sides of the byte and word sign and carry boundaries, plus alternating bit
    // patterns. Every ordered pair of the 18 gives 324 pairs.
    const uint16_t edges[] = {0,      1,      2,      0x007E, 0x007F, 0x0080, 0x00FF, 0x0100, 0x7FFE,
                              0x7FFF, 0x8000, 0x8001, 0xFF00, 0xFFFE, 0xFFFF, 0x5555, 0xAAAA, 0x1234};
    std::vector<std::pair<uint16_t, uint16_t>> pairs;
    for (uint16_t a : edges)
        for (uint16_t b : edges)
            pairs.push_back({a, b});
    // A fixed seed makes the 20,000 random pairs the same on every run, so a failure can be
    // reproduced.
    std::mt19937 rng(11);
    for (int i = 0; i < 20000; ++i)
        pairs.push_back({static_cast<uint16_t>(rng()), static_cast<uint16_t>(rng())});
    for (bool memory : {false, true}) {
        for (const OpInfo &info : kBinary)
            for (auto [src, dst] : pairs)
                for (unsigned nzvc : {0u, 15u, 5u, 10u}) {
                    RunOne(Encode(info.word, memory), src, dst, nzvc, memory, false);
                    Check(info, false, memory, src, dst, nzvc);
                }
        // XOR takes its source from the register field: XOR R0, dst.
        OpInfo xorInfo{Op::Xor, "XOR", 0x7800, 0};
        for (auto [src, dst] : pairs) {
            // XOR runs with a single flag input, 9, which sets N and C.
            RunOne(Encode(0x7800, memory), src, dst, 9, memory, false);
            Check(xorInfo, false, memory, src, dst, 9);
        }
        for (const OpInfo &info : kUnary)
            for (auto [unused, dst] : pairs)
                for (unsigned nzvc = 0; nzvc < 16; nzvc += 3) {
                    RunOne(Encode(info.word, memory), 0, dst, nzvc, memory, false);
                    Check(info, false, memory, 0, dst, nzvc);
                }
    }
    EXPECT_EQ(failures, 0);
}

// The boundary rows as written out for the instruction set, pinning the reference model itself.
TEST(T11Alu, DocumentedBoundaryRows) {
    struct Case {
        const char *text;
        uint16_t word;
        uint16_t r0;
        unsigned nzvcIn;
        uint16_t r0Out;
        unsigned nzvcOut;
    };
    // Instruction words are in octal and flags are NZVC bit strings. The destination field is 0,
    // so each row's operand and result are in R0.
    const Case cases[] = {
        {"NEG 0x8000", 005400, 0x8000, 0, 0x8000, 0b1011},
        {"NEGB 0x80", 0105400, 0x0080, 0, 0x0080, 0b1011},
        {"NEG 0", 005400, 0, 0b0001, 0, 0b0100},
        {"ADC 0x7FFF C=1", 005500, 0x7FFF, 0b0001, 0x8000, 0b1010},
        {"ADC 0xFFFF C=1", 005500, 0xFFFF, 0b0001, 0, 0b0101},
        {"SBC 0x8000 C=1", 005600, 0x8000, 0b0001, 0x7FFF, 0b0010},
        {"SBC 0 C=1", 005600, 0, 0b0001, 0xFFFF, 0b1001},
        {"ADC 0x1234 C=0", 005500, 0x1234, 0b0010, 0x1234, 0b0000},
        {"SBC 0x8000 C=0", 005600, 0x8000, 0b0010, 0x8000, 0b1000},
        {"ROR 1 C=1", 006000, 0x0001, 0b0001, 0x8000, 0b1001},
        {"INCB keeps the high byte", 0105200, 0x12FF, 0, 0x1200, 0b0100},
        {"SWAB 0x80FF", 000300, 0x80FF, 0b1111, 0xFF80, 0b1000},
        {"SWAB 0x00FF", 000300, 0x00FF, 0b1111, 0xFF00, 0b0100},
        {"SXT with N=1 keeps V and C", 006700, 0x1234, 0b1011, 0xFFFF, 0b1011},
        {"SXT with N=0", 006700, 0x1234, 0b0111, 0x0000, 0b0111},
    };
    for (const Case &c : cases) {
        T11TestMachine m;
        m.Load(0x0100, {c.word});
        m.s.r[0] = c.r0;
        SetFlags(m.s, c.nzvcIn);
        m.s.r[7] = 0x0100;
        m.Step();
        EXPECT_EQ(m.s.r[0], c.r0Out) << c.text;
        unsigned got = m.s.flagN << 3 | m.s.flagZ << 2 | m.s.flagV << 1 | m.s.flagC;
        EXPECT_EQ(got, c.nzvcOut) << c.text;
    }
    // CMPB #0x80, R0 with R0 low byte 0x01: 0x80 - 0x01 = 0x7F.
    T11TestMachine m;
    // 0122700 is CMPB #imm, R0 with the immediate in the next word, so PC ends at 0x0104. R0's
    // high byte 0xFF plays no part. C stays 0 because no borrow is needed, and V is set because a
    // negative minus a positive gave a positive.
    m.Load(0x0100, {0122700, 0x0080});
    m.s.r[0] = 0xFF01;
    m.s.r[7] = 0x0100;
    m.Step();
    EXPECT_EQ(m.s.flagC, 0u);
    EXPECT_EQ(m.s.flagV, 1u);
    EXPECT_EQ(m.s.flagN, 0u);
    EXPECT_EQ(m.s.r[7], 0x0104);
}

} // namespace
