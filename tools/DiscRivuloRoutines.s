| The nine routines RIVULO's board replaces by native code, as 68000 code at the addresses the board
| patches, each ending where the native one goes on. The demo program calls them every frame, and the
| board's tests run them with the native routines on and off and compare the results. Every .org pins
| an address the native routines rely on: an instruction of another size fails the assembly.
|
| Two words of work RAM are the routines' own: the flag loop's set path counts its passes, and the
| address the pushed-return routine pushes counts the returns through it.
        .equ    FLAG_SETS, 0xFFE014
        .equ    PUSHED_RETURNS, 0xFFE012

| Flag loop over D2 words from 0xFFD094: each word with bit 14 set takes the set path, which clears the
| bit; the loop ends at 0xE31C. The entry at 0xE2E6 first clears bit 13 of the word at (A3).
        .org    0x0E2E6
flag_scan_clear:
        bclr    #5,(%a3)
        .org    0x0E2EA
flag_scan:
        move.l  #0xFFFFBFFF,%d3
        moveq   #2,%d2
        moveq   #0,%d4
        lea     0xFFD094,%a2
        .org    0x0E2FA
flag_test:
        move.w  (%a2),%d0
        and.w   #0x4000,%d0
        bne.s   flag_set
        bra.s   flag_next
        nop
        .org    0x0E306
flag_set:
        move.l  %a2,-(%sp)
        addq.w  #1,FLAG_SETS
        .org    0x0E30E
flag_clear:
        move.w  %d3,%d0
        and.w   %d0,(%a2)
        addq.l  #4,%sp
        .org    0x0E314
flag_next:
        addq.l  #2,%a2
        addq.l  #1,%d4
        cmp.l   %d2,%d4
        bcs.s   flag_test
        .org    0x0E31C
        rts

| Column copy: the word at (A0) into D0 - D6 places (at least one) D1 bytes apart from (A2).
        .org    0x1829A
column_copy:
        move.w  (%a0),(%a2)
        addq.l  #1,%d6
        adda.l  %d1,%a2
        cmp.l   %d0,%d6
        bcs.s   column_copy
        addq.l  #1,%d5
        addq.l  #2,%a3
        moveq   #6,%d0
        .org    0x182AA
        rts

| Pushes the address of the counting return below, then returns through it.
        .org    0x4E726
        pea     0x52EB0
        .org    0x4E72C
        rts

| Random number below the argument (the low word of the long above the return address): the seed at
| (A0) steps on, D1 = n << 15, D0 = (seed x n + D1) >> 16.
        .org    0x503EA
random:
        move.w  (%a0),%d0
        mulu.w  #0x3619,%d0
        add.w   #0x5D35,%d0
        move.w  %d0,(%a0)
        move.w  6(%sp),%d1
        muls.w  %d1,%d0
        ext.l   %d1
        swap    %d1
        clr.w   %d1
        asr.l   #1,%d1
        add.l   %d1,%d0
        swap    %d0
        ext.l   %d0
        .org    0x5040A
        rts
| The same with the argument raised by one first and the game's own seed.
        .org    0x5040C
        lea     0xFFD072,%a0
        addq.l  #1,4(%sp)
        bra.w   random

        .org    0x52EB0
        addq.w  #1,PUSHED_RETURNS
        rts
