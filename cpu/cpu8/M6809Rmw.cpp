// Read-modify-write family: memory forms 0x00-0x0F (direct), 0x60-0x6F (indexed), 0x70-0x7F (absolute)
// and register forms 0x40-0x4F (A), 0x50-0x5F (B).
#include "M6809Ops.h"

namespace m6809 {
namespace {

// Operations that share a low opcode nibble across the five forms; Install maps each to its
// nibble.
enum class Rmw { Neg, Com, Lsr, Ror, Asr, Asl, Rol, Dec, Inc, Tst, Clr };

template <Rmw OP>
uint8_t Apply(uint8_t m) {
    Cpu8Flags& f = S.flags;
    // Each helper sets flags in S.flags and returns the result; ASL is ROL with a carry-in of 0,
    // and CLR ignores its input.
    if constexpr (OP == Rmw::Neg) return cpu8::Neg8<true>(f, m);
    else if constexpr (OP == Rmw::Com) return cpu8::Com8(f, m);
    else if constexpr (OP == Rmw::Lsr) return cpu8::Lsr8(f, m);
    else if constexpr (OP == Rmw::Ror) return cpu8::Ror8(f, m);
    else if constexpr (OP == Rmw::Asr) return cpu8::Asr8<true>(f, m);
    else if constexpr (OP == Rmw::Asl) return cpu8::Rol8<true>(f, m, 0);
    else if constexpr (OP == Rmw::Rol) return cpu8::Rol8<true>(f, m, cpu8::FlagC(f));
    else if constexpr (OP == Rmw::Dec) return cpu8::Dec8(f, m);
    else if constexpr (OP == Rmw::Inc) return cpu8::Inc8(f, m);
    else if constexpr (OP == Rmw::Tst) return cpu8::Logic8(f, m);
    else return cpu8::Clr8(f);
}

// The immediate cost is never charged, since no immediate form is installed.
constexpr Costs kMemoryCost{0, 6, 6, 7};
constexpr Costs kJumpCost{0, 3, 3, 4};

template <Rmw OP, Mode M>
void Memory() {
    const uint16_t ea = Ea<M>();
    if constexpr (OP == Rmw::Clr) {
        Write8(ea, cpu8::Clr8(S.flags)); // no read: CLR only stores
    } else {
        const uint8_t r = Apply<OP>(Read8(ea));
        // TST only sets flags, so no store is made and no store handler at or above 0xC000 is
        // called.
        if constexpr (OP != Rmw::Tst) Write8(ea, r);
    }
    Charge<M>(kMemoryCost);
}

template <Rmw OP, bool OnA>
void Register() {
    if constexpr (OnA) SetA(Apply<OP>(A()));
    else SetB(Apply<OP>(B()));
    S.cycles -= 2;
}

template <Mode M>
void Jump() {
    // JMP loads the decoded address itself, not the word stored there.
    S.pc = Ea<M>();
    Charge<M>(kJumpCost);
}

template <Rmw OP>
void Install(Tables& t, int nibble) {
    t.main[0x00 + nibble] = Memory<OP, Mode::Dir>;
    t.main[0x60 + nibble] = Memory<OP, Mode::Idx>;
    t.main[0x70 + nibble] = Memory<OP, Mode::Ext>;
    t.main[0x40 + nibble] = Register<OP, true>;
    t.main[0x50 + nibble] = Register<OP, false>;
}

} // namespace

// Nothing is installed here for nibbles 1, 2, 5 and 0xB, and JMP takes nibble 0xE only in the
// three memory forms.
void InstallRmw(Tables& t) {
    Install<Rmw::Neg>(t, 0x0);
    Install<Rmw::Com>(t, 0x3);
    Install<Rmw::Lsr>(t, 0x4);
    Install<Rmw::Ror>(t, 0x6);
    Install<Rmw::Asr>(t, 0x7);
    Install<Rmw::Asl>(t, 0x8);
    Install<Rmw::Rol>(t, 0x9);
    Install<Rmw::Dec>(t, 0xA);
    Install<Rmw::Inc>(t, 0xC);
    Install<Rmw::Tst>(t, 0xD);
    Install<Rmw::Clr>(t, 0xF);
    t.main[0x0E] = Jump<Mode::Dir>;
    t.main[0x6E] = Jump<Mode::Idx>;
    t.main[0x7E] = Jump<Mode::Ext>;
}

} // namespace m6809
