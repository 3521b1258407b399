// Opcode table of the 68000 core: every opcode word is decoded once, by bit patterns applied in a fixed
// order (each registration overwrites what earlier ones stored); whatever none reaches runs BadOpcode.
#pragma once

#include <cstdio>

// Run-time registrations (a board's extra words, native routines) reach both tables with the plain
// handler; registrations known at compile time also get the chained variant for the predecoded loop.
template <class Board>
void generic68<Board>::SetOpcode(OpcodeHandler h, uint32_t opcode, int /*flag*/) {
    cpu68.opcodeTable[opcode & 0xFFFF] = h;
    ChainedTable()[opcode & 0xFFFF] = h;
}

template <class Board>
void generic68<Board>::SetOpcodeMask(OpcodeHandler h, uint32_t match, uint32_t mask, int flag) {
    for (uint32_t w = 0; w < 0x10000; ++w)
        if ((w & mask) == match) SetOpcode(h, w, flag);
}

template <class Board>
void generic68<Board>::SetOpcodeMaskExcept(OpcodeHandler h, uint32_t match, uint32_t mask, uint32_t exceptMatch,
                                           uint32_t exceptMask, int flag) {
    for (uint32_t w = 0; w < 0x10000; ++w)
        if ((w & mask) == match && (w & exceptMask) != exceptMatch) SetOpcode(h, w, flag);
}

template <class Board>
void generic68<Board>::SetOpcodeMaskSized(OpcodeHandler h, uint32_t match, uint32_t mask, int flag) {
    SetOpcodeMaskExcept(h, match, mask, 0x00C0, 0x00C0, flag);
}

template <class Board>
template <OpcodeHandler H>
void generic68<Board>::SetOpcode(uint32_t opcode) {
    cpu68.opcodeTable[opcode & 0xFFFF] = H;
    if constexpr (Board::kPredecodeEnd > 0) ChainedTable()[opcode & 0xFFFF] = &Chained<H>;
    else ChainedTable()[opcode & 0xFFFF] = H;
}

template <class Board>
template <OpcodeHandler H>
void generic68<Board>::SetOpcodeMask(uint32_t match, uint32_t mask) {
    for (uint32_t w = 0; w < 0x10000; ++w)
        if ((w & mask) == match) SetOpcode<H>(w);
}

template <class Board>
template <OpcodeHandler H>
void generic68<Board>::SetOpcodeMaskExcept(uint32_t match, uint32_t mask, uint32_t exceptMatch, uint32_t exceptMask) {
    for (uint32_t w = 0; w < 0x10000; ++w)
        if ((w & mask) == match && (w & exceptMask) != exceptMatch) SetOpcode<H>(w);
}

template <class Board>
template <OpcodeHandler H>
void generic68<Board>::SetOpcodeMaskSized(uint32_t match, uint32_t mask) {
    SetOpcodeMaskExcept<H>(match, mask, 0x00C0, 0x00C0);
}

// The handler, then straight on to the next predecoded instruction while the budget lasts, so that each
// handler ends in its own dispatch, with no return to a shared loop. The chain also stops once it has
// spent a fixed number of cycles (chainFloor, never below 0), so the host stack stays bounded even where
// the compiler does not turn the call into a jump; leaving the window or the budget returns to the
// predecoded loop, which parks or ends the slice.
template <class Board>
template <OpcodeHandler H>
M68K_FLATTEN void generic68<Board>::Chained() {
    Cpu68State& s = cpu68;
    // Only the predecoded loop and the chain enter here, just past an opcode word they found inside the
    // window, so extension-word fetches need neither the address mask nor the wrap at the top.
    if (s.pc > Board::kPredecodeEnd) __builtin_unreachable();
    H();
    if (s.clocks <= s.chainFloor) return;
    const uint32_t pc = s.pc;
    if (pc >= Board::kPredecodeEnd) return;
    const OpcodeHandler next = s.pre_decode[pc >> 1];
    s.opcode = Board::ReadProgramWord(pc);
    s.pc = pc + 2;
    s.clocks -= 4;
    next();
}

namespace m68kdecode {
// Instantiates one handler per condition code / shift form without spelling out each.
template <class Core, int... CC>
void RegisterConditions(std::integer_sequence<int, CC...>) {
    (Core::template SetOpcodeMask<&Core::template OpBranch8<CC>>(0x6000 | (CC << 8), 0xFF00), ...);
    (Core::template SetOpcode<&Core::template OpBranch16<CC>>(0x6000 | (CC << 8)), ...);
}
// Register-direct forms of the hottest families get one handler per data register: the register is then
// a fixed address, so its load does not wait for the opcode word to arrive from the dispatch.
template <class F>
void ForEachDataRegister(F registerOne) {
    [&]<int... Reg>(std::integer_sequence<int, Reg...>) {
        (registerOne(std::integral_constant<int, Reg>{}), ...);
    }(std::make_integer_sequence<int, 8>{});
}
template <class Core, int... CC>
void RegisterSccDbcc(std::integer_sequence<int, CC...>) {
    (Core::template SetOpcodeMask<&Core::template OpScc<CC>>(0x50C0 | (CC << 8), 0xFFF8), ...);
    (ForEachDataRegister([]<class R>(R) {
         Core::template SetOpcode<&Core::template OpDbcc<CC, R::value>>(0x50C8 | (CC << 8) | R::value);
     }),
     ...);
}
// Shifts by one (the bit loops) also per register; the other counts take the register from the opcode.
template <class Core, int Type, bool Left, int B, int Count>
void RegisterShiftCount(uint32_t base) {
    const uint32_t word = base | ((Count & 7) << 9);
    if constexpr (Count == 1) {
        ForEachDataRegister([word]<class R>(R) {
            constexpr OpcodeHandler h = &Core::template OpShiftRegister<Type, Left, B, false, 1, R::value>;
            Core::template SetOpcode<h>(word | R::value);
        });
    } else {
        constexpr OpcodeHandler h = &Core::template OpShiftRegister<Type, Left, B, false, Count>;
        Core::template SetOpcodeMask<h>(word, 0xFFF8);
    }
}
template <class Core, int Type, bool Left, int B, int... Count>
void RegisterShiftCounts(uint32_t base, std::integer_sequence<int, Count...>) {
    (RegisterShiftCount<Core, Type, Left, B, Count + 1>(base), ...);
}
template <class Core, int Type, bool Left>
void RegisterShiftType() {
    constexpr uint32_t base = 0xE000 | (Left ? 0x100 : 0) | (Type << 3);
    // Immediate counts: one handler per count (the quick field of the opcode, 0 meaning 8).
    RegisterShiftCounts<Core, Type, Left, 1>(base | 0x00, std::make_integer_sequence<int, 8>{});
    RegisterShiftCounts<Core, Type, Left, 2>(base | 0x40, std::make_integer_sequence<int, 8>{});
    RegisterShiftCounts<Core, Type, Left, 4>(base | 0x80, std::make_integer_sequence<int, 8>{});
    Core::template SetOpcodeMask<&Core::template OpShiftRegister<Type, Left, 1, true>>(base | 0x20, 0xF1F8);
    Core::template SetOpcodeMask<&Core::template OpShiftRegister<Type, Left, 2, true>>(base | 0x60, 0xF1F8);
    Core::template SetOpcodeMask<&Core::template OpShiftRegister<Type, Left, 4, true>>(base | 0xA0, 0xF1F8);
    Core::template SetOpcodeMask<&Core::template OpShiftMemory<Type, Left>>(0xE0C0 | (Type << 9) | (Left ? 0x100 : 0),
                                                                           0xFFC0);
}
template <class Core, int Op>
void RegisterImmediateFamily(uint32_t base) {
    Core::template SetOpcodeMaskExcept<&Core::template OpImmediateMemory<Op, 1>>(base + 0x00, 0xFFC0, 0, 0x0030);
    Core::template SetOpcodeMaskExcept<&Core::template OpImmediateMemory<Op, 2>>(base + 0x40, 0xFFC0, 0, 0x0030);
    Core::template SetOpcodeMaskExcept<&Core::template OpImmediateMemory<Op, 4>>(base + 0x80, 0xFFC0, 0, 0x0030);
    ForEachDataRegister([base]<class R>(R) {
        Core::template SetOpcode<&Core::template OpImmediateDn<Op, 1, R::value>>(base + 0x00 + R::value);
        Core::template SetOpcode<&Core::template OpImmediateDn<Op, 2, R::value>>(base + 0x40 + R::value);
        Core::template SetOpcode<&Core::template OpImmediateDn<Op, 4, R::value>>(base + 0x80 + R::value);
    });
}
}  // namespace m68kdecode

template <class Board>
void generic68<Board>::RegisterAll() {
    using G = generic68<Board>;
    constexpr uint32_t noDnAn = 0x0030;  // except modes 0 and 1: (w & 0x0030) == 0

    // 1 CMPM
    SetOpcodeMaskSized<&OpCmpm<1>>(0xB108, 0xF1F8);
    SetOpcodeMaskSized<&OpCmpm<2>>(0xB148, 0xF1F8);
    SetOpcodeMaskSized<&OpCmpm<4>>(0xB188, 0xF1F8);
    // 2, 3 NEG, NOT
    SetOpcodeMaskExcept<&OpNegNotMemory<true, 1>>(0x4400, 0xFFC0, 0, noDnAn);
    SetOpcodeMaskExcept<&OpNegNotMemory<true, 2>>(0x4440, 0xFFC0, 0, noDnAn);
    SetOpcodeMaskExcept<&OpNegNotMemory<true, 4>>(0x4480, 0xFFC0, 0, noDnAn);
    SetOpcodeMask<&OpNegNotDn<true, 1>>(0x4400, 0xFFF8);
    SetOpcodeMask<&OpNegNotDn<true, 2>>(0x4440, 0xFFF8);
    SetOpcodeMask<&OpNegNotDn<true, 4>>(0x4480, 0xFFF8);
    SetOpcodeMaskExcept<&OpNegNotMemory<false, 1>>(0x4600, 0xFFC0, 0, noDnAn);
    SetOpcodeMaskExcept<&OpNegNotMemory<false, 2>>(0x4640, 0xFFC0, 0, noDnAn);
    SetOpcodeMaskExcept<&OpNegNotMemory<false, 4>>(0x4680, 0xFFC0, 0, noDnAn);
    SetOpcodeMask<&OpNegNotDn<false, 1>>(0x4600, 0xFFF8);
    SetOpcodeMask<&OpNegNotDn<false, 2>>(0x4640, 0xFFF8);
    SetOpcodeMask<&OpNegNotDn<false, 4>>(0x4680, 0xFFF8);
    // 4-7 OR, SUB, AND, ADD: Dn,ea to memory, then ea,Dn
    SetOpcodeMaskExcept<&OpDnToMemory<0, 1>>(0x8100, 0xF1C0, 0, noDnAn);
    SetOpcodeMaskExcept<&OpDnToMemory<0, 2>>(0x8140, 0xF1C0, 0, noDnAn);
    SetOpcodeMaskExcept<&OpDnToMemory<0, 4>>(0x8180, 0xF1C0, 0, noDnAn);
    SetOpcodeMask<&OpEaToDn<0, 1>>(0x8000, 0xF1C0);
    SetOpcodeMask<&OpEaToDn<0, 2>>(0x8040, 0xF1C0);
    SetOpcodeMask<&OpEaToDn<0, 4>>(0x8080, 0xF1C0);
    SetOpcodeMaskExcept<&OpDnToMemory<2, 1>>(0x9100, 0xF1C0, 0, noDnAn);
    SetOpcodeMaskExcept<&OpDnToMemory<2, 2>>(0x9140, 0xF1C0, 0, noDnAn);
    SetOpcodeMaskExcept<&OpDnToMemory<2, 4>>(0x9180, 0xF1C0, 0, noDnAn);
    SetOpcodeMask<&OpEaToDn<2, 1>>(0x9000, 0xF1C0);
    SetOpcodeMask<&OpEaToDn<2, 2>>(0x9040, 0xF1C0);
    SetOpcodeMask<&OpEaToDn<2, 4>>(0x9080, 0xF1C0);
    SetOpcodeMaskExcept<&OpDnToMemory<1, 1>>(0xC100, 0xF1C0, 0, noDnAn);
    SetOpcodeMaskExcept<&OpDnToMemory<1, 2>>(0xC140, 0xF1C0, 0, noDnAn);
    SetOpcodeMaskExcept<&OpDnToMemory<1, 4>>(0xC180, 0xF1C0, 0, noDnAn);
    SetOpcodeMask<&OpEaToDn<1, 1>>(0xC000, 0xF1C0);
    SetOpcodeMask<&OpEaToDn<1, 2>>(0xC040, 0xF1C0);
    SetOpcodeMask<&OpEaToDn<1, 4>>(0xC080, 0xF1C0);
    SetOpcodeMaskExcept<&OpDnToMemory<3, 1>>(0xD100, 0xF1C0, 0, noDnAn);
    SetOpcodeMaskExcept<&OpDnToMemory<3, 2>>(0xD140, 0xF1C0, 0, noDnAn);
    SetOpcodeMaskExcept<&OpDnToMemory<3, 4>>(0xD180, 0xF1C0, 0, noDnAn);
    SetOpcodeMask<&OpEaToDn<3, 1>>(0xD000, 0xF1C0);
    SetOpcodeMask<&OpEaToDn<3, 2>>(0xD040, 0xF1C0);
    SetOpcodeMask<&OpEaToDn<3, 4>>(0xD080, 0xF1C0);
    // 8 ADDA, SUBA
    SetOpcodeMask<&OpAddressArith<2, false>>(0xD0C0, 0xF1C0);
    SetOpcodeMask<&OpAddressArith<4, false>>(0xD1C0, 0xF1C0);
    SetOpcodeMask<&OpAddressArith<2, true>>(0x90C0, 0xF1C0);
    SetOpcodeMask<&OpAddressArith<4, true>>(0x91C0, 0xF1C0);
    // 9 CMP
    SetOpcodeMaskSized<&OpCmp<1>>(0xB000, 0xF1C0);
    SetOpcodeMaskSized<&OpCmp<2>>(0xB040, 0xF1C0);
    SetOpcodeMaskSized<&OpCmp<4>>(0xB080, 0xF1C0);
    // 10 EOR
    SetOpcodeMaskExcept<&OpDnToMemory<4, 1>>(0xB100, 0xF1C0, 0, noDnAn);
    SetOpcodeMaskExcept<&OpDnToMemory<4, 2>>(0xB140, 0xF1C0, 0, noDnAn);
    SetOpcodeMaskExcept<&OpDnToMemory<4, 4>>(0xB180, 0xF1C0, 0, noDnAn);
    SetOpcodeMask<&OpEorDnDn<4, 1>>(0xB100, 0xF1F8);
    SetOpcodeMask<&OpEorDnDn<4, 2>>(0xB140, 0xF1F8);
    SetOpcodeMask<&OpEorDnDn<4, 4>>(0xB180, 0xF1F8);
    // 11 JSR, JMP
    SetOpcodeMask<&OpJsr>(0x4E80, 0xFFC0);
    SetOpcode<&OpJsrAbsLong>(0x4EB9);
    SetOpcodeMask<&OpJmp>(0x4EC0, 0xFFC0);
    // 12 CLR
    SetOpcodeMaskExcept<&OpClrMemory<1>>(0x4200, 0xFFC0, 0, noDnAn);
    SetOpcodeMaskExcept<&OpClrMemory<2>>(0x4240, 0xFFC0, 0, noDnAn);
    SetOpcodeMaskExcept<&OpClrMemory<4>>(0x4280, 0xFFC0, 0, noDnAn);
    SetOpcodeMask<&OpClrDn<1>>(0x4200, 0xFFF8);
    SetOpcodeMask<&OpClrDn<2>>(0x4240, 0xFFF8);
    SetOpcodeMask<&OpClrDn<4>>(0x4280, 0xFFF8);
    // 13 CMPA
    SetOpcodeMask<&OpCmpa<2>>(0xB0C0, 0xF1C0);
    SetOpcodeMask<&OpCmpa<4>>(0xB1C0, 0xF1C0);
    // 14 MOVEQ
    SetOpcodeMask<&OpMoveq>(0x7000, 0xF100);
    // 15, 16 ADDQ, SUBQ
    SetOpcodeMaskExcept<&OpQuickMemory<1, false>>(0x5000, 0xF1C0, 0, noDnAn);
    SetOpcodeMaskExcept<&OpQuickMemory<2, false>>(0x5040, 0xF1C0, 0, noDnAn);
    SetOpcodeMaskExcept<&OpQuickMemory<4, false>>(0x5080, 0xF1C0, 0, noDnAn);
    SetOpcodeMask<&OpQuickDn<1, false>>(0x5000, 0xF1F8);
    SetOpcodeMask<&OpQuickDn<2, false>>(0x5040, 0xF1F8);
    SetOpcodeMask<&OpQuickDn<4, false>>(0x5080, 0xF1F8);
    SetOpcodeMask<&OpQuickAn<false>>(0x5048, 0xF1F8);
    SetOpcodeMask<&OpQuickAn<false>>(0x5088, 0xF1F8);
    SetOpcodeMaskExcept<&OpQuickMemory<1, true>>(0x5100, 0xF1C0, 0, noDnAn);
    SetOpcodeMaskExcept<&OpQuickMemory<2, true>>(0x5140, 0xF1C0, 0, noDnAn);
    SetOpcodeMaskExcept<&OpQuickMemory<4, true>>(0x5180, 0xF1C0, 0, noDnAn);
    SetOpcodeMask<&OpQuickDn<1, true>>(0x5100, 0xF1F8);
    SetOpcodeMask<&OpQuickDn<2, true>>(0x5140, 0xF1F8);
    SetOpcodeMask<&OpQuickDn<4, true>>(0x5180, 0xF1F8);
    SetOpcodeMask<&OpQuickAn<true>>(0x5148, 0xF1F8);
    SetOpcodeMask<&OpQuickAn<true>>(0x5188, 0xF1F8);
    // 17 TST
    SetOpcodeMaskSized<&OpTst<1>>(0x4A00, 0xFFC0);
    SetOpcodeMaskSized<&OpTst<2>>(0x4A40, 0xFFC0);
    SetOpcodeMaskSized<&OpTst<4>>(0x4A80, 0xFFC0);
    SetOpcode<&OpTstByteAbsLong>(0x4A39);
    // 18 ORI, ANDI, SUBI, ADDI, EORI
    m68kdecode::RegisterImmediateFamily<G, 0>(0x0000);
    m68kdecode::RegisterImmediateFamily<G, 1>(0x0200);
    m68kdecode::RegisterImmediateFamily<G, 2>(0x0400);
    m68kdecode::RegisterImmediateFamily<G, 3>(0x0600);
    m68kdecode::RegisterImmediateFamily<G, 4>(0x0A00);
    // 19 CMPI
    SetOpcodeMaskSized<&OpCmpi<1>>(0x0C00, 0xFFC0);
    SetOpcodeMaskSized<&OpCmpi<2>>(0x0C40, 0xFFC0);
    SetOpcodeMaskSized<&OpCmpi<4>>(0x0C80, 0xFFC0);
    // 20 immediate to CCR and SR
    SetOpcode<&OpImmediateToSr<0, false>>(0x003C);
    SetOpcode<&OpImmediateToSr<0, true>>(0x007C);
    SetOpcode<&OpImmediateToSr<1, false>>(0x023C);
    SetOpcode<&OpImmediateToSr<1, true>>(0x027C);
    SetOpcode<&OpImmediateToSr<2, false>>(0x0A3C);
    SetOpcode<&OpImmediateToSr<2, true>>(0x0A7C);
    // 21 bit number in a register
    SetOpcodeMaskExcept<&OpBitMemory<0, false>>(0x0100, 0xF1C0, 0, noDnAn);
    SetOpcodeMask<&OpBitDn<0, false>>(0x0100, 0xF1F8);
    SetOpcodeMaskExcept<&OpBitMemory<1, false>>(0x0140, 0xF1C0, 0, noDnAn);
    SetOpcodeMask<&OpBitDn<1, false>>(0x0140, 0xF1F8);
    SetOpcodeMaskExcept<&OpBitMemory<2, false>>(0x0180, 0xF1C0, 0, noDnAn);
    SetOpcodeMask<&OpBitDn<2, false>>(0x0180, 0xF1F8);
    SetOpcodeMaskExcept<&OpBitMemory<3, false>>(0x01C0, 0xF1C0, 0, noDnAn);
    SetOpcodeMask<&OpBitDn<3, false>>(0x01C0, 0xF1F8);
    // 22 immediate bit number
    SetOpcodeMaskExcept<&OpBitMemory<0, true>>(0x0800, 0xFFC0, 0, noDnAn);
    SetOpcodeMask<&OpBitDn<0, true>>(0x0800, 0xFFF8);
    SetOpcodeMaskExcept<&OpBitMemory<1, true>>(0x0840, 0xFFC0, 0, noDnAn);
    SetOpcodeMask<&OpBitDn<1, true>>(0x0840, 0xFFF8);
    SetOpcodeMaskExcept<&OpBitMemory<2, true>>(0x0880, 0xFFC0, 0, noDnAn);
    SetOpcodeMask<&OpBitDn<2, true>>(0x0880, 0xFFF8);
    SetOpcodeMaskExcept<&OpBitMemory<3, true>>(0x08C0, 0xFFC0, 0, noDnAn);
    SetOpcodeMask<&OpBitDn<3, true>>(0x08C0, 0xFFF8);
    // 23 MOVEP, 24 MOVES
    SetOpcodeMask<&OpMovep>(0x0108, 0xF138);
    SetOpcodeMask<&OpMoves>(0x0E00, 0xFF00);
    // 25-27 MOVE
    SetOpcodeMaskExcept<&OpMoveToMemory<1>>(0x1000, 0xF000, 0x0000, 0x01C0);
    SetOpcodeMask<&OpMoveToDn<1>>(0x1000, 0xF1C0);
    SetOpcodeMaskExcept<&OpMoveToMemory<2>>(0x3000, 0xF000, 0x0000, 0x0180);
    SetOpcodeMask<&OpMoveToDn<2>>(0x3000, 0xF1C0);
    SetOpcodeMask<&OpMoveA<2>>(0x3040, 0xF1C0);
    SetOpcodeMaskExcept<&OpMoveToMemory<4>>(0x2000, 0xF000, 0x0000, 0x0180);
    SetOpcodeMask<&OpMoveToDn<4>>(0x2000, 0xF1C0);
    SetOpcodeMask<&OpMoveA<4>>(0x2040, 0xF1C0);
    // 28, 29 MOVE to and from SR; 30 LEA
    SetOpcodeMask<&OpMoveToSr>(0x46C0, 0xFFC0);
    SetOpcodeMaskExcept<&OpMoveFromSrMemory>(0x40C0, 0xFFC0, 0, noDnAn);
    SetOpcodeMask<&OpMoveFromSrDn>(0x40C0, 0xFFF8);
    SetOpcodeMask<&OpLea>(0x41C0, 0xF1C0);
    // 31, 32 branches; 33 Scc; 34 DBcc
    m68kdecode::RegisterConditions<G>(std::make_integer_sequence<int, 16>{});
    m68kdecode::RegisterSccDbcc<G>(std::make_integer_sequence<int, 16>{});
    // 35 shifts and rotates
    m68kdecode::RegisterShiftType<G, 0, false>();
    m68kdecode::RegisterShiftType<G, 0, true>();
    m68kdecode::RegisterShiftType<G, 1, false>();
    m68kdecode::RegisterShiftType<G, 1, true>();
    m68kdecode::RegisterShiftType<G, 2, false>();
    m68kdecode::RegisterShiftType<G, 2, true>();
    m68kdecode::RegisterShiftType<G, 3, false>();
    m68kdecode::RegisterShiftType<G, 3, true>();
    // 36 PEA; 37 fixed system words; 38 SWAP, EXT
    SetOpcodeMaskExcept<&OpPea>(0x4840, 0xFFC0, 0, noDnAn);
    SetOpcode<&OpReset>(0x4E70);
    SetOpcode<&OpNop>(0x4E71);
    SetOpcode<&OpStop>(0x4E72);
    SetOpcode<&OpRte>(0x4E73);
    SetOpcode<&OpRtd>(0x4E74);
    SetOpcode<&OpRts>(0x4E75);
    SetOpcode<&OpTrapv>(0x4E76);
    SetOpcode<&OpRtr>(0x4E77);
    SetOpcodeMask<&OpSwap>(0x4840, 0xFFF8);
    SetOpcodeMask<&OpExtWord>(0x4880, 0xFFF8);
    SetOpcodeMask<&OpExtLong>(0x48C0, 0xFFF8);
    // 39 multiply and divide
    SetOpcodeMask<&OpMulu>(0xC0C0, 0xF1C0);
    SetOpcodeMask<&OpMuls>(0xC1C0, 0xF1C0);
    SetOpcodeMask<&OpDivu>(0x80C0, 0xF1C0);
    SetOpcodeMask<&OpDivs>(0x81C0, 0xF1C0);
    // 40, 41 MOVEM
    for (uint32_t form : {0x10u, 0x28u, 0x30u, 0x38u}) {
        SetOpcodeMask<&OpMovemToMemory<2>>(0x4880 | form, 0xFFF8);
        SetOpcodeMask<&OpMovemToMemory<4>>(0x48C0 | form, 0xFFF8);
        SetOpcodeMask<&OpMovemToRegisters<2>>(0x4C80 | form, 0xFFF8);
        SetOpcodeMask<&OpMovemToRegisters<4>>(0x4CC0 | form, 0xFFF8);
    }
    SetOpcodeMask<&OpMovemPredecrement<2>>(0x48A0, 0xFFF8);
    SetOpcodeMask<&OpMovemPredecrement<4>>(0x48E0, 0xFFF8);
    SetOpcodeMask<&OpMovemPostincrement<2>>(0x4C98, 0xFFF8);
    SetOpcodeMask<&OpMovemPostincrement<4>>(0x4CD8, 0xFFF8);
    // 42 LINK, UNLK; 43 EXG; 44 USP; 45 MOVE to CCR
    SetOpcodeMask<&OpLink>(0x4E50, 0xFFF8);
    SetOpcodeMask<&OpUnlk>(0x4E58, 0xFFF8);
    SetOpcodeMask<&OpExgData>(0xC140, 0xF1F8);
    SetOpcodeMask<&OpExgAddress>(0xC148, 0xF1F8);
    SetOpcodeMask<&OpExgDataAddress>(0xC188, 0xF1F8);
    SetOpcodeMask<&OpMoveToUsp>(0x4E60, 0xFFF8);
    SetOpcodeMask<&OpMoveFromUsp>(0x4E68, 0xFFF8);
    SetOpcodeMask<&OpMoveToCcr>(0x44C0, 0xFFC0);
    // 46 ABCD; 47 ADDX; 48 MOVE.W D0,abs.L
    SetOpcodeMask<&OpAbcd>(0xC100, 0xF1F8);
    SetOpcodeMask<&OpAddxDn<1>>(0xD100, 0xF1F8);
    SetOpcodeMask<&OpAddxDn<2>>(0xD140, 0xF1F8);
    SetOpcodeMask<&OpAddxDn<4>>(0xD180, 0xF1F8);
    SetOpcode<&OpMoveWordD0AbsLong>(0x33C0);
    // 49 single-form handlers, then what the module's build adds
    RegisterFastHandlers();
    Board::RegisterExtraOpcodes();
}

template <class Board>
void generic68<Board>::RaiseError(const char* message) {
    cpu68.errorFlag = 1;
    cpu68.lastError = message;
    Board::ClearRunning();
}

template <class Board>
void generic68<Board>::BadOpcode() {
    // The processor stops on the word until the machine is reset. Restarting it from the reset vector
    // would run a damaged program into the same word again and again without ever ending the frame.
    Cpu68State& s = cpu68;
    s.pc = (s.pc - 2) & Board::kAddressMask;
    char text[sizeof s.holdText];
    std::snprintf(text, sizeof text, "Whoa, bad opcode at 0x%04x (%04x)\nYou must restart the game.", s.pc,
                  s.opcode);
    HoldProcessor(text);
}
