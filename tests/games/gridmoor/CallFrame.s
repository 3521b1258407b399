| The subroutine that Gridmoor's call-frame routine replaces, written out in 68000 code, at 0x2000 and
| at its place in the program, 0xEC76 (where the board puts the native routine's opcode). A driver at
| 0x400 calls the one whose address the mailbox names with the mailbox's arguments and stores what it
| returns. Mailbox (0xFF8000): +0 routine address, +4 frame table address, +8 step (word); results +10
| D0, +14 D1, +18 A0, +22 D2, +26 SP (longs).
        .equ    MAIL, 0xFF8000

        .text
        .long   0x00FFF000
        .long   driver

        .macro  stepframe
        move.l  %d2,-(%sp)
        move.w  10(%sp),%d1
        bmi.s   1f
        beq.s   3f
        movea.l 12(%sp),%a0
        move.w  %d1,%d2
        andi.w  #0xF0,%d2
        adda.w  %d2,%a0
        moveq   #0,%d0
        move.b  (%a0),%d0
        sub.w   %d0,%d1
        bpl.s   3f
        moveq   #0,%d1
        bra.s   3f
1:      movea.l 12(%sp),%a0
        move.w  %d1,%d2
        neg.w   %d2
        andi.w  #0xF0,%d2
        adda.w  %d2,%a0
        moveq   #0,%d0
        move.b  (%a0),%d0
        add.w   %d0,%d1
        ble.s   3f
        moveq   #0,%d1
3:      ext.l   %d1
        move.l  %d1,%d0
        move.l  (%sp)+,%d2
        rts
        .endm

        .org    0x400
driver: lea     MAIL,%a5
        move.l  #0x12345678,%d2
        move.l  #0x0BADF00D,%d0
        move.l  #0x55AA55AA,%d1
        movea.l #0x11111111,%a0
        move.l  4(%a5),-(%sp)
        moveq   #0,%d3
        move.w  8(%a5),%d3
        move.l  %d3,-(%sp)
        movea.l (%a5),%a3
        jsr     (%a3)
        addq.l  #8,%sp
        move.l  %d0,10(%a5)
        move.l  %d1,14(%a5)
        move.l  %a0,18(%a5)
        move.l  %d2,22(%a5)
        move.l  %sp,26(%a5)
done:   bra.s   done

        .org    0x2000
        stepframe

        .org    0xEC76
        stepframe
