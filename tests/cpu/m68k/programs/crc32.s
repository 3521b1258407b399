| CRC-32 (reflected, polynomial 0xEDB88320) of the nine bytes "123456789"; result long at 0x2000.
        .text
        .long   0x00010000          | initial SSP
        .long   start               | initial PC
        .org    0x400
start:  lea     text(%pc),%a0
        moveq   #8,%d0              | nine bytes, DBRA counts to -1
        moveq   #-1,%d1
byte:   moveq   #0,%d2
        move.b  (%a0)+,%d2
        eor.l   %d2,%d1
        moveq   #7,%d3
bit:    lsr.l   #1,%d1
        bcc.s   next
        eori.l  #0xEDB88320,%d1
next:   dbra    %d3,bit
        dbra    %d0,byte
        not.l   %d1
        move.l  %d1,0x2000
        move.l  #1,0xF00000
halt:   bra.s   halt
text:   .ascii  "123456789"
