// Accumulator family (0x80-0xBF on A, 0xC0-0xFF on B) and the 16-bit loads, stores and compares of the
// main page and pages 0x10 and 0x11.
#include "M6809Ops.h"

namespace m6809 {
namespace {

// Installs the 6809 handlers for the accumulator arithmetic and logic rows and the 16-bit register
// loads, stores, adds, subtracts and compares. They go into the main dispatch page and pages 0x10
// and 0x11. Each handler is a template instance fixed by operation, register, cost table and
// addressing mode. It takes its operand through the mode's helpers, updates the lazy flags in
// S.flags, writes the result back unless it is a compare or bit test, and charges its mode's
// column. Only InstallAccum is visible outside, and it writes into the Tables passed to it.
enum class Op8 { Sub, Cmp, Sbc, And, Bit, Ld, Eor, Adc, Or, Add };

// Sub8<true> is used here, so subtraction also sets the half-carry word, unlike in the 6800
// handlers.
template <Op8 OP>
uint8_t Alu(uint8_t r, uint8_t m) {
    Cpu8Flags& f = S.flags;
    if constexpr (OP == Op8::Sub || OP == Op8::Cmp) return cpu8::Sub8<true>(f, r, m, 0);
    else if constexpr (OP == Op8::Sbc) return cpu8::Sub8<true>(f, r, m, cpu8::FlagC(f));
    else if constexpr (OP == Op8::And || OP == Op8::Bit) return cpu8::Logic8(f, r & m);
    else if constexpr (OP == Op8::Ld) return cpu8::Logic8(f, m);
    else if constexpr (OP == Op8::Eor) return cpu8::Logic8(f, r ^ m);
    else if constexpr (OP == Op8::Adc) return cpu8::Add8(f, r, m, cpu8::FlagC(f));
    else if constexpr (OP == Op8::Or) return cpu8::Logic8(f, r | m);
    else return cpu8::Add8(f, r, m, 0);
}

// Store8 shares this table; its immediate column is never used because no store is installed in an
// immediate slot.
constexpr Costs k8{2, 4, 4, 5};

template <Op8 OP, bool OnA, Mode M>
void Acc8() {
    const uint8_t m = Operand8<M>();
    const uint8_t r = Alu<OP>(OnA ? A() : B(), m);
    if constexpr (OP != Op8::Cmp && OP != Op8::Bit) {
        if constexpr (OnA) SetA(r);
        else SetB(r);
    }
    Charge<M>(k8);
}

template <bool OnA, Mode M>
void Store8() {
    const uint16_t ea = Ea<M>();
    Write8(ea, cpu8::Logic8(S.flags, OnA ? A() : B()));
    Charge<M>(k8);
}

enum class Op16 { Sub, Add, Cmp, Ld };
using Reg16 = uint16_t M6809State::*;

// R binds to one register field. CMP computes flags and drops the result. A load goes through
// Logic16, which sets N and Z, clears V and leaves C alone.
template <Op16 OP, Reg16 R, Costs C, Mode M>
void Acc16() {
    const uint16_t m = Operand16<M>();
    uint16_t& r = S.*R;
    if constexpr (OP == Op16::Sub) r = cpu8::Sub16(S.flags, r, m);
    else if constexpr (OP == Op16::Add) r = cpu8::Add16(S.flags, r, m);
    else if constexpr (OP == Op16::Cmp) cpu8::Sub16(S.flags, r, m);
    else r = cpu8::Logic16(S.flags, m);
    Charge<M>(C);
}

template <Reg16 R, Costs C, Mode M>
void Store16() {
    const uint16_t ea = Ea<M>();
    Write16(ea, cpu8::Logic16(S.flags, S.*R));
    Charge<M>(C);
}

template <Op8 OP>
void Install8(Tables& t, int nibble) {
    t.main[0x80 + nibble] = Acc8<OP, true, Mode::Imm>;
    t.main[0x90 + nibble] = Acc8<OP, true, Mode::Dir>;
    t.main[0xA0 + nibble] = Acc8<OP, true, Mode::Idx>;
    t.main[0xB0 + nibble] = Acc8<OP, true, Mode::Ext>;
    t.main[0xC0 + nibble] = Acc8<OP, false, Mode::Imm>;
    t.main[0xD0 + nibble] = Acc8<OP, false, Mode::Dir>;
    t.main[0xE0 + nibble] = Acc8<OP, false, Mode::Idx>;
    t.main[0xF0 + nibble] = Acc8<OP, false, Mode::Ext>;
}

// opcode = the immediate form; the direct, indexed and absolute forms follow at +0x10, +0x20, +0x30.
template <Op16 OP, Reg16 R, Costs C>
void Install16(Handler* page, int opcode) {
    // For example, 0x83 installs SUBD at 0x83, 0x93, 0xA3 and 0xB3.
    page[opcode] = Acc16<OP, R, C, Mode::Imm>;
    page[opcode + 0x10] = Acc16<OP, R, C, Mode::Dir>;
    page[opcode + 0x20] = Acc16<OP, R, C, Mode::Idx>;
    page[opcode + 0x30] = Acc16<OP, R, C, Mode::Ext>;
}

// opcode = the direct form.
template <Reg16 R, Costs C>
void InstallStore16(Handler* page, int opcode) {
    // For example, 0xDD installs STD at 0xDD, 0xED and 0xFD.
    page[opcode] = Store16<R, C, Mode::Dir>;
    page[opcode + 0x10] = Store16<R, C, Mode::Idx>;
    page[opcode + 0x20] = Store16<R, C, Mode::Ext>;
}

// Each group has its own cycle table because the costs differ by page and register, even for the
// same operation.
constexpr Costs kArith16{4, 6, 6, 7};
constexpr Costs kLoad16{3, 5, 5, 6};
constexpr Costs kStore16{0, 5, 5, 6};
constexpr Costs kCmpD{8, 7, 7, 8};
constexpr Costs kCmpY{5, 6, 7, 8};
constexpr Costs kLoadPage10{4, 6, 6, 7};
constexpr Costs kStorePage10{0, 6, 6, 7};
constexpr Costs kCmpPage11{5, 7, 7, 8};

} // namespace

// The pages reuse low opcodes for other registers: 0x83 is SUBD on the main page, CMPD on page
// 0x10 and CMPU on page 0x11. The x7 store slots are not touched by Install8, so the order of the
// calls does not matter.
void InstallAccum(Tables& t) {
    Install8<Op8::Sub>(t, 0x0);
    Install8<Op8::Cmp>(t, 0x1);
    Install8<Op8::Sbc>(t, 0x2);
    Install8<Op8::And>(t, 0x4);
    Install8<Op8::Bit>(t, 0x5);
    Install8<Op8::Ld>(t, 0x6);
    Install8<Op8::Eor>(t, 0x8);
    Install8<Op8::Adc>(t, 0x9);
    Install8<Op8::Or>(t, 0xA);
    Install8<Op8::Add>(t, 0xB);
    t.main[0x97] = Store8<true, Mode::Dir>;
    t.main[0xA7] = Store8<true, Mode::Idx>;
    t.main[0xB7] = Store8<true, Mode::Ext>;
    t.main[0xD7] = Store8<false, Mode::Dir>;
    t.main[0xE7] = Store8<false, Mode::Idx>;
    t.main[0xF7] = Store8<false, Mode::Ext>;

    Install16<Op16::Sub, &M6809State::d, kArith16>(t.main, 0x83);
    Install16<Op16::Add, &M6809State::d, kArith16>(t.main, 0xC3);
    Install16<Op16::Cmp, &M6809State::x, kArith16>(t.main, 0x8C);
    Install16<Op16::Ld, &M6809State::d, kLoad16>(t.main, 0xCC);
    Install16<Op16::Ld, &M6809State::x, kLoad16>(t.main, 0x8E);
    Install16<Op16::Ld, &M6809State::u, kLoad16>(t.main, 0xCE);
    InstallStore16<&M6809State::d, kStore16>(t.main, 0xDD);
    InstallStore16<&M6809State::x, kStore16>(t.main, 0x9F);
    InstallStore16<&M6809State::u, kStore16>(t.main, 0xDF);

    // On page 0x10, Y and S take the slots that X and U have on the main page, at the page's
    // higher costs.
    Install16<Op16::Cmp, &M6809State::d, kCmpD>(t.page10, 0x83);
    Install16<Op16::Cmp, &M6809State::y, kCmpY>(t.page10, 0x8C);
    Install16<Op16::Ld, &M6809State::y, kLoadPage10>(t.page10, 0x8E);
    Install16<Op16::Ld, &M6809State::s, kLoadPage10>(t.page10, 0xCE);
    InstallStore16<&M6809State::y, kStorePage10>(t.page10, 0x9F);
    InstallStore16<&M6809State::s, kStorePage10>(t.page10, 0xDF);

    Install16<Op16::Cmp, &M6809State::u, kCmpPage11>(t.page11, 0x83);
    Install16<Op16::Cmp, &M6809State::s, kCmpPage11>(t.page11, 0x8C);
}

} // namespace m6809
