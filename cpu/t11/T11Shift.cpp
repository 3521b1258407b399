// ROR, ROL, ASR, ASL and their byte forms.
#include "T11Core.h"
#include "T11Forms.h"
#include "T11Handlers.h"

namespace {

// Each wrapper adapts a width-specific ALU routine to the T11UnaryOp signature that the form
// templates take as an argument.
template <int W> uint32_t Ror(T11State &s, uint32_t d) {
    return t11AluRor<W>(s, d);
}
template <int W> uint32_t Rol(T11State &s, uint32_t d) {
    return t11AluRol<W>(s, d);
}
template <int W> uint32_t Asr(T11State &s, uint32_t d) {
    return t11AluAsr<W>(s, d);
}
template <int W> uint32_t Asl(T11State &s, uint32_t d) {
    return t11AluAsl<W>(s, d);
}

} // namespace

// Each family pairs the general form, which rewrites the operand in place through the page table,
// with the register form. The byte register forms change only the register's low byte.
const T11Family t11Ror{t11UnaryWord<Ror<16>>, t11UnaryWordReg<Ror<16>>};
const T11Family t11Rorb{t11UnaryByte<Ror<8>>, t11UnaryByteReg<Ror<8>>};
const T11Family t11Rol{t11UnaryWord<Rol<16>>, t11UnaryWordReg<Rol<16>>};
const T11Family t11Rolb{t11UnaryByte<Rol<8>>, t11UnaryByteReg<Rol<8>>};
const T11Family t11Asr{t11UnaryWord<Asr<16>>, t11UnaryWordReg<Asr<16>>};
const T11Family t11Asrb{t11UnaryByte<Asr<8>>, t11UnaryByteReg<Asr<8>>};
const T11Family t11Asl{t11UnaryWord<Asl<16>>, t11UnaryWordReg<Asl<16>>};
const T11Family t11Aslb{t11UnaryByte<Asl<8>>, t11UnaryByteReg<Asl<8>>};
