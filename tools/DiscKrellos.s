| The demo program of KRELLOS.SR for Krellos's paged board. It writes the game's name and the number of
| the EEPROM preset it was given in the alphanumerics over a checkered playfield, moves a two-tile
| sprite with player 1's stick, and waits for each frame in an idle loop whose TST.W the board ends the
| time slice on. START sends music command 191 (and asks for the frame-end reply), enters player 1 and
| writes a score for it into the table the board saves; CROSS sends 194 (the music's ending) and a byte
| command 100 at the odd address. At start-up it sends command 9 and then 0x33, which the board echoes.
|
| Mailbox (0xFF9000): +0 frames (long), +4 replies (long), +8 sprite X (word), +10 sprite Y (word),
| +12 presses (word), +14 last reply byte, +15 last input byte, +16 frame flag (word), +18 status byte
| seen by the VBLANK handler, +19 preset number.
        .equ    MAIL, 0xFF9000
        .equ    FLAG, MAIL+16
        .equ    TABLE, 0xFF9100
        .equ    TABLEPTR, 0xFFADFC
        .equ    ALPHA, 0xFF8000
        .equ    OBJ, 0xFFAE00
        .equ    PF, 0xFFB000
        .equ    APAL, 0xFFC000
        .equ    OPAL, 0xFFC200
        .equ    PPAL, 0xFFC400
        .equ    EEPROM, 0xFFD000
        .equ    REPLY, 0xFFE001
        .equ    IN1, 0xFFE100
        .equ    STATUS, 0xFFE200
        .equ    SND, 0xFFE900
        .equ    REQ, 0xFFEE00
        .equ    MODE, 0xFF8F08
        .equ    P1STATE, 0xFF8FAD
        .equ    P2STATE, 0xFF902D

        .include "tools/Disc68k.inc"

        .text
        .long   0xFFAD00            | initial SSP: top of the work RAM's stack area
        .long   start               | initial PC
        .org    0x64
        .long   vblank              | level 1: VBLANK
        .long   replied             | level 2: sound reply

        .org    0x400
start:  move.w  #0x2700,%sr
| RAM powers up as 0xFF: clear everything below the EEPROM (the stack holds nothing yet).
        lea     ALPHA,%a0
        move.w  #(EEPROM-ALPHA)/4-1,%d0
clear:  clr.l   (%a0)+
        dbra    %d0,clear
        lea     MAIL,%a5
        move.w  #164,8(%a5)
        move.w  #150,10(%a5)
        move.b  #0xFF,15(%a5)
        move.b  EEPROM,19(%a5)
        move.l  #TABLE,TABLEPTR
| Palettes (IIIIRRRRGGGGBBBB): alphanumeric pen 1 white, playfield bank 0 pens 1-2 two blues, sprite
| bank 1 pens 1-3 red, orange and yellow.
        move.w  #0xFFFF,APAL+2
        move.w  #0xF004,PPAL+2
        move.w  #0xF008,PPAL+4
        move.w  #0xFF00,OPAL+32+2
        move.w  #0xFF80,OPAL+32+4
        move.w  #0xFFF0,OPAL+32+6
| Playfield: every cell tile 1 (a checker of pens 1 and 2), bank 0.
        lea     PF,%a0
        move.w  #30*64-1,%d0
cells:  move.w  #1,(%a0)+
        dbra    %d0,cells
| The name at column 17, row 3; the preset's digit at column 20, row 5 (see-through cells).
        putcells ALPHA+3*128+17*2, name
        moveq   #0,%d0
        move.b  19(%a5),%d0
        andi.w  #7,%d0
        addi.w  #0x30,%d0
        move.w  %d0,ALPHA+5*128+20*2
| Object 0: tiles 1-2 (height 2), priority 15, bank 1.
        move.w  #1,OBJ
        move.w  #15,OBJ+2
        bsr     placesprite
| The echo handshake: 9 answers 0xAA, the command after it comes back as it is.
        move.w  #9,SND
        move.w  #0x33,SND
        move.w  #0x2000,%sr
        jmp     idle

| One frame's work, called from the idle loop after each VBLANK.
frame:  move.b  IN1,%d0
        padmove %d0, 7, 6, 5, 4     | active low: bit 7 up, 6 down, 5 left, 4 right
        move.b  15(%a5),%d1
        move.b  %d0,15(%a5)
| START going down (bit 0 falls): music 191, a reply at the frame's end, player 1 in, a score.
        btst    #0,%d1
        beq.s   nostart
        btst    #0,%d0
        bne.s   nostart
        addq.w  #1,12(%a5)
        move.w  #191,SND
        move.w  %d0,REQ
        move.b  #1,P1STATE
        move.w  12(%a5),%d2
        mulu    #1000,%d2
        move.b  %d2,TABLE+30+2
        lsr.l   #8,%d2
        move.b  %d2,TABLE+30+1
        lsr.l   #8,%d2
        move.b  %d2,TABLE+30
| The name "KRL" in base 40; the entry's words are not aligned, so byte by byte.
        move.b  #(11*1600+18*40+12)>>8,TABLE+30+3
        move.b  #(11*1600+18*40+12)&0xFF,TABLE+30+4
nostart:
| CROSS going down (bit 1 falls): the music's ending, then command 100 written as a byte.
        btst    #1,%d1
        beq.s   nocross
        btst    #1,%d0
        bne.s   nocross
        move.w  #194,SND
        move.b  #100,SND+1
        move.b  #8,P1STATE
nocross:
        bsr     placesprite
        rts

| Object 0 at the mailbox's X and Y (kept on the screen): word 2 holds 511 - y - 16 above the height.
placesprite:
        lea     8(%a5),%a0
        move.w  #328,%d1
        bsr     clamp
        lea     10(%a5),%a0
        move.w  #224,%d1
        bsr     clamp
        move.w  #495,%d0
        sub.w   10(%a5),%d0
        lsl.w   #7,%d0
        ori.w   #1,%d0
        move.w  %d0,OBJ+4
        move.w  8(%a5),%d0
        lsl.w   #7,%d0
        ori.w   #1,%d0
        move.w  %d0,OBJ+6
        rts

| Holds the word at (A0) within 0..D1.
clamp:  clamproutine

vblank: addq.l  #1,MAIL
        move.b  STATUS,MAIL+18
        move.w  #1,FLAG
        rte
replied:
        addq.l  #1,MAIL+4
        move.b  REPLY,MAIL+14
        rte

name:   .asciz  "KRELLOS"
        .even

| The idle loop, where the game keeps its own: the TST.W ends at 0x1016C.
        .org    0x10166
idle:   tst.w   FLAG
        beq.s   idle
        clr.w   FLAG
        jsr     frame
        bra.s   idle
