// Jumps, calls, returns, restarts and HALT. Relative jumps and PC wrap at 16 bits.
#include "Z80Alu.h"
#include "Z80Bus.h"
#include "Z80Core.h"

template <class B> void Z80JumpOps<B>::Jp(Z80State &s, uint8_t) {
    s.pc = z80Fetch16(s);
    s.cycles -= 10;
}

template <class B> void Z80JumpOps<B>::JpCc(Z80State &s, uint8_t op) {
    const uint16_t target = z80Fetch16(s);
    if (z80Condition(s.f, op >> 3))
        s.pc = target;
    s.cycles -= 10;
}

template <class B> void Z80JumpOps<B>::JpHl(Z80State &s, uint8_t) {
    s.pc = s.HL();
    s.cycles -= 4;
}

template <class B> void Z80JumpOps<B>::Jr(Z80State &s, uint8_t) {
    const int8_t e = int8_t(z80Fetch(s));
    s.pc = uint16_t(s.pc + e);
    s.cycles -= 12;
}

// JR NZ / Z / NC / C: opcodes 20 28 30 38 test conditions 0-3.
template <class B> void Z80JumpOps<B>::JrCc(Z80State &s, uint8_t op) {
    const int8_t e = int8_t(z80Fetch(s));
    if (z80Condition(s.f, (op >> 3) & 3)) {
        s.pc = uint16_t(s.pc + e);
        s.cycles -= 12;
    } else {
        s.cycles -= 7;
    }
}

template <class B> void Z80JumpOps<B>::Djnz(Z80State &s, uint8_t) {
    const int8_t e = int8_t(z80Fetch(s));
    if (--s.reg[kZ80B] != 0) {
        s.pc = uint16_t(s.pc + e);
        s.cycles -= 13;
    } else {
        s.cycles -= 8;
    }
}

template <class B> void Z80JumpOps<B>::Call(Z80State &s, uint8_t) {
    if constexpr (B::kCallBypass) {
        // The board replaces two subroutines: the call is not made and costs nothing. Hook A leaves the
        // flags of a zero result, hook B leaves them alone.
        if (s.pc == s.callHookA) {
            s.pc = uint16_t(s.pc + 2);
            s.f = z80alu::kZ | z80alu::kPV;
            return;
        }
        if (s.pc == s.callHookB) {
            s.pc = uint16_t(s.pc + 2);
            return;
        }
    }
    const uint16_t target = z80Fetch16(s);
    z80Push<B>(s, s.pc);
    s.pc = target;
    s.cycles -= 17;
}

template <class B> void Z80JumpOps<B>::CallCc(Z80State &s, uint8_t op) {
    const uint16_t target = z80Fetch16(s);
    if (z80Condition(s.f, op >> 3)) {
        z80Push<B>(s, s.pc);
        s.pc = target;
        s.cycles -= 17;
    } else {
        s.cycles -= 10;
    }
}

template <class B> void Z80JumpOps<B>::Ret(Z80State &s, uint8_t) {
    s.pc = z80Pop(s);
    s.cycles -= 10;
}

template <class B> void Z80JumpOps<B>::RetCc(Z80State &s, uint8_t op) {
    if (z80Condition(s.f, op >> 3)) {
        s.pc = z80Pop(s);
        s.cycles -= 11;
    } else {
        s.cycles -= 5;
    }
}

template <class B> void Z80JumpOps<B>::Rst(Z80State &s, uint8_t op) {
    z80Push<B>(s, s.pc);
    s.pc = op & 0x38;
    s.cycles -= 11;
}

// HALT never stops this processor: it calls the routine at 0x0066.
template <class B> void Z80JumpOps<B>::Halt(Z80State &s, uint8_t) {
    z80Push<B>(s, s.pc);
    s.pc = 0x0066;
    s.cycles -= 11;
}

// RETN and RETI only return; IFF1 is left as it is.
template <class B> void Z80JumpOps<B>::Retn(Z80State &s, uint8_t) {
    s.pc = z80Pop(s);
    s.cycles -= 11;
}

template struct Z80JumpOps<Z80MazeBuild>;
template struct Z80JumpOps<Z80MainBuild>;
template struct Z80JumpOps<Z80SoundBuild>;
template struct Z80JumpOps<Z80TestBuild>;
