// MULU, MULS, DIVU and DIVS with fixed cycle charges. Division by zero is reported and leaves the
// register and flags alone; there is no trap.
#pragma once

template <class Board>
void generic68<Board>::OpMulu() {
    const uint32_t op = cpu68.opcode;
    const uint32_t s = ReadOperandWord((op >> 3) & 7, op & 7);
    uint32_t& dn = D(op >> 9);
    dn = AluMulu(dn, s);
    cpu68.clocks -= 36;
}

template <class Board>
void generic68<Board>::OpMuls() {
    const uint32_t op = cpu68.opcode;
    const uint32_t s = ReadOperandWord((op >> 3) & 7, op & 7);
    uint32_t& dn = D(op >> 9);
    dn = AluMuls(dn, s);
    cpu68.clocks -= 38;
}

template <class Board>
void generic68<Board>::OpDivu() {
    const uint32_t op = cpu68.opcode;
    const uint32_t s = ReadOperandWord((op >> 3) & 7, op & 7);
    cpu68.clocks -= 104;
    if (s == 0) {
        RaiseError("div by 0");
        return;
    }
    AluDivu(D(op >> 9), s);
}

template <class Board>
void generic68<Board>::OpDivs() {
    const uint32_t op = cpu68.opcode;
    const uint32_t s = ReadOperandWord((op >> 3) & 7, op & 7);
    cpu68.clocks -= 118;
    if (s == 0) {
        RaiseError("div by 0");
        return;
    }
    AluDivs(D(op >> 9), s);
}
