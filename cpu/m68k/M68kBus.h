// Bus writes, extension words, operand readers and effective addresses of the 68000 core.
// Reads go straight to the image (4 cycles per byte or word, 8 per long); writes are free and routed:
// stored windows at once, everything else through the board's WriteIo.
#pragma once

template <class Board>
void generic68<Board>::WriteByte(uint32_t address, uint32_t value) {
    // The address is masked before the window test; WriteIo is called only outside the stored
    // windows, sees the value cut to the access size, and its non-zero return lets the store go
    // through.
    address &= Board::kAddressMask;
    if (Board::IsStoredWrite(address) || Board::WriteIo(address, value & 0xFF, 1)) Board::StoreByte(address, value);
}

template <class Board>
void generic68<Board>::WriteWord(uint32_t address, uint32_t value) {
    address &= Board::kAddressMask;
    if (Board::IsStoredWrite(address) || Board::WriteIo(address, value & 0xFFFF, 2)) Board::StoreWord(address, value);
}

template <class Board>
void generic68<Board>::WriteLong(uint32_t address, uint32_t value) {
    address &= Board::kAddressMask;
    if (Board::IsStoredWrite(address) || Board::WriteIo(address, value, 4)) Board::StoreLong(address, value);
}

template <class Board>
template <int B>
void generic68<Board>::Write(uint32_t address, uint32_t value) {
    if constexpr (B == 1) WriteByte(address, value);
    else if constexpr (B == 2) WriteWord(address, value);
    else WriteLong(address, value);
}

template <class Board>
template <int B>
uint32_t generic68<Board>::Read(uint32_t address) {
    // No mask is applied here; the base board's ReadByte, ReadWord and ReadLong mask the address
    // and wrap at the top.
    if constexpr (B == 1) {
        cpu68.clocks -= 4;
        return Board::ReadByte(address);
    } else if constexpr (B == 2) {
        cpu68.clocks -= 4;
        return Board::ReadWord(address);
    } else {
        cpu68.clocks -= 8;
        return Board::ReadLong(address);
    }
}

template <class Board>
uint32_t generic68<Board>::FetchWord() {
    const uint32_t w = Board::ReadWord(cpu68.pc);
    // PC wraps within the address mask after each extension word.
    cpu68.pc = (cpu68.pc + 2) & Board::kAddressMask;
    cpu68.clocks -= 4;
    return w;
}

template <class Board>
uint32_t generic68<Board>::FetchLong() {
    const uint32_t l = Board::ReadLong(cpu68.pc);
    cpu68.pc = (cpu68.pc + 4) & Board::kAddressMask;
    cpu68.clocks -= 8;
    return l;
}

// Brief extension word: bits 15-12 index register (D0-D7, A0-A7), bit 11 whole register or sign-extended
// low word, bits 7-0 signed displacement; bits 10-8 ignored. The caller charges the cycles.
template <class Board>
uint32_t generic68<Board>::IndexedAddress(uint32_t base) {
    const uint32_t ext = Board::ReadWord(cpu68.pc);
    cpu68.pc = (cpu68.pc + 2) & Board::kAddressMask;
    // Bits 15-12 index r[] as D0-D7 then A0-A7; for example ext 0x1804 adds the whole D1 plus 4 to
    // base. The sum is not masked here.
    uint32_t index = cpu68.r[ext >> 12];
    if (!(ext & 0x0800)) index = SignExtend16(index);
    return base + SignExtend8(ext) + index;
}

template <class Board>
template <int B>
uint32_t generic68<Board>::ReadOperand(uint32_t mode, uint32_t reg) {
    // Register modes return masked low bits at no cycle cost; memory modes end in Read<B>, which
    // charges the access.
    constexpr uint32_t step = B;
    uint32_t address;
    switch (mode) {
    case 0:
        return D(reg) & Size68<B>::kMask;
    case 1:
        return A(reg) & Size68<B>::kMask;
    case 2:
        address = A(reg);
        break;
    case 3:
        address = A(reg);
        // Byte steps through A7 are 2 so the stack pointer stays even.
        A(reg) += (B == 1 && reg == 7) ? 2 : step;
        break;
    case 4:
        A(reg) -= (B == 1 && reg == 7) ? 2 : step;
        address = A(reg);
        break;
    case 5:
        // The 16-bit displacement is sign-extended, so 0xFFFC addresses An - 4.
        address = A(reg) + SignExtend16(FetchWord());
        break;
    case 6:
        address = IndexedAddress(A(reg));
        // IndexedAddress leaves cycles to its caller, which charges 6 here.
        cpu68.clocks -= 6;
        break;
    default:
        switch (reg) {
        case 0:
            address = SignExtend16(FetchWord());
            break;
        case 1:
            address = FetchLong();
            break;
        case 2: {
            // PC-relative addresses count from the extension word, so the base is taken before
            // FetchWord advances PC.
            const uint32_t base = cpu68.pc;
            address = base + SignExtend16(FetchWord());
            break;
        }
        case 3:
            address = IndexedAddress(cpu68.pc);
            cpu68.clocks -= 6;
            break;
        case 4:
            // A byte immediate occupies a whole extension word; only its low byte is kept.
            if constexpr (B == 4) return FetchLong();
            else return FetchWord() & Size68<B>::kMask;
        default:
            // Mode 7 with register 5 to 7 has no operand; DebugTrap is called and 0 returned.
            DebugTrap();
            return 0;
        }
        break;
    }
    return Read<B>(address);
}

template <class Board>
uint32_t generic68<Board>::EffectiveAddress(uint32_t mode, uint32_t reg, uint32_t size) {
    // Unlike ReadOperand this takes the size at run time and returns the address without reading
    // it; register-direct modes and immediate reach DebugTrap and return 0.
    uint32_t address;
    switch (mode) {
    case 2:
        return A(reg);
    case 3:
        address = A(reg);
        // The step matches ReadOperand: 2 for bytes through A7, otherwise the size.
        A(reg) += (size == 1 && reg == 7) ? 2 : size;
        return address;
    case 4:
        A(reg) -= (size == 1 && reg == 7) ? 2 : size;
        return A(reg);
    case 5:
        return A(reg) + SignExtend16(FetchWord());
    case 6:
        return IndexedAddress(A(reg));  // free of charge in this core
    case 7:
        switch (reg) {
        case 0:
            return SignExtend16(FetchWord());
        case 1:
            return FetchLong();
        case 2: {
            const uint32_t base = cpu68.pc;
            return base + SignExtend16(FetchWord());
        }
        case 3: {
            address = IndexedAddress(cpu68.pc);
            cpu68.clocks -= 6;
            return address;
        }
        default:
            break;
        }
        break;
    default:
        break;
    }
    DebugTrap();
    return 0;
}

template <class Board>
template <int B>
uint32_t generic68<Board>::DestinationAddress() {
    const uint32_t op = cpu68.opcode;
    // The masked address is saved in operandAddress; passing B sets the postincrement or
    // predecrement step.
    const uint32_t address = EffectiveAddress((op >> 3) & 7, op & 7, B) & Board::kAddressMask;
    cpu68.operandAddress = address;
    return address;
}

template <class Board>
void generic68<Board>::Push32(uint32_t value) {
    // A7 is lowered before the store, as a predecrement.
    A(7) -= 4;
    WriteLongMasked(A(7), value);
}

template <class Board>
uint32_t generic68<Board>::Pop32() {
    // Read<4> charges 8 cycles; A7 is raised only after the read.
    const uint32_t v = Read<4>(A(7));
    A(7) += 4;
    return v;
}
