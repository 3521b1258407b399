// Shifts and rotates against a bit-at-a-time model, and multiply/divide with even and odd destinations.
#include "TmsHarness.h"

#include <vector>

using namespace tms;

namespace {

// The five shift kinds the model follows; their integer values also build the unique labels below,
// such as Srl (3) by 5 giving "k305".
enum class Kind { Sla, Sll, Sra, Srl, Rl };

// Expected outcome of one shift: the result, C as the last bit shifted out, and V, which only the
// SLA branch can set.
struct Model {
    uint32_t value;
    bool c, v;
};

// Shifts one bit at a time and remembers the last bit out; SLA records any change of the sign.
Model ShiftModel(Kind kind, uint32_t v, uint32_t count) {
    // C starts clear, so a count of zero expects C cleared even though every flag is set to 1
    // before the step.
    Model m{v, false, false};
    // The sign is taken once from the input, so V stays set if any bit passing into bit 31
    // differed from it: 0x40000000 by 2 sets V on the first step even though the result is 0.
    const uint32_t sign = v >> 31;
    for (uint32_t i = 0; i < count; ++i) {
        switch (kind) {
        case Kind::Sla:
        case Kind::Sll:
            m.c = m.value >> 31;
            m.value <<= 1;
            if (kind == Kind::Sla && (m.value >> 31) != sign) m.v = true;
            break;
        case Kind::Sra:
            m.c = m.value & 1;
            // Bit 31 is OR-ed back in, so 0x80000000 shifted once gives 0xC0000000.
            m.value = (m.value >> 1) | (m.value & 0x80000000u);
            break;
        case Kind::Srl:
            m.c = m.value & 1;
            m.value >>= 1;
            break;
        case Kind::Rl:
            m.c = m.value >> 31;
            // The bit leaving bit 31 is both the carry and the new bit 0; a count of 32 restores
            // the value, with C equal to its original bit 0.
            m.value = (m.value << 1) | m.c;
            break;
        }
    }
    return m;
}

// Every form is assembled once under its own label; each pair of form and value then jumps there
// and steps exactly one instruction.
TEST(TmsShift, ConstantAndRegisterCountsAgainstModel) {
    struct Form {
        std::string label;
        Kind kind;
        uint32_t count;
        bool byRegister;
    };
    TmsHarness h;
    std::vector<Form> forms;
    // Emits through a member pointer so one helper covers all five mnemonics; the Form pushed here
    // supplies the label that the jump uses later.
    auto constant = [&](Kind kind, uint32_t k, void (TmsAssembler::*emit)(uint32_t, Reg)) {
        std::string label = "k";
        label += std::to_string(int(kind) * 100 + int(k));
        forms.push_back({label, kind, k, false});
        h.a.Label(forms.back().label);
        (h.a.*emit)(k, A0);
    };
    // Constant forms for every encodable count: left shifts 0-31, right shifts and rotates 1-32.
    for (uint32_t k = 0; k <= 32; ++k) {
        if (k <= 31) {
            constant(Kind::Sla, k, &TmsAssembler::Sla);
            constant(Kind::Sll, k, &TmsAssembler::Sll);
        }
        if (k >= 1) {
            constant(Kind::Sra, k, &TmsAssembler::Sra);
            constant(Kind::Srl, k, &TmsAssembler::Srl);
            constant(Kind::Rl, k, &TmsAssembler::Rl);
        }
    }
    // Register forms take the count from A1, mod 32.
    const std::pair<Kind, void (TmsAssembler::*)(Reg, Reg)> byRegister[] = {
        {Kind::Sla, &TmsAssembler::Sla}, {Kind::Sll, &TmsAssembler::Sll}, {Kind::Sra, &TmsAssembler::Sra},
        {Kind::Srl, &TmsAssembler::Srl}, {Kind::Rl, &TmsAssembler::Rl}};
    // One register-form instruction per kind under the label kind + 1000 ("1003" for Srl), which
    // cannot clash with the "k" labels; 32 Forms share it, one per count from 0 to 31.
    for (const auto& [kind, emit] : byRegister) {
        const std::string label = std::to_string(int(kind) + 1000);
        h.a.Label(label);
        (h.a.*emit)(A1, A0);
        for (uint32_t k = 0; k < 32; ++k) forms.push_back({label, kind, k, true});
    }
    // Loading comes after all emission, so every label has its address before the loop jumps to
    // it.
    h.Load();
    const uint32_t values[] = {0, 1, 0x80000000, 0xFFFFFFFF, 0x40000000, 0xC0000001, 0x12345678, 0x7FFFFFFF};
    for (const Form& f : forms)
        for (uint32_t v : values) {
            const bool right = f.kind == Kind::Sra || f.kind == Kind::Srl;
            em_jump_to(h.a.AddressOf(f.label));
            h.R(A0) = v;
            // Right shifts by register take the two's complement of the count.
            h.R(A1) = right ? 0u - f.count : f.count + 32;
            // All four flags start at 1, so a flag the instruction leaves alone reads back 1 and
            // one it clears reads 0.
            em_n = em_c = em_z = em_v = 1;
            const std::string where = h.Here() + " by " + std::to_string(f.count) + " of " + std::to_string(v);
            const int64_t cycles = h.m.Step();
            const Model m = ShiftModel(f.kind, v, f.count);
            EXPECT_EQ(h.R(A0), m.value) << where;
            EXPECT_EQ(em_c, m.c) << where;
            EXPECT_EQ(em_z, m.value == 0) << where;
            // SLA writes N and V, SRA writes N but not V, and SLL, SRL and RL leave both; C and Z
            // are checked above for every kind.
            switch (f.kind) {
            case Kind::Sla:
                EXPECT_EQ(em_v, m.v) << where;
                EXPECT_EQ(em_n, m.value >> 31) << where;
                break;
            case Kind::Sra:
                EXPECT_EQ(em_n, m.value >> 31) << where;
                EXPECT_EQ(em_v, 1) << where; // left alone
                break;
            default:
                EXPECT_EQ(em_n, 1) << where; // N and V left alone
                EXPECT_EQ(em_v, 1) << where;
            }
            // SLA is charged 3 cycles, every other form 1.
            EXPECT_EQ(cycles, f.kind == Kind::Sla ? 3 : 1) << where;
        }
}

struct MulDivCase {
    const char* text;
    void (*emit)(TmsAssembler&);
    uint32_t fs1; // field 1 size bits (size | sign-extend << 5)
    uint32_t a0, a1, a2;
    uint32_t wantA0, wantA1;
    // Each position shows its letter when the flag is set and '-' when it is clear, so "NC-V"
    // means only Z was cleared.
    const char* flags; // N C Z V with every flag set beforehand
    int64_t cycles;
};

TEST(TmsMulDiv, EvenAndOddDestinations) {
    auto mpys = [](TmsAssembler& a) { a.Mpys(A2, A0); };
    auto mpysOdd = [](TmsAssembler& a) { a.Mpys(A2, A1); };
    auto mpyu = [](TmsAssembler& a) { a.Mpyu(A2, A0); };
    auto divs = [](TmsAssembler& a) { a.Divs(A2, A0); };
    auto divsOdd = [](TmsAssembler& a) { a.Divs(A2, A1); };
    auto divu = [](TmsAssembler& a) { a.Divu(A2, A0); };
    auto divuOdd = [](TmsAssembler& a) { a.Divu(A2, A1); };
    auto modu = [](TmsAssembler& a) { a.Modu(A2, A1); };
    // With an even destination A0 holds the high word and A1 the low word: MPYS of 3 by -2 gives
    // A0 = 0xFFFFFFFF and A1 = 0xFFFFFFFA, and DIVS divides A0:A1 (-7) by A2 (2) into the quotient
    // -3 in A0 and the remainder -1 in A1. An odd destination uses A1 alone, so A0 keeps its
    // value.
    const MulDivCase cases[] = {
        {"MPYS even, negative product", mpys, 0, 3, 0, 0xFFFFFFFE, 0xFFFFFFFF, 0xFFFFFFFA, "NC-V", 21},
        {"MPYS even, product 2^32 is not zero", mpys, 0, 0x10000, 0, 0x10000, 1, 0, "-C-V", 21},
        {"MPYS even, zero product", mpys, 0, 0, 9, 5, 0, 0, "-CZV", 21},
        {"MPYS odd keeps the low word", mpysOdd, 0, 7, 0x10000, 0x10000, 7, 0, "-CZV", 21},
        {"MPYS field 1 of 8 bits sign-extends Rs", mpys, 8, 5, 0, 0x123456FF, 0xFFFFFFFF, 0xFFFFFFFB, "NC-V", 21},
        {"MPYU even", mpyu, 0, 0xFFFFFFFF, 0, 0xFFFFFFFF, 0xFFFFFFFE, 1, "NC-V", 21},
        {"MPYU field 1 of 16 bits zero-extends Rs", mpyu, 16, 2, 0, 0xFFFF8000, 0, 0x10000, "NC-V", 21},
        {"DIVS even, remainder takes the dividend's sign", divs, 0, 0xFFFFFFFF, 0xFFFFFFF9, 2, 0xFFFFFFFD,
         0xFFFFFFFF, "NC--", 41},
        {"DIVS odd", divsOdd, 0, 0xAAAA, 7, 0xFFFFFFFE, 0xAAAA, 0xFFFFFFFD, "NC--", 41},
        {"DIVS by zero changes nothing", divs, 0, 1, 2, 0, 1, 2, "-C-V", 41},
        {"DIVS odd most negative by -1", divsOdd, 0, 0, 0x80000000, 0xFFFFFFFF, 0, 0x80000000, "NC--", 41},
        {"DIVS even most negative by -1", divs, 0, 0x80000000, 0, 0xFFFFFFFF, 0, 0, "-CZ-", 41},
        {"DIVS even, quotient wider than 32 bits", divs, 0, 1, 0, 1, 0, 0, "-CZ-", 41},
        {"DIVU even", divu, 0, 1, 0, 2, 0x80000000, 0, "NC--", 41},
        {"DIVU odd", divuOdd, 0, 0x5555, 7, 2, 0x5555, 3, "NC--", 41},
        {"DIVU by zero", divu, 0, 4, 5, 0, 4, 5, "NC-V", 41},
        {"MODU", modu, 0, 0, 7, 3, 0, 1, "NC--", 39},
        {"MODU to zero", modu, 0, 0, 9, 3, 0, 0, "NCZ-", 39},
        {"MODU by zero", modu, 0, 0, 7, 0, 0, 7, "NC-V", 7},
    };
    for (const MulDivCase& c : cases) {
        TmsHarness h;
        c.emit(h.a);
        h.Load();
        // Field size 1 is set after loading and before the step because the multiply reads its
        // operand width from it: with 8, Rs 0x123456FF counts as -1, and -1 * 5 leaves -5 across
        // A0:A1.
        tmsSetFieldSize1(c.fs1);
        h.R(A0) = c.a0;
        h.R(A1) = c.a1;
        h.R(A2) = c.a2;
        em_n = em_c = em_z = em_v = 1;
        const int64_t cycles = h.m.Step();
        EXPECT_EQ(h.R(A0), c.wantA0) << c.text;
        EXPECT_EQ(h.R(A1), c.wantA1) << c.text;
        EXPECT_EQ(h.Flags(), c.flags) << c.text;
        EXPECT_EQ(cycles, c.cycles) << c.text;
    }
}

// The pair of B14 is the register file's spare word, and of A14 the stack pointer.
TEST(TmsMulDiv, PairAfterTheLastRegisterOfAFile) {
    TmsHarness h;
    h.a.Mpyu(B2, B14);
    h.a.Mpyu(A2, A14);
    h.Load();
    // 0x10000 * 0x30000 is 3 * 2^32: the high word 3 lands in B14 and the low word 0 in the spare
    // word.
    h.R(B14) = 0x10000;
    h.R(B2) = 0x30000;
    h.m.Step();
    EXPECT_EQ(h.R(B14), 3u);
    EXPECT_EQ(em_regs[kRegSpare], 0u);
    // 2 * 5 = 10 fits the low word, so A14 gets 0 and the stack pointer receives 10.
    h.R(A14) = 2;
    h.R(A2) = 5;
    h.m.Step();
    EXPECT_EQ(h.R(A14), 0u);
    EXPECT_EQ(h.R(SP), 10u);
}

} // namespace
