// Operand fetch and address forms of the eight addressing modes, and the write map. Inline because every
// handler runs through them; the instruction families include this header.
//
// PC and SP are not mirrored as host pointers: every fetch and stack access goes through the page table.
// That keeps fetches inside their page (sequential code crossing into a page that maps other memory
// follows the map), and a write to R6 or R7 by any instruction is seen at once, as on the processor.
#pragma once

#include "T11State.h"

inline uint16_t t11FetchExtension(T11State &s) {
    uint16_t x = t11PeekWord(s, s.r[7]);
    s.r[7] = static_cast<uint16_t>(s.r[7] + 2);
    return x;
}

inline uint16_t t11Add16(uint16_t a, uint16_t b) {
    return static_cast<uint16_t>(a + b);
}

// The register field steps by 2 in modes 2 and 4; a byte step of 1 except for R6, which always steps
// by 2 (R7 takes the general rows in modes 0, 1, 4 and 5).
inline uint16_t t11PostStep(T11State &s, unsigned r, unsigned step) {
    uint16_t old = s.r[r];
    s.r[r] = static_cast<uint16_t>(old + step);
    return old;
}
inline uint16_t t11PreStep(T11State &s, unsigned r, unsigned step) {
    s.r[r] = static_cast<uint16_t>(s.r[r] - step);
    return s.r[r];
}

// Memory operands; the register case is handled inline by the callers below.
inline uint16_t t11ReadWordMemory(T11State &s, unsigned spec) {
    unsigned r = spec & 7;
    switch ((spec >> 3) & 7) {
    case 0:
        return s.r[r];
    case 1:
        return t11PeekWord(s, s.r[r]);
    case 2: // through R7 this is #n: the word read is the extension word itself
        return t11PeekWord(s, t11PostStep(s, r, 2));
    case 3:
        return t11PeekWord(s, t11PeekWord(s, t11PostStep(s, r, 2)));
    case 4:
        return t11PeekWord(s, t11PreStep(s, r, 2));
    case 5:
        return t11PeekWord(s, t11PeekWord(s, t11PreStep(s, r, 2)));
    case 6: {
        uint16_t x = t11FetchExtension(s); // R7 is past X before it is used as the base
        return t11PeekWord(s, t11Add16(s.r[r], x));
    }
    default: {
        uint16_t x = t11FetchExtension(s);
        return t11PeekWord(s, t11PeekWord(s, t11Add16(s.r[r], x)));
    }
    }
}

// A byte fetch yields a zero-extended byte, except that #n yields the whole immediate word and R6 in
// modes 0, 1, 2 and 4 yields the whole word; byte stores into the I/O window pass that value on.
inline uint16_t t11ReadByteMemory(T11State &s, unsigned spec) {
    unsigned r = spec & 7;
    switch ((spec >> 3) & 7) {
    case 0:
        return r == 6 ? s.r[6] : static_cast<uint16_t>(s.r[r] & 0xFF);
    case 1:
        return r == 6 ? t11PeekWord(s, s.r[6]) : t11PeekByte(s, s.r[r]);
    case 2:
        if (r == 7)
            return t11FetchExtension(s);
        if (r == 6)
            return t11PeekWord(s, t11PostStep(s, 6, 2));
        return t11PeekByte(s, t11PostStep(s, r, 1));
    case 3:
        return t11PeekByte(s, t11PeekWord(s, t11PostStep(s, r, 2)));
    case 4:
        if (r == 6)
            return t11PeekWord(s, t11PreStep(s, 6, 2));
        return t11PeekByte(s, t11PreStep(s, r, 1));
    case 5:
        return t11PeekByte(s, t11PeekWord(s, t11PreStep(s, r, 2)));
    case 6: {
        uint16_t x = t11FetchExtension(s);
        return t11PeekByte(s, t11Add16(s.r[r], x));
    }
    default: {
        uint16_t x = t11FetchExtension(s);
        return t11PeekByte(s, t11PeekWord(s, t11Add16(s.r[r], x)));
    }
    }
}

// Register operands are the common case: kept inline, the memory modes out of line.
uint16_t t11ReadWordMemoryOutOfLine(T11State &s, unsigned spec);
uint16_t t11ReadByteMemoryOutOfLine(T11State &s, unsigned spec);

inline uint16_t t11ReadWordOperand(T11State &s, unsigned spec) {
    return spec < 8 ? s.r[spec] : t11ReadWordMemoryOutOfLine(s, spec);
}
inline uint16_t t11ReadByteOperand(T11State &s, unsigned spec) {
    if (spec < 8)
        return spec == 6 ? s.r[6] : static_cast<uint16_t>(s.r[spec] & 0xFF);
    return t11ReadByteMemoryOutOfLine(s, spec);
}

// Address forms; side effects applied, the address not made even. Mode 0 gives the register's value.
inline uint16_t t11OperandAddress(T11State &s, unsigned spec, unsigned byteStep) {
    unsigned r = spec & 7;
    unsigned step = r == 6 ? 2 : byteStep;
    switch ((spec >> 3) & 7) {
    case 0:
    case 1:
        return s.r[r];
    case 2:
        if (r == 7) // #n as an address is the extension word, as @#n
            return t11FetchExtension(s);
        return t11PostStep(s, r, step);
    case 3:
        return t11PeekWord(s, t11PostStep(s, r, 2));
    case 4:
        return t11PreStep(s, r, step);
    case 5:
        return t11PeekWord(s, t11PreStep(s, r, 2));
    case 6: {
        uint16_t x = t11FetchExtension(s);
        return t11Add16(s.r[r], x);
    }
    default: {
        uint16_t x = t11FetchExtension(s);
        return t11PeekWord(s, t11Add16(s.r[r], x));
    }
    }
}

inline uint16_t t11WordOperandAddress(T11State &s, unsigned spec) {
    return t11OperandAddress(s, spec, 2);
}
inline uint16_t t11ByteOperandAddress(T11State &s, unsigned spec) {
    return t11OperandAddress(s, spec, 1);
}

// The forms without a word take their fields from `opcode`; handlers pass the word they were called
// with (the same value), which saves reloading it.
inline unsigned t11SrcField(uint32_t word) {
    return (word >> 6) & 63;
}
inline unsigned t11DstField(uint32_t word) {
    return word & 63;
}

inline uint16_t t11ReadSrcWord(T11State &s, uint32_t w) {
    return t11ReadWordOperand(s, t11SrcField(w));
}
inline uint16_t t11ReadSrcByte(T11State &s, uint32_t w) {
    return t11ReadByteOperand(s, t11SrcField(w));
}
inline uint16_t t11ReadDstWord(T11State &s, uint32_t w) {
    return t11ReadWordOperand(s, t11DstField(w));
}
inline uint16_t t11ReadDstByte(T11State &s, uint32_t w) {
    return t11ReadByteOperand(s, t11DstField(w));
}
inline uint16_t t11DstWordAddress(T11State &s, uint32_t w) {
    return t11WordOperandAddress(s, t11DstField(w)) & 0xFFFE;
}
inline uint16_t t11DstByteAddress(T11State &s, uint32_t w) {
    return t11ByteOperandAddress(s, t11DstField(w));
}

inline uint16_t t11ReadSrcWord(T11State &s) {
    return t11ReadSrcWord(s, s.opcode);
}
inline uint16_t t11ReadSrcByte(T11State &s) {
    return t11ReadSrcByte(s, s.opcode);
}
inline uint16_t t11ReadDstWord(T11State &s) {
    return t11ReadDstWord(s, s.opcode);
}
inline uint16_t t11ReadDstByte(T11State &s) {
    return t11ReadDstByte(s, s.opcode);
}
inline uint16_t t11DstWordAddress(T11State &s) {
    return t11DstWordAddress(s, s.opcode);
}
inline uint16_t t11DstByteAddress(T11State &s) {
    return t11DstByteAddress(s, s.opcode);
}

// The write map: work RAM below the I/O window, the board's registers in 0x1400-0x1FFF (RAM keeps the
// value unless a register consumed it), the video RAM bank of page 1, and nothing from 0x4000 on.
inline int t11BoardWrite(T11State &s, uint16_t a, uint16_t v) {
    return s.board ? s.board->BoardWriteIo(a, v) : 1;
}

inline void t11WriteWord(T11State &s, uint16_t a, uint16_t v) {
    a &= 0xFFFE;
    if (a >= 0x4000)
        return;
    if (a >= 0x1400 && a < 0x2000 && t11BoardWrite(s, a, v) == 0)
        return;
    t11PokeWord(s, a, v);
}

inline void t11WriteByte(T11State &s, uint16_t a, uint16_t v) {
    if (a >= 0x4000)
        return;
    if (a >= 0x1400 && a < 0x2000 && t11BoardWrite(s, a, v) == 0)
        return;
    t11PokeByte(s, a, static_cast<uint8_t>(v));
}
