; The demo disc's Thuldra program ("thuldra.dat" of Q1.SR): six interrupts a frame, the palette window,
; a tile map of flipped and banked tiles that changes a cell a frame, sprites with flips, colour banks and
; see-through pixels, sample commands through the OUT (06h),A at 05B9h, and the CALL at 0120h that the
; board does not make.
;
; Assembled with pasmo; the disc generator takes 0000h-DFFFh.

IRQCNT  EQU 0E000h      ; interrupts taken (16 bits)
FRAME   EQU 0E002h      ; frames run by the main loop
HOOKOK  EQU 0E003h      ; 5Ah: the CALL at 0120h was not made and left Z set
MBOX    EQU 0E004h      ; IN 0-4 of the last frame
SAMPLE  EQU 0E61Dh      ; the sample code the sample command plays
SPRITES EQU 0E804h
PALETTE EQU 0EC00h
TILES   EQU 0F000h

        INCLUDE "DiscZ80.inc"

        ORG 0000h
        DI
        LD SP,0E600h
        JP start

        ORG 0008h
        DW irq, irq, irq, irq

        ORG 0066h
        RET

        ORG 0118h       ; the board skips this CALL with the flags of a zero result
hook:   XOR A
        INC A           ; Z clear
        NOP
        NOP
        NOP
        NOP
        NOP
        NOP
        CALL fail       ; at 0120h
        LD A,5Ah
        JR Z,hooked
        LD A,0EEh
hooked: LD (HOOKOK),A
        EI
        JP main

fail:   LD A,0EEh
        LD (HOOKOK),A
        RET

        ORG 0200h
irq:
        COUNTIRQ
        RET

start:
        LD HL,TILES     ; 960 cells: tile = cell number, attributes cycling through flips and banks
        LD BC,960
        LD D,0
til:    LD (HL),C
        INC HL
        LD A,D
        AND 3Fh
        LD (HL),A
        INC HL
        INC D
        DEC BC
        LD A,B
        OR C
        JR NZ,til
        JP hook

main:
        WAITIRQS 6
        LD HL,FRAME
        INC (HL)
        PUSH HL
        ; The palette every frame: the scheduler starts each frame from the palette it kept. 128 bytes:
        ; entries 64-127.
        FILLSTEP PALETTE, 128, 23h, 29
        POP HL
        LD A,(HL)       ; one tile cell a frame changes
        LD E,A
        LD D,0F1h
        LD (DE),A
        LD IX,SPRITES   ; sprites 0-5 moving, with flips and banks; sprite 5 uses see-through pixels
        LD B,6
        LD C,0
spr:    LD A,C
        ADD A,A
        ADD A,A
        ADD A,A
        ADD A,A
        ADD A,60h
        LD (IX+0),A     ; y
        LD A,C
        RLCA
        RLCA
        RLCA
        RLCA
        AND 30h
        OR C
        AND 33h
        LD (IX+1),A     ; flips and bank
        LD A,C
        ADD A,10h
        LD (IX+2),A     ; code
        LD A,(FRAME)
        ADD A,C
        ADD A,C
        ADD A,20h
        LD (IX+3),A     ; x
        INC IX
        INC IX
        INC IX
        INC IX
        INC C
        DJNZ spr
        IN A,(0)
        LD (MBOX),A
        IN A,(1)
        LD (MBOX+1),A
        IN A,(2)
        LD (MBOX+2),A
        IN A,(3)
        LD (MBOX+3),A
        IN A,(4)
        LD (MBOX+4),A
        LD A,(FRAME)    ; a sample every 16 frames: codes 10h-13h in turn
        AND 0Fh
        JR NZ,nosnd
        LD A,(FRAME)
        RRCA
        RRCA
        RRCA
        RRCA
        AND 03h
        ADD A,10h
        LD (SAMPLE),A
        CALL play
nosnd:  JP main

        ORG 05B7h
play:   LD A,0
        OUT (06h),A     ; at 05B9h: the board plays the code at 0E61Dh
        RET

        ORG 0662h       ; copied to 0E631h by the board
        DB 0,0,1,2,3,4,5,0,0,2,3,4,5,6,0,0,3,4,5,6,7
