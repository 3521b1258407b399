| The project's mixed 68000 workload: register and memory arithmetic, shifts and rotates by count and by
| register, indexed addressing, signed and unsigned multiply and divide, bit tests, a recursive subroutine
| with MOVEM, block moves with MOVEM and CMPM, and a 64-bit sum with ADDX.
| Reset vectors at 0 (SSP 0x00FF0000, PC 0x400), 16 MB flat memory, data at 0x10000. Each pass folds its
| results into the long at 0x20000 (cleared at the start of the pass); the end writes 1 to 0xF00000.
        .text
        .globl  _start
_start:
        .long   0x00FF0000
        .long   start
        .org    0x400
start:
        move.l  #160,%d7                | passes, counted down
pass:
        clr.l   0x20000
        | xorshift32 (13, 17, 5) fills 256 longs; the seed comes from the pass number
        move.l  %d7,%d1
        mulu.w  #0x9E37,%d1
        eori.l  #0x2545F491,%d1
        moveq   #13,%d3
        lea     0x10000,%a0
        move.w  #255,%d0
gen:    move.l  %d1,%d2
        lsl.l   %d3,%d2
        eor.l   %d2,%d1
        move.l  %d1,%d2
        swap    %d2
        andi.l  #0x0000FFFF,%d2
        lsr.l   #1,%d2
        eor.l   %d2,%d1
        move.l  %d1,%d2
        lsl.l   #5,%d2
        eor.l   %d2,%d1
        move.l  %d1,(%a0)+
        dbra    %d0,gen
        move.l  %d1,%d1
        bsr     mix
        | insertion sort of the first 64 signed words
        lea     0x10000,%a1
        moveq   #1,%d4
isort:  move.w  %d4,%d5
        add.w   %d5,%d5
        move.w  0(%a1,%d5.w),%d1
        move.w  %d4,%d6
ins:    tst.w   %d6
        beq.s   place
        move.w  %d6,%d5
        add.w   %d5,%d5
        move.w  -2(%a1,%d5.w),%d2
        cmp.w   %d1,%d2
        ble.s   place
        move.w  %d2,0(%a1,%d5.w)
        subq.w  #1,%d6
        bra.s   ins
place:  move.w  %d6,%d5
        add.w   %d5,%d5
        move.w  %d1,0(%a1,%d5.w)
        addq.w  #1,%d4
        cmpi.w  #64,%d4
        blt.s   isort
        moveq   #0,%d1
        move.w  0x10000,%d1
        bsr     mix
        moveq   #0,%d1
        move.w  0x1007E,%d1
        bsr     mix
        | signed multiply-accumulate over 32 word pairs, then both divides
        lea     0x10100,%a0
        moveq   #0,%d2
        moveq   #31,%d0
mac:    move.w  (%a0)+,%d1
        muls.w  (%a0)+,%d1
        add.l   %d1,%d2
        dbra    %d0,mac
        move.l  %d2,%d1
        bsr     mix
        move.l  %d2,%d1
        swap    %d1
        andi.l  #0x0000FFFF,%d1
        divu.w  #97,%d1
        bsr     mix
        move.w  %d2,%d1
        ext.l   %d1
        divs.w  #-7,%d1
        bsr     mix
        | greatest common divisors of 16 word pairs, by a recursive subroutine
        lea     0x10200,%a0
        moveq   #15,%d6
gcdl:   moveq   #0,%d1
        moveq   #0,%d2
        move.w  (%a0)+,%d1
        move.w  (%a0)+,%d2
        bsr     gcd
        bsr     mix
        dbra    %d6,gcdl
        | set bits of 32 longs, by BTST with a register bit number
        lea     0x10000,%a0
        moveq   #0,%d2
        moveq   #31,%d0
bcl:    move.l  (%a0)+,%d1
        moveq   #31,%d4
bit:    btst    %d4,%d1
        beq.s   nob
        addq.l  #1,%d2
nob:    dbra    %d4,bit
        dbra    %d0,bcl
        move.l  %d2,%d1
        bsr     mix
        | block copy of 48 longs with MOVEM, then compare with CMPM
        lea     0x10000,%a0
        lea     0x30000,%a1
        moveq   #7,%d0
bcp:    movem.l (%a0)+,%d1-%d4/%a2-%a3
        movem.l %d1-%d4/%a2-%a3,(%a1)
        lea     24(%a1),%a1
        dbra    %d0,bcp
        lea     0x10000,%a0
        lea     0x30000,%a1
        move.w  #47,%d0
cmpl:   cmpm.l  (%a0)+,(%a1)+
        dbne    %d0,cmpl
        move.w  %d0,%d1
        ext.l   %d1
        bsr     mix
        | 64-bit sum of all 256 longs with ADD and ADDX
        lea     0x10000,%a0
        moveq   #0,%d1
        moveq   #0,%d2
        moveq   #0,%d3
        move.w  #255,%d0
sum64:  add.l   (%a0)+,%d1
        addx.l  %d3,%d2
        dbra    %d0,sum64
        bsr     mix
        move.l  %d2,%d1
        bsr     mix
        subq.l  #1,%d7
        bne     pass
        move.l  #1,0xF00000
halt:   bra.s   halt

| d1 and d2 hold a and b (below 65536); returns gcd(a, b) in d1
gcd:    movem.l %d3-%d4,-(%sp)
        tst.l   %d2
        beq.s   gcdz
        divu.w  %d2,%d1
        swap    %d1
        andi.l  #0x0000FFFF,%d1
        exg     %d1,%d2
        bsr.s   gcd
gcdz:   movem.l (%sp)+,%d3-%d4
        rts

| folds d1 into the checksum at 0x20000
mix:    move.l  %d3,-(%sp)
        move.l  0x20000,%d3
        rol.l   #5,%d3
        eor.l   %d1,%d3
        addi.l  #0x9E3779B9,%d3
        move.l  %d3,0x20000
        move.l  (%sp)+,%d3
        rts
