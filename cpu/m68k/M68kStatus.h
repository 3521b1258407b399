// Instructions that read or write SR, the condition codes or USP. There is no privilege check and no
// stack exchange: a change of the S bit leaves A7 and usp where they are. Every SR or CCR write ends
// with an interrupt check, since it may lower the mask.
#pragma once

template <class Board>
void generic68<Board>::WriteSr(uint32_t value) {
    cpu68.sr = static_cast<uint16_t>(value);
    UnpackFlags();
    CheckInterrupts();
}

template <class Board>
void generic68<Board>::OpMoveToSr() {
    const uint32_t op = cpu68.opcode;
    const uint32_t v = ReadOperandWord((op >> 3) & 7, op & 7);
    cpu68.clocks -= 8;
    WriteSr(v);
}

template <class Board>
void generic68<Board>::OpMoveToCcr() {
    const uint32_t op = cpu68.opcode;
    const uint32_t v = ReadOperandWord((op >> 3) & 7, op & 7);
    cpu68.clocks -= 8;
    WriteSr((cpu68.sr & 0xFF00) | (v & 0x00FF));
}

template <class Board>
void generic68<Board>::OpMoveFromSrDn() {
    PackFlags();
    SetLow<2>(D(cpu68.opcode), cpu68.sr);
}

template <class Board>
void generic68<Board>::OpMoveFromSrMemory() {
    PackFlags();
    const uint32_t address = DestinationAddress<2>();
    WriteWord(address, cpu68.sr);
}

template <class Board>
template <int Kind, bool WholeSr>
void generic68<Board>::OpImmediateToSr() {
    uint32_t imm = FetchWord();
    cpu68.clocks -= 8;
    PackFlags();
    uint32_t sr = cpu68.sr;
    if constexpr (!WholeSr) imm &= 0x00FF;
    if constexpr (Kind == 0) sr |= imm;
    else if constexpr (Kind == 1) sr &= WholeSr ? imm : (0xFF00 | imm);
    else sr ^= imm;
    WriteSr(sr);
}

template <class Board>
void generic68<Board>::OpMoveToUsp() {
    cpu68.usp = A(cpu68.opcode);
    cpu68.clocks -= 2;
}

template <class Board>
void generic68<Board>::OpMoveFromUsp() {
    A(cpu68.opcode) = cpu68.usp;
    cpu68.clocks -= 2;
}
