| The demo program of RIVU.SR for RIVULO's scanline-timed board. Two scanline interrupts a frame (lines
| 100 and 300) move the link start, so the board draws three bands of motion objects: a tall object shows
| at X 100 above line 100 and below line 300 and at X 300 between them. The player's boat follows the
| paddle controls, a throw plays call 10, asks the sound processor for an echo of 0x5A and for the coins,
| and adds 100 to the first high score. The playfield scrolls one pixel a frame, the name is written in
| the alphanumerics, and every frame calls the nine routines the board replaces by native ones
| (DiscRivuloRoutines.s): two random numbers, the flag loop twice over two words set from the frame
| number, a copy of a tile down a playfield column, and the pushed return.
|
| Mailbox (0xFFE000, words): +0 frames, +2 replies, +4 last reply, +6 boat X, +8 boat Y, +10 throws,
| +12 the control word, +14 the random routine's D0, +16 the random-plus-one routine's D0, +18 returns
| through the pushed address, +20 passes through the flag loop's set path, +22 the two flag words ORed
| after the loop, +24 column copies, +26 the copied tile.
        .equ    MAIL, 0xFFE000
        .equ    PLAYFIELD, 0xC00000
        .equ    ALPHA, 0xC08000
        .equ    OBJ, 0xC09800
        .equ    PAL, 0xC10000
        .equ    APAL, 0xC10400
        .equ    SNDCMD, 0xFF8100
        .equ    SCANLINE, 0xFF8340
        .equ    LINK, 0xFF8380
        .equ    ARM, 0xFF83C0
        .equ    SNDRESET, 0xFF8400
        .equ    HSCROLL, 0xFF8600
        .equ    CONTROLS, 0xFF8800
        .equ    REPLY, 0xFF9801
        .equ    SCORES, 0xFFFF40
        .equ    SEED, 0xFFD072
        .equ    FLAGS, 0xFFD094
        .equ    PHASE, 0xFFE020

        .include "tools/Disc68k.inc"

        .text
        .long   0x00FFD000          | initial SSP in work RAM
        .long   start
        .org    0x64
        .long   level1
        .long   level2

        .org    0x400
start:  move.w  #0x2700,%sr
        clearmail 16, l
        lea     MAIL,%a5
        move.w  #200,6(%a5)
        move.w  #200,8(%a5)
| Palettes (5-5-5): the playfield in dim blues and greens (pen, bank), the objects bright reds and yellows,
| the text black, white.
        lea     PAL,%a0
        moveq   #0,%d1
pfpal:  move.w  %d1,%d2
        and.w   #15,%d2
        add.w   %d2,%d2             | blue: the pen
        move.w  %d1,%d3
        lsr.w   #4,%d3
        lsl.w   #6,%d3              | green: the bank
        or.w    %d3,%d2
        move.w  %d2,(%a0)+
        addq.w  #1,%d1
        cmp.w   #256,%d1
        bne.s   pfpal
        moveq   #0,%d1
mopal:  move.w  %d1,%d2
        and.w   #15,%d2
        lsl.w   #6,%d2
        add.w   %d2,%d2             | green: the pen
        or.w    #0x7C00,%d2         | full red
        move.w  %d2,(%a0)+
        addq.w  #1,%d1
        cmp.w   #256,%d1
        bne.s   mopal
        move.w  #0x0000,APAL
        move.w  #0x7FFF,APAL+2
| Playfield: 128 x 64 cells of two words; tile ((r + c) & 63) + 1, bank r & 15; columns 40-47 priority 1.
        lea     PLAYFIELD,%a0
        moveq   #0,%d0
pf:     move.w  %d0,%d1
        lsr.w   #7,%d1              | row
        move.w  %d0,%d2
        and.w   #127,%d2            | column
        move.w  %d1,%d3
        and.w   #15,%d3             | bank
        move.w  %d2,%d4
        lsr.w   #3,%d4
        cmp.w   #5,%d4
        bne.s   pfprio
        or.w    #0x0020,%d3         | priority 1
pfprio: move.w  %d3,(%a0)+
        add.w   %d2,%d1
        and.w   #63,%d1
        addq.w  #1,%d1
        move.w  %d1,(%a0)+
        addq.w  #1,%d0
        cmp.w   #8192,%d0
        bne.s   pf
| Objects (X words: X << 6 | bank): 0 the boat (2 x 1 tiles from code 1, bank 2), 1 a column (1 x 8 tiles from code 3, bank 3)
| from game Y 40 to 168, both absolute; 0 links to 1, 1 to itself.
        move.w  #0x0001,OBJ+2
        move.w  #0x0001,OBJ+4
        move.w  #0xD5F8,OBJ+8
        move.w  #0x0003,OBJ+10
        move.w  #0x0001,OBJ+12
        move.w  #6403,OBJ+14
| The name on row 2 from column 29.
        putcells ALPHA+(2*64+29)*2, name
| The high-score table: ten entries of a 24-bit score and "RVL" (base 40).
        lea     SCORES,%a0
        move.l  #12340,%d1
        moveq   #9,%d0
hs:     move.l  %d1,%d2
        swap    %d2
        move.b  %d2,(%a0)+
        move.w  %d1,%d2
        lsr.w   #8,%d2
        move.b  %d2,(%a0)+
        move.b  %d1,(%a0)+
        move.b  #0x73,(%a0)+
        move.b  #0xFC,(%a0)+
        sub.l   #1234,%d1
        dbra    %d0,hs
        move.w  #0x1234,SEED
        move.w  #0,SNDRESET
        move.w  #0,LINK
        clr.w   PHASE
        move.w  #100,SCANLINE
        move.w  #1,ARM
        move.w  #0x2000,%sr
        moveq   #0,%d6
        move.w  #0x3FF,%d7          | last frame's controls (active low)

wait:   waitframe
| The replaced routines: random numbers below 1000 and below 1001, the pushed return.
        movem.l %d6-%d7,-(%sp)
        move.l  #1000,-(%sp)
        lea     SEED,%a0
        jsr     0x503EA
        move.w  %d0,14(%a5)
        jsr     0x5040C
        move.w  %d0,16(%a5)
        addq.l  #4,%sp
        jsr     0x4E726
| The flag loop: the first word's bit 14 is the frame's bit 0, the second word's its bit 1 (bit 13 is the
| frame's bit 0, which the first entry clears); the set path clears bit 14 of each word it passes.
        bsr     setflags
        lea     FLAGS+2,%a3
        jsr     0x0E2E6
        bsr     setflags
        jsr     0x0E2EA
        move.w  FLAGS,%d0
        or.w    FLAGS+2,%d0
        move.w  %d0,22(%a5)
| A column of 16 cells from row 8 of column 60 gets the blank tile 0 (a dark stripe on the checks).
        clr.w   26(%a5)
        lea     26(%a5),%a0
        lea     PLAYFIELD+(8*128+60)*4+2,%a2
        move.l  #128*4,%d1
        moveq   #0,%d6
        moveq   #16,%d0
        moveq   #0,%d5
        move.w  24(%a5),%d5
        jsr     0x1829A
        move.w  %d5,24(%a5)
        movem.l (%sp)+,%d6-%d7
| The controls: circle / cross move the boat in X, square / triangle in Y; throw is bit 8.
        move.w  CONTROLS,%d0
        move.w  %d0,12(%a5)
        not.w   %d0
        stickmove %d0
        and.w   #0x1FF,6(%a5)
        and.w   #0xFF,8(%a5)
| A throw pressed now and not before.
        move.w  %d7,%d1
        not.w   %d0
        move.w  %d0,%d7
        not.w   %d0
        and.w   %d0,%d1
        btst    #8,%d1
        beq.s   nothrow
        addq.w  #1,10(%a5)
        move.w  #10,SNDCMD
        moveq   #8,%d0
        bsr.s   reply
        moveq   #0x5A,%d0
        bsr.s   reply
        moveq   #3,%d0
        bsr.s   reply
        add.b   #100,SCORES+2
nothrow:
| The boat: X word bits 6-15 with bank 2; Y word absolute, (511 - y - 16) in bits 6-14, 2 tiles wide.
        move.w  6(%a5),%d0
        lsl.w   #6,%d0
        or.w    #2,%d0
        move.w  %d0,OBJ+6
        move.w  #511 - 16,%d0
        sub.w   8(%a5),%d0
        and.w   #0x1FF,%d0
        lsl.w   #6,%d0
        or.w    #0x8001,%d0
        move.w  %d0,OBJ
| The playfield scrolls one pixel a frame.
        move.w  %d6,%d0
        lsl.w   #6,%d0
        move.w  %d0,HSCROLL
        bra     wait

| The two flag words from the frame number in D6.
setflags:
        move.w  %d6,%d0
        lsl.w   #8,%d0
        lsl.w   #6,%d0
        move.w  %d0,FLAGS
        move.w  %d6,%d0
        lsl.w   #8,%d0
        lsl.w   #5,%d0
        and.w   #0x6000,%d0
        move.w  %d0,FLAGS+2
        rts

| Sends the command in D0 and waits for the reply it asks for.
reply:  move.w  2(%a5),%d1
        move.w  %d0,SNDCMD
1:      cmp.w   2(%a5),%d1
        beq.s   1b
        rts

| Line 100: a snapshot, the column to X 300, then line 300: a snapshot, the column back to X 100.
level1: tst.w   PHASE
        bne.s   second
        move.w  #0,LINK
        move.w  #19203,OBJ+14
        move.w  #300,SCANLINE
        move.w  #1,PHASE
        move.w  #1,ARM
        rte
second: move.w  #0,LINK
        move.w  #6403,OBJ+14
        move.w  #100,SCANLINE
        clr.w   PHASE
        addq.w  #1,MAIL
        move.w  #1,ARM
        rte

level2: replyhandler REPLY

name:   .asciz  "RIVULO"
        .even

        .include "tools/DiscRivuloRoutines.s"
