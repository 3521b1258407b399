| The demo program of "drav.sr" for the ULTHANE board (Dravenhall's title). Like Ulthane's: the name in the
| playfield, timer 0 (one-shot, started at each frame) with its acknowledged level-2 interrupt, the BCLR frame wait and the watched MOVE.B
| sound command on cross; the sprite follows player 0's joystick byte. Each frame it calls the two sprite
| loops the board replaces by native routines (0x1F04 and 0x193C6): run as written they mark the mailbox,
| replaced they continue at 0x1F20 and 0x193E4, which count their calls.
|
| Mailbox (0x061000): +0 frames (long, level 1), +4 timer interrupts (long), +8 sprite X, +9 sprite Y,
| +10 previous port byte, +11 command index, +12 sound command byte, +13 frame flag (bit 0),
| +14 loop A continuations (word), +16 loop B continuations (word), +18 loops run as written (word).
        .equ    MAIL, 0x061000
        .equ    FLAG, 0x06100D
        .equ    CMD, 0x06100C
        .equ    SCORE0, 0x060746
        .equ    VRAM, 0x070000
        .equ    SPRITE, 0x080009
        .equ    PALETTE, 0x090000
        .equ    TIMER, 0x0A0000
        .equ    BUTTONS, 0x0D0000
        .equ    STICK0, 0x0E0001

        .include "tools/Disc68k.inc"

        .text
        .long   0x00070000          | initial SSP: the top of work RAM
        .long   start
        .org    0x64
        .long   level1
        .long   level2

        .org    0x400
start:  move.w  #0x2700,%sr
        clearmail 8, w
        move.b  #120,MAIL+8         | sprite X
        move.b  #140,MAIL+9         | sprite Y
        move.b  #0xFF,MAIL+10
| 64 colours: colour c takes table index 7 x c (mod 512).
        lea     PALETTE,%a0
        moveq   #0,%d1
        moveq   #63,%d0
pal:    move.w  %d1,(%a0)+
        addq.w  #7,%d1
        andi.w  #0x1FF,%d1
        dbra    %d0,pal
| Cells: spaces everywhere, the name on row 12 from column 12, colour group 3 (select 0).
        lea     VRAM,%a0
        move.w  #1023,%d0
cells:  move.l  #0x00200000,(%a0)+
        dbra    %d0,cells
        putbytes VRAM+4*(12*32+12)+1, name, 7, 4
| Timer 0: select control register 1, one-shot with interrupts; each frame's level 1 starts it again. A
| timer still running after the board's last time step would end the frame without a level 1.
        move.b  #0x01,TIMER+2
        move.b  #0x60,TIMER
        move.w  #0x2000,%sr
        jmp     wait

name:   .ascii  "DRAVENH"
        .even

level1: addq.l  #1,MAIL
        bset    #0,FLAG
        move.b  #0x30,TIMER+4       | 0x3000 cycles
        move.b  #0x00,TIMER+6
        rte

level2: move.b  TIMER+2,%d0         | status read, then timer 0's counter high clears its bit
        move.b  TIMER+4,%d0
        addq.l  #1,MAIL+4
        rte

        .org    0x1000
frame:  move.b  STICK0,%d0          | x code in bits 0-3, y code in bits 4-7: 7 low, 8 centre, 15 high
        move.b  %d0,%d1
        andi.b  #0x0F,%d1
        cmpi.b  #7,%d1
        bne.s   1f
        subq.b  #2,MAIL+8
1:      cmpi.b  #15,%d1
        bne.s   2f
        addq.b  #2,MAIL+8
2:      lsr.b   #4,%d0
        cmpi.b  #7,%d0
        bne.s   3f
        addq.b  #2,MAIL+9
3:      cmpi.b  #15,%d0
        bne.s   9f
        subq.b  #2,MAIL+9
9:      move.b  BUTTONS,%d0         | active low: bit 5 cross, bit 4 square
        not.b   %d0
        lsr.b   #1,%d0              | cross to bit 4 as in Ulthane's program
        jsr     0x1F04
        jsr     0x193C6
4:      move.b  MAIL+10,%d1         | previous pressed bits
        move.b  %d0,MAIL+10
        not.b   %d1
        and.b   %d0,%d1
        btst    #4,%d1
        beq.s   5f
        moveq   #0,%d2
        move.b  MAIL+11,%d2
        lea     commands,%a0
        move.b  (%a0,%d2.w),CMD
        addq.b  #1,%d2
        andi.b  #7,%d2
        move.b  %d2,MAIL+11
        addi.l  #100,SCORE0
        jsr     sound
5:      lea     SPRITE,%a0
        move.b  MAIL+9,(%a0)        | Y
        move.b  #0x00,2(%a0)        | flags: group 3
        move.b  #0x01,4(%a0)        | image 1
        move.b  MAIL+8,6(%a0)       | X
        jmp     wait

commands: .byte 63, 0, 9, 1, 64, 128, 255, 65
        .even

        .org    0x1F04
loopa:  addq.w  #1,MAIL+18
        rts
        .org    0x1F20
conta:  addq.w  #1,MAIL+14
        rts

        .org    0xBB74
sound:  move.b  CMD,%d7             | the board reads the command here
        rts

        .org    0xC102
wait:   bclr    #0,FLAG             | ends the slice; Z set while no frame has passed
        beq.s   wait
        jmp     frame

        .org    0x193C6
loopb:  addq.w  #1,MAIL+18
        rts
        .org    0x193E4
contb:  addq.w  #1,MAIL+16
        nop
        nop
        nop
        .org    0x193F0
        moveq   #99,%d6             | the board runs these two words as NOPs
        moveq   #99,%d6
        rts
