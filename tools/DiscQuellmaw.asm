; The demo disc's maze-board program ("game1.inf" of MAW.sr). It exercises the board the way the game does:
; IM 2 with the vector set through OUT 0Dh, an interrupt counter, the colour registers, split and line
; count, every screen-write mode and one pattern transfer, the input ports drawn on screen, effect
; triggers and speech, a shimmer band through the line latches, and a high-score table at 0D304h.
;
; Assembled with pasmo; the disc generator cuts 0000h-3FFFh and 8000h-AFFFh out of the binary.

IRQCNT  EQU 0C000h      ; interrupts taken (16 bits)
LASTIRQ EQU 0C002h      ; low byte of IRQCNT when the main loop last ran
FRM     EQU 0C003h      ; frames run by the main loop (8 bits)
MBOX    EQU 0C010h      ; IN 10h-13h of this frame
PRESS0  EQU 0C014h      ; inputs of pad 0 (port 12h) ever pressed, active high
PRESS1  EQU 0C015h      ; the same for pad 1 (port 11h)
INTC1   EQU 0C016h      ; intercept after the OR test
INTC2   EQU 0C017h      ; intercept after the XOR test
SCORE   EQU 0C018h      ; player 1 score / 100 in BCD: +0 thousands|hundreds, +1 100k|10k
FXADDR  EQU 0C01Ah      ; trigger byte set by the last effect start
P2      EQU 0D000h
P1      EQU 0D001h
CREDITS EQU 0D03Ch
TRIG    EQU 0D240h
TABLE   EQU 0D304h      ; 2 boards x 5 ranks x 2 bytes

        INCLUDE "DiscZ80.inc"

        ORG 0000h
        DI
        LD SP,0F000h
        JP start

        ORG 0066h       ; HALT lands here as a call
        RET

        ORG 0100h
start:  IM 2
        LD A,3Fh
        LD I,A
        LD A,0F0h
        OUT (0Dh),A     ; vector word at 3FF0h
        EI
        LD HL,TRIG
        LD (FXADDR),HL
        ; colour registers 7 down to 0 through the counting port
        LD HL,colours
        LD B,8
col:    LD A,(HL)
        OUT (0Bh),A
        INC HL
        DJNZ col
        LD A,0FFh
        OUT (03h),A     ; and one register directly
        LD A,0Ah
        OUT (09h),A     ; 10 column pairs on registers 4-7
        LD A,204
        OUT (0Ah),A
        LD A,12h
        OUT (18h),A     ; tone registers: stored only
        OUT (58h),A
        ; records 1 and 3 switched off (end at the latched line), 0 and 2 stay
        XOR A
        OUT (0Fh),A
        OUT (0Fh),A
        LD A,7
        IN A,(15h)
        LD A,11
        IN A,(15h)
        CALL drawtests
        ; main loop: one pass per interrupt
main:   LD A,(IRQCNT)
        LD B,A
        LD A,(LASTIRQ)
        CP B
        JR Z,main
        LD A,B
        LD (LASTIRQ),A
        CALL frame
        JR main

isr:
        COUNTIRQ
        RETI

; ---- one frame of work ----
frame:  LD HL,FRM
        INC (HL)
        ; inputs into the mailbox
        LD HL,MBOX
        IN A,(10h)
        LD (HL),A
        INC HL
        IN A,(11h)
        LD (HL),A
        INC HL
        IN A,(12h)
        LD (HL),A
        INC HL
        LD HL,0
        IN A,(13h)
        LD (MBOX+3),A
        ; inputs ever pressed
        LD A,(MBOX+2)
        CPL
        AND 2Fh
        LD HL,PRESS0
        OR (HL)
        LD (HL),A
        LD A,(MBOX+1)
        CPL
        AND 2Fh
        LD HL,PRESS1
        OR (HL)
        LD (HL),A
        ; the mailbox on screen: lines 190-193, then the interrupt count on line 196
        XOR A
        OUT (0Ch),A
        LD DE,MBOX
        LD HL,190*80+4
        LD B,4
mb:     LD A,(DE)
        PUSH BC
        PUSH HL
        CALL drawbits
        POP HL
        POP BC
        LD A,L
        ADD A,80
        LD L,A
        JR NC,mb1
        INC H
mb1:    INC DE
        DJNZ mb
        LD HL,196*80+4
        LD A,(IRQCNT+1)
        CALL drawbits
        LD HL,196*80+14
        LD A,(IRQCNT)
        CALL drawbits
        ; pressed inputs as digits in board 1, ranks 4 (pad 0) and 3 (pad 1)
        LD A,(PRESS0)
        LD HL,TABLE+18
        CALL digits
        LD A,(PRESS1)
        LD HL,TABLE+16
        CALL digits
        ; START: the module writes credits; the program takes them and puts player 1 in
        LD A,(CREDITS)
        OR A
        JR Z,nostart
        XOR A
        LD (CREDITS),A
        LD A,1
        LD (P1),A
nostart:
        LD A,(P1)
        OR A
        JR Z,noscore
        LD A,(SCORE)
        ADD A,1
        DAA
        LD (SCORE),A
        LD A,(SCORE+1)
        ADC A,0
        DAA
        LD (SCORE+1),A
        ; a better score goes into board 0 rank 0
        LD HL,TABLE+1
        LD A,(SCORE+1)
        CP (HL)
        JR C,noscore
        JR NZ,better
        DEC HL
        LD A,(SCORE)
        CP (HL)
        JR C,noscore
        JR Z,noscore
better: LD HL,(SCORE)
        LD (TABLE),HL
noscore:
        ; board 1 rank 0 holds 12,300 unless something else is there
        LD HL,(TABLE+10)
        LD A,H
        OR L
        JR NZ,keep
        LD HL,0123h
        LD (TABLE+10),HL
keep:
        CALL effects
        CALL band
        CALL bar
        RET

; effect (FRM / 32) mod 28 starts on frames 0 mod 32 and its bit is cleared the frame after;
; every 64 frames, 16 frames in, a speech phrase
effects:
        LD A,(FRM)
        AND 1Fh
        JR Z,fxon
        CP 1
        JR Z,fxoff
        CP 16
        RET NZ
        LD A,(FRM)
        AND 20h
        RET NZ
        LD A,(FRM)
        RLCA
        RLCA
        AND 3
        ADD A,A
        ADD A,12        ; phrases 6, 7, 8, 9
        LD E,A
        LD HL,9476h
        IN A,(13h)
        LD HL,0
        RET
fxon:   CALL fxbit      ; HL = trigger byte, A = mask
        LD (HL),A
        LD (FXADDR),HL
        RET
fxoff:  LD HL,(FXADDR)
        LD (HL),0
        RET
fxbit:  LD A,(FRM)
        RLCA
        RLCA
        RLCA
        AND 7           ; FRM / 32
        LD C,A
        LD A,(IRQCNT+1)
        AND 3
        RLCA
        RLCA
        RLCA            ; + 8 x (IRQCNT / 256 mod 4): every effect bit 0-27 comes up in time
        ADD A,C
        CP 28
        JR C,fx1
        SUB 28
fx1:    LD C,A
        AND 7
        LD B,A
        LD A,C
        RRCA
        RRCA
        RRCA
        AND 3
        LD HL,TRIG
        ADD A,L
        LD L,A
        LD A,1
        INC B
fx2:    DEC B
        RET Z
        ADD A,A
        JR fx2

; record 2 shimmers between lines 100 and 150 (start and end taken from the previous latch)
band:   LD A,100
        OUT (0Fh),A
        OUT (0Fh),A
        LD A,8
        IN A,(15h)
        LD A,150
        OUT (0Fh),A
        OUT (0Fh),A
        LD A,9
        IN A,(15h)
        RET

; a bar shifted by FRM mod 4 pixels moves along line 170
bar:    XOR A
        OUT (0Ch),A
        LD HL,170*80
        LD B,80
bar1:   LD (HL),0
        INC HL
        DJNZ bar1
        LD A,(FRM)
        AND 3
        OUT (0Ch),A
        LD A,(FRM)
        RRCA
        RRCA
        AND 3Fh
        LD E,A
        LD D,0
        LD HL,170*80
        ADD HL,DE
        LD (HL),0FFh
        INC HL
        LD (HL),0AAh
        INC HL
        LD (HL),55h
        INC HL
        LD (HL),0
        XOR A
        OUT (0Ch),A
        RET

; A's bits 7..0 as 8 screen bytes from HL: 0FFh for a 1, 55h for a 0
drawbits:
        LD C,A
        LD B,8
db1:    LD A,55h
        RLC C
        JR NC,db2
        LD A,0FFh
db2:    LD (HL),A
        INC HL
        DJNZ db1
        RET

; bits 0-3 of A as four BCD digits 0/1: +0 = bit0|bit1, +1 = bit2|bit3
digits: LD C,A
        LD A,C
        AND 1
        RLCA
        RLCA
        RLCA
        RLCA
        LD B,A
        LD A,C
        RRCA
        AND 1
        OR B
        LD (HL),A
        INC HL
        LD A,C
        RRCA
        RRCA
        AND 1
        RLCA
        RLCA
        RLCA
        RLCA
        LD B,A
        LD A,C
        RRCA
        RRCA
        RRCA
        AND 1
        OR B
        LD (HL),A
        RET

; ---- the screen-write modes, once ----
drawtests:
        ; plain writes: lines 8-11, every pixel value
        XOR A
        OUT (0Ch),A
        LD HL,8*80
        LD C,4
pl1:    LD B,40
pl2:    LD A,B
        AND 7
        LD E,A
        LD D,0
        PUSH HL
        LD HL,plain
        ADD HL,DE
        LD A,(HL)
        POP HL
        LD (HL),A
        INC HL
        DJNZ pl2
        LD DE,40
        ADD HL,DE
        DEC C
        JR NZ,pl1
        ; expand: 1 -> colour 3, 0 -> colour 1; two writes per source byte
        LD A,08h
        OUT (0Ch),A
        LD A,0Dh
        OUT (19h),A
        LD HL,20*80
        LD B,16
ex1:    LD A,0A5h
        LD (HL),A
        INC HL
        LD (HL),A
        INC HL
        DJNZ ex1
        ; shifts by 1, 2 and 3 pixels across bytes (lines 24, 26, 28)
        LD HL,24*80
        LD C,1
sh1:    LD A,C
        OUT (0Ch),A
        LD B,8
sh2:    LD (HL),0E7h
        INC HL
        LD (HL),0
        INC HL
        DJNZ sh2
        LD DE,160-16
        ADD HL,DE
        INC C
        LD A,C
        CP 4
        JR NZ,sh1
        ; flop, line 30
        LD A,40h
        OUT (0Ch),A
        LD HL,30*80
        LD B,16
fl1:    LD (HL),0E4h
        INC HL
        DJNZ fl1
        ; OR with intercept over 33h (line 32), then XOR
        XOR A
        OUT (0Ch),A
        LD HL,32*80
        LD B,16
or0:    LD (HL),33h
        INC HL
        DJNZ or0
        IN A,(08h)
        LD A,10h
        OUT (0Ch),A
        LD HL,32*80
        LD (HL),0C0h
        INC HL
        LD (HL),03h
        IN A,(08h)
        LD (INTC1),A
        LD A,20h
        OUT (0Ch),A
        INC HL
        LD (HL),0FFh
        INC HL
        LD (HL),0Fh
        IN A,(08h)
        LD (INTC2),A
        ; flop, shift and OR together (line 34)
        LD A,51h
        OUT (0Ch),A
        LD HL,34*80
        LD B,16
cm1:    LD (HL),1Bh
        INC HL
        DJNZ cm1
        XOR A
        OUT (0Ch),A
        LD HL,36*80+4
        LD A,(INTC1)
        CALL drawbits
        LD HL,36*80+14
        LD A,(INTC2)
        CALL drawbits
        ; one pattern transfer: 8 x 16 bytes from 8000h to line 154, byte 40
        XOR A
        OUT (78h),A
        LD A,80h
        OUT (79h),A
        LD A,2Ch        ; destination up, source step, flush
        OUT (7Ah),A
        LD A,72
        OUT (7Bh),A
        LD A,30h
        OUT (7Ch),A
        LD A,8
        OUT (7Dh),A
        LD A,15
        OUT (7Eh),A
        XOR A
        OUT (0Ch),A
        RET

plain:  DB 1Bh, 0E4h, 0FFh, 0AAh, 55h, 00h, 0C3h, 3Ch
colours:
        DB 0FFh, 26h, 0E6h, 07h, 3Fh, 5Eh, 0A6h, 00h

        ORG 3FF0h
        DW isr

; ---- second program part: the pattern the transfer copies ----
        ORG 8000h
pattern:
        DB 0FFh, 0FFh, 0FFh, 0FFh, 0FFh, 0FFh, 0FFh, 0FFh
        DB 0C0h, 00h, 00h, 00h, 00h, 00h, 00h, 03h
        DB 0C0h, 15h, 55h, 55h, 55h, 55h, 54h, 03h
        DB 0C0h, 2Ah, 0AAh, 0AAh, 0AAh, 0AAh, 0A8h, 03h
        DB 0C0h, 3Fh, 0FFh, 0FFh, 0FFh, 0FFh, 0FCh, 03h
        DB 0C0h, 1Bh, 1Bh, 1Bh, 1Bh, 1Bh, 1Bh, 03h
        DB 0C0h, 0E4h, 0E4h, 0E4h, 0E4h, 0E4h, 0E4h, 03h
        DB 0C0h, 00h, 00h, 00h, 00h, 00h, 00h, 03h
        DB 0C0h, 00h, 00h, 00h, 00h, 00h, 00h, 03h
        DB 0C0h, 0E4h, 0E4h, 0E4h, 0E4h, 0E4h, 0E4h, 03h
        DB 0C0h, 1Bh, 1Bh, 1Bh, 1Bh, 1Bh, 1Bh, 03h
        DB 0C0h, 3Fh, 0FFh, 0FFh, 0FFh, 0FFh, 0FCh, 03h
        DB 0C0h, 2Ah, 0AAh, 0AAh, 0AAh, 0AAh, 0A8h, 03h
        DB 0C0h, 15h, 55h, 55h, 55h, 55h, 54h, 03h
        DB 0C0h, 00h, 00h, 00h, 00h, 00h, 00h, 03h
        DB 0FFh, 0FFh, 0FFh, 0FFh, 0FFh, 0FFh, 0FFh, 0FFh
        ORG 0AFFFh
        DB 0
        END
