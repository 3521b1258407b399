// Single-form handlers for words game programs execute very often: the same result and flags as the
// general handler, without mode decoding. The two hook templates act at one program address each; a
// module's build registers them with its own addresses (RegisterExtraOpcodes).
#pragma once

template <class Board>
void generic68<Board>::OpFastMoveWordAnD0() {
    const uint32_t v = Read<2>(A(cpu68.opcode));
    SetLow<2>(D(0), v);
    SetLogicFlags<2>(v);
}

template <class Board>
void generic68<Board>::OpFastMoveWordAbsDn() {
    const uint32_t v = Read<2>(FetchLong());
    SetLow<2>(D(cpu68.opcode >> 9), v);
    SetLogicFlags<2>(v);
}

template <class Board>
void generic68<Board>::OpFastMoveWordA1A2() {
    const uint32_t v = Read<2>(A(1));
    SetLogicFlags<2>(v);
    WriteWordMasked(A(2), v);
}

template <class Board>
void generic68<Board>::OpFastMoveWordIndexD0() {
    const uint32_t v = Read<2>(EffectiveAddressWord(6, 0));
    SetLow<2>(D(0), v);
    SetLogicFlags<2>(v);
}

template <class Board>
void generic68<Board>::OpFastMoveByteA0D0() {
    const uint32_t v = Read<1>(A(0));
    SetLow<1>(D(0), v);
    SetLogicFlags<1>(v);
}

template <class Board>
void generic68<Board>::OpFastMoveByteA1D0() {
    const uint32_t v = Read<1>(A(1));
    SetLow<1>(D(0), v);
    SetLogicFlags<1>(v);
}

template <class Board>
void generic68<Board>::OpFastMoveWordA0A1() {
    const uint32_t v = Read<2>(A(0));
    SetLogicFlags<2>(v);
    WriteWordMasked(A(1), v);
}

template <class Board>
void generic68<Board>::OpFastMoveLongA0Dn() {
    const uint32_t v = Read<4>(A(0));
    D(cpu68.opcode >> 9) = v;
    SetLogicFlags<4>(v);
}

template <class Board>
void generic68<Board>::OpFastMoveqZeroD0() {
    D(0) = 0;
    SetLogicFlags<4>(0);
}

template <class Board>
void generic68<Board>::OpFastTstWordAbs() {
    SetLogicFlags<2>(Read<2>(FetchLong()));
}

template <class Board>
void generic68<Board>::OpFastTstLongAbs() {
    SetLogicFlags<4>(Read<4>(FetchLong()));
}

// BRA.S that charges extra cycles at one program address while D0 is not zero (a busy loop of the game
// that must cost what the board expects).
template <class Board>
template <uint32_t Address, int Extra>
void generic68<Board>::OpBranchCycleHook() {
    if (((cpu68.pc - 2) & Board::kAddressMask) == Address && D(0) != 0) cpu68.clocks -= Extra;
    cpu68.pc = (cpu68.pc + SignExtend8(cpu68.opcode)) & Board::kAddressMask;
    cpu68.clocks -= 6;
}

// MOVE.W ea,D0 that, at one program address, first passes the low byte of D2 to the sample player.
template <class Board>
template <uint32_t Address>
void generic68<Board>::OpSoundCallHook() {
    if (((cpu68.pc - 2) & Board::kAddressMask) == Address) Board::PlaySoundCall(D(2) & 0xFF);
    OpMoveToDn<2>();
}

template <class Board>
void generic68<Board>::RegisterFastHandlers() {
    if constexpr (Board::kFastMoves) {
        SetOpcodeMask<&OpFastMoveLongA0Dn>(0x2010, 0xF1FF);
        SetOpcode<&OpFastMoveByteA0D0>(0x1010);
        SetOpcode<&OpFastMoveByteA1D0>(0x1011);
        SetOpcodeMask<&OpFastMoveWordAbsDn>(0x3039, 0xF1FF);
        SetOpcode<&OpFastMoveWordA1A2>(0x3491);
        SetOpcode<&OpFastMoveWordIndexD0>(0x3030);
        SetOpcodeMask<&OpFastMoveWordAnD0>(0x3010, 0xFFF8);
        SetOpcode<&OpFastMoveWordA0A1>(0x3290);
        SetOpcode<&OpFastMoveqZeroD0>(0x7000);
    }
}
