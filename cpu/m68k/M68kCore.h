// The 68000 interpreter, one source for every module. A board derives from generic68<Board> and from
// Cpu68BoardBase<mask>, hiding the policy members its build changes (address mask, stored writes,
// predecode window, budget test frequency, catch-up meaning, extra opcodes and hooks, reset extras).
// The instruction handlers are the same code in every build. This header is the map of the core:
// operations are grouped by the file that holds them.
#pragma once

#include <cstdint>
#include <utility>

#include "M68kAlu.h"
#include "M68kBoard.h"
#include "M68kState.h"

template <class Board>
class generic68 {
public:
    // ---- M68kRun.h: construction, predecode, run loops, reset, interrupts ----
    generic68();
    static void BuildOpcodeTable();  // once per process
    static void BindState();
    static void Predecode();
    static void RunFrame();
    static void RunInstructions(int count);
    static int Step();  // single-step entry of the test build: one instruction through the table; cycles
    static void SetPC(uint32_t address);
    static void Reset();
    static void RequestInterrupt(int level);
    static void Interrupt(int level, int slot, bool fromCheck);
    static void CheckInterrupts();
    static void SetCycleTimer(int32_t cycles, int level);
    static uint32_t GetPC() { return cpu68.pc; }
    // Stops the processor until the next reset: the running slice and the frame end at once, later frames
    // and catch-ups run nothing and interrupts are not taken. The board hears of it once (HoldMachine).
    static void HoldProcessor(const char* text);
    static bool IsHeld() { return cpu68.held != 0; }
    static const char* HoldReason() { return cpu68.held ? cpu68.holdText : nullptr; }  // null: running
    static void InvalidatePredecode() { cpu68.predecoded = 0; }

    // ---- M68kDecode.h: opcode table ----
    static void SetOpcode(OpcodeHandler h, uint32_t opcode, int flag = 0);
    static void SetOpcodeMask(OpcodeHandler h, uint32_t match, uint32_t mask, int flag = 0);
    static void SetOpcodeMaskExcept(OpcodeHandler h, uint32_t match, uint32_t mask, uint32_t exceptMatch,
                                    uint32_t exceptMask, int flag = 0);
    static void SetOpcodeMaskSized(OpcodeHandler h, uint32_t match, uint32_t mask, int flag = 0);
    // The same for handlers known at compile time: the predecoded loop gets their chained variant.
    template <OpcodeHandler H> static void SetOpcode(uint32_t opcode);
    template <OpcodeHandler H> static void SetOpcodeMask(uint32_t match, uint32_t mask);
    template <OpcodeHandler H>
    static void SetOpcodeMaskExcept(uint32_t match, uint32_t mask, uint32_t exceptMatch, uint32_t exceptMask);
    template <OpcodeHandler H> static void SetOpcodeMaskSized(uint32_t match, uint32_t mask);
    template <OpcodeHandler H> static void Chained();
    static OpcodeHandler* ChainedTable() {
        static OpcodeHandler table[0x10000];
        return table;
    }
    static void RegisterAll();
    static void BadOpcode();
    static void RaiseError(const char* message);

    // ---- M68kBus.h: bus writes, extension words, operand readers, effective addresses ----
    M68K_HOT static void WriteByte(uint32_t address, uint32_t value);
    M68K_HOT static void WriteWord(uint32_t address, uint32_t value);
    M68K_HOT static void WriteLong(uint32_t address, uint32_t value);
    static void WriteByteMasked(uint32_t address, uint32_t value) { WriteByte(address, value); }
    static void WriteWordMasked(uint32_t address, uint32_t value) { WriteWord(address, value); }
    static void WriteLongMasked(uint32_t address, uint32_t value) { WriteLong(address, value); }
    template <int B>
    M68K_HOT static void Write(uint32_t address, uint32_t value);
    template <int B>
    M68K_HOT static uint32_t Read(uint32_t address);  // image read at the masked address, charging 4 or 8
    M68K_HOT static uint32_t FetchWord();             // one extension word, 4 cycles
    M68K_HOT static uint32_t FetchLong();             // two extension words, 8 cycles
    M68K_HOT static uint32_t IndexedAddress(uint32_t base);  // brief extension word; no charge
    template <int B>
    static uint32_t ReadOperand(uint32_t mode, uint32_t reg);
    static uint32_t ReadOperandByte(uint32_t mode, uint32_t reg) { return ReadOperand<1>(mode, reg); }
    static uint32_t ReadOperandWord(uint32_t mode, uint32_t reg) { return ReadOperand<2>(mode, reg); }
    static uint32_t ReadOperandLong(uint32_t mode, uint32_t reg) { return ReadOperand<4>(mode, reg); }
    static uint32_t EffectiveAddress(uint32_t mode, uint32_t reg, uint32_t size);
    static uint32_t EffectiveAddressByte(uint32_t mode, uint32_t reg) { return EffectiveAddress(mode, reg, 1); }
    static uint32_t EffectiveAddressWord(uint32_t mode, uint32_t reg) { return EffectiveAddress(mode, reg, 2); }
    static uint32_t EffectiveAddressLong(uint32_t mode, uint32_t reg) { return EffectiveAddress(mode, reg, 4); }
    template <int B>
    M68K_HOT static uint32_t DestinationAddress();  // from opcode bits 5-0, masked, kept in operandAddress
    M68K_HOT static void Push32(uint32_t value);
    M68K_HOT static uint32_t Pop32();

    // ---- M68kMove.h: MOVE, MOVEA, MOVEQ, LEA ----
    template <int B> static void OpMoveToMemory();
    template <int B> static void OpMoveToDn();
    template <int B> static void OpMoveA();
    static void OpMoveWordD0AbsLong();
    static void OpMoveq();
    static void OpLea();

    // ---- M68kStatus.h: SR, CCR, USP ----
    static void OpMoveToSr();
    static void OpMoveToCcr();
    static void OpMoveFromSrDn();
    static void OpMoveFromSrMemory();
    template <int Kind, bool WholeSr> static void OpImmediateToSr();  // Kind 0 OR, 1 AND, 2 EOR
    static void OpMoveToUsp();
    static void OpMoveFromUsp();
    static void WriteSr(uint32_t value);

    // ---- M68kArith.h: quick and address arithmetic, ADDX, compares, CLR, TST ----
    template <int B, bool Sub> static void OpQuickMemory();
    template <int B, bool Sub> static void OpQuickDn();
    template <bool Sub> static void OpQuickAn();
    template <int B, bool Sub> static void OpAddressArith();
    template <int B> static void OpAddxDn();
    template <int B> static void OpCmp();
    template <int B> static void OpCmpa();
    template <int B> static void OpCmpi();
    template <int B> static void OpCmpm();
    template <int B> static void OpClrMemory();
    template <int B> static void OpClrDn();
    template <int B> static void OpTst();
    static void OpTstByteAbsLong();

    // ---- M68kBranch.h: Bcc, BRA, BSR, DBcc, Scc, JMP, JSR ----
    template <int CC> static void OpBranch8();
    template <int CC> static void OpBranch16();
    template <int CC, int Reg> static void OpDbcc();  // one per counter register
    template <int CC> static void OpScc();
    static void OpJmp();
    static void OpJsr();
    static void OpJsrAbsLong();

    // ---- M68kBit.h: BTST, register and memory BCHG/BCLR/BSET, MOVEP, MOVES ----
    template <int Kind, bool Immediate> static void OpBitMemory();  // Kind 0 TST, 1 CHG, 2 CLR, 3 SET
    template <int Kind, bool Immediate> static void OpBitDn();
    static void OpMovep();
    static void OpMoves();

    // ---- M68kShift.h: shifts and rotates ----
    template <int Type, bool Left, int B, bool CountInRegister, int Count = 0, int Reg = -1>
    static void OpShiftRegister();
    template <int Type, bool Left> static void OpShiftMemory();

    // ---- M68kSystem.h: RESET, NOP, STOP, RTE, RTD, RTS, TRAPV, RTR ----
    static void OpReset();
    static void OpNop();
    static void OpStop();
    static void OpRte();
    static void OpRtd();
    static void OpRts();
    static void OpTrapv();
    static void OpRtr();

    // ---- M68kMulDiv.h ----
    static void OpMulu();
    static void OpMuls();
    static void OpDivu();
    static void OpDivs();

    // ---- M68kRegList.h: MOVEM, SWAP, EXT, EXG, LINK, UNLK, PEA ----
    template <int B> static void OpMovemToMemory();
    template <int B> static void OpMovemPredecrement();
    template <int B> static void OpMovemToRegisters();
    template <int B> static void OpMovemPostincrement();
    static void OpSwap();
    static void OpExtWord();
    static void OpExtLong();
    static void OpExgData();
    static void OpExgAddress();
    static void OpExgDataAddress();
    static void OpLink();
    static void OpUnlk();
    static void OpPea();

    // ---- M68kLogic.h: ADD, SUB, AND, OR, EOR, immediates, NEG, NOT, ABCD ----
    template <int Op, int B> static void OpEaToDn();         // Op: 0 OR, 1 AND, 2 SUB, 3 ADD, 4 EOR
    template <int Op, int B> static void OpDnToMemory();
    template <int Op, int B> static void OpEorDnDn();
    template <int Op, int B> static void OpImmediateMemory();
    template <int Op, int B, int Reg> static void OpImmediateDn();  // one per register
    template <bool Negate, int B> static void OpNegNotMemory();
    template <bool Negate, int B> static void OpNegNotDn();
    static void OpAbcd();
    template <int Op, int B> static uint32_t Combine(uint32_t d, uint32_t s);

    // ---- M68kFast.h: single-form handlers and program hooks ----
    static void OpFastMoveWordAnD0();     // 3010-3017
    static void OpFastMoveWordAbsDn();    // 3039 + Dn
    static void OpFastMoveWordA1A2();     // 3491
    static void OpFastMoveWordIndexD0();  // 3030
    static void OpFastMoveByteA0D0();     // 1010
    static void OpFastMoveByteA1D0();     // 1011
    static void OpFastMoveWordA0A1();     // 3290
    static void OpFastMoveLongA0Dn();     // 2010 + Dn
    static void OpFastMoveqZeroD0();      // 7000
    static void OpFastTstWordAbs();       // 4A79
    static void OpFastTstLongAbs();       // 4AB9
    template <uint32_t Address, int Extra> static void OpBranchCycleHook();  // 60F6 at one address
    template <uint32_t Address> static void OpSoundCallHook();               // 303B at one address
    static void RegisterFastHandlers();
};

#include "M68kBus.h"
#include "M68kRun.h"
#include "M68kDecode.h"
#include "M68kMove.h"
#include "M68kStatus.h"
#include "M68kArith.h"
#include "M68kBranch.h"
#include "M68kBit.h"
#include "M68kShift.h"
#include "M68kSystem.h"
#include "M68kMulDiv.h"
#include "M68kRegList.h"
#include "M68kLogic.h"
#include "M68kFast.h"
