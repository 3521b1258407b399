// Every 8-bit ALU operation of both interpreters over all operands and incoming flags, against a plainly
// written eager flag model. The interpreters keep flags as lazy words; the CC byte they rebuild must equal
// the model's after every operation.
#include <gtest/gtest.h>

#include <functional>

#include "Cpu8TestMachine.h"
#include "testkit/cpu/cpu8/M6809Encoder.h"

namespace {

constexpr uint8_t C = 0x01, V = 0x02, Z = 0x04, N = 0x08, H = 0x20;

enum class Core { M6809, M6800 };

struct Result {
    uint8_t value;
    // The models pass the incoming upper bits through unchanged, so comparing the whole cc with
    // the core's CC also checks that the instruction keeps E, F and I.
    uint8_t cc; // H N Z V C only
};

// ---- the model ------------------------------------------------------------------------------------

uint8_t SetNZ(uint8_t cc, uint8_t r) {
    cc &= ~(N | Z);
    if (r & 0x80) cc |= N;
    if (r == 0) cc |= Z;
    return cc;
}
uint8_t Put(uint8_t cc, uint8_t bit, bool on) { return on ? (cc | bit) : (cc & ~bit); }

Result ModelAdd(Core, uint8_t a, uint8_t b, uint8_t cc, bool withCarry) {
    // C is bit 0, so cin is 0 or 1.
    const int cin = withCarry ? (cc & C) : 0;
    const int sum = a + b + cin;
    const uint8_t r = static_cast<uint8_t>(sum);
    cc = SetNZ(cc, r);
    cc = Put(cc, C, sum > 0xFF);
    // V is set when the result's sign differs from both operands' signs: 0x7F + 0x01 = 0x80 gives
    // (0x7F^0x80) & (0x01^0x80) & 0x80 = 0x80.
    cc = Put(cc, V, ((a ^ r) & (b ^ r) & 0x80) != 0);
    // H is the carry out of bit 3; 0x08 + 0x08 carries 0x10 out of the low nibbles, so H is set.
    cc = Put(cc, H, (a & 0xF) + (b & 0xF) + cin > 0xF);
    return {r, cc};
}

Result ModelSub(Core core, uint8_t a, uint8_t b, uint8_t cc, bool withCarry) {
    const int cin = withCarry ? (cc & C) : 0;
    const uint8_t r = static_cast<uint8_t>(a - b - cin);
    // The incoming CC is kept so that the 6800 branch can put the old H back.
    const uint8_t in = cc;
    cc = SetNZ(cc, r);
    // The borrow is computed in int, so b + cin can reach 0x100: with a = 0xFF, b = 0xFF and carry
    // in, 255 < 256 sets C.
    cc = Put(cc, C, a < b + cin);
    // V is set when the operands differ in sign and the result's sign differs from a: 0x80 - 0x01
    // = 0x7F gives (0x81) & (0xFF) & 0x80, so V is set.
    cc = Put(cc, V, ((a ^ b) & (a ^ r) & 0x80) != 0);
    // The 6809 interpreter defines H as the borrow out of bit 3; the 6800 leaves it alone.
    cc = core == Core::M6809 ? Put(cc, H, (a & 0xF) < (b & 0xF) + cin) : Put(cc, H, in & H);
    return {r, cc};
}

// The logic operations and LD clear V and keep C and H.
Result ModelLogic(uint8_t r, uint8_t cc) { return {r, static_cast<uint8_t>(SetNZ(cc, r) & ~V)}; }

using Binary = std::function<Result(Core, uint8_t, uint8_t, uint8_t)>;

struct BinaryCase {
    const char* name;
    uint8_t opcode6809; // immediate form on A
    uint8_t opcode6800;
    Binary model;
    // This is false for CMP and BIT, whose A must come back unchanged even though the model
    // returns the operation's result.
    bool storesResult;
};

// Every entry uses the same opcode on both cores; the only difference between the cores comes
// through the Core argument, and only the subtraction models (H) use it.
const BinaryCase kBinary[] = {
    {"ADD", 0x8B, 0x8B, [](Core k, uint8_t a, uint8_t b, uint8_t cc) { return ModelAdd(k, a, b, cc, false); }, true},
    {"ADC", 0x89, 0x89, [](Core k, uint8_t a, uint8_t b, uint8_t cc) { return ModelAdd(k, a, b, cc, true); }, true},
    {"SUB", 0x80, 0x80, [](Core k, uint8_t a, uint8_t b, uint8_t cc) { return ModelSub(k, a, b, cc, false); }, true},
    {"SBC", 0x82, 0x82, [](Core k, uint8_t a, uint8_t b, uint8_t cc) { return ModelSub(k, a, b, cc, true); }, true},
    {"CMP", 0x81, 0x81, [](Core k, uint8_t a, uint8_t b, uint8_t cc) { return ModelSub(k, a, b, cc, false); }, false},
    {"AND", 0x84, 0x84, [](Core, uint8_t a, uint8_t b, uint8_t cc) { return ModelLogic(a & b, cc); }, true},
    {"BIT", 0x85, 0x85, [](Core, uint8_t a, uint8_t b, uint8_t cc) { return ModelLogic(a & b, cc); }, false},
    {"EOR", 0x88, 0x88, [](Core, uint8_t a, uint8_t b, uint8_t cc) { return ModelLogic(a ^ b, cc); }, true},
    {"OR", 0x8A, 0x8A, [](Core, uint8_t a, uint8_t b, uint8_t cc) { return ModelLogic(a | b, cc); }, true},
    {"LD", 0x86, 0x86, [](Core, uint8_t, uint8_t b, uint8_t cc) { return ModelLogic(b, cc); }, true},
};

using Unary = std::function<Result(Core, uint8_t, uint8_t)>;

struct UnaryCase {
    const char* name;
    uint8_t opcodeA; // the A form; the same on both cores
    Unary model;
};

// Right shifts: the 6800 sets V = N XOR C, the 6809 leaves V.
uint8_t ShiftV(Core core, uint8_t cc) {
    // This is computed from the N and C already written, so it must be applied after SetNZ and the
    // C update. For example, a 6800 LSR of 0x01 gives r = 0 with N clear and C set, so V is set.
    return core == Core::M6800 ? Put(cc, V, ((cc & N) != 0) != ((cc & C) != 0)) : cc;
}

const UnaryCase kUnary[] = {
    {"NEG", 0x40,
     [](Core k, uint8_t m, uint8_t cc) {
         const uint8_t r = static_cast<uint8_t>(-m);
         // C is set for any nonzero operand. For m = 0x80, r is 0x80, with N and C set.
         cc = Put(Put(SetNZ(cc, r), C, m != 0), V, false); // V stays clear even for 0x80
         if (k == Core::M6809) cc = Put(cc, H, (m & 0xF) != 0);
         return Result{r, cc};
     }},
    {"COM", 0x43,
     [](Core, uint8_t m, uint8_t cc) {
         const uint8_t r = static_cast<uint8_t>(~m);
         // COM always sets C and clears V.
         return Result{r, static_cast<uint8_t>((SetNZ(cc, r) & ~V) | C)};
     }},
    {"LSR", 0x44,
     [](Core k, uint8_t m, uint8_t cc) {
         const uint8_t r = m >> 1;
         return Result{r, ShiftV(k, Put(SetNZ(cc, r), C, m & 1))};
     }},
    {"ROR", 0x46,
     [](Core k, uint8_t m, uint8_t cc) {
         // The old C enters bit 7. With C set and m = 0x02, r is 0x81 and C goes out clear.
         const uint8_t r = static_cast<uint8_t>((cc & C) << 7 | m >> 1);
         return Result{r, ShiftV(k, Put(SetNZ(cc, r), C, m & 1))};
     }},
    {"ASR", 0x47,
     [](Core k, uint8_t m, uint8_t cc) {
         // The sign bit is kept: 0x81 becomes 0xC0, with C set from bit 0.
         const uint8_t r = static_cast<uint8_t>((m & 0x80) | m >> 1);
         cc = ShiftV(k, Put(SetNZ(cc, r), C, m & 1));
         if (k == Core::M6809) cc = Put(cc, H, r & 0x10);
         return Result{r, cc};
     }},
    {"ASL", 0x48,
     [](Core k, uint8_t m, uint8_t cc) {
         const uint8_t r = static_cast<uint8_t>(m << 1);
         // V is bit 7 XOR bit 6 of the operand, that is, whether the shift changed the sign. 0x40
         // gives 0x80 with V set.
         cc = Put(Put(SetNZ(cc, r), C, m & 0x80), V, ((m >> 7) ^ (m >> 6)) & 1);
         if (k == Core::M6809) cc = Put(cc, H, r & 0x10);
         return Result{r, cc};
     }},
    {"ROL", 0x49,
     [](Core k, uint8_t m, uint8_t cc) {
         const uint8_t r = static_cast<uint8_t>(m << 1 | (cc & C));
         cc = Put(Put(SetNZ(cc, r), C, m & 0x80), V, ((m >> 7) ^ (m >> 6)) & 1);
         if (k == Core::M6809) cc = Put(cc, H, r & 0x10);
         return Result{r, cc};
     }},
    {"DEC", 0x4A,
     [](Core, uint8_t m, uint8_t cc) {
         const uint8_t r = static_cast<uint8_t>(m - 1);
         // DEC sets V only for 0x80 → 0x7F and leaves C as it came in.
         return Result{r, Put(SetNZ(cc, r), V, m == 0x80)};
     }},
    {"INC", 0x4C,
     [](Core, uint8_t m, uint8_t cc) {
         const uint8_t r = static_cast<uint8_t>(m + 1);
         // INC sets V only for 0x7F → 0x80 and leaves C as it came in.
         return Result{r, Put(SetNZ(cc, r), V, m == 0x7F)};
     }},
    {"TST", 0x4D,
     [](Core k, uint8_t m, uint8_t cc) {
         // Both cores clear V; only the 6800 also clears C.
         cc = Put(SetNZ(cc, m), V, false);
         if (k == Core::M6800) cc = Put(cc, C, false);
         return Result{m, cc};
     }},
    {"CLR", 0x4F, [](Core, uint8_t, uint8_t cc) { return Result{0, static_cast<uint8_t>((cc & ~(N | V | C)) | Z)}; }},
};

// ---- running one instruction on either core ------------------------------------------------------------

constexpr uint16_t kProgram = 0x1000;

// Upper CC bits the instruction must keep; varied with the operands so that both values are seen.
uint8_t UpperBits(Core core, int variant) {
    // The parity of variant chooses the set of upper bits. On the 6800 both choices keep bits 7
    // and 6 set.
    if (core == Core::M6809) return (variant & 1) ? 0xD0 : 0x00; // E, F, I
    return (variant & 1) ? 0xD0 : 0xC0;
}

Result Run6809(uint8_t opcode, uint8_t a, const uint8_t* operand, int operandBytes, uint8_t cc) {
    m6809Image[kProgram] = opcode;
    for (int i = 0; i < operandBytes; ++i) m6809Image[kProgram + 1 + i] = operand[i];
    m6809State.pc = kProgram;
    // The instruction's operand register is A, in D's high byte; B is filled with 0x5A.
    m6809State.d = static_cast<uint16_t>(a << 8 | 0x5A);
    m6809State.cc = cc;
    m6809LineCodes[0x04] = 1;
    *m6809State.lineCounter = 0x04;
    m6809State.lineStep = 0;
    m6809State.cycles = 0;
    m6809Run();
    // A is read back from D's high byte, and the whole CC is returned.
    return {static_cast<uint8_t>(m6809State.d >> 8), m6809State.cc};
}

Result Run6800(uint8_t opcode, uint8_t a, const uint8_t* operand, int operandBytes, uint8_t cc) {
    m6800Image[kProgram] = opcode;
    for (int i = 0; i < operandBytes; ++i) m6800Image[kProgram + 1 + i] = operand[i];
    m6800State.pc = kProgram;
    m6800State.d = static_cast<uint16_t>(a << 8 | 0x5A);
    m6800State.cc = cc;
    // This relies on the 6800 statics that M6800Prepare set up in SetUp.
    M6800Step();
    return {static_cast<uint8_t>(m6800State.d >> 8), m6800State.cc};
}

class AluFlags : public ::testing::TestWithParam<Core> {
protected:
    void SetUp() override { M6800Prepare(kProgram); }
    Result Run(uint8_t opcode, uint8_t a, const uint8_t* operand, int operandBytes, uint8_t cc) {
        return GetParam() == Core::M6809 ? Run6809(opcode, a, operand, operandBytes, cc)
                                         : Run6800(opcode, a, operand, operandBytes, cc);
    }
    // Built with each fixture, before SetUp runs. It resets the 6809 statics and backs m6809Image
    // with its block, so it must outlive every Run6809 call.
    M6809TestBoard board_;
};

std::string CcText(uint8_t cc) {
    std::string s;
    // Set bits print as their letters from bit 7 down, and clear bits as dots: 0x05 gives
    // ".....Z.C".
    for (int bit = 7; bit >= 0; --bit) s += (cc >> bit & 1) ? "EFHINZVC"[7 - bit] : '.';
    return s;
}

TEST_P(AluFlags, BinaryOperationsOverAllOperandsAndCarry) {
    const Core core = GetParam();
    // Each operation runs 256 × 256 × 4 = 262,144 single instructions.
    for (const BinaryCase& op : kBinary) {
        int failures = 0;
        for (int a = 0; a < 256; ++a) {
            for (int b = 0; b < 256; ++b) {
                for (int flags = 0; flags < 4; ++flags) {
                    // Carry in, and H in so that operations that keep H are seen to keep it.
                    const uint8_t low = static_cast<uint8_t>(((flags & 1) ? C : 0) | ((flags & 2) ? H : 0));
                    // Using the parity of a + b alternates the upper-bit set as the operands
                    // change.
                    const uint8_t cc = static_cast<uint8_t>(UpperBits(core, a + b) | low);
                    const uint8_t operand = static_cast<uint8_t>(b);
                    const Result got = Run(core == Core::M6809 ? op.opcode6809 : op.opcode6800,
                                           static_cast<uint8_t>(a), &operand, 1, cc);
                    Result want = op.model(core, static_cast<uint8_t>(a), operand, cc);
                    // For CMP and BIT the model still returns the result, but A must keep its
                    // input value.
                    if (!op.storesResult) want.value = static_cast<uint8_t>(a);
                    // Failures are all counted, but only the first five are reported for each
                    // operation, so one wrong rule does not flood the output; the EXPECT_EQ after
                    // the loops still fails on the total.
                    if ((got.value != want.value || got.cc != want.cc) && ++failures <= 5) {
                        ADD_FAILURE() << op.name << " A=" << a << " m=" << b << " CC in " << CcText(cc)
                                      << ": got " << int(got.value) << " " << CcText(got.cc) << ", want "
                                      << int(want.value) << " " << CcText(want.cc);
                    }
                }
            }
        }
        EXPECT_EQ(failures, 0) << op.name;
    }
}

TEST_P(AluFlags, UnaryOperationsOverAllOperandsAndFlags) {
    const Core core = GetParam();
    for (const UnaryCase& op : kUnary) {
        int failures = 0;
        for (int m = 0; m < 256; ++m) {
            for (int flags = 0; flags < 64; ++flags) { // every H N Z V C combination, both upper sets
                // Bits 0–3 of flags give C, V, Z and N directly, bit 4 gives H, and bit 5 chooses
                // the upper set. On the 6809, flags 0x35 gives 0xD0 | 0x05 | 0x20 = 0xF5.
                const uint8_t in = static_cast<uint8_t>(UpperBits(core, flags >> 5) | (flags & 0x0F) |
                                                        ((flags & 0x10) ? H : 0));
                // The A forms take no operand bytes.
                const Result got = Run(op.opcodeA, static_cast<uint8_t>(m), nullptr, 0, in);
                const Result want = op.model(core, static_cast<uint8_t>(m), in);
                if ((got.value != want.value || got.cc != want.cc) && ++failures <= 5) {
                    ADD_FAILURE() << op.name << "A m=" << m << " CC in " << CcText(in) << ": got "
                                  << int(got.value) << " " << CcText(got.cc) << ", want " << int(want.value)
                                  << " " << CcText(want.cc);
                }
            }
        }
        EXPECT_EQ(failures, 0) << op.name;
    }
}

// The memory forms share the register forms' arithmetic; one pass over a direct (6809) or indexed (6800)
// operand checks the read, the write-back and that TST does not store.
TEST_P(AluFlags, MemoryFormsMatchTheModel) {
    const Core core = GetParam();
    for (const UnaryCase& op : kUnary) {
        for (int m = 0; m < 256; ++m) {
            // m's bits 0–3 and 5 give C, V, Z, N and H, so the incoming flags vary with the
            // operand.
            const uint8_t cc = static_cast<uint8_t>(UpperBits(core, m) | (m & 0x2F));
            Result got;
            if (core == Core::M6809) {
                m6809Image[0x0040] = static_cast<uint8_t>(m);
                const uint8_t address = 0x40;
                // The direct form is the A form minus 0x40, so NEG becomes 0x00 with address byte
                // 0x40. A is set to 0x11, and the result is read back from memory.
                const uint8_t direct = static_cast<uint8_t>(op.opcodeA - 0x40);
                got = Run6809(direct, 0x11, &address, 1, cc);
                got.value = m6809Image[0x0040];
            } else {
                m6800Image[0x0040] = static_cast<uint8_t>(m);
                // X = 0x30 plus offset 0x10 addresses 0x0040. The indexed form is the A form plus
                // 0x20, so NEG becomes 0x60.
                m6800State.x = 0x0030;
                const uint8_t offset = 0x10;
                got = Run6800(static_cast<uint8_t>(op.opcodeA + 0x20), 0x11, &offset, 1, cc);
                got.value = m6800Image[0x0040];
            }
            const Result want = op.model(core, static_cast<uint8_t>(m), cc);
            EXPECT_EQ(got.value, std::string(op.name) == "TST" ? m : want.value) << op.name << " m=" << m;
            EXPECT_EQ(CcText(got.cc), CcText(want.cc)) << op.name << " m=" << m;
        }
    }
}

// DAA checked by its meaning: after a binary add of two BCD bytes (and carry), A holds the BCD sum and C
// tells a decimal carry.
TEST_P(AluFlags, DaaAfterAddGivesTheDecimalSum) {
    const Core core = GetParam();
    for (int x = 0; x < 100; ++x) {
        for (int y = 0; y < 100; ++y) {
            for (int carry = 0; carry < 2; ++carry) {
                // Packs the decimal value as two BCD digits: 47 gives 0x47.
                const uint8_t bx = static_cast<uint8_t>((x / 10) << 4 | x % 10);
                const uint8_t by = static_cast<uint8_t>((y / 10) << 4 | y % 10);
                // Only carry and the upper bits come in; H starts clear.
                const uint8_t cc = static_cast<uint8_t>(UpperBits(core, 0) | carry);
                // DAA (0x19) is given the add's own CC, so it sees the H and C that ADCA produced.
                Result sum = Run(0x89, bx, &by, 1, cc); // ADCA #y
                const Result adjusted = Run(0x19, sum.value, nullptr, 0, sum.cc);
                const int total = x + y + carry;
                // The largest case, 99 + 99 + 1 = 199, expects 0x99 with C set.
                const uint8_t want = static_cast<uint8_t>(((total % 100) / 10) << 4 | total % 10);
                ASSERT_EQ(adjusted.value, want) << x << "+" << y << "+" << carry;
                ASSERT_EQ((adjusted.cc & C) != 0, total > 99) << x << "+" << y << "+" << carry;
                ASSERT_EQ((adjusted.cc & Z) != 0, want == 0);
                ASSERT_EQ(adjusted.cc & (V | H), sum.cc & (V | H)) << "DAA keeps V and H";
            }
        }
    }
    // 0x99 + 0x01 leaves 0x9A with H clear; DAA gives 0x00 with C set.
    const uint8_t one = 0x01;
    // 0x8B is ADDA immediate, with no carry in.
    const Result sum = Run(0x8B, 0x99, &one, 1, UpperBits(core, 0));
    ASSERT_EQ(sum.value, 0x9A);
    ASSERT_EQ(sum.cc & H, 0);
    const Result adjusted = Run(0x19, sum.value, nullptr, 0, sum.cc);
    EXPECT_EQ(adjusted.value, 0x00);
    EXPECT_TRUE(adjusted.cc & C);
}

INSTANTIATE_TEST_SUITE_P(BothCores, AluFlags, ::testing::Values(Core::M6809, Core::M6800),
                         [](const auto& info) { return info.param == Core::M6809 ? "M6809" : "M6800"; });

// 16-bit arithmetic on sampled operands against the model: ADDD, SUBD and CMPX (6809), CPX (6800).
TEST(AluFlags16, WideOperationsMatchTheModel) {
    // This test drives both cores' statics: the local board for the 6809, and M6800Prepare for the
    // 6800.
    M6809TestBoard board;
    M6800Prepare(kProgram);
    uint32_t seed = 12345;
    auto next = [&seed] {
        // A linear congruential step. Shifting right by 8 drops the weakest low bits before
        // truncating to 16.
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint16_t>(seed >> 8);
    };
    const uint16_t edges[] = {0x0000, 0x0001, 0x7FFF, 0x8000, 0x8001, 0xFFFF, 0x00FF, 0x0100};
    for (int i = 0; i < 20000; ++i) {
        // The first 64 iterations pair every edge value with every edge value (i % 8 chooses a, i
        // / 8 chooses b); after that the operands are random.
        const uint16_t a = i < 64 ? edges[i % 8] : next();
        const uint16_t b = i < 64 ? edges[i / 8] : next();
        const uint8_t bytes[2] = {static_cast<uint8_t>(b >> 8), static_cast<uint8_t>(b)};
        // The low six CC bits take every pattern, so H and bit 4 are seen to be kept.
        const uint8_t cc = static_cast<uint8_t>(i & 0x3F);
        // ADDD
        m6809Image[kProgram] = 0xC3;
        m6809Image[kProgram + 1] = bytes[0];
        m6809Image[kProgram + 2] = bytes[1];
        m6809State.pc = kProgram;
        m6809State.d = a;
        m6809State.cc = cc;
        board.Step();
        // The sum is held in 32 bits, so the carry out appears above bit 15.
        const uint32_t sum = uint32_t(a) + b;
        uint8_t want = static_cast<uint8_t>(cc & ~(N | Z | V | C));
        if (sum & 0x8000) want |= N;
        if ((sum & 0xFFFF) == 0) want |= Z;
        if (sum > 0xFFFF) want |= C;
        // V is set when the operands share a sign that the sum lacks: 0x7FFF + 0x0001 = 0x8000
        // sets V.
        if ((~(a ^ b) & (a ^ sum)) & 0x8000) want |= V;
        ASSERT_EQ(m6809State.d, static_cast<uint16_t>(sum));
        ASSERT_EQ(CcText(m6809State.cc), CcText(want)) << "ADDD " << a << "+" << b;
        // SUBD and CMPX share the subtraction rules.
        for (uint8_t opcode : {uint8_t(0x83), uint8_t(0x8C)}) {
            // Only the opcode byte is rewritten; the operand bytes stay from ADDD. D and X both
            // get a, so SUBD (0x83) and CMPX (0x8C) see the same left operand.
            m6809Image[kProgram] = opcode;
            m6809State.pc = kProgram;
            m6809State.d = m6809State.x = a;
            m6809State.cc = cc;
            board.Step();
            const uint16_t diff = static_cast<uint16_t>(a - b);
            want = static_cast<uint8_t>(cc & ~(N | Z | V | C));
            if (diff & 0x8000) want |= N;
            if (diff == 0) want |= Z;
            if (a < b) want |= C;
            if (((a ^ b) & (a ^ diff)) & 0x8000) want |= V;
            ASSERT_EQ(CcText(m6809State.cc), CcText(want)) << std::hex << int(opcode) << " " << a << "-" << b;
            // Only SUBD writes D; CMPX is checked through the flags alone.
            if (opcode == 0x83) {
                ASSERT_EQ(m6809State.d, diff);
            }
            // CPX on the 6800: N, Z and V of the 16-bit compare; C unchanged.
            if (opcode == 0x8C) {
                m6800Image[kProgram] = 0x8C;
                m6800Image[kProgram + 1] = bytes[0];
                m6800Image[kProgram + 2] = bytes[1];
                m6800State.pc = kProgram;
                m6800State.x = a;
                m6800State.cc = static_cast<uint8_t>(0xC0 | cc);
                M6800Step();
                // The 6800 expects the 6809's N, Z and V from the compare, the incoming C, and
                // bits 7 and 6 set.
                const uint8_t want6800 = static_cast<uint8_t>(0xC0 | (want & ~C) | (cc & C));
                ASSERT_EQ(CcText(m6800State.cc), CcText(want6800)) << "CPX " << a << "-" << b;
            }
        }
    }
}

} // namespace
