// BTST, BCHG, BCLR and BSET on data registers (bit number modulo 32) and on memory bytes (modulo 8),
// MOVEP, and the MOVES group, which this core does not carry out. Only Z changes.
#pragma once

inline constexpr uint32_t kBitMask68[32] = {
    1u << 0,  1u << 1,  1u << 2,  1u << 3,  1u << 4,  1u << 5,  1u << 6,  1u << 7,  1u << 8,  1u << 9,  1u << 10,
    1u << 11, 1u << 12, 1u << 13, 1u << 14, 1u << 15, 1u << 16, 1u << 17, 1u << 18, 1u << 19, 1u << 20, 1u << 21,
    1u << 22, 1u << 23, 1u << 24, 1u << 25, 1u << 26, 1u << 27, 1u << 28, 1u << 29, 1u << 30, 1u << 31};

template <int Kind>
inline uint32_t ApplyBit68(uint32_t value, uint32_t mask) {
    cpu68.flagZ = (value & mask) == 0;
    if constexpr (Kind == 1) return value ^ mask;
    else if constexpr (Kind == 2) return value & ~mask;
    else if constexpr (Kind == 3) return value | mask;
    else return value;
}

template <class Board>
template <int Kind, bool Immediate>
void generic68<Board>::OpBitMemory() {
    const uint32_t n = Immediate ? FetchWord() : D(cpu68.opcode >> 9);
    const uint32_t address = DestinationAddress<1>();
    const uint32_t value = Read<1>(address);
    const uint32_t r = ApplyBit68<Kind>(value, kBitMask68[n & 7]);
    if constexpr (Kind != 0) WriteByte(address, r);
}

template <class Board>
template <int Kind, bool Immediate>
void generic68<Board>::OpBitDn() {
    // Register forms charge a fixed amount that covers the extension word of the immediate forms.
    constexpr int charges[2][4] = {{2, 4, 6, 4}, {6, 8, 10, 8}};
    uint32_t n;
    if constexpr (Immediate) {
        n = Board::ReadWord(cpu68.pc);
        cpu68.pc = (cpu68.pc + 2) & Board::kAddressMask;
    } else {
        n = D(cpu68.opcode >> 9);
    }
    cpu68.clocks -= charges[Immediate ? 1 : 0][Kind];
    uint32_t& dn = D(cpu68.opcode);
    dn = ApplyBit68<Kind>(dn, kBitMask68[n & 31]);
}

template <class Board>
void generic68<Board>::OpMovep() {
    const uint32_t op = cpu68.opcode;
    uint32_t address = A(op) + SignExtend16(FetchWord());
    uint32_t& dx = D(op >> 9);
    const bool toMemory = (op & 0x80) != 0;
    const int bytes = (op & 0x40) ? 4 : 2;
    if (toMemory) {
        for (int i = bytes - 1; i >= 0; --i, address += 2) WriteByteMasked(address, dx >> (8 * i));
    } else {
        uint32_t v = 0;
        for (int i = 0; i < bytes; ++i, address += 2) v = (v << 8) | Read<1>(address);
        if (bytes == 4) dx = v;
        else SetLow<2>(dx, v);
    }
}

template <class Board>
void generic68<Board>::OpMoves() {
    RaiseError("moves!");
}
