// Native routines that take the place of hot spots in the paged boards' programs, installed into a
// board's opcode table by type:
//   type 1: TST.W of an absolute long address, which ends the time slice when the instruction is the
//           idle loop's test (the PC after it is 0x1016C);
//   type 2: MOVE.B d16(A2),D0, and two ROM words patched to private opcodes: the call-frame subroutine
//           at 0xEC76 (0x00FF) and the idle loop's check at 0x70FC (0x00FE).
// Board is the core build (generic68<Board>); the routines reach memory through its bus.
#pragma once

#include <cstdint>

#include "cpu/m68k/M68kCore.h"

enum PagedSpeedHackType { kSpeedHacksIdleTest = 1, kSpeedHacksCallFrame = 2 };

template <class Board> struct PagedSpeedHacks {
    static constexpr uint32_t kIdleTestPc = 0x1016C;
    static constexpr uint32_t kCallFramePatch = 0xEC76;
    static constexpr uint32_t kIdleCheckPatch = 0x70FC;
    static constexpr uint32_t kIdleCheckLoop = 0x70F6;

    // Binds the routines of `type`; type 2 also patches the ROM image, which must hold both words (the
    // caller's block is at least that large). Call before the program is predecoded.
    static void Install(int type, uint8_t *rom, uint32_t romSize) {
        if (type == kSpeedHacksIdleTest) {
            Board::SetOpcode(&TstWordIdle, 0x4A79);
        } else if (type == kSpeedHacksCallFrame) {
            if (rom && romSize >= kCallFramePatch + 2 && romSize >= kIdleCheckPatch + 2) {
                rom[kCallFramePatch] = 0x00;
                rom[kCallFramePatch + 1] = 0xFF;
                rom[kIdleCheckPatch] = 0x00;
                rom[kIdleCheckPatch + 1] = 0xFE;
            }
            Board::SetOpcode(&MoveByte, 0x102A);
            Board::SetOpcode(&CallFrame, 0x00FF);
            Board::SetOpcode(&IdleCheck, 0x00FE);
        }
    }

    // TST.W (xxx).L; at the idle loop the budget goes to -1, so the slice ends after this instruction.
    static void TstWordIdle() {
        const uint32_t value = Board::template Read<2>(Board::FetchLong());
        cpu68.flagN = (value >> 15) & 1;
        cpu68.flagZ = value == 0;
        cpu68.flagV = 0;
        cpu68.flagC = 0;
        if (cpu68.pc == kIdleTestPc)
            cpu68.clocks = -1;
    }

    // MOVE.B d16(A2),D0.
    static void MoveByte() {
        const uint32_t displacement = Board::FetchWord();
        const uint32_t value = Board::template Read<1>(A(2) + SignExtend16(displacement));
        D(0) = (D(0) & ~0xFFu) | value;
        cpu68.flagN = value >> 7;
        cpu68.flagZ = value == 0;
        cpu68.flagV = 0;
        cpu68.flagC = 0;
    }

    // The subroutine that moves a signed step towards zero by a byte of the caller's frame table.
    static void CallFrame() {
        const uint32_t sp = A(7);
        const uint32_t frame = Board::ReadLong(sp + 8); // the caller's arguments, seen before D2 is pushed
        int16_t d1 = int16_t(Board::ReadWord(sp + 6));
        if (d1 < 0) {
            const uint32_t a0 = frame + (uint32_t(-d1) & 0xF0);
            A(0) = a0;
            const int16_t d0 = int16_t(Board::ReadByte(a0));
            d1 = int16_t(d1 + d0);
            if (d1 > 0)
                d1 = 0;
        } else if (d1 > 0) {
            const uint32_t a0 = frame + (uint32_t(d1) & 0xF0);
            A(0) = a0;
            const int16_t d0 = int16_t(Board::ReadByte(a0));
            d1 = int16_t(d1 - d0);
            if (d1 < 0)
                d1 = 0;
        }
        D(0) = D(1) = uint32_t(int32_t(d1));
        // Return from the replaced subroutine.
        Board::SetPC(Board::Pop32());
    }

    // The idle loop's test: the slice ends unless the game's RAM says there is work.
    static void IdleCheck() {
        Board::SetPC(kIdleCheckLoop);
        cpu68.clocks -= 4 * 6;
        const bool busy = Board::ReadByte(0xFFA93A) != 0 || Board::ReadByte(0xFFA93B) != 0 ||
                          Board::ReadByte(0xFFAC9C) != Board::ReadByte(0xFFAC9D) ||
                          Board::ReadByte(0xFFACFF) != Board::ReadByte(0xFFACFE);
        if (!busy)
            cpu68.clocks = -1;
    }
};
