| The demo program's nine routines behind an idle loop: the test sets the registers and the stack as a
| caller would, starts the program at a routine and lets it return into the loop.
        .text
        .long   0x00FFD000          | initial SSP in work RAM
        .long   idle
        .org    0x400
idle:   bra.s   idle

        .include "tools/DiscRivuloRoutines.s"
