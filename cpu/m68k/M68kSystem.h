// The fixed system words 4E70-4E77. RTE, RTD and RTS return as the processor does; RTE also ends the
// vertical-blank slice once the game's level-4 handler returns, so its rest is not spent. STOP loads SR
// but does not wait; RESET and NOP do nothing; TRAPV and RTR are reported, not carried out.
#pragma once

template <class Board>
void generic68<Board>::OpReset() {}

template <class Board>
void generic68<Board>::OpNop() {}

template <class Board>
void generic68<Board>::OpStop() {
    cpu68.sr = static_cast<uint16_t>(FetchWord());
    UnpackFlags();
    CheckInterrupts();
    RaiseError("STOP instruction");
}

template <class Board>
void generic68<Board>::OpRte() {
    const uint32_t stackedSr = Read<2>(A(7));
    A(7) += 2;
    const uint32_t target = Read<4>(A(7));
    A(7) += 4;
    SetPC(target);
    if (((cpu68.sr >> 8) & 7) == 4 && Board::VblankState()) cpu68.clocks = 1;
    cpu68.sr = static_cast<uint16_t>(stackedSr);
    UnpackFlags();
    CheckInterrupts();
    cpu68.clocks -= 4;
}

template <class Board>
void generic68<Board>::OpRtd() {
    const uint32_t displacement = SignExtend16(FetchWord());
    const uint32_t target = Read<4>(A(7));
    A(7) += 4;
    SetPC(target);
    A(7) += displacement;
}

template <class Board>
void generic68<Board>::OpRts() {
    SetPC(Pop32());
    cpu68.clocks -= 4;
}

template <class Board>
void generic68<Board>::OpTrapv() {
    RaiseError("TRAPV instruction");
}

template <class Board>
void generic68<Board>::OpRtr() {
    RaiseError("RTR instruction");
}
