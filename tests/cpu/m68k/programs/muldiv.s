| 32 x 32 -> 32 multiply from three MULU partial products, and a 32 / 16 division with a 32-bit quotient
| from two DIVU steps. Results: 0x2000 = 123456 * 789, 0x2004 = 1000000007 / 13, 0x2008 = remainder,
| 0x200C = MULS -300 * 200, 0x2010 = DIVS -1000 / 7 (remainder:quotient words).
        .text
        .long   0x00010000
        .long   start
        .org    0x400
start:  move.l  #123456,%d0
        move.l  #789,%d1
        bsr     mul32
        move.l  %d0,0x2000
        move.l  #1000000007,%d0
        moveq   #13,%d1
        bsr     div32
        move.l  %d0,0x2004
        move.l  %d1,0x2008
        move.w  #-300,%d0
        muls    #200,%d0
        move.l  %d0,0x200C
        move.l  #-1000,%d0
        divs    #7,%d0
        move.l  %d0,0x2010
        move.l  #1,0xF00000
halt:   bra.s   halt

| d0 = d0 * d1 (low 32 bits); uses d2, d3
mul32:  move.l  %d0,%d2
        swap    %d2
        mulu    %d1,%d2             | high(a) * low(b)
        move.l  %d1,%d3
        swap    %d3
        mulu    %d0,%d3             | low(a) * high(b)
        add.w   %d3,%d2
        swap    %d2
        clr.w   %d2
        mulu    %d1,%d0             | low(a) * low(b)
        add.l   %d2,%d0
        rts

| d0 = d0 / d1.w (32-bit quotient), d1 = remainder; uses d2
div32:  move.l  %d0,%d2
        clr.w   %d2
        swap    %d2                 | high word of the dividend
        divu    %d1,%d2             | d2 = rem:quot(high)
        move.l  %d2,-(%sp)
        move.w  %d0,%d2             | rem:low word
        divu    %d1,%d2             | d2 = rem:quot(low)
        move.l  (%sp)+,%d0
        swap    %d0
        move.w  %d2,%d0             | quot(high):quot(low)
        clr.w   %d2
        swap    %d2
        move.l  %d2,%d1
        rts
