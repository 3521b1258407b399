| The first game's loops that the board replaces by native routines, written out in 68000 code at their
| program addresses; each continuation spins, so a run stops there with the loop's registers and RAM.
        .text
        .long   0x00400000
        .long   0x00000400
        .org    0x400
        bra.s   .

        .org    0x444                   | idle wait: until the flag is set, rotating D0-D3
idle:   tst.b   0x3E0802
        bne.s   idledone
        exg     %d0,%d1
        exg     %d1,%d2
        exg     %d2,%d3
        bra.s   idle
        .org    0x482
idledone:
        bra.s   .

        .org    0x512                   | clear the flag
        clr.b   0x3E0802
        nop
        .org    0x51A
        bra.s   .

        .org    0x11D9A                 | scaled rows from the stack arguments
        movea.l 40(%a7),%a1
        move.l  44(%a7),%d1
        move.l  52(%a7),%d5
        movea.l #0x21E000,%a0
        moveq   #64,%d3
        clr.w   %d6
        clr.w   %d2
        move.w  50(%a7),%d4
        movea.l %a1,%a3
rows:   tst.w   %d4
        beq.s   rowsdone
        subq.w  #1,%d4
        add.w   %d3,%d2
        move.b  (%a0)+,%d0
scale:  move.b  %d0,(%a1)+
        sub.w   %d1,%d2
        addq.l  #1,%d6
        tst.w   %d2
        bgt.s   scale
        bra.s   rows
rowsdone:
        lea     512(%a3),%a1
        jmp     0x11DD8
        .org    0x11DD8
        bra.s   .

        .org    0x11F2A
        bra.s   .
        .org    0x11F8C                 | a run of one colour from the pixel source
        move.b  (%a0)+,%d0
        add.w   %d2,%d0
rowrun: move.b  %d0,(%a1)+
        subq.w  #1,%d4
        bcc.s   samerow
        moveq   #7,%d4
        lea     504(%a1),%a1
samerow:
        dbra    %d1,rowrun
        jmp     0x11F2A
        .org    0x11FD8                 | a packed run: length in the high nibbles, colour in the low
        move.w  %d0,%d1
        lsr.w   #4,%d1
        andi.w  #0xF,%d0
        add.w   %d2,%d0
        bra.s   rowrun

        .org    0x124E4
        bra.s   .
        .org    0x12556                 | a span with its own row step
span:   move.b  %d0,(%a1)+
        subq.w  #1,%d4
        bcc.s   samespan
        adda.l  %d5,%a1
        move.w  #511,%d4
        sub.w   %d5,%d4
samespan:
        dbra    %d1,span
        jmp     0x124E4
