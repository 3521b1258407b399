// Branches and subroutine calls: short and long conditional branches, BSR, LBRA, LBSR, JSR and RTS.
#include <utility>

#include "M6809Ops.h"

namespace m6809 {
namespace {

template <int CODE>
void ShortBranch() {
    // The offset counts from the byte after it: a BRA at 0x1000 with offset 0xFE lands on 0x1002 -
    // 2 = 0x1000.
    const int32_t offset = cpu8::S8(Fetch8());
    if (cpu8::Condition(S.flags, CODE)) S.pc = static_cast<uint16_t>(S.pc + offset);
    S.cycles -= 3;
}

template <int CODE>
void LongBranch() {
    // Unsigned 16-bit wrap makes the offset act as signed: PC is 0x1004 after prefix, opcode and
    // offset, and 0xFFFC returns to 0x1000.
    const uint16_t offset = Fetch16();
    if (cpu8::Condition(S.flags, CODE)) S.pc = static_cast<uint16_t>(S.pc + offset);
    S.cycles -= 5; // taken or not
}

void Lbra() {
    const uint16_t offset = Fetch16();
    S.pc = static_cast<uint16_t>(S.pc + offset);
    S.cycles -= 5;
}

void Lbsr() {
    const uint16_t offset = Fetch16();
    Push16(S.s, S.pc);
    S.pc = static_cast<uint16_t>(S.pc + offset);
    S.cycles -= 9;
}

void Bsr() {
    const int32_t offset = cpu8::S8(Fetch8());
    // The return address pushed is the byte after the offset.
    Push16(S.s, S.pc);
    S.pc = static_cast<uint16_t>(S.pc + offset);
    S.cycles -= 7;
}

constexpr Costs kJsr{0, 7, 7, 8};

template <Mode M>
void Jsr() {
    // Decoded before the push, so an indexed form that steps S does so first, and Charge then sees
    // this postbyte's extra.
    const uint16_t target = Ea<M>();
    Push16(S.s, S.pc);
    S.pc = target;
    Charge<M>(kJsr);
}

void Rts() {
    S.pc = Pull16(S.s);
    S.cycles -= 5;
}

template <int... CODES>
void InstallConditions(Tables& t, std::integer_sequence<int, CODES...>) {
    ((t.main[0x20 + CODES] = ShortBranch<CODES>), ...);
    ((t.page10[0x20 + CODES] = LongBranch<CODES>), ...);
}

} // namespace

void InstallBranch(Tables& t) {
    InstallConditions(t, std::make_integer_sequence<int, 16>{});
    // Must follow InstallConditions, which has just filled page-0x10 slot 0x20 with the code-0
    // long branch.
    t.page10[0x20] = Undefined; // LBRA lives on the main page only
    t.main[0x16] = Lbra;
    t.main[0x17] = Lbsr;
    t.main[0x8D] = Bsr;
    t.main[0x9D] = Jsr<Mode::Dir>;
    t.main[0xAD] = Jsr<Mode::Idx>;
    t.main[0xBD] = Jsr<Mode::Ext>;
    t.main[0x39] = Rts;
}

} // namespace m6809
