// ASx, LSx, ROXx and ROx. Register forms have one handler per instruction, direction, size and count
// source, so nothing is decoded at run time; the memory forms shift one word by one position.
#pragma once

template <int Type, bool Left, int B>
inline uint32_t Shift68(uint32_t v, uint32_t n) {
    if constexpr (Type == 0) return Left ? AluAsl<B>(v, n) : AluAsr<B>(v, n);
    else if constexpr (Type == 1) return Left ? AluLsl<B>(v, n) : AluLsr<B>(v, n);
    else if constexpr (Type == 2) return Left ? AluRoxl<B>(v, n) : AluRoxr<B>(v, n);
    else return Left ? AluRol<B>(v, n) : AluRor<B>(v, n);
}

// Report texts of the register counts the core flags as unsupported (ROR, ROXR, ROXL with a count of 0
// or above the operand size). The instruction still completes, as the processor manual defines it.
template <int Type, bool Left, int B>
constexpr const char* UnsupportedCountText68() {
    constexpr int s = B == 1 ? 0 : (B == 2 ? 1 : 2);
    constexpr const char* ror[3] = {"ROR_BYTE", "ROR_WORD", "ROR_DWORD"};
    constexpr const char* rcr[3] = {"RCR_BYTE", "RCR_WORD", "RCR_DWORD"};
    constexpr const char* rcl[3] = {"RCL_BYTE", "RCL_WORD", "RCL_DWORD"};
    if constexpr (Type == 3 && !Left) return ror[s];
    else if constexpr (Type == 2 && !Left) return rcr[s];
    else if constexpr (Type == 2 && Left) return rcl[s];
    else return nullptr;
}

// Count: 0 = from the quick field of the opcode, 1-8 = a handler for that one immediate count (the
// shifts of game loops then compile to straight-line code). Reg: -1 = the data register in bits 2-0 of
// the opcode, 0-7 = a handler for that one register (the shifts by one of bit loops).
template <class Board>
template <int Type, bool Left, int B, bool CountInRegister, int Count, int Reg>
void generic68<Board>::OpShiftRegister() {
    const uint32_t op = cpu68.opcode;
    const uint32_t n = CountInRegister ? (D(op >> 9) & 63) : (Count != 0 ? Count : quickData[(op >> 9) & 7]);
    cpu68.clocks -= (B == 4 ? 4 : 2) + 2 * static_cast<int32_t>(n);
    if constexpr (CountInRegister) {
        constexpr const char* text = UnsupportedCountText68<Type, Left, B>();
        if constexpr (text != nullptr) {
            if (n == 0 || n > static_cast<uint32_t>(B * 8)) RaiseError(text);
        }
    }
    uint32_t& dn = Reg < 0 ? D(op) : D(Reg);
    SetLow<B>(dn, Shift68<Type, Left, B>(dn, n));
}

template <class Board>
template <int Type, bool Left>
void generic68<Board>::OpShiftMemory() {
    const uint32_t address = DestinationAddress<2>();
    const uint32_t v = Read<2>(address);
    WriteWord(address, Shift68<Type, Left, 2>(v, 1));
}
