| Recursion through BSR/RTS with stack frames: fib(20) by the naive recursion (LINK/UNLK, MOVEM saves)
| into 0x2000, and 8! by a recursive MULU routine into 0x2004.
        .text
        .long   0x00010000
        .long   start
        .org    0x400
start:  moveq   #20,%d0
        bsr     fib
        move.l  %d0,0x2000
        moveq   #8,%d0
        bsr     fact
        move.l  %d0,0x2004
        move.l  #1,0xF00000
halt:   bra.s   halt

| d0 = fib(d0)
fib:    link    %a6,#-4
        movem.l %d1-%d2,-(%sp)
        cmp.l   #2,%d0
        blt.s   fibret
        move.l  %d0,-4(%a6)
        subq.l  #1,%d0
        bsr     fib
        move.l  %d0,%d1
        move.l  -4(%a6),%d0
        subq.l  #2,%d0
        bsr     fib
        add.l   %d1,%d0
fibret: movem.l (%sp)+,%d1-%d2
        unlk    %a6
        rts

| d0 = d0! for small d0
fact:   cmp.w   #1,%d0
        bgt.s   more
        moveq   #1,%d0
        rts
more:   move.w  %d0,-(%sp)
        subq.w  #1,%d0
        bsr     fact
        mulu    (%sp)+,%d0
        rts
