// Results, flags and cycles of the arithmetic, logic and jump-condition instructions, checked against
// 64-bit reference arithmetic.
#include "TmsHarness.h"

#include <bit>

using namespace tms;

namespace {

// Boundary values: zero, one, two, the largest positive number, the most negative number and its
// neighbour, all ones and one below, two mixed patterns, and a lone bit 16.
const uint32_t kOperands[] = {0,          1,          2,          0x7FFFFFFF, 0x80000000, 0x80000001,
                              0xFFFFFFFF, 0xFFFFFFFE, 0x12345678, 0xFEDCBA98, 0x00010000};

// Flags are stored as n, c, z, v, the same order FlagText takes them.
struct Expect {
    uint32_t result;
    bool n, c, z, v;
};

// The 64-bit unsigned sum yields the carry, and V is set when the 64-bit signed sum differs from
// the 32-bit result read as signed. For example, 0x7FFFFFFF+1 gives C=0, N=1 and V=1.
Expect ReferenceAdd(uint32_t d, uint32_t s, uint32_t carry) {
    const uint64_t u = uint64_t(d) + s + carry;
    const int64_t i = int64_t(int32_t(d)) + int32_t(s) + carry;
    const uint32_t r = uint32_t(u);
    return {r, bool(r >> 31), u > 0xFFFFFFFFu, r == 0, i != int64_t(int32_t(r))};
}

// C is the borrow, d < s+borrow in 64 bits. For example, 0-1 gives 0xFFFFFFFF with N=1, C=1 and
// V=0, since the signed -1 matches.
Expect ReferenceSub(uint32_t d, uint32_t s, uint32_t borrow) {
    const int64_t i = int64_t(int32_t(d)) - int32_t(s) - borrow;
    const uint32_t r = uint32_t(uint64_t(d) - s - borrow);
    return {r, bool(r >> 31), uint64_t(d) < uint64_t(s) + borrow, r == 0, i != int64_t(int32_t(r))};
}

TEST(TmsArith, AddSubtractCompareAgainstReference) {
    TmsHarness h;
    // Each instruction sits at its own label, so one loaded program serves all seven and each run
    // jumps straight to one.
    h.a.Label("add"); h.a.Add(A1, A0);
    h.a.Label("addc"); h.a.Addc(A1, A0);
    h.a.Label("sub"); h.a.Sub(A1, A0);
    h.a.Label("subb"); h.a.Subb(A1, A0);
    h.a.Label("cmp"); h.a.Cmp(A1, A0);
    h.a.Label("neg"); h.a.Neg(A0);
    h.a.Label("negb"); h.a.Negb(A0);
    h.Load();
    struct Op {
        const char* name;
        // usesCarry adds a second pass with carry 1; stores false means A0 must keep d, as for
        // CMP.
        bool usesCarry, stores;
        Expect (*reference)(uint32_t d, uint32_t s, uint32_t c);
    };
    const Op ops[] = {
        {"add", false, true, [](uint32_t d, uint32_t s, uint32_t) { return ReferenceAdd(d, s, 0); }},
        {"addc", true, true, [](uint32_t d, uint32_t s, uint32_t c) { return ReferenceAdd(d, s, c); }},
        {"sub", false, true, [](uint32_t d, uint32_t s, uint32_t) { return ReferenceSub(d, s, 0); }},
        {"subb", true, true, [](uint32_t d, uint32_t s, uint32_t c) { return ReferenceSub(d, s, c); }},
        {"cmp", false, false, [](uint32_t d, uint32_t s, uint32_t) { return ReferenceSub(d, s, 0); }},
        {"neg", false, true, [](uint32_t d, uint32_t, uint32_t) { return ReferenceSub(0, d, 0); }},
        {"negb", true, true, [](uint32_t d, uint32_t, uint32_t c) { return ReferenceSub(0, d, c); }},
    };
    // That makes four operations at 121 operand pairs plus three at 242, for 1210 single steps.
    for (const Op& op : ops)
        for (uint32_t d : kOperands)
            for (uint32_t s : kOperands)
                for (uint32_t carry = 0; carry <= (op.usesCarry ? 1u : 0u); ++carry) {
                    em_jump_to(h.a.AddressOf(op.name));
                    h.R(A0) = d;
                    h.R(A1) = s;
                    // The incoming carry is written straight into the emulator's C before the
                    // step.
                    em_c = uint8_t(carry);
                    const int64_t cycles = h.m.Step();
                    const Expect e = op.reference(d, s, carry);
                    const std::string where = std::string(op.name) + " d=" + std::to_string(d) +
                                              " s=" + std::to_string(s) + " c=" + std::to_string(carry);
                    EXPECT_EQ(h.R(A0), op.stores ? e.result : d) << where;
                    EXPECT_EQ(h.Flags(), FlagText(e.n, e.c, e.z, e.v)) << where;
                    EXPECT_EQ(cycles, 1) << where;
                }
}

// After CMP A1,A0 each condition must agree with the comparison it names, in all three jump forms,
// and each form costs the same taken or not.
TEST(TmsArith, JumpConditionsAfterCompare) {
    // Each of the sixteen conditions gets short, long and absolute jump forms aimed at the same
    // target label.
    TmsHarness h;
    h.a.Label("cmp");
    h.a.Cmp(A1, A0);
    for (int cc = 0; cc < 16; ++cc) {
        const std::string n = std::to_string(cc);
        h.a.Label("short" + n); h.a.JrShort(Cond(cc), "t" + n);
        h.a.Label("long" + n); h.a.JrLong(Cond(cc), "t" + n);
        h.a.Label("abs" + n); h.a.Ja(Cond(cc), "t" + n);
        h.a.Nop(); // so that no form falls through onto its target
        h.a.Label("t" + n); h.a.Nop();
    }
    h.Load();
    for (uint32_t d : kOperands)
        for (uint32_t s : kOperands) {
            const int64_t sd = int32_t(d), ss = int32_t(s);
            const uint32_t r = d - s;
            // V is set when the exact signed difference differs from the wrapped 32-bit difference
            // read as signed.
            const bool z = d == s, n = r >> 31, v = (sd - ss) != int64_t(int32_t(r));
            // Indexed by condition code. For example, d=1 and s=2 make codes 2, 4, 6, 8, 11, 13
            // and 14 true, alongside code 0.
            const bool expected[16] = {true,  !n && !z, d <= s, d > s, sd < ss, sd >= ss, sd <= ss, sd > ss,
                                       d < s, d >= s,   z,      !z,    v,       !v,       n,        !n};
            for (int cc = 0; cc < 16; ++cc) {
                const std::string name = std::to_string(cc);
                struct Form {
                    std::string label;
                    int64_t cycles;
                };
                for (const Form& f : {Form{"short" + name, 2}, Form{"long" + name, 3}, Form{"abs" + name, 4}}) {
                    // CMP is stepped first to set the flags; then PC moves to the jump form, and
                    // its text is captured before that step.
                    em_jump_to(h.a.AddressOf("cmp"));
                    h.R(A0) = d;
                    h.R(A1) = s;
                    h.m.Step();
                    em_jump_to(h.a.AddressOf(f.label));
                    const std::string text = h.Here();
                    const int64_t cycles = h.m.Step();
                    // A jump counts as taken only if it lands on the target; the NOP before each
                    // target keeps a not-taken PC off it.
                    const bool taken = em_get_pc() == h.a.AddressOf("t" + name);
                    EXPECT_EQ(taken, expected[cc]) << text << " d=" << d << " s=" << s;
                    EXPECT_EQ(cycles, f.cycles) << text;
                }
            }
        }
}

TEST(TmsArith, ConstantsAndImmediates) {
    struct Case {
        const char* text;
        void (*emit)(TmsAssembler&);
        uint32_t a0;
        uint32_t result;
        const char* flags; // expected N C Z V, or nullptr when the flags must stay as they were
        int64_t cycles;
    };
    // ADDK 32 from 0xFFFFFFE0 gives 2^32, so the result is 0 with C and Z. CMPI 0x80000000 against
    // 0x7FFFFFFF gives 0xFFFFFFFF with N, C and V.
    const Case cases[] = {
        {"ADDK 32", [](TmsAssembler& a) { a.Addk(32, A0); }, 0xFFFFFFE0, 0, "-CZ-", 1},
        {"ADDK 1 overflow", [](TmsAssembler& a) { a.Addk(1, A0); }, 0x7FFFFFFF, 0x80000000, "N--V", 1},
        {"SUBK 32", [](TmsAssembler& a) { a.Subk(32, A0); }, 31, 0xFFFFFFFF, "NC--", 1},
        {"SUBK 1 to zero", [](TmsAssembler& a) { a.Subk(1, A0); }, 1, 0, "--Z-", 1},
        {"MOVK 32", [](TmsAssembler& a) { a.Movk(32, A0); }, 5, 32, nullptr, 1},
        {"MOVI IW negative", [](TmsAssembler& a) { a.MoviW(-2, A0); }, 0, 0xFFFFFFFE, "N---", 2},
        {"MOVI IL zero", [](TmsAssembler& a) { a.MoviL(0, A0); }, 7, 0, "--Z-", 3},
        {"ADDI IW", [](TmsAssembler& a) { a.Addi(-1, A0); }, 0, 0xFFFFFFFF, "N---", 2},
        {"ADDI IL carry", [](TmsAssembler& a) { a.Addi(0x80000000u, A0); }, 0x80000000, 0, "-CZV", 3},
        {"SUBI IW", [](TmsAssembler& a) { a.Subi(5, A0); }, 3, 0xFFFFFFFE, "NC--", 2},
        {"SUBI IL", [](TmsAssembler& a) { a.Subi(0x10000, A0); }, 0x10000, 0, "--Z-", 3},
        {"CMPI IW equal", [](TmsAssembler& a) { a.Cmpi(-7, A0); }, 0xFFFFFFF9, 0xFFFFFFF9, "--Z-", 2},
        {"CMPI IL below", [](TmsAssembler& a) { a.Cmpi(0x80000000u, A0); }, 0x7FFFFFFF, 0x7FFFFFFF, "NC-V", 3},
        {"ANDI", [](TmsAssembler& a) { a.Andi(0x00FF00FF, A0); }, 0xF0F0F0F0, 0x00F000F0, "----", 3},
        {"ORI", [](TmsAssembler& a) { a.Ori(0, A0); }, 0, 0, "--Z-", 3},
        {"XORI", [](TmsAssembler& a) { a.Xori(0xFFFFFFFF, A0); }, 0xFFFFFFFF, 0, "--Z-", 3},
    };
    for (const Case& c : cases) {
        TmsHarness h;
        c.emit(h.a);
        h.Load();
        h.R(A0) = c.a0;
        // All flags start clear, so a null flags entry expects "----".
        em_n = em_c = em_z = em_v = 0;
        const int64_t cycles = h.m.Step();
        EXPECT_EQ(h.R(A0), c.result) << c.text;
        EXPECT_EQ(h.Flags(), c.flags ? c.flags : "----") << c.text;
        EXPECT_EQ(cycles, c.cycles) << c.text;
        // PC must land just past every emitted word, 16 address units per word.
        EXPECT_EQ(em_get_pc(), TmsHarness::kOrigin + 16 * uint32_t(h.a.Words().size())) << c.text;
    }
}

// Logic sets Z only; the single-register forms follow their own flag rules.
TEST(TmsArith, LogicBitsAndExtension) {
    struct Case {
        const char* text;
        void (*emit)(TmsAssembler&);
        uint32_t a0, a1;
        uint32_t result; // A0 after
        const char* flags; // from ----, or NCZV all set beforehand when it starts with '!'
        int64_t cycles;
    };
    // BTST Rs tests bit 34 mod 32 = 2 of 0x4, so Z stays clear. LMO gives 31 minus the index of
    // the top one bit, e.g. 16 for 0x8000, and 0 with Z for zero.
    const Case cases[] = {
        {"AND", [](TmsAssembler& a) { a.And(A1, A0); }, 0xF0F0, 0x0F0F, 0, "--Z-", 1},
        {"ANDN", [](TmsAssembler& a) { a.Andn(A1, A0); }, 0xFFFF, 0x0F0F, 0xF0F0, "----", 1},
        {"OR", [](TmsAssembler& a) { a.Or(A1, A0); }, 0x80000000, 1, 0x80000001, "----", 1},
        {"XOR", [](TmsAssembler& a) { a.Xor(A1, A0); }, 0x1234, 0x1234, 0, "--Z-", 1},
        {"NOT", [](TmsAssembler& a) { a.Not(A0); }, 0xFFFFFFFF, 0, 0, "--Z-", 1},
        {"BTST K set", [](TmsAssembler& a) { a.Btst(31u, A0); }, 0x80000000, 0, 0x80000000, "----", 1},
        {"BTST K clear", [](TmsAssembler& a) { a.Btst(0u, A0); }, 0xFFFFFFFE, 0, 0xFFFFFFFE, "--Z-", 1},
        {"BTST Rs mod 32", [](TmsAssembler& a) { a.Btst(A1, A0); }, 0x4, 34, 0x4, "----", 2},
        {"LMO", [](TmsAssembler& a) { a.Lmo(A1, A0); }, 99, 0x00008000, 16, "----", 1},
        {"LMO of zero", [](TmsAssembler& a) { a.Lmo(A1, A0); }, 99, 0, 0, "--Z-", 1},
        {"LMO top bit", [](TmsAssembler& a) { a.Lmo(A1, A0); }, 99, 0x80000000, 0, "----", 1},
        {"ABS negative", [](TmsAssembler& a) { a.Abs(A0); }, 0xFFFFFFFB, 0, 5, "----", 1},
        {"ABS positive", [](TmsAssembler& a) { a.Abs(A0); }, 5, 0, 5, "N---", 1},
        {"ABS zero", [](TmsAssembler& a) { a.Abs(A0); }, 0, 0, 0, "--Z-", 1},
        {"ABS most negative", [](TmsAssembler& a) { a.Abs(A0); }, 0x80000000, 0, 0x80000000, "N--V", 1},
        {"NEG zero", [](TmsAssembler& a) { a.Neg(A0); }, 0, 0, 0, "--Z-", 1},
        {"MOVE clears V", [](TmsAssembler& a) { a.Move(A1, A0); }, 0, 0x80000000, 0x80000000, "!NC-", 1},
        {"MOVX", [](TmsAssembler& a) { a.Movx(A1, A0); }, 0x11112222, 0x33334444, 0x11114444, "!NCZV", 1},
        {"MOVY", [](TmsAssembler& a) { a.Movy(A1, A0); }, 0x11112222, 0x33334444, 0x33332222, "!NCZV", 1},
        {"REV", [](TmsAssembler& a) { a.Rev(A0); }, 0, 0, 8, "----", 1},
    };
    for (const Case& c : cases) {
        TmsHarness h;
        c.emit(h.a);
        h.Load();
        h.R(A0) = c.a0;
        h.R(A1) = c.a1;
        // After '!', the listed flags are matched against the same-length prefix of Flags(), so
        // trailing positions go unchecked.
        const bool allSet = c.flags[0] == '!';
        em_n = em_c = em_z = em_v = allSet;
        const int64_t cycles = h.m.Step();
        EXPECT_EQ(h.R(A0), c.result) << c.text;
        const std::string want = allSet ? std::string(c.flags + 1) : c.flags;
        if (allSet) {
            EXPECT_EQ(h.Flags().substr(0, want.size()), want) << c.text;
        } else {
            EXPECT_EQ(h.Flags(), want) << c.text;
        }
        EXPECT_EQ(cycles, c.cycles) << c.text;
    }
}

// SEXT and ZEXT take the mask and sign bit of the field's current size, for every size.
TEST(TmsArith, ExtendForEveryFieldSize) {
    TmsHarness h;
    h.a.Label("sext0"); h.a.Sext(A0, 0);
    h.a.Label("zext0"); h.a.Zext(A0, 0);
    h.a.Label("sext1"); h.a.Sext(A0, 1);
    h.a.Label("zext1"); h.a.Zext(A0, 1);
    h.Load();
    for (int field = 0; field < 2; ++field)
        for (uint32_t size = 1; size <= 32; ++size)
            for (uint32_t v : {0x00000000u, 0xFFFFFFFFu, 0x55555555u, 0xAAAAAAAAu, 1u << (size - 1)}) {
                (field ? tmsSetFieldSize1 : tmsSetFieldSize0)(size & 31);
                // Size 32 is handled separately because 1u<<32 is undefined.
                const uint32_t mask = size == 32 ? 0xFFFFFFFFu : (1u << size) - 1;
                const uint32_t low = v & mask;
                const bool negative = size < 32 && ((low >> (size - 1)) & 1);
                // For example, size 4 with v 0xAAAAAAAA gives low 0xA with its top bit set, so the
                // expected SEXT is 0xFFFFFFFA and ZEXT is 0xA.
                const uint32_t sext = negative ? (low | ~mask) : low;
                const std::string f = std::to_string(field);
                em_jump_to(h.a.AddressOf("sext" + f));
                h.R(A0) = v;
                h.m.Step();
                EXPECT_EQ(h.R(A0), sext) << "SEXT size " << size << " of " << v;
                // N is checked only after SEXT; after ZEXT, only Z is checked.
                EXPECT_EQ(em_n, sext >> 31);
                EXPECT_EQ(em_z, sext == 0);
                em_jump_to(h.a.AddressOf("zext" + f));
                h.R(A0) = v;
                h.m.Step();
                EXPECT_EQ(h.R(A0), low) << "ZEXT size " << size << " of " << v;
                EXPECT_EQ(em_z, low == 0);
            }
}

} // namespace
