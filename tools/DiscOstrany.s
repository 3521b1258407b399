| The demo program of OSTRA.SR for OSTRANY's vertical-blank board. It counts the level-4 interrupts that
| start each vertical blank and the level-6 sound replies, keeps every player's input byte, moves a
| motion object with player 0's stick over a scrolling column-major playfield (a second object of shadow
| pixels stays in place), writes the game's name in the alphanumerics, asks the sound processor for the
| coins at each Magic press and plays call 9 at each Fire press (either puts player 0 in the game, so
| Magic, which the glue passes only to players in the game, reaches it after a first Fire).
| The variant's marker byte (0x40000) goes to RAM, so the four-player build shows itself.
|
| Mailbox (0x801000): +0 frames (word), +2 replies (word), +4 last reply (word), +6 object X, +8 object Y,
| +10 Magic presses, +12 Fire presses (words), +14 the variant's marker (byte), +15 the status byte the
| level-4 handler saw, +16..+19 the four input bytes, +20 player 0's last byte.
        .equ    MAIL, 0x801000
        .equ    INPUTS, 0x803001
        .equ    STATUS, 0x803009
        .equ    REPLY, 0x80300F
        .equ    SNDRESET, 0x80312E
        .equ    SNDCMD, 0x803170
        .equ    EEBYTE, 0x802FF1
        .equ    PLAYFIELD, 0x900000
        .equ    MOCODE, 0x902000
        .equ    MOX, 0x902800
        .equ    MOY, 0x903000
        .equ    MOLINK, 0x903800
        .equ    ALPHA, 0x905000
        .equ    VSCROLL, 0x905F6E
        .equ    HEADS, 0x905F80
        .equ    APAL, 0x910000
        .equ    MOPAL, 0x910200
        .equ    HSCROLL, 0x930000
        .equ    GAMESTATE, 0x904852
        .equ    PLAYING, 0x904936

        .include "tools/Disc68k.inc"

        .text
        .long   0x00802000          | initial SSP: the top of work RAM
        .long   start
        .org    0x70
        .long   level4              | the start of each vertical blank
        .org    0x78
        .long   level6              | a sound reply

        .org    0x400
start:  move.w  #0x2700,%sr
        clearmail 8, l
        lea     MAIL,%a5
        move.b  0x40000,14(%a5)
        move.w  #160,6(%a5)
        move.w  #100,8(%a5)
        move.w  #2,GAMESTATE        | no game yet
        clr.l   PLAYING
| Palettes: motion objects, shadow and playfield (0x910200-0x9105FF) get pseudo colours with full
| intensity; the shadow banks are the same colours at a third of it.
        lea     MOPAL,%a0
        move.w  #511,%d0
        moveq   #0,%d1
pal:    move.w  %d1,%d2
        mulu    #0x0137,%d2
        and.w   #0x0FFF,%d2
        or.w    #0xF000,%d2
        cmp.l   #0x910400,%a0
        blt.s   palput
        cmp.l   #0x910500,%a0
        bge.s   palput
        and.w   #0x0FFF,%d2
        or.w    #0x4000,%d2
palput: move.w  %d2,(%a0)+
        addq.w  #1,%d1
        dbra    %d0,pal
| Alphanumerics: 32 banks of black, white, red, green.
        lea     APAL,%a0
        bsr     alphapal
        lea     APAL+0x100,%a0
        bsr     alphapal
| Playfield: column-major cells, tile ((c + r) & 63) + 1 in bank (c >> 3) & 7.
        diagonalcells PLAYFIELD, 3, 7
| Objects: chain head 0 names object 2 (shadow pixels, fixed), every other head object 1 (the player's).
        lea     HEADS,%a0
        move.w  #2,(%a0)+
        moveq   #62,%d0
heads:  move.w  #1,(%a0)+
        dbra    %d0,heads
        move.w  #0x0410,MOCODE+4
        move.w  #0x6403,MOX+4          | X 200, bank 3
        move.w  #0xBC09,MOY+4          | top row 120, 2 x 2 tiles
        move.w  #2,MOLINK+4
        move.w  #0x0400,MOCODE+2
        move.w  #1,MOLINK+2
| The name, opaque white on black, on row 2 from column 18.
        putcells ALPHA+(2*64+18)*2, name, 0x8000
| The sound processor is reset once (its reply comes with a level-6 interrupt).
        move.b  #1,SNDRESET
        move.b  #0,SNDRESET
        move.w  #0x2000,%sr         | interrupts on
        moveq   #0,%d6

| Each frame: wait for the next vertical blank, then do the frame's work.
wait:   waitframe
        move.b  INPUTS,16(%a5)
        move.b  INPUTS+2,17(%a5)
        move.b  INPUTS+4,18(%a5)
        move.b  INPUTS+6,19(%a5)
| Player 0's stick (active low: bit 4 right, 5 left, 6 down, 7 up) moves object 1 by 2 pixels.
        move.b  16(%a5),%d3
        not.b   %d3
        stickmove %d3
| Edges of Magic (bit 0) and Fire (bit 1) against the last frame's byte.
        move.b  20(%a5),%d4
        not.b   %d4
        move.b  %d3,%d5
        eor.b   %d4,%d5
        and.b   %d3,%d5             | bits that went down this frame
        move.b  16(%a5),20(%a5)
        btst    #0,%d5
        beq.s   nomagic
        addq.w  #1,10(%a5)
        move.b  #3,SNDCMD           | the coins: answered with a reply
        clr.w   GAMESTATE           | the player is in the game
        move.b  #1,PLAYING
nomagic:
        btst    #1,%d5
        beq.s   nofire
        addq.w  #1,12(%a5)
        move.b  #9,SNDCMD
        move.b  13(%a5),EEBYTE
        clr.w   GAMESTATE           | Fire also puts player 0 in the game
        move.b  #1,PLAYING
nofire:
| The other players join with their Magic button.
        moveq   #1,%d0
others: move.b  16(%a5,%d0.w),%d1
        btst    #0,%d1
        bne.s   notin
        lea     PLAYING,%a0
        move.b  #1,(%a0,%d0.w)
notin:  addq.w  #1,%d0
        cmp.w   #4,%d0
        bne.s   others
| Scroll: X by one pixel every second frame, Y by one every fourth.
        move.w  %d6,%d0
        lsr.w   #1,%d0
        and.w   #0x1FF,%d0
        move.w  %d0,HSCROLL
        move.w  %d6,%d1
        lsr.w   #2,%d1
        and.w   #0x1FF,%d1
        lsl.w   #7,%d1
        move.w  %d1,VSCROLL
| Object 1 in playfield coordinates: the screen position plus the scroll; 2 x 2 tiles in bank 1.
        move.w  6(%a5),%d2
        add.w   %d0,%d2
        and.w   #0x1FF,%d2
        lsl.w   #7,%d2
        or.w    #1,%d2
        move.w  %d2,MOX+2
        move.w  8(%a5),%d2
        lsr.w   #7,%d1
        add.w   %d1,%d2
        add.w   #15,%d2
        eor.w   #0x1FF,%d2
        and.w   #0x1FF,%d2
        lsl.w   #7,%d2
        or.w    #0x09,%d2
        move.w  %d2,MOY+2
        bra     wait

level4: move.b  STATUS,MAIL+15
        addq.w  #1,MAIL
        rte

level6: replyhandler REPLY

alphapal:
        moveq   #15,%d0
apal:   move.w  #0x0000,(%a0)+
        move.w  #0xFFFF,(%a0)+
        move.w  #0xFF00,(%a0)+
        move.w  #0xF0F0,(%a0)+
        dbra    %d0,apal
        rts

name:   .asciz  "OSTRANY"
        .even

| The program's default option word, read into a blank EEPROM.
        .org    0x40000
        .byte   2                   | the variant's marker (4 in the four-player build)
        .org    0x40070
        .word   0x1234
