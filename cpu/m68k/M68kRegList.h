// MOVEM in its eight forms, SWAP, EXT.W, EXT.L, EXG, LINK, UNLK and PEA. cpu68.r holds D0-D7 then
// A0-A7, which is the register-list order of every MOVEM form except -(An) (reversed).
#pragma once

// Moves register sets and adjusts stack frames. The MOVEM handlers fetch the list word, then walk
// its 16 bits over cpu68.r, advancing by B per listed register. Control forms record the start in
// operandAddress, the -(An) and (An)+ forms write the final address back to An, and loads
// sign-extend each value to 32 bits. The other handlers swap, extend or exchange registers, build
// or drop a LINK frame, or push an address.
template <class Board>
template <int B>
void generic68<Board>::OpMovemToMemory() {
    const uint32_t op = cpu68.opcode;
    const uint32_t list = FetchWord();
    uint32_t address = EffectiveAddressLong((op >> 3) & 7, op & 7) & Board::kAddressMask;
    cpu68.operandAddress = address;
    for (int i = 0; i < 16; ++i) {
        if (list & (1u << i)) {
            Write<B>(address, cpu68.r[i]);
            address += B;
        }
    }
}

template <class Board>
template <int B>
void generic68<Board>::OpMovemPredecrement() {
    const uint32_t op = cpu68.opcode;
    const uint32_t list = FetchWord();
    uint32_t address = A(op);
    // The register itself, when listed, is stored with its value from before the instruction.
    for (int i = 0; i < 16; ++i) {
        if (list & (1u << i)) {
            // Bit i stands for register 15 - i, so with list 0x8001, B = 4 and An = 0x1000, A7
            // goes to 0xFFC, D0 to 0xFF8, and An ends at 0xFF8.
            address -= B;
            Write<B>(address, cpu68.r[15 - i]);
        }
    }
    A(op) = address;
}

template <class Board>
template <int B>
void generic68<Board>::OpMovemToRegisters() {
    const uint32_t op = cpu68.opcode;
    const uint32_t list = FetchWord();
    cpu68.clocks -= 4;
    uint32_t address = EffectiveAddressLong((op >> 3) & 7, op & 7) & Board::kAddressMask;
    cpu68.operandAddress = address;
    for (int i = 0; i < 16; ++i) {
        if (list & (1u << i)) {
            cpu68.r[i] = SignExtend<B>(Read<B>(address));
            address += B;
        }
    }
}

template <class Board>
template <int B>
void generic68<Board>::OpMovemPostincrement() {
    const uint32_t op = cpu68.opcode;
    const uint32_t list = FetchWord();
    cpu68.clocks -= 4;
    const uint32_t n = op & 7;
    // A list holding the base register itself is reported, yet the load goes on and the write-back
    // then replaces what was loaded into it.
    if (list & (1u << (8 + n))) RaiseError("strange movem");
    uint32_t address = A(n);
    for (int i = 0; i < 16; ++i) {
        if (list & (1u << i)) {
            cpu68.r[i] = SignExtend<B>(Read<B>(address));
            address += B;
        }
    }
    A(n) = address;
}

template <class Board>
void generic68<Board>::OpSwap() {
    uint32_t& dn = D(cpu68.opcode);
    // Halves trade places: 0x12345678 becomes 0x56781234.
    dn = (dn >> 16) | (dn << 16);
    SetLogicFlags<4>(dn);
}

template <class Board>
void generic68<Board>::OpExtWord() {
    uint32_t& dn = D(cpu68.opcode);
    SetLow<2>(dn, SignExtend8(dn));
    SetLogicFlags<2>(dn);
}

template <class Board>
void generic68<Board>::OpExtLong() {
    uint32_t& dn = D(cpu68.opcode);
    dn = SignExtend16(dn);
    SetLogicFlags<4>(dn);
}

template <class Board>
void generic68<Board>::OpExgData() {
    std::swap(D(cpu68.opcode >> 9), D(cpu68.opcode));
}

template <class Board>
void generic68<Board>::OpExgAddress() {
    std::swap(A(cpu68.opcode >> 9), A(cpu68.opcode));
    cpu68.clocks -= 2;
}

template <class Board>
void generic68<Board>::OpExgDataAddress() {
    std::swap(D(cpu68.opcode >> 9), A(cpu68.opcode));
    cpu68.clocks -= 2;
}

template <class Board>
void generic68<Board>::OpLink() {
    const uint32_t n = cpu68.opcode & 7;
    // The old value is taken before A7 moves, so LINK A7 pushes the stack pointer from before the
    // instruction.
    const uint32_t old = A(n);
    A(7) -= 4;
    WriteLongMasked(A(7), old);
    A(n) = A(7);
    A(7) += SignExtend16(FetchWord());
}

template <class Board>
void generic68<Board>::OpUnlk() {
    const uint32_t n = cpu68.opcode & 7;
    A(7) = A(n);
    const uint32_t v = Read<4>(A(7));
    A(7) += 4;
    A(n) = v;
}

template <class Board>
void generic68<Board>::OpPea() {
    const uint32_t op = cpu68.opcode;
    // The computed address itself, not the memory at it, is pushed.
    Push32(EffectiveAddressLong((op >> 3) & 7, op & 7));
}
