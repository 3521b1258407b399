| The demo program of QUIB.SR for QUIB's vertical-blank board. It counts the level-4 interrupts that start
| each vertical blank, writes the game's name with playfield cells (each cell's colour from the colour RAM),
| lays a strip of bank-15 cells that the front pass draws over the motion objects, moves a 16 x 16 object
| with player 0's stick, plays phrase 0xEA (call 0) and 0xEB (call 1) on alternate presses of button 0,
| starts a game at the first press (so start is masked and Flip counts from then on), writes the title
| block once (the playfield clears it) and reads one of its cells back.
|
| Mailbox (0x3F8000): +0 frames, +2 object X, +4 object Y, +6 presses, +8 input bytes of players 0 and 1,
| +10 the title cell read back, +12 and +14 the program words at 0xC2CC and 0xC2D2 (patched at every load).
| Nothing lies in 0x7400-0x77FF or 0x36C00-0x373FF (cleared at every game start) or at 0xC2CA-0xC2D3.
        .equ    MAIL, 0x3F8000
        .equ    OBJPAL, 0x3E0000
        .equ    PFPAL, 0x3E0400
        .equ    CELLS, 0x3F0000
        .equ    COLOURS, 0x3F1000
        .equ    HEADS, 0x3F0F80
        .equ    OBJECTS, 0x3F2000
        .equ    INPUT0, 0x260000
        .equ    INPUT1, 0x260002
        .equ    SOUND, 0x270001
        .equ    GAMESTATE, 0x3F3258
        .equ    IDLE, 0x3F3266
        .equ    EEPROM, 0x0E0000
        .equ    PATCHED, 0xC2CA

        .text
        .long   0x003FF000          | initial SSP, clear of the game words and the EEPROM copy
        .long   start
        .org    0x70
        .long   level4

        .org    0x400
start:  move.w  #0x2700,%sr
        lea     MAIL,%a5
        moveq   #7,%d0
clrmail:
        clr.l   (%a5)+
        dbra    %d0,clrmail
        lea     MAIL,%a5
        move.w  #160,2(%a5)
        move.w  #120,4(%a5)
        move.w  #0xFFFF,10(%a5)     | until the title cell is read back
        lea     PATCHED,%a0
        move.w  2(%a0),12(%a5)
        move.w  8(%a0),14(%a5)
        move.w  #0,GAMESTATE
        move.w  #1,IDLE
        move.w  #1,IDLE+2
| Both palettes (512 entries of four bytes, colour word = byte 0 << 8 | byte 2): pseudo colours.
        lea     OBJPAL,%a0
        move.w  #511,%d0
        moveq   #0,%d1
pal:    move.w  %d1,%d2
        mulu    #0x0259,%d2
        and.w   #0x7FFF,%d2
        bsr     colour
        addq.w  #1,%d1
        dbra    %d0,pal
| Playfield bank 8, the letters: a ramp of greys from pen 0 to pen 15.
        lea     PFPAL+4*128,%a0
        moveq   #15,%d0
        moveq   #1,%d1
grey:   move.w  %d1,%d2
        mulu    #0x0421,%d2
        bsr     colour
        addq.w  #2,%d1
        dbra    %d0,grey
| Playfield: cell (column c, row r) at word c x 32 + r holds tile ((c + r) & 15) + 1 in bank (c >> 3) & 7.
        lea     CELLS,%a0
        lea     COLOURS,%a1
        moveq   #0,%d0
pf:     move.w  %d0,%d1
        lsr.w   #5,%d1
        move.w  %d0,%d2
        and.w   #31,%d2
        move.w  %d1,%d3
        add.w   %d2,%d3
        and.w   #15,%d3
        addq.w  #1,%d3
        move.w  %d3,(%a0)+
        lsr.w   #3,%d1
        and.w   #7,%d1
        move.w  %d1,(%a1)+
        addq.w  #1,%d0
        cmp.w   #2048,%d0
        bne.s   pf
| The name in cells: each letter 5 x 7 cells of tile 18 in bank 8 from row 2, a letter every six columns
| from column 6; the U's cells mirrored.
        lea     CELLS+(5*32+1)*2,%a0    | behind the name: blank cells of bank 8, columns 5-29, rows 1-9
        moveq   #24,%d1
backc:  move.l  %a0,%a1
        moveq   #8,%d0
backr:  move.w  #0,(%a1)
        move.w  #8,0x1000(%a1)
        addq.l  #2,%a1
        dbra    %d0,backr
        lea     64(%a0),%a0
        dbra    %d1,backc
        lea     font(%pc),%a1
        lea     CELLS+(6*32+2)*2,%a0
        moveq   #0,%d4
letter: moveq   #0,%d3
lrow:   move.b  (%a1)+,%d0
        lsl.b   #3,%d0              | the leftmost column in bit 7
        move.w  %d3,%d1
        add.w   %d1,%d1
        move.l  %a0,%a2
        adda.w  %d1,%a2
        moveq   #4,%d2
lcol:   tst.b   %d0
        bpl.s   lnext
        move.w  #18,(%a2)
        cmp.w   #1,%d4
        bne.s   lcolour
        move.w  #0x8012,(%a2)
lcolour:
        move.w  #8,0x1000(%a2)
lnext:  add.b   %d0,%d0
        lea     64(%a2),%a2
        dbra    %d2,lcol
        addq.w  #1,%d3
        cmp.w   #7,%d3
        bne.s   lrow
        lea     6*64(%a0),%a0
        addq.w  #1,%d4
        cmp.w   #4,%d4
        bne.s   letter
| A strip of bank-15 cells, columns 30-31 and rows 8-23: in front of the objects.
        lea     CELLS+(30*32+8)*2,%a0
        moveq   #1,%d1
stripc: move.l  %a0,%a1
        moveq   #15,%d0
stripr: move.w  #17,(%a1)
        move.w  #15,0x1000(%a1)
        addq.l  #2,%a1
        dbra    %d0,stripr
        lea     64(%a0),%a0
        dbra    %d1,stripc
| Object 1 (tiles 1-4 of the objects, 2 x 2) links to itself; heads 0-3 (rows 0-63, 64-127, 128-191,
| 192-239) name it, heads 4-7 the empty entry 0.
        clr.l   OBJECTS
        clr.l   OBJECTS+4
        move.w  #1,OBJECTS+8
        move.w  #1,OBJECTS+10
        lea     HEADS,%a0
        moveq   #7,%d0
heads:  moveq   #1,%d1
        cmp.w   #4,%d0
        bcc.s   head
        moveq   #0,%d1
head:   move.w  %d1,(%a0)
        lea     16(%a0),%a0
        dbra    %d0,heads
        move.w  #0x2000,%sr
        moveq   #0,%d5              | the title block: 0 not yet written, 1 written, 2 read back
        moveq   #0,%d6              | the last frame seen
        moveq   #1,%d7              | button 0 of the last frame (active low)

wait:   cmp.w   (%a5),%d6
        beq.s   wait
        move.w  (%a5),%d6
        move.b  INPUT0,%d0
        move.b  %d0,8(%a5)
        move.b  INPUT1,9(%a5)
| The stick moves the object two pixels a frame: bits 7 up, 6 down, 5 left, 4 right (active low).
        btst    #7,%d0
        bne.s   noup
        subq.w  #2,4(%a5)
noup:   btst    #6,%d0
        bne.s   nodown
        addq.w  #2,4(%a5)
nodown: btst    #5,%d0
        bne.s   noleft
        subq.w  #2,2(%a5)
noleft: btst    #4,%d0
        bne.s   noright
        addq.w  #2,2(%a5)
noright:
        and.w   #0x1FF,2(%a5)
        and.w   #0xFF,4(%a5)
| A press of button 0 plays a phrase on channel 0 at full volume and starts a game for player 0.
        moveq   #1,%d1
        and.b   %d0,%d1
        bne.s   released
        tst.w   %d7
        beq.s   released
        addq.w  #1,6(%a5)
        move.w  6(%a5),%d2
        addq.w  #1,%d2
        and.w   #1,%d2
        add.w   #0xEA,%d2
        move.b  %d2,SOUND
        move.b  #0x8F,SOUND
        move.w  #2,GAMESTATE
        move.w  #0,IDLE
        move.b  7(%a5),EEPROM+0xFF1
released:
        move.w  %d1,%d7
| The object: W2 = X << 7 | bank 2; W3 = ((top + 15) ^ 0x1FF) << 7, two tiles wide and tall.
        move.w  2(%a5),%d0
        lsl.w   #7,%d0
        or.w    #2,%d0
        move.w  %d0,OBJECTS+12
        move.w  4(%a5),%d0
        add.w   #15,%d0
        eor.w   #0x1FF,%d0
        lsl.w   #7,%d0
        or.w    #0x11,%d0
        move.w  %d0,OBJECTS+14
| The title block at frame 120; ten frames later one of its cells is read back.
        tst.w   %d5
        bne.s   written
        cmp.w   #120,%d6
        bcs.s   titled
        lea     title(%pc),%a0
        lea     CELLS+(18*32+16)*2,%a1
        moveq   #5,%d1
tcol:   move.l  %a1,%a2
        moveq   #8,%d0
trow:   move.w  (%a0)+,(%a2)+
        dbra    %d0,trow
        lea     64(%a1),%a1
        dbra    %d1,tcol
        moveq   #1,%d5
        bra.s   titled
written:
        cmp.w   #1,%d5
        bne.s   titled
        cmp.w   #130,%d6
        bcs.s   titled
        move.w  CELLS+(23*32+20)*2,10(%a5)
        moveq   #2,%d5
titled: bra     wait

level4: addq.w  #1,MAIL
        rte

| One palette entry: colour word d2 into the entry at a0, which then points at the next.
colour: move.w  %d2,%d3
        lsr.w   #8,%d3
        move.b  %d3,(%a0)
        move.b  %d2,2(%a0)
        addq.l  #4,%a0
        rts

| Q, U, I and B: seven rows of five columns each, the leftmost column in bit 4.
font:   .byte   0x0E, 0x11, 0x11, 0x11, 0x15, 0x12, 0x0D
        .byte   0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E
        .byte   0x0E, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E
        .byte   0x1E, 0x11, 0x11, 0x1E, 0x11, 0x11, 0x1E
        .even
| The title block, column by column (columns 18-23, rows 16-24).
title:  .word   0x0000, 0x0000, 0x0000, 0x0000, 0x133F, 0x1340, 0x1341, 0x1342, 0x1343
        .word   0x0000, 0x0000, 0x1348, 0x1349, 0x134A, 0x134B, 0x134C, 0x134D, 0x134E
        .word   0x1356, 0x1357, 0x1358, 0x1359, 0x135A, 0x135B, 0x934C, 0x135C, 0x135D
        .word   0x9356, 0x9357, 0x9358, 0x9359, 0x935A, 0x935B, 0x9341, 0x1363, 0x1364
        .word   0x0000, 0x0000, 0x9348, 0x9349, 0x934A, 0x934B, 0x1368, 0x1369, 0x136A
        .word   0x0000, 0x0000, 0x0000, 0x0000, 0x933F, 0x9340, 0x136F, 0x1370, 0x1371
