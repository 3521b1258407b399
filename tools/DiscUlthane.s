| The demo program of "ulth.sr" for the ULTHANE board (Ulthane's title). It writes the game's name in the
| playfield, runs timer 0 of the board's timer chip (its level-2 interrupt acknowledges through the status
| and counter-high reads), waits for each frame in a BCLR loop at the address the board ends slices at,
| moves a sprite with player 0's pad, sends a sound command through the MOVE.B the board watches at each
| press of cross, and adds 100 to player 0's score word per press.
|
| Mailbox (0x061000): +0 frames (long, level 1), +4 timer interrupts (long), +8 sprite X, +9 sprite Y,
| +10 previous port byte, +11 command index, +12 sound command byte, +13 frame flag (bit 0).
        .equ    MAIL, 0x061000
        .equ    FLAG, 0x06100D
        .equ    CMD, 0x06100C
        .equ    SCORE0, 0x060746
        .equ    VRAM, 0x070000
        .equ    SPRITE, 0x080009
        .equ    PALETTE, 0x090000
        .equ    TIMER, 0x0A0000
        .equ    PORT0, 0x0D0000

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
| Timer 0: select control register 1, interrupts on, period 0x3000 cycles.
        move.b  #0x01,TIMER+2
        move.b  #0x40,TIMER
        move.b  #0x30,TIMER+4
        move.b  #0x00,TIMER+6
        move.w  #0x2000,%sr
        jmp     wait

name:   .ascii  "ULTHANE"
        .even

level1: addq.l  #1,MAIL
        bset    #0,FLAG
        rte

level2: move.b  TIMER+2,%d0         | status read, then timer 0's counter high clears its bit
        move.b  TIMER+4,%d0
        addq.l  #1,MAIL+4
        rte

        .org    0x1000
frame:  move.b  PORT0,%d0           | active low: bit 0 up, 1 down, 2 left, 3 right, 4 cross
        not.b   %d0
        btst    #0,%d0
        beq.s   1f
        addq.b  #2,MAIL+9           | up: a larger Y is higher on the screen
1:      btst    #1,%d0
        beq.s   2f
        subq.b  #2,MAIL+9
2:      btst    #2,%d0
        beq.s   3f
        subq.b  #2,MAIL+8
3:      btst    #3,%d0
        beq.s   4f
        addq.b  #2,MAIL+8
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

commands: .byte 1, 30, 7, 2, 176, 3, 13, 4
        .even

        .org    0xA52E
sound:  move.b  CMD,%d7             | the board reads the command here
        rts

        .org    0xC792
wait:   bclr    #0,FLAG             | ends the slice; Z set while no frame has passed
        beq.s   wait
        jmp     frame
