// Handlers of the instruction families, as the table build registers them. Internal to the core.
#pragma once

#include "T11State.h"

// Generic names for the forms of one family: general (any destination mode), register destination.
struct T11Family {
    T11Handler general;
    T11Handler reg;
};

// T11Move.cpp
extern const T11Family t11Mov, t11Movb, t11Clr, t11Clrb, t11Sxt, t11Mfps, t11Mtps;

// T11Arith.cpp
extern const T11Family t11Add, t11Sub, t11Cmp, t11Cmpb;
extern const T11Family t11Inc, t11Incb, t11Dec, t11Decb, t11Neg, t11Negb;
extern const T11Family t11Adc, t11Adcb, t11Sbc, t11Sbcb, t11Tst, t11Tstb;
void t11SubPatch(T11State &s, uint16_t word);

// T11Logic.cpp
extern const T11Family t11Bit, t11Bitb, t11Bic, t11Bicb, t11Bis, t11Bisb, t11Xor, t11Com, t11Comb, t11Swab;
void t11BisbReply(T11State &s, uint16_t word);

// T11Shift.cpp
extern const T11Family t11Ror, t11Rorb, t11Rol, t11Rolb, t11Asr, t11Asrb, t11Asl, t11Aslb;

// T11Jump.cpp
// BR, BNE, BEQ, BGE, BLT, BGT, BLE, BPL, BMI, BHI, BLOS, BVC, BVS, BCC, BCS, in the order of their patterns.
extern const T11Handler t11Branches[15];
void t11BranchIdle(T11State &s, uint16_t word);
void t11BgtIdle(T11State &s, uint16_t word);
void t11Jmp(T11State &s, uint16_t word);
void t11Jsr(T11State &s, uint16_t word);
void t11Rts(T11State &s, uint16_t word);
void t11RtsPc(T11State &s, uint16_t word);
void t11Sob(T11State &s, uint16_t word);
void t11Rti(T11State &s, uint16_t word);

// T11Status.cpp
void t11ClearFlags(T11State &s, uint16_t word);
void t11SetFlags(T11State &s, uint16_t word);
// Registered words without an effect (HALT, WAIT, traps, JMP Rn, ...); distinct from t11NullOpcode,
// which marks the words no registration covers.
void t11NoOperation(T11State &s, uint16_t word);
