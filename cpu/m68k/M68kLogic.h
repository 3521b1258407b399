// ADD, SUB, AND, OR and EOR with a register, memory or immediate operand, NEG, NOT and ABCD Dy,Dx.
// Op: 0 OR, 1 AND, 2 SUB, 3 ADD, 4 EOR.
#pragma once

// Implements the two-operand ALU instructions and NEG, NOT and ABCD. Each handler obtains its
// operands and passes destination then source to Combine. It stores the result into a data
// register with SetLow<B> or back to memory with Write<B>. Combine hands SUB and ADD to AluSub and
// AluAdd and computes OR, AND and EOR itself with logic flags. Long register forms charge two
// cycles beyond the four the fetch loop takes.
template <class Board>
template <int Op, int B>
uint32_t generic68<Board>::Combine(uint32_t d, uint32_t s) {
    if constexpr (Op == 2) return AluSub<B>(d, s);
    else if constexpr (Op == 3) return AluAdd<B>(d, s);
    else {
        // Op 0, 1 and 4 pick OR, AND and EOR; for EOR, d = 0x0F and s = 0xFF give 0xF0.
        const uint32_t r = Op == 0 ? (d | s) : (Op == 1 ? (d & s) : (d ^ s));
        SetLogicFlags<B>(r);
        return r;
    }
}

template <class Board>
template <int Op, int B>
void generic68<Board>::OpEaToDn() {
    const uint32_t op = cpu68.opcode;
    const uint32_t s = ReadOperand<B>((op >> 3) & 7, op & 7);
    uint32_t& dn = D(op >> 9);
    SetLow<B>(dn, Combine<Op, B>(dn, s));
    if constexpr (B == 4) cpu68.clocks -= 2;
}

template <class Board>
template <int Op, int B>
void generic68<Board>::OpDnToMemory() {
    // The address is formed once and reused for the write, so the mode's extension words and
    // register changes happen a single time.
    const uint32_t address = DestinationAddress<B>();
    const uint32_t d = Read<B>(address);
    Write<B>(address, Combine<Op, B>(d, D(cpu68.opcode >> 9)));
}

template <class Board>
template <int Op, int B>
void generic68<Board>::OpEorDnDn() {
    uint32_t& dn = D(cpu68.opcode);
    SetLow<B>(dn, Combine<Op, B>(dn, D(cpu68.opcode >> 9)));
    if constexpr (B == 4) cpu68.clocks -= 2;
}

template <class Board>
template <int Op, int B>
void generic68<Board>::OpImmediateMemory() {
    // The immediate comes before the destination's extension words in the stream, so it is fetched
    // before the address is formed.
    const uint32_t imm = B == 4 ? FetchLong() : (FetchWord() & Size68<B>::kMask);
    const uint32_t address = DestinationAddress<B>();
    const uint32_t d = Read<B>(address);
    Write<B>(address, Combine<Op, B>(d, imm));
}

template <class Board>
template <int Op, int B, int Reg>
void generic68<Board>::OpImmediateDn() {
    const uint32_t imm = B == 4 ? FetchLong() : (FetchWord() & Size68<B>::kMask);
    uint32_t& dn = D(Reg);
    SetLow<B>(dn, Combine<Op, B>(dn, imm));
    if constexpr (B == 4) cpu68.clocks -= 2;
}

template <class Board>
template <bool Negate, int B>
void generic68<Board>::OpNegNotMemory() {
    const uint32_t address = DestinationAddress<B>();
    const uint32_t d = Read<B>(address);
    uint32_t r;
    if constexpr (Negate) r = AluNeg<B>(d);
    else {
        r = ~d;
        SetLogicFlags<B>(r);
    }
    Write<B>(address, r);
}

template <class Board>
template <bool Negate, int B>
void generic68<Board>::OpNegNotDn() {
    uint32_t& dn = D(cpu68.opcode);
    uint32_t r;
    if constexpr (Negate) r = AluNeg<B>(dn);
    else {
        r = ~dn;
        SetLogicFlags<B>(r);
    }
    SetLow<B>(dn, r);
    if constexpr (B == 4) cpu68.clocks -= 2;
}

template <class Board>
void generic68<Board>::OpAbcd() {
    uint32_t& dx = D(cpu68.opcode >> 9);
    SetLow<1>(dx, AluAbcd(dx, D(cpu68.opcode)));
    cpu68.clocks -= 2;
}
