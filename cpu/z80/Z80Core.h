// The Z80 interpreter: one core, four builds (Z80State.h). This header is the map of the core: the public
// operations first, then every instruction handler grouped by the file that holds it.
//
// A board plugs in by owning a Z80State for its build, pointing `mem` at its 64 KB image, binding its hooks
// (maze: write/portIn/portOut; main CPU: romTop, paletteBase, paletteMask, paletteWrite, portIn, portOut,
// callHookA/B), installing its frame list in `sliceList`, and calling z80Reset and z80RunFrame (or
// z80RunSoundSlice for the sound CPU). Z80Bus.h holds the memory and port access of each build's policy,
// Z80Alu.h the flag arithmetic that every handler uses.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Z80State.h"

// --- Z80Core.cpp: run loop, slices, interrupts, reset -------------------------------------------------
template <class B> void z80Reset(Z80State &s);
// Runs the frame installed in s.sliceList until its terminating slice (cycles word 0).
template <class B> void z80RunFrame(Z80State &s);
// Sound CPU: one slice of kZ80SoundSliceCycles T-states, then the interrupt at the vector word at 0xF010.
void z80RunSoundSlice(Z80State &s);
constexpr int32_t kZ80SoundSliceCycles = 2593;
constexpr uint16_t kZ80SoundVector = 0xF010;
// Applies the build's interrupt rule for a slice end with the slice's value.
template <class B> void z80SliceEnd(Z80State &s, uint16_t value);
// Runs instructions while the counter is zero or more (one slice's body).
template <class B> void z80Execute(Z80State &s);

// --- Z80Decode.cpp: the nine dispatch pages -----------------------------------------------------------
// A handler gets the state positioned after its opcode byte (after d in the DD CB / FD CB pages) and the
// opcode byte itself, performs the instruction and charges its T-states.
using Z80Handler = void (*)(Z80State &s, uint8_t op);
using Z80Page = std::array<Z80Handler, 256>;
enum Z80PageId : int {
    kZ80PagePlain,
    kZ80PageCB,
    kZ80PageED,
    kZ80PageDD,
    kZ80PageDDCB,
    kZ80PageDDED,
    kZ80PageFD,
    kZ80PageFDCB,
    kZ80PageFDED,
    kZ80PageCount
};
// The nine pages of a build (z80DispatchTables), built at compile time.
template <class B> struct Z80Dispatch { static const std::array<Z80Page, kZ80PageCount> tables; };
extern template struct Z80Dispatch<Z80MazeBuild>;
extern template struct Z80Dispatch<Z80MainBuild>;
extern template struct Z80Dispatch<Z80SoundBuild>;
extern template struct Z80Dispatch<Z80TestBuild>;

template <class B> struct Z80PrefixOps {
    static void Cb(Z80State &, uint8_t);                       // CB: select the CB page
    static void Ed(Z80State &, uint8_t);                       // ED: select the ED page
    template <int X> static void Index(Z80State &, uint8_t);   // DD / FD
    template <int X> static void IndexCb(Z80State &, uint8_t); // DD CB d op
    template <int X> static void IndexEd(Z80State &, uint8_t); // DD ED op
    static void DropPrefix(Z80State &, uint8_t);               // DD/FD before an opcode without an index form
    static void EdUndefined(Z80State &, uint8_t);              // ED opcode that the page does not define
};

// --- Z80Load.cpp: 8- and 16-bit loads, exchanges, stack ------------------------------------------------
template <class B> struct Z80LoadOps {
    static void Nop(Z80State &, uint8_t);
    static void LdRR(Z80State &, uint8_t);    // LD r,r'
    static void LdRHl(Z80State &, uint8_t);   // LD r,(HL)
    static void LdHlR(Z80State &, uint8_t);   // LD (HL),r
    static void LdRN(Z80State &, uint8_t);    // LD r,n
    static void LdHlN(Z80State &, uint8_t);   // LD (HL),n
    static void LdAInd(Z80State &, uint8_t);  // LD A,(BC) / LD A,(DE)
    static void LdIndA(Z80State &, uint8_t);  // LD (BC),A / LD (DE),A
    static void LdANn(Z80State &, uint8_t);   // LD A,(nn)
    static void LdNnA(Z80State &, uint8_t);   // LD (nn),A
    static void LdRrNn(Z80State &, uint8_t);  // LD rr,nn
    static void LdHlMem(Z80State &, uint8_t); // LD HL,(nn)
    static void LdMemHl(Z80State &, uint8_t); // LD (nn),HL
    static void LdSpHl(Z80State &, uint8_t);
    static void Push(Z80State &, uint8_t);
    static void Pop(Z80State &, uint8_t);
    static void ExAf(Z80State &, uint8_t);
    static void Exx(Z80State &, uint8_t);
    static void ExDeHl(Z80State &, uint8_t);
    static void ExSpHl(Z80State &, uint8_t);
    static void EdLdMemRr(Z80State &, uint8_t); // ED: LD (nn),rr
    static void EdLdRrMem(Z80State &, uint8_t); // ED: LD rr,(nn)
};

// --- Z80Arith.cpp: 8-bit ALU, INC/DEC, 16-bit arithmetic, accumulator operations ------------------------
// One instance per ALU operation (Op: ADD ADC SUB SBC AND XOR OR CP), so that no handler has to branch
// on the operation at run time.
template <class B, int Op> struct Z80AluOps {
    static void R(Z80State &, uint8_t);  // op A,r
    static void Hl(Z80State &, uint8_t); // op A,(HL)
    static void N(Z80State &, uint8_t);  // op A,n
};
template <class B> struct Z80ArithOps {
    static void IncR(Z80State &, uint8_t);
    static void DecR(Z80State &, uint8_t);
    static void IncHl(Z80State &, uint8_t); // INC (HL)
    static void DecHl(Z80State &, uint8_t); // DEC (HL)
    static void IncRr(Z80State &, uint8_t);
    static void DecRr(Z80State &, uint8_t);
    static void AddHlRr(Z80State &, uint8_t);
    static void RotateA(Z80State &, uint8_t); // RLCA RRCA RLA RRA
    static void Daa(Z80State &, uint8_t);
    static void Cpl(Z80State &, uint8_t);
    static void Scf(Z80State &, uint8_t);
    static void Ccf(Z80State &, uint8_t);
    static void Neg(Z80State &, uint8_t);     // ED
    static void AdcHlRr(Z80State &, uint8_t); // ED
    static void SbcHlRr(Z80State &, uint8_t); // ED
    static void Rrd(Z80State &, uint8_t);     // ED
    static void Rld(Z80State &, uint8_t);     // ED
};

// --- Z80Bits.cpp: the CB page (also the register forms of DD CB / FD CB on B C D E A) ----------------------
template <class B> struct Z80BitOps {
    static void ShiftR(Z80State &, uint8_t);  // RLC..SRL r
    static void ShiftHl(Z80State &, uint8_t); // RLC..SRL (HL)
    static void BitR(Z80State &, uint8_t);
    static void BitHl(Z80State &, uint8_t);
    static void ResSetR(Z80State &, uint8_t);  // RES / SET b,r
    static void ResSetHl(Z80State &, uint8_t); // RES / SET b,(HL)
};

// --- Z80Jump.cpp: jumps, calls, returns, restarts, HALT -------------------------------------------------
template <class B> struct Z80JumpOps {
    static void Jp(Z80State &, uint8_t);
    static void JpCc(Z80State &, uint8_t);
    static void JpHl(Z80State &, uint8_t);
    static void Jr(Z80State &, uint8_t);
    static void JrCc(Z80State &, uint8_t);
    static void Djnz(Z80State &, uint8_t);
    static void Call(Z80State &, uint8_t); // includes the main-CPU call-site bypass
    static void CallCc(Z80State &, uint8_t);
    static void Ret(Z80State &, uint8_t);
    static void RetCc(Z80State &, uint8_t);
    static void Rst(Z80State &, uint8_t);
    static void Halt(Z80State &, uint8_t); // a call to 0x0066
    static void Retn(Z80State &, uint8_t); // ED: RETN / RETI
};

// --- Z80Control.cpp: interrupt control and the I and R registers ----------------------------------------
template <class B> struct Z80ControlOps {
    static void Di(Z80State &, uint8_t);
    static void Ei(Z80State &, uint8_t);
    static void Im(Z80State &, uint8_t);   // ED: IM 0/1/2
    static void LdIA(Z80State &, uint8_t); // ED: LD I,A
    static void LdRA(Z80State &, uint8_t); // ED: LD R,A
    static void LdAI(Z80State &, uint8_t); // ED: LD A,I
    static void LdAR(Z80State &, uint8_t); // ED: LD A,R
};

// --- Z80Io.cpp: port instructions ------------------------------------------------------------------------
template <class B> struct Z80IoOps {
    static void OutNA(Z80State &, uint8_t); // OUT (n),A
    static void InAN(Z80State &, uint8_t);  // IN A,(n)
    static void InRC(Z80State &, uint8_t);  // ED: IN r,(C)
    static void OutCR(Z80State &, uint8_t); // ED: OUT (C),r
};

// --- Z80Block.cpp: block transfer, compare and I/O, single and repeating ---------------------------------
template <class B> struct Z80BlockOps {
    static void Ldi(Z80State &, uint8_t);  // LDI / LDD
    static void Ldir(Z80State &, uint8_t); // LDIR / LDDR
    static void Cpi(Z80State &, uint8_t);  // CPI / CPD
    static void Cpir(Z80State &, uint8_t); // CPIR / CPDR
    static void Ini(Z80State &, uint8_t);  // INI / IND
    static void Inir(Z80State &, uint8_t); // INIR / INDR
    static void Outi(Z80State &, uint8_t); // OUTI / OUTD
    static void Otir(Z80State &, uint8_t); // OTIR / OTDR
};

// --- Z80Index.cpp: the DD / FD pages and their CB and ED pages (X = 0 for IX, 1 for IY) ------------------
template <class B, int X> struct Z80IndexOps {
    static void AddRr(Z80State &, uint8_t);    // ADD IX,rr
    static void LdNn(Z80State &, uint8_t);     // LD IX,nn
    static void LdMemIdx(Z80State &, uint8_t); // LD (nn),IX
    static void LdIdxMem(Z80State &, uint8_t); // LD IX,(nn)
    static void Inc(Z80State &, uint8_t);      // INC IX
    static void Dec(Z80State &, uint8_t);      // DEC IX
    static void IncHalf(Z80State &, uint8_t);  // INC IXh / IXl
    static void DecHalf(Z80State &, uint8_t);  // DEC IXh / IXl
    static void LdHalfN(Z80State &, uint8_t);  // LD IXh,n / LD IXl,n
    static void IncMem(Z80State &, uint8_t);   // INC (IX+d)
    static void DecMem(Z80State &, uint8_t);   // DEC (IX+d)
    static void LdMemN(Z80State &, uint8_t);   // LD (IX+d),n
    static void LdRR(Z80State &, uint8_t);     // LD between registers where H, L name IXh, IXl
    static void LdRMem(Z80State &, uint8_t);   // LD r,(IX+d)
    static void LdMemR(Z80State &, uint8_t);   // LD (IX+d),r
    static void AluHalf(Z80State &, uint8_t);  // ADD..CP A,IXh / IXl
    static void AluMem(Z80State &, uint8_t);   // ADD..CP A,(IX+d)
    static void Pop(Z80State &, uint8_t);
    static void Push(Z80State &, uint8_t);
    static void ExSp(Z80State &, uint8_t); // EX (SP),IX
    static void Jp(Z80State &, uint8_t);   // JP (IX)
    static void ExDe(Z80State &, uint8_t); // EX DE,IX
    static void LdSp(Z80State &, uint8_t); // LD SP,IX
    // DD CB d op (the operand address is in s.indexAddress)
    static void CbShiftHalf(Z80State &, uint8_t); // on IXh / IXl
    static void CbBitHalf(Z80State &, uint8_t);
    static void CbResSetHalf(Z80State &, uint8_t);
    static void CbShiftMem(Z80State &, uint8_t); // on (IX+d)
    static void CbBitMem(Z80State &, uint8_t);
    static void CbResSetMem(Z80State &, uint8_t);
    // DD ED op
    static void EdInHalf(Z80State &, uint8_t);   // IN IXh,(C) / IN IXl,(C)
    static void EdOutHalf(Z80State &, uint8_t);  // OUT (C),IXh / OUT (C),IXl
    static void EdSbc(Z80State &, uint8_t);      // SBC IX,rr
    static void EdAdc(Z80State &, uint8_t);      // ADC IX,rr
    static void EdLdMemIdx(Z80State &, uint8_t); // LD (nn),IX
    static void EdLdIdxMem(Z80State &, uint8_t); // LD IX,(nn)
};

// --- Z80Disasm.cpp: text for failure messages and traces -------------------------------------------------
// Disassembles the instruction at address; *length (when given) receives its size in bytes.
std::string z80Disassemble(const uint8_t *mem, uint16_t address, int *length = nullptr);
