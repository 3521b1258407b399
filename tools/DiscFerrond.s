| The demo program of FERROND.SR for the first 68000 driver's board. It counts frames and scan-line
| interrupts, follows player 0's trackball with a sprite position, plays a phrase on the voice chip and
| adds to its first high score at each press of the first button, writes the game's name into the bitmap
| playfield, keeps a byte of its EEPROM window up to date and calls the sound routine at 0x1A1FC every
| 120 frames. It waits for each frame in the loop at 0x444 and clears the wait's flag at 0x512, the two
| program addresses the board replaces by native routines. It shows the sprite as a 2 x 2-tile motion object
| recorded in the chains of all four bands (so it crosses them whole), and a still 4 x 1 block, flipped,
| at X 500 whose right end shows at the left edge. Everything it knows goes to a mailbox in RAM that the tests read.
|
| Mailbox (0x3F0000): +0 frames (long, VBLANK interrupts), +4 line interrupts (long), +8 sprite X (word),
| +10 sprite Y (word), +12 presses (word), +14 voice-chip phrases (word), +16 frames worked (long),
| +20 last trackball X, +21 last trackball Y, +22 button held (bytes), +24 hook calls (word).
        .equ    MAIL, 0x3F0000
        .equ    BITMAP, 0x200004
        .equ    PALETTE, 0x3C0000
        .equ    NVRAM, 0x3E3554
        .equ    INGAME, 0x3E1949
        .equ    PLAYER0, 0x3E1968
        .equ    VOICE, 0x460000
        .equ    STATUS, 0x640000
        .equ    BUTTONS0, 0x640002
        .equ    TRACKX0, 0x6C0007
        .equ    TRACKY0, 0x6C0005
        .equ    EEPROMBYTE, 0x500FF1
        .equ    IDLEFLAG, 0x3E0802
        .equ    OBJECTS, 0x3E0000
        .equ    HEADS, 0x3E3F40

        .include "tools/Disc68k.inc"

        .text
        .long   0x00400000          | initial SSP: the top of RAM
        .long   start               | initial PC
        .org    0x70
        .long   level4              | autovector 4: scan lines 64, 128, 192 and VBLANK

        .org    0x400
start:  jmp     init

| The wait for the next frame: the VBLANK interrupt sets the flag. The board replaces this loop by a native
| routine that ends the slice at once; the registers rotate as here.
        .org    0x444
idlewait:
        tst.b   IDLEFLAG
        bne.s   idledone
        exg     %d0,%d1
        exg     %d1,%d2
        exg     %d2,%d3
        bra.s   idlewait
        .org    0x482
idledone:
        jmp     frame
| The end of a frame's work: the flag is cleared for the next wait.
        .org    0x512
clearflag:
        clr.b   IDLEFLAG
        nop
        .org    0x51A
        jmp     idlewait

        .org    0x600
init:   move.w  #0x2700,%sr
        clearmail 16, w
        lea     MAIL,%a5
        move.w  #168,8(%a5)         | the sprite starts mid-screen
        move.w  #120,10(%a5)
| Palette: entry 0 black, 1 white, 2 red (colour word = byte 0 << 8 | byte 2 of each 4-byte entry).
        lea     PALETTE,%a0
        clr.l   (%a0)+
        move.l  #0x7F00FF00,(%a0)+
        move.l  #0x7C000000,(%a0)+
| Motion-object palette bank 0 (entries 256-271): colour 0 is transparent, 1-15 from the table.
        lea     PALETTE+0x400,%a0
        lea     objcolours(%pc),%a1
        moveq   #15,%d0
objpal: move.w  (%a1)+,%d1
        move.b  %d1,2(%a0)
        lsr.w   #8,%d1
        move.b  %d1,(%a0)
        addq.l  #4,%a0
        dbra    %d0,objpal
| Chains 0-3 start at entry 1 (the sprite), which links to entry 2 (the still block), which links to
| itself and so ends the chain; chains 4-7 start at the empty entry 0.
        lea     OBJECTS,%a0
        move.w  #2,8(%a0)
        move.w  #1,10(%a0)
        move.w  #2,16(%a0)
        move.w  #17,18(%a0)
        move.w  #500<<7,20(%a0)     | X 500, bank 0
        move.w  #0xF238,22(%a0)     | top row 20 (Y value -28), 4 x 1 tiles, flipped
        lea     HEADS+1,%a0
        moveq   #3,%d0
heads:  move.b  #1,(%a0)
        lea     16(%a0),%a0
        dbra    %d0,heads
        bsr     placesprite
| The factory high-score tables: 30 entries of a 3-byte little-endian score and a 5-bit name word.
        lea     NVRAM,%a0
        lea     tables(%pc),%a1
        move.w  #149,%d0
copynv: move.b  (%a1)+,(%a0)+
        dbra    %d0,copynv
        bsr     drawname
        move.w  #0x2000,%sr         | interrupts on
        jmp     idlewait

frame:  addq.l  #1,16(%a5)
| Trackball: the counters' change since the last frame moves the sprite.
        move.b  TRACKX0,%d0
        move.b  20(%a5),%d1
        move.b  %d0,20(%a5)
        sub.b   %d1,%d0
        ext.w   %d0
        add.w   %d0,8(%a5)
        move.b  TRACKY0,%d0
        move.b  21(%a5),%d1
        move.b  %d0,21(%a5)
        sub.b   %d1,%d0
        ext.w   %d0
        add.w   %d0,10(%a5)
| The sprite stays on the screen: X 0-320, Y 0-224.
        move.w  #320,%d1
        lea     8(%a5),%a0
        bsr     clamp
        move.w  #224,%d1
        lea     10(%a5),%a0
        bsr     clamp
        bsr     placesprite
| First button (active low): a press plays phrase 10 on channel 0 and scores 100.
        move.b  BUTTONS0,%d0
        not.b   %d0
        andi.b  #1,%d0
        move.b  22(%a5),%d1
        move.b  %d0,22(%a5)
        tst.b   %d1
        bne.s   nopress
        tst.b   %d0
        beq.s   nopress
        addq.w  #1,12(%a5)
        move.b  #0xF4,VOICE         | select phrase 116 - 106 = 10
        move.b  #0x8F,VOICE         | on channel 0, volume 15
        addq.w  #1,14(%a5)
        move.b  #1,INGAME
        move.w  #0x8000,PLAYER0
        bsr     addscore
nopress:
| Every 60 frames the frame count's low byte goes to the EEPROM window.
        move.l  (%a5),%d0
        divu    #60,%d0
        swap    %d0
        tst.w   %d0
        bne.s   noeep
        move.b  3(%a5),EEPROMBYTE
noeep:
| Every 120 frames the routine at 0x1A1FC plays the sound call in D2's low byte.
        move.l  (%a5),%d0
        divu    #120,%d0
        swap    %d0
        tst.w   %d0
        bne.s   nohook
        move.w  #0x0108,%d2
        moveq   #0,%d1
        jsr     soundhook
        addq.w  #1,24(%a5)
nohook: jmp     clearflag

| Holds the word at (A0) within 0..D1.
clamp:  clamproutine

| Entry 1 follows the sprite: X in W2, and in W3 the Y value -(Y + 16) over a 2 x 2-tile size.
placesprite:
        lea     OBJECTS,%a0
        move.w  8(%a5),%d0
        lsl.w   #7,%d0
        move.w  %d0,12(%a0)
        move.w  10(%a5),%d0
        addi.w  #16,%d0
        neg.w   %d0
        lsl.w   #7,%d0
        ori.w   #0x11,%d0
        move.w  %d0,14(%a0)
        rts

| Adds 100 to table 0, entry 0 (bytes 0-2 little-endian).
addscore:
        lea     NVRAM,%a0
        moveq   #0,%d0
        move.b  2(%a0),%d0
        lsl.l   #8,%d0
        move.b  1(%a0),%d0
        lsl.l   #8,%d0
        move.b  (%a0),%d0
        addi.l  #100,%d0
        move.b  %d0,(%a0)
        lsr.l   #8,%d0
        move.b  %d0,1(%a0)
        lsr.l   #8,%d0
        move.b  %d0,2(%a0)
        rts

| "FERROND" in 8 x 8 letters of colour 1 at column 140, row 100 of the bitmap (512 bytes a row).
drawname:
        lea     name(%pc),%a2
        lea     BITMAP+100*512+140,%a3
        moveq   #6,%d5
letter: moveq   #0,%d0
        move.b  (%a2)+,%d0
        lsl.w   #3,%d0
        lea     font(%pc),%a1
        adda.w  %d0,%a1
        movea.l %a3,%a4
        moveq   #7,%d4
row:    move.b  (%a1)+,%d1
        moveq   #7,%d3
pixel:  clr.b   %d2
        lsl.b   #1,%d1
        bcc.s   blank
        moveq   #1,%d2
blank:  move.b  %d2,(%a4)+
        dbra    %d3,pixel
        lea     504(%a4),%a4
        dbra    %d4,row
        lea     9(%a3),%a3
        dbra    %d5,letter
        rts

level4: btst    #3,STATUS+0
        beq.s   line
        addq.l  #1,MAIL
        move.b  #1,IDLEFLAG
        rte
line:   addq.l  #1,MAIL+4
        rte

name:   .byte   0, 1, 2, 2, 3, 4, 5     | F E R R O N D as font indexes
        .even
font:   .byte   0xFE,0x80,0x80,0xFC,0x80,0x80,0x80,0x00    | F
        .byte   0xFE,0x80,0x80,0xFC,0x80,0x80,0xFE,0x00    | E
        .byte   0xFC,0x82,0x82,0xFC,0x88,0x84,0x82,0x00    | R
        .byte   0x7C,0x82,0x82,0x82,0x82,0x82,0x7C,0x00    | O
        .byte   0x82,0xC2,0xA2,0x92,0x8A,0x86,0x82,0x00    | N
        .byte   0xF8,0x84,0x82,0x82,0x82,0x84,0xF8,0x00    | D

objcolours:
        .word   0, 0x7FFF, 0x7C00, 0x03E0, 0x001F, 0x7FE0, 0x03FF, 0x7C1F
        .word   0x4210, 0x6318, 0x3DEF, 0x5294, 0x7E00, 0x01FF, 0x7C10, 0x43E0

| Ten entries a table; scores 5,000 x (10 - rank) x (table + 1); names in three 5-bit fields.
        .macro  entry score, name
        .byte   (\score) & 0xFF, ((\score) >> 8) & 0xFF, ((\score) >> 16) & 0xFF
        .byte   (\name) & 0xFF, ((\name) >> 8) & 0xFF
        .endm
        .equ    NAME_DEMO, (4 << 10) + (5 << 5) + 13        | "DEM"
tables:
        .irp    t, 1, 2, 3
        .irp    r, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1
        entry   5000*\r*\t, NAME_DEMO
        .endr
        .endr

        .org    0x1A1FC
| The sound routine the board hooks: reading the table word plays the call in D2's low byte first.
soundhook:
        move.w  (hooktab,%pc,%d1.w),%d0
        rts
hooktab:
        .word   0
