// BRA, BSR, Bcc (8- and 16-bit displacements), DBcc, Scc, JMP and JSR. Relative branches move the PC
// themselves (the run loop's window check catches one that leaves the predecoded program); absolute
// jumps go through SetPC, which may switch loops.
#pragma once

template <class Board>
template <int CC>
void generic68<Board>::OpBranch8() {
    // PC already points past the opcode word, so the displacement counts from there; condition 1
    // (never true) is reused for BSR, which pushes that PC.
    const uint32_t target = (cpu68.pc + SignExtend8(cpu68.opcode)) & Board::kAddressMask;
    if constexpr (CC == 1) {
        Push32(cpu68.pc);
        cpu68.pc = target;
    } else {
        if (TestCondition<CC>()) {
            cpu68.pc = target;
            cpu68.clocks -= 6;
        }
    }
}

template <class Board>
template <int CC>
void generic68<Board>::OpBranch16() {
    // The base is the address of the extension word, taken before FetchWord advances PC by 2; BSR
    // then pushes the PC that follows the extension.
    const uint32_t base = cpu68.pc;
    const uint32_t target = (base + SignExtend16(FetchWord())) & Board::kAddressMask;
    cpu68.clocks -= 2;
    if constexpr (CC == 1) {
        Push32(cpu68.pc);
        cpu68.pc = target;
    } else {
        if (TestCondition<CC>()) cpu68.pc = target;
    }
}

template <class Board>
template <int CC, int Reg>
void generic68<Board>::OpDbcc() {
    const uint32_t base = cpu68.pc;
    const uint32_t displacement = FetchWord();
    cpu68.clocks -= 2;
    // A true condition ends the loop at once without touching Dn.
    if (TestCondition<CC>()) {
        cpu68.clocks -= 6;
        return;
    }
    uint32_t& dn = D(Reg);
    // Only the low word counts down; the loop ends when it wraps to 0xFFFF, so a low word of 2
    // branches twice and falls through on the third pass.
    const uint32_t counter = (dn - 1) & 0xFFFF;
    SetLow<2>(dn, counter);
    if (counter != 0xFFFF) cpu68.pc = (base + SignExtend16(displacement)) & Board::kAddressMask;
    else cpu68.clocks -= 6;
}

template <class Board>
template <int CC>
void generic68<Board>::OpScc() {
    // Only the low byte changes and no flag is set.
    SetLow<1>(D(cpu68.opcode), TestCondition<CC>() ? 0xFF : 0x00);
}

template <class Board>
void generic68<Board>::OpJmp() {
    const uint32_t op = cpu68.opcode;
    SetPC(EffectiveAddressLong((op >> 3) & 7, op & 7));
}

template <class Board>
void generic68<Board>::OpJsr() {
    const uint32_t op = cpu68.opcode;
    const uint32_t target = EffectiveAddressLong((op >> 3) & 7, op & 7);
    cpu68.operandAddress = target;
    Push32(cpu68.pc);
    SetPC(target);
}

template <class Board>
void generic68<Board>::OpJsrAbsLong() {
    // The absolute address has not been fetched yet, so PC + 4 is the address of the next
    // instruction.
    Push32((cpu68.pc + 4) & Board::kAddressMask);
    SetPC(FetchLong());
}
