| The demo program of SOLL.SR for SOLLUMBRA's vertical-blank board. It counts the level-4 interrupts that
| start each vertical blank and the level-6 sound replies, follows player 0's trackball with an object over
| a vertically scrolling playfield, keeps a second object behind the playfield (it shows the cells under
| it), switches to the second object set after frame 300, writes the game's name in the alphanumerics,
| plays call 63 and asks for the coins at each start press, and calls a routine that lies above the
| predecoded window once a frame.
|
| Mailbox (0x401000): +0 frames, +2 replies, +4 last reply, +6 object X, +8 object Y, +10 start presses,
| +12 the status byte the level-4 handler saw, +14 calls of the routine above 0x80000 (words);
| +16, +17 the trackball counters of the last frame (bytes).
        .equ    MAIL, 0x401000
        .equ    VSCROLL, 0x820000
        .equ    CONTROL, 0x860000
        .equ    PLAYFIELD, 0xA00000
        .equ    OBJY, 0xA02000
        .equ    OBJCODE, 0xA02080
        .equ    OBJX, 0xA02100
        .equ    OBJLINK, 0xA02180
        .equ    SET2, 0x200
        .equ    ALPHA, 0xA03000
        .equ    APAL, 0xB00000
        .equ    MOPAL, 0xB00200
        .equ    TRACKX, 0xF20001
        .equ    TRACKY, 0xF20003
        .equ    STATUS, 0xF60001
        .equ    REPLY, 0xFC0001
        .equ    SNDCMD, 0xFE0000
        .equ    GAMESTATE, 0x400390

        .include "tools/Disc68k.inc"

        .text
        .long   0x00402000          | initial SSP: the top of work RAM
        .long   start
        .org    0x70
        .long   level4
        .org    0x78
        .long   level6

        .org    0x400
start:  move.w  #0x2700,%sr
        clearmail 8, l
        lea     MAIL,%a5
        move.w  #160,6(%a5)
        move.w  #100,8(%a5)
        move.w  #1,GAMESTATE
| Palettes (0xB00000-0xB004FF): pseudo colours at full intensity.
        lea     APAL,%a0
        move.w  #0x27F,%d0
        moveq   #0,%d1
pal:    move.w  %d1,%d2
        mulu    #0x0259,%d2
        and.w   #0x0FFF,%d2
        or.w    #0xF000,%d2
        move.w  %d2,(%a0)+
        addq.w  #1,%d1
        dbra    %d0,pal
        move.w  #0x0000,APAL        | text: black, then white
        move.w  #0xFFFF,APAL+2
| Playfield: row-major cells, tile ((r + c) & 63) + 1 in bank (r >> 4) & 3.
        diagonalcells PLAYFIELD, 4, 3
| Object 1 of set 1 lies behind the playfield at (200, 60), 4 tiles tall; object 0 of set 2 at (40, 180).
        move.w  #0x0001,OBJCODE+2
        move.w  #0x9900,OBJX+2         | behind, X 200
        move.w  #0x1483,OBJY+2         | top 60, 4 tiles
        move.w  #1,OBJLINK+2
        move.w  #0x0801,OBJCODE+SET2
        move.w  #(40 << 5),OBJX+SET2
        move.w  #0x0781,OBJY+SET2      | top 180, 2 tiles
        move.w  #0,OBJLINK+SET2
        move.w  #0x1001,OBJCODE     | the player's object: 2 tiles tall, bank 2
        move.w  #1,OBJLINK
| The name on row 2 from column 16, opaque.
        putcells ALPHA+(2*64+16)*2, name, 0x2000
| The sound processor is reset once (bit 7 of the control register), then let run.
        move.w  #0x0080,CONTROL
        move.w  #0x0000,CONTROL
        move.b  TRACKX,16(%a5)
        move.b  TRACKY,17(%a5)
        move.w  #0x2000,%sr
        moveq   #0,%d6
        moveq   #3,%d7              | last frame's start bits (active low)

wait:   waitframe
        jsr     high
| The trackball's change since the last frame moves the object (signed bytes).
        move.b  TRACKX,%d0
        move.b  %d0,%d1
        sub.b   16(%a5),%d1
        move.b  %d0,16(%a5)
        ext.w   %d1
        add.w   %d1,6(%a5)
        move.b  TRACKY,%d0
        move.b  %d0,%d1
        sub.b   17(%a5),%d1
        move.b  %d0,17(%a5)
        ext.w   %d1
        add.w   %d1,8(%a5)
        and.w   #0x1FF,6(%a5)
        and.w   #0xFF,8(%a5)
| A start press (either button, active low) plays call 63 and asks for the coins.
        move.b  STATUS,%d0
        and.w   #3,%d0
        move.w  %d7,%d1
        not.w   %d0
        and.w   %d0,%d1             | down now, up before
        and.w   #3,%d1
        beq.s   nostart
        addq.w  #1,10(%a5)
        move.w  #63,SNDCMD
        move.w  #3,SNDCMD
nostart:
        not.w   %d0
        and.w   #3,%d0
        move.w  %d0,%d7
| The player's object: X word bits 5-13, Y word = (256 - top - 16) << 5 | 1.
        move.w  6(%a5),%d0
        lsl.w   #5,%d0
        and.w   #0x3FE0,%d0
        move.w  %d0,OBJX
        move.w  #256 - 16,%d0
        sub.w   8(%a5),%d0
        and.w   #0x1FF,%d0
        lsl.w   #5,%d0
        or.w    #1,%d0
        move.w  %d0,OBJY
| The playfield scrolls up one line every second frame; after frame 300 the second object set shows.
        move.w  %d6,%d0
        lsr.w   #1,%d0
        and.w   #0x1FF,%d0
        move.w  %d0,VSCROLL
        cmp.w   #300,%d6
        bcs.s   set1
        move.w  #0x0008,CONTROL
set1:   bra     wait

level4: move.b  STATUS,MAIL+13
        addq.w  #1,MAIL
        rte

level6: replyhandler REPLY

name:   .asciz  "SOLLUMBRA"
        .even

| The program's defaults for a blank EEPROM: byte 19 and the option word.
        .org    0x1006E
        .byte   0x5A
        .org    0x10070
        .word   0x2345

| A routine past the predecoded window: it runs through the opcode table.
        .org    0x80100
high:   addq.w  #1,MAIL+14
        rts
