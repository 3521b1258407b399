// MOVE, MOVEA, MOVEQ and LEA. The source is read (its extension words consumed) before the destination
// address is formed, as the extension words are ordered in the instruction stream.
#pragma once

template <class Board>
template <int B>
void generic68<Board>::OpMoveToMemory() {
    const uint32_t op = cpu68.opcode;
    const uint32_t v = ReadOperand<B>((op >> 3) & 7, op & 7);
    const uint32_t address = EffectiveAddress((op >> 6) & 7, (op >> 9) & 7, B) & Board::kAddressMask;
    cpu68.operandAddress = address;
    SetLogicFlags<B>(v);
    Write<B>(address, v);
}

template <class Board>
template <int B>
void generic68<Board>::OpMoveToDn() {
    const uint32_t op = cpu68.opcode;
    const uint32_t v = ReadOperand<B>((op >> 3) & 7, op & 7);
    SetLow<B>(D(op >> 9), v);
    SetLogicFlags<B>(v);
}

template <class Board>
template <int B>
void generic68<Board>::OpMoveA() {
    const uint32_t op = cpu68.opcode;
    A(op >> 9) = SignExtend<B>(ReadOperand<B>((op >> 3) & 7, op & 7));
}

template <class Board>
void generic68<Board>::OpMoveWordD0AbsLong() {
    const uint32_t v = D(0) & 0xFFFF;
    const uint32_t address = FetchLong() & Board::kAddressMask;
    cpu68.operandAddress = address;
    SetLogicFlags<2>(v);
    WriteWord(address, v);
}

template <class Board>
void generic68<Board>::OpMoveq() {
    const uint32_t v = SignExtend8(cpu68.opcode);
    D(cpu68.opcode >> 9) = v;
    SetLogicFlags<4>(v);
}

template <class Board>
void generic68<Board>::OpLea() {
    const uint32_t op = cpu68.opcode;
    A(op >> 9) = EffectiveAddressLong((op >> 3) & 7, op & 7);
}
