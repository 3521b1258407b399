; The demo disc's Corvadine program ("corvadi.dat" of Q1.SR): six interrupts a frame through the vector
; words at 8, 0Ah and 0Eh, the palette in its odd/even pairs, a background map with mirrored cells, a
; line of characters, scrolling through OUT 84h-86h, moving sprites with flips and a window sprite, the
; lamps and a music command through OUT 4, sound commands through OUT 1Dh-1Fh and the strobe OUT 1Ch,
; and the CALL at 07B7h that the board does not make.
;
; Assembled with pasmo; the disc generator takes 0000h-DFFFh.

IRQCNT  EQU 0F000h      ; interrupts taken (16 bits)
FRAME   EQU 0F002h      ; frames run by the main loop
HOOKOK  EQU 0F003h      ; 5Ah: the CALL at 07B7h was not made and left Z set; 0EEh: it was made
MBOX    EQU 0F004h      ; IN 0, IN 1, IN 2 (steering), IN 2 (pedal) of the last frame
MAP     EQU 0E000h
CHARS   EQU 0E820h
SPRITES EQU 0F804h
PALETTE EQU 0FA00h

        INCLUDE "DiscZ80.inc"

        ORG 0000h
        DI
        LD SP,0F400h
        JP start

        ORG 0008h
        DW irq, irq, irq, irq

        ORG 0066h
        RET

        ORG 0200h
irq:
        COUNTIRQ
        RET

start:
        LD HL,MAP       ; every cell: tile (index AND 0BFh), bit 6 mirrors
        LD BC,0800h
map:    LD A,L          ; never 0FFh, which the renderer would leave undecoded
        XOR H
        AND 0FEh
        LD (HL),A
        INC HL
        DEC BC
        LD A,B
        OR C
        JR NZ,map
        LD HL,CHARS+32  ; row 1: characters 1-28
        LD B,28
        LD A,1
chr:    LD (HL),A
        INC A
        INC HL
        DJNZ chr
        LD A,1
        OUT (1Dh),A     ; the sound board mixes in
        LD A,01h
        OUT (4),A       ; music: the main piece
        JP 07B0h

        ORG 07B0h       ; the board skips this CALL with the flags of a zero result
        XOR A
        INC A           ; Z clear
        NOP
        NOP
        NOP
        NOP
        NOP
        CALL fail       ; at 07B7h
        LD A,5Ah
        JR Z,hooked
        LD A,0EEh
hooked: LD (HOOKOK),A
        EI
        JP main

fail:   LD A,0EEh
        LD (HOOKOK),A
        RET

main:                   ; wait for the six interrupts of a frame
        WAITIRQS 6
        LD HL,FRAME
        INC (HL)
        PUSH HL
        ; The palette every frame: the scheduler starts each frame from the palette it kept. 64 bytes:
        ; entries 0-31, a 9-bit colour each from an even and an odd store.
        FILLSTEP PALETTE, 64, 11h, 53
        POP HL
        LD A,(HL)
        OUT (84h),A     ; scroll: one backdrop line a frame
        ADD A,A
        OUT (86h),A     ; two pixels a frame to the side
        LD A,(HL)       ; one map cell a frame takes the frame number
        LD E,A
        LD D,0E0h
        AND 0FEh
        LD (DE),A
        LD IX,SPRITES   ; sprites 0-5: x moves, flips by number, code n + 1; sprite 6 a window
        LD B,6
        LD C,0
spr:    LD A,(FRAME)
        ADD A,C
        ADD A,C
        ADD A,C
        ADD A,30h
        LD (IX+0),A
        LD A,C
        RLCA
        RLCA
        RLCA
        RLCA
        AND 30h
        LD (IX+1),A
        LD A,C
        INC A
        LD (IX+2),A
        LD A,C
        ADD A,A
        ADD A,A
        ADD A,A
        ADD A,A
        ADD A,40h
        LD (IX+3),A
        INC IX
        INC IX
        INC IX
        INC IX
        INC C
        DJNZ spr
        LD A,(FRAME)
        ADD A,A
        LD (IX+0),A
        LD (IX+1),0
        LD (IX+2),99h
        LD (IX+3),70h
        LD A,(FRAME)    ; a lamp a frame, on and off by turns
        RRCA
        RRCA
        AND 08h
        LD B,A
        LD A,(FRAME)
        AND 03h
        OR B
        OR 10h
        OUT (4),A
        IN A,(0)
        LD (MBOX),A
        IN A,(1)
        LD (MBOX+1),A
        LD A,90h        ; port 2 shows the steering value
        OUT (4),A
        IN A,(2)
        LD (MBOX+2),A
        LD A,10h        ; and now the pedal
        OUT (4),A
        IN A,(2)
        LD (MBOX+3),A
        LD A,(FRAME)    ; sound commands every 8 frames
        AND 07h
        JR NZ,nosnd
        LD A,(FRAME)
        OUT (1Dh),A     ; chip 1 tone period
        LD A,0Fh
        OUT (1Eh),A     ; chip 1 level
        LD A,(FRAME)
        CPL
        OUT (1Fh),A     ; chip 2 tone period
        LD A,0Ch
        OUT (1Ch),A     ; the strobe; chip 2 level
nosnd:  JP main

        ORG 13BCh       ; copied to 0F42Bh by the board
        DB "CORVADINE DEMO"
