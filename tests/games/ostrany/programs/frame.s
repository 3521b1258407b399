| The vertical-blank board's frame seen from a program: the main loop counts in D7 and keeps the status
| byte it reads; the level-4 handler records the status byte and D7 at its entry and returns with RTE,
| which ends the vertical blank's slice; the level-6 handler counts sound replies and keeps the reply.
|
| RAM (work RAM of the board): 0x800100 status seen by level 4 (byte), 0x800101 status seen by the main
| loop (byte), 0x800104 level-4 entries (long), 0x800108 D7 at the last level-4 entry (long),
| 0x80010C level-6 entries (long), 0x800110 the last reply (byte).
        .equ    STATUS, 0x803009
        .equ    REPLY, 0x80300F
        .equ    RAM, 0x800100

        .text
        .long   0x00802000          | initial SSP: the top of work RAM
        .long   start
        .org    0x70
        .long   level4
        .org    0x78
        .long   level6

        .org    0x400
start:  move.w  #0x2000,%sr
        moveq   #0,%d7
loop:   addq.l  #1,%d7
        move.b  STATUS,RAM+1
        bra.s   loop

level4: move.b  STATUS,RAM
        addq.l  #1,RAM+4
        move.l  %d7,RAM+8
        rte

level6: addq.l  #1,RAM+12
        move.b  REPLY,RAM+16
        rte

| A jump out of the predecoded window into work RAM.
        .org    0x600
toram:  jmp     0x800200
