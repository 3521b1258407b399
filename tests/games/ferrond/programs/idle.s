| Counts level-4 interrupts in and outside VBLANK and spins; D7 counts the spins. Used for the board's
| frame timing and the volatile-block rule.
        .text
        .long   0x00400000
        .long   start
        .org    0x70
        .long   level4
        .org    0x400
start:  move.w  #0x2000,%sr
        moveq   #0,%d7
spin:   addq.l  #1,%d7
        bra.s   spin
level4: btst    #3,0x640000
        beq.s   line
        addq.l  #1,0x3F0000
        rte
line:   addq.l  #1,0x3F0004
        rte
