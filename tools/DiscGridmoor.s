| The demo program of GRIDM.SR for Gridmoor's paged board. It writes the game's name in the alphanumerics,
| lays a checkered playfield that scrolls one pixel a frame, moves a two-tile sprite with player 1's
| stick, and at each press of start sends sound command 55, asks for the frame-end reply and puts a money
| winner at the top of its table (saved on exit). At start-up
| it sends command 8 and then 0x5A, which the board echoes. The VBLANK interrupt (level 1) paces the loop;
| the reply interrupt (level 2) counts the replies. Everything it knows goes to a mailbox in RAM.
|
| Mailbox (0xFFE000): +0 frames (long), +4 replies (long), +8 sprite X (word), +10 sprite Y (word),
| +12 presses (word), +14 last reply byte, +15 last input byte, +16 frame flag, +18 state word (the
| game's state pointer at 0xFFB25C points 2 bytes before it).
        .equ    MAIL, 0xFFE000
        .equ    ALPHA, 0xFF2000
        .equ    OBJ, 0xFF3000
        .equ    PF, 0xFF0000
        .equ    PAL, 0xFCA000
        .equ    IN1, 0xFC0001
        .equ    REPLY, 0xFC6000
        .equ    REQ, 0xFD2000
        .equ    SND, 0xFD8000
        .equ    STATEPTR, 0xFFB25C
        .equ    WINNERS, 0xFFFF22           | the one-player money winners, 5 bytes an entry

        .include "tools/Disc68k.inc"

        .text
        .long   0x00FFF000          | initial SSP: work RAM
        .long   start               | initial PC
        .org    0x64
        .long   vblank              | level 1: VBLANK
        .long   replied             | level 2: sound reply

        .org    0x400
start:  move.w  #0x2700,%sr
        clearmail 16, w
        lea     MAIL,%a5
        move.w  #160,8(%a5)
        move.w  #120,10(%a5)
        move.b  #0xFF,15(%a5)
        move.l  #MAIL+16,STATEPTR
| Palettes: alphanumerics 0x81-0x8F white, sprite bank 1 red, playfield layer 0 two blues.
        lea     PAL+0xE00+0x102,%a0
        moveq   #14,%d0
palA:   move.w  #0x7FFF,(%a0)+
        dbra    %d0,palA
        lea     PAL+0xC00+0x22,%a0
        moveq   #14,%d0
palS:   move.w  #0x7C00,(%a0)+
        dbra    %d0,palS
        move.w  #0x0010,PAL+2
        move.w  #0x021F,PAL+4
| Playfield: every cell tile 1 (a checker of pens 1 and 2).
        lea     PF,%a0
        move.w  #4095,%d0
cells:  move.w  #1,(%a0)+
        dbra    %d0,cells
| Band registers: row 31 gives line 0 (layer 0, x 0, y 0); the other rows change nothing (bit 0 set).
| Chain starts in column 54: only row 0 starts a chain, at entry 0.
        lea     ALPHA,%a0
        moveq   #31,%d0
rows:   move.w  #1,100(%a0)
        move.w  #1,102(%a0)
        move.w  #1,104(%a0)
        move.w  #1,108(%a0)
        lea     128(%a0),%a0
        dbra    %d0,rows
        clr.w   ALPHA+31*128+100
        clr.w   ALPHA+31*128+102
        clr.w   ALPHA+31*128+104
        clr.w   ALPHA+108
| Object 0: tiles 1-2 (two rows of 8), bank 1, linked to 255 (end).
        move.w  #1,OBJ
        move.w  #255<<3,OBJ+4
        bsr     placesprite
| The name at column 14, row 2.
        lea     name(%pc),%a1
        lea     ALPHA+2*128+14*2,%a0
letter: moveq   #0,%d0
        move.b  (%a1)+,%d0
        beq.s   named
        cmpi.b  #32,%d0
        bne.s   glyph
        moveq   #0,%d0
glyph:  move.w  %d0,(%a0)+
        bra.s   letter
named:
| The echo handshake: 8 answers 0xAA, the byte after it comes back as it is.
        move.w  #0x0800,SND
        move.w  #0x5A00,SND
        move.w  #0x2000,%sr
main:   tst.b   16(%a5)
        beq.s   main
        clr.b   16(%a5)
        bsr     frame
        bra.s   main

frame:  move.b  IN1,%d0
        padmove %d0, 0, 1, 3, 2     | active low: bit 0 up, 1 down, 3 left, 2 right
| Start going down (bit 5 falls): command 55, a reply at the frame's end, the game shown as playing, and
| 1,000 a press as the first money winner, "GRD".
        move.b  15(%a5),%d1
        move.b  %d0,15(%a5)
        btst    #5,%d1
        beq.s   nopress
        btst    #5,%d0
        bne.s   nopress
        addq.w  #1,12(%a5)
        move.w  #0x3700,SND
        move.w  %d0,REQ
        move.w  #0x0040,18(%a5)
        move.w  12(%a5),%d2
        mulu    #1000,%d2
        move.b  %d2,WINNERS+2
        lsr.l   #8,%d2
        move.b  %d2,WINNERS+1
        lsr.l   #8,%d2
        move.b  %d2,WINNERS
        move.b  #(7*1600+18*40+4)>>8,WINNERS+3
        move.b  #(7*1600+18*40+4)&0xFF,WINNERS+4
nopress:
        bsr     placesprite
| The playfield scrolls left one pixel a frame.
        move.l  (%a5),%d0
        andi.w  #511,%d0
        lsl.w   #7,%d0
        move.w  %d0,ALPHA+31*128+102
        rts

| Object 0 at the mailbox's X and Y (kept on the screen): the bottom tile's top row is 504 - y register.
placesprite:
        lea     8(%a5),%a0
        move.w  #320,%d1
        bsr     clamp
        lea     10(%a5),%a0
        move.w  #224,%d1
        bsr     clamp
        move.w  #504-8,%d0
        sub.w   10(%a5),%d0
        lsl.w   #7,%d0
        ori.w   #1,%d0
        move.w  %d0,OBJ+2
        move.w  8(%a5),%d0
        addq.w  #6,%d0
        lsl.w   #6,%d0
        ori.w   #1,%d0
        move.w  %d0,OBJ+6
        rts

| Holds the word at (A0) within 0..D1.
clamp:  clamproutine

vblank: addq.l  #1,MAIL
        move.b  #1,MAIL+16
        rte
replied:
        addq.l  #1,MAIL+4
        move.b  REPLY,MAIL+14
        rte

name:   .asciz  "GRIDMOOR 2072"
        .even
