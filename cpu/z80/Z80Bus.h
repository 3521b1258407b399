// Memory and port access under each build's policy. Reads come straight from the image; every write and
// port access goes through the build's policy. All addresses are 16-bit, so nothing outside the 64 KB
// image is ever touched.
#pragma once

#include "Z80State.h"

// Main-CPU write hook: below romTop nothing happens; otherwise the byte is stored, and a store inside the
// palette window is reported to the board after it has landed.
inline void z80MainBusWrite(Z80State &s, uint16_t address, uint8_t value) {
    if (address < s.romTop)
        return;
    s.mem[address] = value;
    if (uint16_t((address - s.paletteBase) & s.paletteMask) == 0 && s.paletteWrite)
        s.paletteWrite(address, value);
}

template <class B> inline void z80Write(Z80State &s, uint16_t address, uint8_t value) {
    if constexpr (B::kWrite == Z80WritePolicy::Plain) {
        s.mem[address] = value;
    } else if constexpr (B::kWrite == Z80WritePolicy::HighHalf) {
        if (address & 0x8000)
            s.mem[address] = value;
    } else if constexpr (B::kWrite == Z80WritePolicy::Hook) {
        s.write(address, value);
    } else {
        z80MainBusWrite(s, address, value);
    }
}

// A 16-bit store is two byte writes: low byte at the address first, high byte at address + 1 (mod 64 KB).
template <class B> inline void z80Write16(Z80State &s, uint16_t address, uint16_t value) {
    z80Write<B>(s, address, uint8_t(value));
    z80Write<B>(s, uint16_t(address + 1), uint8_t(value >> 8));
}

inline uint8_t z80Read(const Z80State &s, uint16_t address) {
    return s.mem[address];
}
inline uint16_t z80Read16(const Z80State &s, uint16_t address) {
    return uint16_t(s.mem[address] | s.mem[uint16_t(address + 1)] << 8);
}

inline uint8_t z80Fetch(Z80State &s) {
    return s.mem[s.pc++];
}
inline uint16_t z80Fetch16(Z80State &s) {
    uint16_t v = z80Read16(s, s.pc);
    s.pc = uint16_t(s.pc + 2);
    return v;
}

template <class B> inline void z80Push(Z80State &s, uint16_t value) {
    s.sp = uint16_t(s.sp - 2);
    z80Write16<B>(s, s.sp, value);
}
inline uint16_t z80Pop(Z80State &s) {
    uint16_t v = z80Read16(s, s.sp);
    s.sp = uint16_t(s.sp + 2);
    return v;
}

// Ports get only the low address byte; position is where the next instruction starts.
template <class B> inline uint8_t z80PortIn(Z80State &s, uint8_t port) {
    if constexpr (!B::kPortHooks) {
        return 0xFF;
    } else {
        return s.portIn ? s.portIn(port, s.pc) : 0xFF;
    }
}
template <class B> inline void z80PortOut(Z80State &s, uint8_t port, uint8_t value) {
    if constexpr (B::kPortHooks) {
        if (s.portOut)
            s.portOut(port, value, s.pc);
    }
}

// Index register X (0 = IX, 1 = IY) and its halves; register numbers 4 and 5 name IXh and IXl under DD/FD.
template <int X> inline uint16_t &z80Index(Z80State &s) {
    if constexpr (X == 0)
        return s.ix;
    else
        return s.iy;
}
template <int X> inline uint8_t z80IndexReg(Z80State &s, int r) {
    if (r == kZ80H)
        return uint8_t(z80Index<X>(s) >> 8);
    if (r == kZ80L)
        return uint8_t(z80Index<X>(s));
    return s.reg[r];
}
template <int X> inline void z80SetIndexReg(Z80State &s, int r, uint8_t v) {
    uint16_t &x = z80Index<X>(s);
    if (r == kZ80H)
        x = uint16_t((x & 0x00FF) | v << 8);
    else if (r == kZ80L)
        x = uint16_t((x & 0xFF00) | v);
    else
        s.reg[r] = v;
}
// Operand address IX+d / IY+d; d is the signed byte at PC.
template <int X> inline uint16_t z80IndexAddress(Z80State &s) {
    int8_t d = int8_t(z80Fetch(s));
    return uint16_t(z80Index<X>(s) + d);
}

// Register pair rr (0 BC, 1 DE, 2 HL, 3 SP) of the 16-bit load and arithmetic forms.
inline uint16_t z80GetRR(const Z80State &s, int rr) {
    switch (rr & 3) {
    case 0:
        return s.BC();
    case 1:
        return s.DE();
    case 2:
        return s.HL();
    default:
        return s.sp;
    }
}
inline void z80SetRR(Z80State &s, int rr, uint16_t v) {
    switch (rr & 3) {
    case 0:
        s.SetBC(v);
        break;
    case 1:
        s.SetDE(v);
        break;
    case 2:
        s.SetHL(v);
        break;
    default:
        s.sp = v;
        break;
    }
}

// Condition cc (NZ Z NC C PO PE P M).
inline bool z80Condition(uint8_t f, int cc) {
    static constexpr uint8_t kMask[4] = {kZ80FlagZ, kZ80FlagC, kZ80FlagPV, kZ80FlagS};
    const bool set = (f & kMask[(cc >> 1) & 3]) != 0;
    return set == bool(cc & 1);
}
