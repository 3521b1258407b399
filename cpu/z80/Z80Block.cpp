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

// One transfer of INI/IND and OUTI/OUTD on HL and B held by the caller: the board's port handlers see
// the registers as they were when the instruction started, whatever repeat is running.
template <class B> static void InStep(Z80State &s, uint8_t op, uint16_t &hl, uint8_t &b) {
    z80Write<B>(s, hl, z80PortIn<B>(s, s.reg[kZ80C]));
    hl = uint16_t(hl + Step(op));
    BlockIoFlags(s.f, --b);
}
template <class B> static void OutStep(Z80State &s, uint8_t op, uint16_t &hl, uint8_t &b) {
    const uint8_t v = z80Read(s, hl);
    BlockIoFlags(s.f, --b);
    z80PortOut<B>(s, s.reg[kZ80C], v);
    hl = uint16_t(hl + Step(op));
}

using IoStep = void (*)(Z80State &, uint8_t, uint16_t &, uint8_t &);

// INI/IND and OUTI/OUTD: one transfer.
template <IoStep Transfer> static void IoOnce(Z80State &s, uint8_t op) {
    uint16_t hl = s.HL();
    uint8_t b = s.reg[kZ80B];
    Transfer(s, op, hl, b);
    s.SetHL(hl);
    s.reg[kZ80B] = b;
    s.cycles -= 16;
}

// INIR/INDR and OTIR/OTDR: one transfer per step; stops when B reaches 0.
template <IoStep Transfer> static void IoRepeat(Z80State &s, uint8_t op) {
    uint16_t hl = s.HL();
    uint8_t b = s.reg[kZ80B];
    for (;;) {
        Transfer(s, op, hl, b);
        if (b == 0) {
            s.cycles -= 16;
            break;
        }
        if (!ContinueRepeat(s))
            break;
    }
    s.SetHL(hl);
    s.reg[kZ80B] = b;
}

template <class B> void Z80BlockOps<B>::Ini(Z80State &s, uint8_t op) { IoOnce<InStep<B>>(s, op); }
template <class B> void Z80BlockOps<B>::Inir(Z80State &s, uint8_t op) { IoRepeat<InStep<B>>(s, op); }
template <class B> void Z80BlockOps<B>::Outi(Z80State &s, uint8_t op) { IoOnce<OutStep<B>>(s, op); }
template <class B> void Z80BlockOps<B>::Otir(Z80State &s, uint8_t op) { IoRepeat<OutStep<B>>(s, op); }

template struct Z80BlockOps<Z80MazeBuild>;
template struct Z80BlockOps<Z80MainBuild>;
template struct Z80BlockOps<Z80SoundBuild>;
template struct Z80BlockOps<Z80TestBuild>;
