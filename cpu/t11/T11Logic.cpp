// BIT, BIC, BIS, XOR, COM (and byte forms), SWAB, and BISB @#a, Rn, which collects the sound board's reply.
#include "T11Core.h"
#include "T11Forms.h"
#include "T11Handlers.h"

namespace {

template <int W> uint32_t Bit(T11State &s, uint32_t d, uint32_t src) {
    return t11AluLogic<W>(s, d & src);
}
template <int W> uint32_t Bic(T11State &s, uint32_t d, uint32_t src) {
    return t11AluLogic<W>(s, d & ~src);
}
template <int W> uint32_t Bis(T11State &s, uint32_t d, uint32_t src) {
    return t11AluLogic<W>(s, d | src);
}
template <int W> uint32_t Com(T11State &s, uint32_t d) {
    return t11AluCom<W>(s, d);
}
uint32_t Swab(T11State &s, uint32_t d) {
    return t11AluSwab(s, d);
}

// XOR takes its source from the register field (bits 6-8), not from a source operand.
void XorMem(T11State &s, uint16_t w) {
    uint32_t src = s.r[(w >> 6) & 7];
    uint8_t *p = t11HostWord(s, t11DstWordAddress(s, w));
    t11StoreWord(p, static_cast<uint16_t>(t11AluLogic<16>(s, t11LoadWord(p) ^ src)));
}
void XorReg(T11State &s, uint16_t w) {
    uint32_t src = s.r[(w >> 6) & 7];
    uint16_t &d = s.r[t11DstReg(w)];
    d = static_cast<uint16_t>(t11AluLogic<16>(s, d ^ src));
}

} // namespace

const T11Family t11Bit{t11TestWord<Bit<16>>, t11TestWordReg<Bit<16>>};
const T11Family t11Bitb{t11TestByte<Bit<8>>, t11TestByteReg<Bit<8>>};
const T11Family t11Bic{t11ModifyWord<Bic<16>>, t11ModifyWordReg<Bic<16>>};
const T11Family t11Bicb{t11ModifyByte<Bic<8>>, t11ModifyByteReg<Bic<8>>};
const T11Family t11Bis{t11ModifyWord<Bis<16>>, t11ModifyWordReg<Bis<16>>};
const T11Family t11Bisb{t11ModifyByte<Bis<8>>, t11ModifyByteReg<Bis<8>>};
const T11Family t11Xor{XorMem, XorReg};
const T11Family t11Com{t11UnaryWord<Com<16>>, t11UnaryWordReg<Com<16>>};
const T11Family t11Comb{t11UnaryByte<Com<8>>, t11UnaryByteReg<Com<8>>};
const T11Family t11Swab{t11UnaryWord<Swab>, t11UnaryWordReg<Swab>};

// The program polls the sound board with BISB @#0x1C00, Rn; this is the one read that asks the board
// for a fresh reply, and it leaves the reply in RAM where plain reads find it later.
void t11BisbReply(T11State &s, uint16_t w) {
    uint16_t a = t11FetchExtension(s);
    if (a == 0x1C00)
        t11PokeByte(s, a, s.board ? s.board->ReadReply() : 0);
    uint16_t &d = s.r[t11DstReg(w)];
    d = t11SetLowByte(d, t11AluLogic<8>(s, (d | t11PeekByte(s, a)) & 0xFF));
}
