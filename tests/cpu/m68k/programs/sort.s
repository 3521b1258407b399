| Insertion sort of 16 signed words in place at 0x3000 (copied there from the table below).
        .text
        .long   0x00010000
        .long   start
        .org    0x400
start:  lea     table(%pc),%a0
        lea     0x3000,%a1
        moveq   #15,%d0
copy:   move.w  (%a0)+,(%a1)+
        dbra    %d0,copy
        lea     0x3000,%a0
        moveq   #1,%d0              | i
outer:  cmp.w   #16,%d0
        bge.s   done
        move.w  %d0,%d1
        add.w   %d1,%d1
        move.w  0(%a0,%d1.w),%d2    | key
        move.w  %d0,%d3
        subq.w  #1,%d3              | j
inner:  tst.w   %d3
        bmi.s   place
        move.w  %d3,%d1
        add.w   %d1,%d1
        move.w  0(%a0,%d1.w),%d4
        cmp.w   %d2,%d4
        ble.s   place
        move.w  %d4,2(%a0,%d1.w)
        subq.w  #1,%d3
        bra.s   inner
place:  move.w  %d3,%d1
        add.w   %d1,%d1
        move.w  %d2,2(%a0,%d1.w)
        addq.w  #1,%d0
        bra.s   outer
done:   move.l  #1,0xF00000
halt:   bra.s   halt
table:  .word   300, -5, 7, 32767, -32768, 0, 12, 12, -1, 999, 4, -200, 55, 1, 2, -3
