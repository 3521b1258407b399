// ADDQ, SUBQ, ADDA, SUBA, ADDX (register form), CMP, CMPA, CMPI, CMPM, CLR and TST.
#pragma once

template <class Board>
template <int B, bool Sub>
void generic68<Board>::OpQuickMemory() {
    // quickData is indexed by opcode bits 11-9; the address is taken once, so a postincrement or
    // predecrement register steps once for both the read and the write.
    const uint32_t q = quickData[(cpu68.opcode >> 9) & 7];
    const uint32_t address = DestinationAddress<B>();
    const uint32_t d = Read<B>(address);
    const uint32_t r = Sub ? AluSub<B>(d, q) : AluAdd<B>(d, q);
    Write<B>(address, r);
}

template <class Board>
template <int B, bool Sub>
void generic68<Board>::OpQuickDn() {
    const uint32_t q = quickData[(cpu68.opcode >> 9) & 7];
    uint32_t& dn = D(cpu68.opcode);
    // AluAdd and AluSub mask their inputs, and SetLow keeps the upper bits of Dn for byte and word
    // sizes.
    SetLow<B>(dn, Sub ? AluSub<B>(dn, q) : AluAdd<B>(dn, q));
}

template <class Board>
template <bool Sub>
void generic68<Board>::OpQuickAn() {
    const uint32_t q = quickData[(cpu68.opcode >> 9) & 7];
    // The whole 32-bit address register changes and no flag is touched.
    if constexpr (Sub) A(cpu68.opcode) -= q;
    else A(cpu68.opcode) += q;
}

template <class Board>
template <int B, bool Sub>
void generic68<Board>::OpAddressArith() {
    const uint32_t op = cpu68.opcode;
    // The source is sign-extended to 32 bits, so ADDA.W with 0xFFFE lowers An by 2; no flag
    // changes.
    const uint32_t s = SignExtend<B>(ReadOperand<B>((op >> 3) & 7, op & 7));
    if constexpr (Sub) A(op >> 9) -= s;
    else A(op >> 9) += s;
    cpu68.clocks -= B == 2 ? 4 : 2;
}

template <class Board>
template <int B>
void generic68<Board>::OpAddxDn() {
    const uint32_t op = cpu68.opcode;
    uint32_t& dx = D(op >> 9);
    SetLow<B>(dx, AluAddX<B>(dx, D(op)));
    if constexpr (B == 4) cpu68.clocks -= 2;
}

template <class Board>
template <int B>
void generic68<Board>::OpCmp() {
    const uint32_t op = cpu68.opcode;
    const uint32_t s = ReadOperand<B>((op >> 3) & 7, op & 7);
    AluCmp<B>(D(op >> 9), s);
}

template <class Board>
template <int B>
void generic68<Board>::OpCmpa() {
    const uint32_t op = cpu68.opcode;
    const uint32_t s = SignExtend<B>(ReadOperand<B>((op >> 3) & 7, op & 7));
    // The sign-extended source is compared with the whole address register at 32 bits, so CMPA.W
    // with 0x8000 compares against 0xFFFF8000.
    AluCmp<4>(A(op >> 9), s);
}

template <class Board>
template <int B>
void generic68<Board>::OpCmpi() {
    const uint32_t op = cpu68.opcode;
    // The immediate is fetched before the destination's extension words, in instruction order;
    // byte size keeps only the low 8 bits of the word.
    const uint32_t imm = B == 4 ? FetchLong() : (FetchWord() & Size68<B>::kMask);
    const uint32_t d = ReadOperand<B>((op >> 3) & 7, op & 7);
    AluCmp<B>(d, imm);
}

template <class Board>
template <int B>
void generic68<Board>::OpCmpm() {
    const uint32_t op = cpu68.opcode;
    // Both operands use postincrement, source first; with the same register in both fields the
    // destination read comes from the already advanced address.
    const uint32_t s = ReadOperand<B>(3, op & 7);
    const uint32_t d = ReadOperand<B>(3, (op >> 9) & 7);
    AluCmp<B>(d, s);
}

template <class Board>
template <int B>
void generic68<Board>::OpClrMemory() {
    const uint32_t address = DestinationAddress<B>();
    // CLR writes without reading the old value; the flags become N=0, Z=1, V=C=0.
    SetLogicFlags<B>(0);
    Write<B>(address, 0);
}

template <class Board>
template <int B>
void generic68<Board>::OpClrDn() {
    SetLow<B>(D(cpu68.opcode), 0);
    SetLogicFlags<B>(0);
}

template <class Board>
template <int B>
void generic68<Board>::OpTst() {
    const uint32_t op = cpu68.opcode;
    SetLogicFlags<B>(ReadOperand<B>((op >> 3) & 7, op & 7));
}

template <class Board>
void generic68<Board>::OpTstByteAbsLong() {
    const uint32_t address = FetchLong();
    SetLogicFlags<1>(Read<1>(address));
}
