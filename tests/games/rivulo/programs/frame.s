| The scanline-timed board seen from a program: the main loop counts in D7; the level-1 handler counts
| its entries and re-arms the scanline interrupt only while the word at RAM+12 is non-zero; the level-2
| handler counts sound replies and keeps the reply byte. The test sets the scanline word.
|
| RAM (work RAM): 0xFFE000 level-1 entries (long), 0xFFE004 level-2 entries (long), 0xFFE008 the last
| reply (byte), 0xFFE00C re-arm flag (word).
        .equ    SCANLINE, 0xFF8340
        .equ    ARM, 0xFF83C0
        .equ    LINK, 0xFF8380
        .equ    REPLY, 0xFF9801
        .equ    RAM, 0xFFE000

        .text
        .long   0x00FFD000          | initial SSP in work RAM
        .long   start
        .org    0x64
        .long   level1
        .long   level2

        .org    0x400
start:  move.w  #0x2000,%sr
        move.w  #1,ARM
        moveq   #0,%d7
loop:   addq.l  #1,%d7
        bra.s   loop

level1: addq.l  #1,RAM
        tst.w   RAM+12
        beq.s   1f
        move.w  #1,ARM
1:      rte

level2: addq.l  #1,RAM+4
        move.b  REPLY,RAM+8
        rte

