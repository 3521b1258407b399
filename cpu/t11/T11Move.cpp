// MOV(B), CLR(B), SXT, MFPS and MTPS: the memory-destination forms store through the write map, so
// board registers in the I/O window react to them.
#include "T11Core.h"
#include "T11Forms.h"
#include "T11Handlers.h"

namespace {

void MovWord(T11State &s, uint16_t w) {
    uint16_t v = t11ReadSrcWord(s, w);
    t11AluLogic<16>(s, v);
    t11WriteWord(s, t11DstWordAddress(s, w), v);
}

void MovWordReg(T11State &s, uint16_t w) {
    uint16_t v = t11ReadSrcWord(s, w);
    t11AluLogic<16>(s, v);
    s.r[t11DstReg(w)] = v;
}

// The board sees the source value as fetched (a whole immediate word, say); RAM gets its low byte.
void MovByte(T11State &s, uint16_t w) {
    uint16_t v = t11ReadSrcByte(s, w);
    t11AluLogic<8>(s, v & 0xFF);
    t11WriteByte(s, t11DstByteAddress(s, w), v);
}

// A byte moved into a register is sign-extended into the whole register.
void MovByteReg(T11State &s, uint16_t w) {
    uint32_t b = t11ReadSrcByte(s, w) & 0xFF;
    t11AluLogic<8>(s, b);
    s.r[t11DstReg(w)] = static_cast<uint16_t>(static_cast<int8_t>(b));
}

void ClrWord(T11State &s, uint16_t w) {
    t11AluClr<16>(s);
    t11WriteWord(s, t11DstWordAddress(s, w), 0);
}
void ClrWordReg(T11State &s, uint16_t w) {
    s.r[t11DstReg(w)] = static_cast<uint16_t>(t11AluClr<16>(s));
}
void ClrByte(T11State &s, uint16_t w) {
    t11AluClr<8>(s);
    t11WriteByte(s, t11DstByteAddress(s, w), 0);
}
void ClrByteReg(T11State &s, uint16_t w) {
    uint16_t &d = s.r[t11DstReg(w)];
    d = t11SetLowByte(d, t11AluClr<8>(s));
}

void SxtWord(T11State &s, uint16_t w) {
    uint16_t v = static_cast<uint16_t>(t11AluSxt(s));
    t11WriteWord(s, t11DstWordAddress(s, w), v);
}
void SxtWordReg(T11State &s, uint16_t w) {
    s.r[t11DstReg(w)] = static_cast<uint16_t>(t11AluSxt(s));
}

uint16_t MfpsValue(T11State &s) {
    uint32_t low = t11PackPsw(s) & 0xFF;
    t11AluLogic<8>(s, low);
    return static_cast<uint16_t>(static_cast<int8_t>(low));
}
void MfpsMem(T11State &s, uint16_t w) {
    uint16_t v = MfpsValue(s);
    t11WriteByte(s, t11DstByteAddress(s, w), v);
}
void MfpsReg(T11State &s, uint16_t w) {
    s.r[t11DstReg(w)] = MfpsValue(s);
}

// MTPS takes a whole word (autoincrement steps by 2) and all 16 bits of it.
void Mtps(T11State &s, uint16_t w) {
    t11LoadPsw(s, t11ReadDstWord(s, w));
    t11CheckInterrupts(s);
}
void MtpsReg(T11State &s, uint16_t w) {
    t11LoadPsw(s, s.r[t11DstReg(w)]);
    t11CheckInterrupts(s);
}

} // namespace

const T11Family t11Mov{MovWord, MovWordReg};
const T11Family t11Movb{MovByte, MovByteReg};
const T11Family t11Clr{ClrWord, ClrWordReg};
const T11Family t11Clrb{ClrByte, ClrByteReg};
const T11Family t11Sxt{SxtWord, SxtWordReg};
const T11Family t11Mfps{MfpsMem, MfpsReg};
const T11Family t11Mtps{Mtps, MtpsReg};
