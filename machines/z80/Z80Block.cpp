// Block transfer, compare and I/O. Bit 3 of the opcode selects the decrementing form. The repeating forms
// loop inside the handler while the slice lasts: every repeat that will continue charges 21 T-states, and
// when the budget runs out PC goes back to the ED byte so that the instruction resumes in the next slice;
// the last repeat charges 16.
#include "Z80Alu.h"
#include "Z80Bus.h"
#include "Z80Core.h"

using namespace z80alu;

namespace {
inline int Step(uint8_t op) {
    return (op & 0x08) ? -1 : 1;
}

// Charges a repeat that continues; false when the slice is used up (PC is then back on the ED byte).
inline bool ContinueRepeat(Z80State &s) {
    s.cycles -= 21;
    if (s.cycles >= 0)
        return true;
    s.pc = uint16_t(s.pc - 2);
    return false;
}
} // namespace

template <class B> void Z80BlockOps<B>::Ldi(Z80State &s, uint8_t op) {
    const int step = Step(op);
    const uint16_t hl = s.HL(), de = s.DE(), bc = uint16_t(s.BC() - 1);
    z80Write<B>(s, de, z80Read(s, hl));
    s.SetHL(uint16_t(hl + step));
    s.SetDE(uint16_t(de + step));
    s.SetBC(bc);
    BlockLoadFlags(s.f, bc);
    s.cycles -= 16;
}

// H, N and P/V change only when the transfer ends.
template <class B> void Z80BlockOps<B>::Ldir(Z80State &s, uint8_t op) {
    const int step = Step(op);
    uint16_t hl = s.HL(), de = s.DE(), bc = s.BC();
    for (;;) {
        z80Write<B>(s, de, z80Read(s, hl));
        hl = uint16_t(hl + step);
        de = uint16_t(de + step);
        bc = uint16_t(bc - 1);
        if (bc == 0) {
            s.cycles -= 16;
            BlockLoadFlags(s.f, 0);
            break;
        }
        if (!ContinueRepeat(s))
            break;
    }
    s.SetHL(hl);
    s.SetDE(de);
    s.SetBC(bc);
}

template <class B> void Z80BlockOps<B>::Cpi(Z80State &s, uint8_t op) {
    const uint16_t hl = s.HL(), bc = uint16_t(s.BC() - 1);
    BlockCompareFlags(s.f, s.A(), z80Read(s, hl), bc);
    s.SetHL(uint16_t(hl + Step(op)));
    s.SetBC(bc);
    s.cycles -= 16;
}

// Stops when BC reaches 0 or A matches the byte.
template <class B> void Z80BlockOps<B>::Cpir(Z80State &s, uint8_t op) {
    const int step = Step(op);
    uint16_t hl = s.HL(), bc = s.BC();
    for (;;) {
        const uint8_t v = z80Read(s, hl);
        hl = uint16_t(hl + step);
        bc = uint16_t(bc - 1);
        BlockCompareFlags(s.f, s.A(), v, bc);
        if (bc == 0 || v == s.A()) {
            s.cycles -= 16;
            break;
        }
        if (!ContinueRepeat(s))
            break;
    }
    s.SetHL(hl);
    s.SetBC(bc);
}

template <class B> void Z80BlockOps<B>::Ini(Z80State &s, uint8_t op) {
    const uint16_t hl = s.HL();
    z80Write<B>(s, hl, z80PortIn<B>(s, s.reg[kZ80C]));
    s.SetHL(uint16_t(hl + Step(op)));
    BlockIoFlags(s.f, --s.reg[kZ80B]);
    s.cycles -= 16;
}

template <class B> void Z80BlockOps<B>::Inir(Z80State &s, uint8_t op) {
    for (;;) {
        Ini(s, op);
        if (s.reg[kZ80B] == 0)
            break;
        s.cycles += 16; // a continuing repeat costs 21 in all
        if (!ContinueRepeat(s))
            break;
    }
}

template <class B> void Z80BlockOps<B>::Outi(Z80State &s, uint8_t op) {
    const uint16_t hl = s.HL();
    const uint8_t v = z80Read(s, hl);
    BlockIoFlags(s.f, --s.reg[kZ80B]);
    z80PortOut<B>(s, s.reg[kZ80C], v);
    s.SetHL(uint16_t(hl + Step(op)));
    s.cycles -= 16;
}

template <class B> void Z80BlockOps<B>::Otir(Z80State &s, uint8_t op) {
    for (;;) {
        Outi(s, op);
        if (s.reg[kZ80B] == 0)
            break;
        s.cycles += 16;
        if (!ContinueRepeat(s))
            break;
    }
}

template struct Z80BlockOps<Z80MazeBuild>;
template struct Z80BlockOps<Z80MainBuild>;
template struct Z80BlockOps<Z80SoundBuild>;
template struct Z80BlockOps<Z80TestBuild>;
